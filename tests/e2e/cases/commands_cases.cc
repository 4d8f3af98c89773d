// Cases of COMMANDS blocks: the standard command slots, byte escapes, global flags and limits.
#include "e2e/cases/case_groups.h"

namespace wdc::test {
namespace {

// The first argument is the flag word of the header, 0 for a source that sets no flags.
const Bytes kEmptyHeader = headerRecord(0, {});

// A source whose commands record has count byte and commands of 999 + 23 + extra bytes.
std::string BigCommandsSource(size_t italicLength) {
  // RESET, BOLD_ON, NEW_PAGE and PREAMBLE hold 250 + 248 + 247 + 247 = 992 bytes. The length of a
  // command is stored in one byte, so a single command could not fill the record; ITALIC_ON
  // supplies the last bytes and sets the exact total.
  return lines({
      "COMMANDS",
      "RESET " + repeat("A", 250),
      "BOLD_ON " + repeat("B", 248),
      "NEW_PAGE " + repeat("C", 247),
      "PREAMBLE " + repeat("D", 247),
      "ITALIC_ON " + repeat("E", italicLength),
      "END_COMMANDS",
  });
}

// A COMMANDS block, then `count` font commands <0>, <1>, ... in FONT blocks of typefaces
// of at most 55 blocks each. `lineOfLast` receives the line of the last COMMAND line.
std::string ManyFontCommands(int count, int* lineOfLast) {
  std::vector<std::string> source{"COMMANDS", "END_COMMANDS"};
  // A count of 233 gives typefaces starting at 0, 55, 110, 165 and 220, the last with 13 fonts.
  for (int first = 0; first < count; first += 55) {
    source.push_back("TYPEFACE T" + std::to_string(first));
    source.push_back("NAME T");
    source.push_back("TYPE COURIER");
    for (int i = first; i < count && i < first + 55; ++i) {
      source.push_back("FONT");
      source.push_back("HEIGHT 100");
      source.push_back("WIDTH 10");
      // The escape turns i into a single byte, so i must stay below 256. The size taken after this
      // push is the line number, counted from 1.
      source.push_back("COMMAND <" + std::to_string(i) + ">");
      *lineOfLast = static_cast<int>(source.size());
    }
    // A FONT line also ends the block before it, so one END_FONT closes the whole run.
    source.push_back("END_FONT");
    source.push_back("END_TYPEFACE");
  }
  return lines(source);
}

}  // namespace

// A case holds a name, the source, the expected messages and the expected driver file, which is
// std::nullopt in the cases that expect errors.
std::vector<CompileCase> CommandsCases() {
  std::vector<CompileCase> cases;

  // A block without commands still writes its record, with the slots empty.
  cases.push_back({"commands_empty_block",
                   lines({"COMMANDS", "END_COMMANDS"}),
                   {},
                   driverFile({kEmptyHeader, commandsRecord({})})});

  // The font command follows the 22 slots; its typeface comes later in the source.
  cases.push_back({"commands_reset_and_one_font_command",
                   lines({
                       "COMMANDS",
                       "RESET <27>E",
                       "END_COMMANDS",
                       "TYPEFACE T",
                       "NAME T",
                       "TYPE COURIER",
                       "FONT",
                       "HEIGHT 120",
                       "WIDTH 10",
                       "COMMAND ABC",
                       "END_FONT",
                       "END_TYPEFACE",
                   }),
                   {},
                   driverFile({
                       kEmptyHeader,
                       cat({Bytes{23, 2, 27, 'E'}, zeros(21), Bytes{3, 'A', 'B', 'C'}, zeros(2)}),
                       typefaceRecord({.name = "T",
                                       .fonts = {{.height = 120, .width = 0x0A00, .command = 22}}}),
                   })});

  // Written from the last keyword to the first: the record keeps slot order.
  {
    // The index in the array is the slot number, so the order of the keywords is the layout under
    // test: RESET is slot 0 and LANDSCAPE slot 20. The record has 22 slots; the last one has no
    // keyword here and stays empty.
    const char* keywords[] = {"RESET",           "FORM_LENGTH",       "PREAMBLE",
                              "POSTAMBLE",       "UNDERLINE_ON",      "UNDERLINE_OFF",
                              "BOLD_ON",         "BOLD_OFF",          "ITALIC_ON",
                              "ITALIC_OFF",      "SUPERSCRIPT_ON",    "SUPERSCRIPT_OFF",
                              "SUBSCRIPT_ON",    "SUBSCRIPT_OFF",     "NEW_PAGE",
                              "CARRIAGE_RETURN", "MOVE_DOWN",         "MOVE_RIGHT_PREFIX",
                              "MOVE_RIGHT",      "MOVE_RIGHT_SUFFIX", "LANDSCAPE"};
    std::vector<std::string> source{"COMMANDS"};
    std::map<int, Bytes> slots;
    // Each slot gets the one byte slot + 1, so LANDSCAPE with 21 opens the source and RESET with 1
    // ends it. No two slots share a value and none is 0, so a command put into the wrong slot
    // changes the bytes.
    for (int slot = 20; slot >= 0; --slot) {
      source.push_back(std::string(keywords[slot]) + " <" + std::to_string(slot + 1) + ">");
      slots[slot] = {static_cast<uint8_t>(slot + 1)};
    }
    source.push_back("END_COMMANDS");
    cases.push_back({"commands_every_slot_keyword",
                     lines(source),
                     {},
                     driverFile({kEmptyHeader, commandsRecord(slots)})});
  }

  // Slot 6 keeps the B of the second BOLD_ON. ITALIC_ON without an argument clears the X, so slot
  // 8 is absent from the expected map as if it had never been set. The words after COMMANDS and
  // the blank line have no effect.
  cases.push_back({"commands_last_value_wins_and_empty_argument_empties",
                   lines({
                       "COMMANDS ignored argument",
                       "BOLD_ON A",
                       "BOLD_ON B",
                       "ITALIC_ON X",
                       "ITALIC_ON",
                       "",
                       "END_COMMANDS",
                   }),
                   {},
                   driverFile({kEmptyHeader, commandsRecord({{6, text("B")}})})});

  // Outside quotes, letters are folded to upper case and ! starts a comment; inside, both stay as
  // written and \" gives a quote. Byte escapes work inside quotes too: "<12>!" becomes the byte 12
  // and '!'. The word after a complete argument is dropped.
  cases.push_back({"commands_quoting_folding_and_comments",
                   lines({
                       "commands",
                       "RESET \"a b\\\"c\"",
                       "preamble abc",
                       "POSTAMBLE xy ! the comment goes",
                       "  ! a comment line",
                       "NEW_PAGE \"<12>!\" kept",
                       "end_commands",
                   }),
                   {},
                   driverFile({kEmptyHeader, commandsRecord({{0, text("a b\"c")},
                                                             {2, text("ABC")},
                                                             {3, text("XY")},
                                                             {14, Bytes{12, '!'}}})})});

  // Escapes that are no byte value give the low 8 bits of the failed read, silently.
  cases.push_back({"commands_byte_escapes",
                   lines({
                       "COMMANDS",
                       "RESET <0>",
                       "FORM_LENGTH A>B",
                       "PREAMBLE <+27>",
                       "POSTAMBLE \"<27 x>\"",
                       "UNDERLINE_ON <0x1B>",
                       "UNDERLINE_OFF <027><13>",
                       "BOLD_ON <300>",
                       "BOLD_OFF <>",
                       "ITALIC_ON <-1>",
                       "ITALIC_OFF <x>",
                       "SUPERSCRIPT_ON <256>",
                       "SUPERSCRIPT_OFF <255>",
                       "SUBSCRIPT_ON <<65>>",
                       "END_COMMANDS",
                   }),
                   {},
                   driverFile({kEmptyHeader, commandsRecord({{0, Bytes{0}},
                                                             {1, text("A>B")},
                                                             {2, Bytes{27}},
                                                             {3, Bytes{27}},
                                                             {4, Bytes{0}},
                                                             {5, Bytes{27, 13}},
                                                             {6, Bytes{0xFA}},
                                                             {7, Bytes{0xFF}},
                                                             {8, Bytes{0xFF}},
                                                             {9, Bytes{0xFF}},
                                                             {10, Bytes{0xFA}},
                                                             {11, Bytes{0xFF}},
                                                             {12, Bytes{0xFF, '>'}}})})});

  // Both commands records end in the same font commands; the empty one has length 0.
  cases.push_back({"commands_two_blocks_share_flags_and_font_commands",
                   lines({
                       "COMMANDS",
                       "FLAGS 10",
                       "RESET A",
                       "END_COMMANDS",
                       "COMMANDS",
                       "USE_DYL",
                       "HP_PCL_COMPATIBLE whatever",
                       "BOLD_ON B",
                       "END_COMMANDS",
                       "TYPEFACE T",
                       "NAME T",
                       "TYPE PICA",
                       "FONT",
                       "HEIGHT 100",
                       "WIDTH 12",
                       "COMMAND",
                       "FONT",
                       "HEIGHT 120",
                       "WIDTH 10",
                       "COMMAND <27>X",
                       "END_FONT",
                       "END_TYPEFACE",
                   }),
                   {},
                   driverFile({
                       headerRecord(0x0013, {}),
                       commandsRecord({{0, text("A")}}, {Bytes{}, Bytes{27, 'X'}}),
                       commandsRecord({{6, text("B")}}, {Bytes{}, Bytes{27, 'X'}}),
                       typefaceRecord({.name = "T",
                                       .typeClass = 1,
                                       .fonts = {{.height = 100, .width = 0x0C00, .command = 22},
                                                 {.height = 120, .width = 0x0A00, .command = 23}}}),
                   })});

  // The FLAGS lines are combined with a bitwise or: 0xFF00 | 0x0001 | 0x0012 = 0xFF13. Reading
  // stops at the first character that is no hexadecimal digit, so 12x counts as 0x12 and draws no
  // message.
  cases.push_back({"commands_hexadecimal_flags",
                   lines({"COMMANDS", "FLAGS ff00", "FLAGS 0001", "FLAGS 12x", "END_COMMANDS"}),
                   {},
                   driverFile({headerRecord(0xFF13, {}), commandsRecord({})})});

  cases.push_back({"commands_errors",
                   lines({
                       "COMMANDS",
                       "MODEL",
                       "RESET ab<27",
                       "FLAGS XYZ",
                       "bold_on \"<27\"",
                       "FLAGS 10000",
                       "END_COMMANDS",
                   }),
                   {
                       err(4, "Illegal FLAGS,XYZ"),
                       err(6, "Illegal FLAGS,10000"),
                       err(2, "Illegal command MODEL"),
                       err(3, "Missing > terminator"),
                       err(5, "Missing > terminator"),
                   },
                   std::nullopt});

  cases.push_back({"commands_unclosed_block",
                   lines({"COMMANDS", "RESET A"}),
                   {err(3, "Missing END_COMMANDS")},
                   std::nullopt});

  // The message is longer than 255 characters and comes out whole.
  cases.push_back({"commands_long_argument_in_message",
                   lines({"COMMANDS", "FLAGS " + repeat("Z", 248), "END_COMMANDS"}),
                   {err(2, "Illegal FLAGS," + repeat("Z", 248))},
                   std::nullopt});

  // The commands take 992 + 7 = 999 bytes; 22 length bytes and the count byte make that 1022, and
  // the two zero bytes that end the record bring it to 1024, which is still accepted.
  cases.push_back({"commands_record_of_1024_bytes",
                   BigCommandsSource(7),
                   {},
                   driverFile({kEmptyHeader, commandsRecord({{0, text(repeat("A", 250))},
                                                             {6, text(repeat("B", 248))},
                                                             {14, text(repeat("C", 247))},
                                                             {2, text(repeat("D", 247))},
                                                             {8, text(repeat("E", 7))}})})});

  cases.push_back({"commands_record_too_long",
                   BigCommandsSource(8),
                   {err(7, "Commands record too long")},
                   std::nullopt});

  // 233 font commands fill the count byte; a 234th is refused where it is defined.
  {
    // The count byte covers the 22 slots as well: 22 + 233 = 255, the largest value it can hold.
    int lastLine = 0;
    std::string source = ManyFontCommands(233, &lastLine);
    std::vector<Bytes> fontCommands;
    std::vector<Bytes> records{kEmptyHeader};
    for (int i = 0; i < 233; ++i) fontCommands.push_back({static_cast<uint8_t>(i)});
    records.push_back(commandsRecord({}, fontCommands));
    // The steps of 55 must match those of ManyFontCommands, so that each typeface record gets the
    // fonts of one TYPEFACE block.
    for (int first = 0; first < 233; first += 55) {
      std::vector<Font> fonts;
      for (int i = first; i < 233 && i < first + 55; ++i) {
        // Font commands are numbered after the 22 slots and straight on across the typefaces, here
        // from 22 to 254. The width 10 stands in the high byte: 10 * 256 = 0x0A00.
        fonts.push_back({.height = 100, .width = 0x0A00, .command = static_cast<uint16_t>(22 + i)});
      }
      // The record carries the argument of NAME, which is T in each typeface, and not the word
      // after TYPEFACE.
      records.push_back(typefaceRecord({.name = "T", .fonts = fonts}));
    }
    cases.push_back({"commands_233_font_commands", source, {}, driverFile(records)});
    // This call sets lastLine to the line of the 234th COMMAND: 2 lines, four typefaces of 3 + 55
    // * 4 + 2 = 225 lines, then 3 + 14 * 4, which is 961 in all.
    source = ManyFontCommands(234, &lastLine);
    cases.push_back({"commands_too_many_font_commands",
                     source,
                     {err(lastLine, "Too many font commands")},
                     std::nullopt});
  }

  // 0xFF, the no-break space, separates words like a blank.
  cases.push_back({"commands_no_break_space_is_a_blank",
                   lines({"COMMANDS", "\xffRESET\xff<27>\xffignored", "END_COMMANDS"}),
                   {},
                   driverFile({kEmptyHeader, commandsRecord({{0, Bytes{27}}})})});

  return cases;
}

}  // namespace wdc::test
