// The names of the warnings, as the checks raise them.
#pragma once

namespace wdc::lint::warn {

// Gives each warning one shared constant, so that code raising a warning and the catalogue
// describing it use the same spelling. The text is lower case with hyphens, and it is this text,
// not the identifier, that the catalogue carries. The constants are plain pointers: == between two
// of them compares addresses, so matching a name read from elsewhere needs a comparison of
// characters.
inline constexpr const char* kLineTooLong = "line-too-long";
inline constexpr const char* kUnclosedBlock = "unclosed-block";
inline constexpr const char* kWrongBlockKind = "wrong-block-kind";
inline constexpr const char* kUnusedBlock = "unused-block";
inline constexpr const char* kMissingCommandsBlock = "missing-commands-block";
inline constexpr const char* kLateFlag = "late-flag";
inline constexpr const char* kHeightRange = "height-range";
inline constexpr const char* kEmptyName = "empty-name";
inline constexpr const char* kDuplicateModel = "duplicate-model";
// Concerns repetition inside one TYPEFACE list; two typefaces that share a name fall under
// kDuplicateTypefaceName.
inline constexpr const char* kDuplicateTypeface = "duplicate-typeface";
inline constexpr const char* kDuplicateCommand = "duplicate-command";
inline constexpr const char* kEscape = "escape";
inline constexpr const char* kBackslash = "backslash";
inline constexpr const char* kTrailingCharacters = "trailing-characters";
// By the catalogue's modulo 256, a width of 300 is stored as 44, and 256 becomes 0.
inline constexpr const char* kWidthWraps = "width-wraps";
inline constexpr const char* kIgnoredArgument = "ignored-argument";
inline constexpr const char* kIgnoredText = "ignored-text";
inline constexpr const char* kUnquotedFolded = "unquoted-folded";
inline constexpr const char* kUnclosedQuote = "unclosed-quote";
inline constexpr const char* kDuplicateTranslation = "duplicate-translation";
inline constexpr const char* kMissingLineEnd = "missing-line-end";
inline constexpr const char* kCommentInWord = "comment-in-word";
inline constexpr const char* kZeroByte = "zero-byte";
inline constexpr const char* kCodePage = "code-page";
inline constexpr const char* kZeroWidth = "zero-width";
inline constexpr const char* kSpaceWidth = "space-width";
inline constexpr const char* kWidthScale = "width-scale";
inline constexpr const char* kEmptyTranslation = "empty-translation";
inline constexpr const char* kZeroValue = "zero-value";
inline constexpr const char* kUndefinedFlag = "undefined-flag";
inline constexpr const char* kDuplicateTypefaceName = "duplicate-typeface-name";
// Concerns the suppression comments themselves, which refer to warnings by name: respelling a
// string above can turn a comment that used the old one into this warning.
inline constexpr const char* kBadSuppression = "bad-suppression";

}  // namespace wdc::lint::warn
