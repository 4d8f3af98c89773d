// The catalogue of warnings: names and one-line summaries, in the order of the documentation.
#include "lint/warning_list.h"
#include "lint/lint.h"

namespace wdc::lint {
namespace {

using namespace warn;

// Pairs each warning name from warning_list.h with the one-line summary shown for it, and hands
// the whole table out through one read-only view. The rows keep the order in which the header
// declares the names, and a reader of the view meets them in that order. Nothing ties the two
// lists together at compile time: a name declared in the header but given no row here still
// builds, yet is absent from what Warnings() returns. A new warning therefore needs both entries,
// at the same place in each list.
constexpr WarningInfo kWarnings[] = {
    {kLineTooLong, "a line longer than 256 characters is cut"},
    {kUnclosedBlock, "a block keyword inside a block that was not closed"},
    {kWrongBlockKind, "a name that refers to a block of the wrong kind"},
    {kUnusedBlock, "a WIDTHS, TRANSLATES or TYPEFACE block that nothing uses"},
    {kMissingCommandsBlock, "font commands without any COMMANDS block"},
    {kLateFlag, "PROPORTIONAL or SCALED after the FONT blocks it should govern"},
    {kHeightRange, "a height range that runs backwards, is ignored or is not reached"},
    {kEmptyName, "an empty NAME, COMMAND or block name"},
    {kDuplicateModel, "the same model name twice"},
    {kDuplicateTypeface, "the same typeface twice in one TYPEFACE list"},
    {kDuplicateCommand, "a command given twice in one COMMANDS block"},
    {kEscape, "a byte escape that is not a decimal number from 0 to 255"},
    {kBackslash, "a backslash where it does not write an escape"},
    {kTrailingCharacters, "characters after a number that are ignored"},
    {kWidthWraps, "a numeric width above 255, stored modulo 256"},
    {kIgnoredArgument, "an argument to a keyword that takes none"},
    {kIgnoredText, "text after the argument that is ignored"},
    {kUnquotedFolded, "an unquoted text argument folded to upper case"},
    {kUnclosedQuote, "a double quote that is never closed"},
    {kDuplicateTranslation, "a code translated twice in one TRANSLATES block"},
    {kMissingLineEnd, "a last line without a line end, which is not read"},
    {kCommentInWord, "a '!' inside a word, which starts a comment there"},
    {kZeroByte, "a zero byte, which ends the line"},
    {kCodePage, "bytes of UTF-8 in a source that is read as code page 850"},
    {kZeroWidth, "a width of 0 for a character that prints"},
    {kSpaceWidth, "a width table that gives the space no width"},
    {kWidthScale, "a WIDTH_SCALE of 0 in a typeface with width tables"},
    {kEmptyTranslation, "a translation to nothing, which drops the character"},
    {kZeroValue, "a step or a height of 0, which no printer can use"},
    {kUndefinedFlag, "flag bits that the driver format does not define"},
    {kDuplicateTypefaceName, "two typefaces of the same name"},
    {kBadSuppression, "a suppression comment that names no warning, or is not written right"},
};

}  // namespace

// The span points straight at the constant table, which has static storage, so it stays valid for
// the whole run and nobody frees it. Its length comes from the array type, so an added row needs
// no count changed.
std::span<const WarningInfo> Warnings() { return kWarnings; }

}  // namespace wdc::lint
