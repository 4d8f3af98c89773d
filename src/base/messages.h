// Every text the compiler prints: the help text, the driver's own messages and the errors.
#pragma once

#include <cstdint>

namespace wdc::msg {

// Help text; the banner is its first three lines.
inline constexpr const char* kVersion = "1.03";
// A format that takes one text, the version.
inline constexpr const char* kHelpTitle = "Printer Driver Translater Version %s";
inline constexpr const char* kCopyright = "Copyright (C) 2026 The wdc authors";
// No empty text ends this array, unlike the keyword lists, so its length has to come from the
// array type. A line added here is counted without a change elsewhere.
inline constexpr const char* kHelpBody[] = {
    "Parameters: <file> [-h]",
    "    <file>          Printer driver (.WD) source input file",
    "    -h              give help",
    "    -q              quiet mode",
    "    -o<outfile>     output file, defaults to <file>.wdr",
    "Output:",
    "    <file>.wdr      Compiled printer driver",
};

// The driver's own messages: no "Error" prefix, the error flag stays as it is.
inline constexpr const char* kBadExtension = "Extention, if specified, must be .WD";
inline constexpr const char* kCannotFindInput = "Cannot find input file";
// Concerns creating the file; a failure while writing to it is the source error
// kCannotWriteOutput, which has an error line of its own.
inline constexpr const char* kCannotCreateOutput = "Cannot create output file";
inline constexpr const char* kIllegalOutputName = "Illegal output file name";
// Distinct from kOutOfMemory below, which is a Message with an id and a subject and belongs to the
// errors of the source.
inline constexpr const char* kInsufficientMemory = "INSUFFICIENT MEMORY";
// The space at the end is part of the text and separates it from what is printed after it.
inline constexpr const char* kUnrecoverable = "TARVO UNRECOVERABLE ERROR ";
inline constexpr const char* kHeapErrorCode = "20 11";

// Error lines.
inline constexpr const char* kErrorLine = "Error %s %d: %s";
// The start of kErrorLine without its last %s, for a message text that is printed separately. It
// takes the same text and number in the same order, so a change to one format belongs in the other
// as well.
inline constexpr const char* kErrorPrefix = "Error %s %d: ";

// What an error is about, so that a report can point at its part of the line.
enum class Subject : uint8_t {
  kArgument,  // the statement's argument (its keyword when it has none)
  kKeyword,   // the statement's keyword
  kItem,      // the item of the line that a scanner read last
};

// Every error of the source, in the order of the subsystems that report them.
enum class MessageId : uint8_t {
  // The ids count from 0 in the order of the Message constants below, which repeat the same names.
  // No value is written out, so inserting an id renumbers those after it.
  kMissingDelimiter,
  kMissingTerminator,
  kCannotReadInput,
  kSymbolNameTooLong,
  kSymbolAlreadyDefined,
  kModelNameTooLong,
  kTooManyModelNames,
  kCommandAlreadyDefined,
  kTooManyFontCommands,
  kOutOfMemory,
  kIllegalValue,
  kMissingBlockEnd,
  kIllegalCommand,
  kAlreadySpecified,
  kIllegal,
  kCommandsRecordTooLong,
  kModelNotSpecified,
  kFontNotSpecified,
  kTypefaceNotSpecified,
  kFontNameTooLong,
  kNeedNumericWidth,
  kNeedWidthTable,
  kScaledMonospaced,
  kScaledOneFont,
  kTooManyFontBlocks,
  kIllegalWidthByte,
  kWidthAlreadySpecified,
  kWidth7,
  kWidth14,
  kWidth9,
  kWidth15,
  kIllegalTranslateValue,
  kTranslateTableTooLong,
  kTooManyRecords,
  kDriverTooLarge,
  kCannotWriteOutput,
};

// An error: its identity, its text (a format for the formatted ones) and its subject.
struct Message {
  // Identifies the error without comparing texts, which can hold formats and so differ from what
  // is printed.
  MessageId id;
  // Points to a string literal, so a Message can be copied freely and nothing has to be released.
  // For a format, the arguments must agree with it in number and type; the compiler cannot check
  // this through the struct.
  const char* text;
  Subject subject;
};

// Errors of the source, in the order of the subsystems that report them.
inline constexpr Message kMissingDelimiter{MessageId::kMissingDelimiter, "Missing delimiter",
                                           Subject::kItem};
// The subject is the whole argument, whereas a missing delimiter is pinned to the item last read.
inline constexpr Message kMissingTerminator{MessageId::kMissingTerminator, "Missing > terminator",
                                            Subject::kArgument};
inline constexpr Message kCannotReadInput{MessageId::kCannotReadInput, "Cannot read input file",
                                          Subject::kArgument};

inline constexpr Message kSymbolNameTooLong{MessageId::kSymbolNameTooLong, "Symbol name too long",
                                            Subject::kArgument};
// Takes the symbol as text; the "too long" error before it takes no argument and does not repeat
// the name.
inline constexpr Message kSymbolAlreadyDefined{MessageId::kSymbolAlreadyDefined,
                                               "Symbol %s already defined", Subject::kArgument};
inline constexpr Message kModelNameTooLong{MessageId::kModelNameTooLong, "Model name too long",
                                           Subject::kArgument};
inline constexpr Message kTooManyModelNames{MessageId::kTooManyModelNames, "Too many model names",
                                            Subject::kArgument};
inline constexpr Message kCommandAlreadyDefined{MessageId::kCommandAlreadyDefined,
                                                "Command %s already defined", Subject::kArgument};
inline constexpr Message kTooManyFontCommands{MessageId::kTooManyFontCommands,
                                              "Too many font commands", Subject::kArgument};
inline constexpr Message kOutOfMemory{MessageId::kOutOfMemory, "Out of memory!",
                                      Subject::kArgument};

// Takes two texts, joined by a comma with no space: "HEIGHT" and "abc" give "Illegal HEIGHT,abc".
// kIllegal is the form with a single text, and the two must not be exchanged, since this one would
// then read an argument that was not passed.
inline constexpr Message kIllegalValue{MessageId::kIllegalValue, "Illegal %s,%s",
                                       Subject::kArgument};
// The text is the word that was expected, so "END_FONT" gives "Missing END_FONT".
inline constexpr Message kMissingBlockEnd{MessageId::kMissingBlockEnd, "Missing %s",
                                          Subject::kArgument};
// The subject is the keyword, because the word itself is what was not accepted.
inline constexpr Message kIllegalCommand{MessageId::kIllegalCommand, "Illegal command %s",
                                         Subject::kKeyword};
inline constexpr Message kAlreadySpecified{MessageId::kAlreadySpecified, "%s already specified",
                                           Subject::kKeyword};
inline constexpr Message kIllegal{MessageId::kIllegal, "Illegal %s", Subject::kArgument};

inline constexpr Message kCommandsRecordTooLong{MessageId::kCommandsRecordTooLong,
                                                "Commands record too long", Subject::kKeyword};

// The %s is the absent statement's name: "NAME" gives "MODEL NAME not specified". What is absent
// has no place on a line, so the subject is a keyword and not an argument. The FONT and TYPEFACE
// forms below work alike.
inline constexpr Message kModelNotSpecified{MessageId::kModelNotSpecified, "MODEL %s not specified",
                                            Subject::kKeyword};

inline constexpr Message kFontNotSpecified{MessageId::kFontNotSpecified, "FONT %s not specified",
                                           Subject::kKeyword};
inline constexpr Message kTypefaceNotSpecified{MessageId::kTypefaceNotSpecified,
                                               "TYPEFACE %s not specified", Subject::kKeyword};
inline constexpr Message kFontNameTooLong{MessageId::kFontNameTooLong, "Font name too long",
                                          Subject::kArgument};
// The counterpart of kNeedWidthTable: a monospaced font needs a number where a proportional one
// needs a table. Both point at the argument, the part that has the wrong kind.
inline constexpr Message kNeedNumericWidth{MessageId::kNeedNumericWidth,
                                           "Must specify numeric width for monospaced font",
                                           Subject::kArgument};
inline constexpr Message kNeedWidthTable{MessageId::kNeedWidthTable,
                                         "Must specify width table for proportional font",
                                         Subject::kArgument};
inline constexpr Message kScaledMonospaced{
    MessageId::kScaledMonospaced, "SCALED monospaced typefaces not supported", Subject::kKeyword};
// Takes no argument, although it states a limit of one FONT block; it is separate from
// kTooManyFontBlocks, which does not mention scaling.
inline constexpr Message kScaledOneFont{MessageId::kScaledOneFont,
                                        "SCALED typefaces should have only one FONT block",
                                        Subject::kKeyword};
inline constexpr Message kTooManyFontBlocks{MessageId::kTooManyFontBlocks, "Too many FONT blocks",
                                            Subject::kKeyword};

inline constexpr Message kIllegalWidthByte{MessageId::kIllegalWidthByte,
                                           "Illegal byte number in width table", Subject::kItem};
// Takes the byte as a number, not as text: 65 gives "Width of byte 65 already specified". The
// subject is the item, since one line can hold several widths and only one of them is the repeat.
inline constexpr Message kWidthAlreadySpecified{
    MessageId::kWidthAlreadySpecified, "Width of byte %d already specified", Subject::kItem};
// The character is fixed in the text and the %d is the width it should have, so 0 gives "Width of
// character 7 should be 0". The same holds for the three that follow, each with its own id. Their
// order is 7, 14, 9, 15, as in MessageId, and not numeric.
inline constexpr Message kWidth7{MessageId::kWidth7, "Width of character 7 should be %d",
                                 Subject::kKeyword};
inline constexpr Message kWidth14{MessageId::kWidth14, "Width of character 14 should be %d",
                                  Subject::kKeyword};
inline constexpr Message kWidth9{MessageId::kWidth9, "Width of character 9 should be %d",
                                 Subject::kKeyword};
inline constexpr Message kWidth15{MessageId::kWidth15, "Width of character 15 should be %d",
                                  Subject::kKeyword};

// Points at the single item that was refused, so the other values on the line are not marked.
inline constexpr Message kIllegalTranslateValue{MessageId::kIllegalTranslateValue,
                                                "Illegal translate value in translate table",
                                                Subject::kItem};
inline constexpr Message kTranslateTableTooLong{MessageId::kTranslateTableTooLong,
                                                "Translate table too long", Subject::kItem};

// The text begins in lower case, unlike the other errors, and is printed as it stands.
inline constexpr Message kTooManyRecords{MessageId::kTooManyRecords, "too many records in file",
                                         Subject::kKeyword};
inline constexpr Message kDriverTooLarge{MessageId::kDriverTooLarge, "Compiled driver too large",
                                         Subject::kKeyword};
// Output is written behind in pieces of kHostWriteBehindSize, so a full disk shows only when a
// piece is written. The line named in the error is the one being compiled at that moment, and need
// not be the one whose record failed to fit.
inline constexpr Message kCannotWriteOutput{MessageId::kCannotWriteOutput,
                                            "Cannot write output file", Subject::kArgument};

}  // namespace wdc::msg
