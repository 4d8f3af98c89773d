// Every text the compiler prints: the help text, the driver's own messages and the errors.
#pragma once

namespace wdc::msg {

// Help text; the banner is its first three lines.
inline constexpr const char* kVersion = "1.03";
inline constexpr const char* kHelpTitle = "Printer Driver Translater Version %s";
inline constexpr const char* kCopyright = "Copyright (C) 2026 The wdc authors";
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
inline constexpr const char* kCannotCreateOutput = "Cannot create output file";
inline constexpr const char* kIllegalOutputName = "Illegal output file name";
inline constexpr const char* kInsufficientMemory = "INSUFFICIENT MEMORY";
inline constexpr const char* kUnrecoverable = "TARVO UNRECOVERABLE ERROR ";
inline constexpr const char* kHeapErrorCode = "20 11";

// Error lines.
inline constexpr const char* kErrorLine = "Error %s %d: %s";
inline constexpr const char* kErrorPrefix = "Error %s %d: ";

// Errors of the source, in the order of the subsystems that report them.
inline constexpr const char* kMissingDelimiter = "Missing delimiter";
inline constexpr const char* kMissingTerminator = "Missing > terminator";
inline constexpr const char* kCannotReadInput = "Cannot read input file";

inline constexpr const char* kSymbolNameTooLong = "Symbol name too long";
inline constexpr const char* kSymbolAlreadyDefined = "Symbol %s already defined";
inline constexpr const char* kModelNameTooLong = "Model name too long";
inline constexpr const char* kTooManyModelNames = "Too many model names";
inline constexpr const char* kCommandAlreadyDefined = "Command %s already defined";
inline constexpr const char* kTooManyFontCommands = "Too many font commands";
inline constexpr const char* kOutOfMemory = "Out of memory!";

inline constexpr const char* kIllegalValue = "Illegal %s,%s";
inline constexpr const char* kMissingBlockEnd = "Missing %s";
inline constexpr const char* kIllegalCommand = "Illegal command %s";
inline constexpr const char* kAlreadySpecified = "%s already specified";
inline constexpr const char* kIllegal = "Illegal %s";

inline constexpr const char* kCommandsRecordTooLong = "Commands record too long";

inline constexpr const char* kModelNotSpecified = "MODEL %s not specified";

inline constexpr const char* kFontNotSpecified = "FONT %s not specified";
inline constexpr const char* kTypefaceNotSpecified = "TYPEFACE %s not specified";
inline constexpr const char* kFontNameTooLong = "Font name too long";
inline constexpr const char* kNeedNumericWidth = "Must specify numeric width for monospaced font";
inline constexpr const char* kNeedWidthTable = "Must specify width table for proportional font";
inline constexpr const char* kScaledMonospaced = "SCALED monospaced typefaces not supported";
inline constexpr const char* kScaledOneFont = "SCALED typefaces should have only one FONT block";
inline constexpr const char* kTooManyFontBlocks = "Too many FONT blocks";

inline constexpr const char* kIllegalWidthByte = "Illegal byte number in width table";
inline constexpr const char* kWidthAlreadySpecified = "Width of byte %d already specified";
inline constexpr const char* kWidth7 = "Width of character 7 should be %d";
inline constexpr const char* kWidth14 = "Width of character 14 should be %d";
inline constexpr const char* kWidth9 = "Width of character 9 should be %d";
inline constexpr const char* kWidth15 = "Width of character 15 should be %d";

inline constexpr const char* kIllegalTranslateValue = "Illegal translate value in translate table";
inline constexpr const char* kTranslateTableTooLong = "Translate table too long";

inline constexpr const char* kTooManyRecords = "too many records in file";
inline constexpr const char* kDriverTooLarge = "Compiled driver too large";
inline constexpr const char* kCannotWriteOutput = "Cannot write output file";

}  // namespace wdc::msg
