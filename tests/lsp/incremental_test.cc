// A document kept read through a run of edits of ranges gives, after each edit, exactly what
// a fresh reading of the same text gives: diagnostics, semantic tokens, symbols, folds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client.h"
#include "fixture.h"
#include "lsp/analysis.h"
#include "lsp/world.h"

namespace wdc::test {
namespace {

// One edit: the first occurrence of `find` at or after `after` in the text replaced by
// `with`; with `find` empty, `with` is inserted right before `after`.
struct Edit {
  // Shown with a failure, to tell which edit of a run went wrong.
  const char* what;
  // Empty means the search starts at the beginning of the text.
  std::string after;
  std::string find;
  // A std::string, so that the new text can hold a zero byte.
  std::string with;
};

// The protocol position of a byte offset in ASCII text whose lines end in CR LF, LF or CR.
json PositionOf(const std::string& text, size_t offset) {
  int64_t line = 0, character = 0;
  for (size_t i = 0; i < offset; ++i) {
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) {
      ++line;
      character = 0;
    } else if (text[i] != '\r') {
      ++character;
    }
  }
  return {{"line", line}, {"character", character}};
}

// The change of `e` on `text` as the protocol sends it; `text` becomes the edited text.
json Apply(std::string& text, const Edit& e) {
  // `find` may begin at `after` itself, as in the edit that removes the block TRANSLATES T by its
  // whole text.
  size_t from = e.after.empty() ? 0 : text.find(e.after);
  // EXPECT, since the ASSERT macros return without a value and this function has to return json.
  EXPECT_NE(from, std::string::npos) << e.what;
  size_t start = e.find.empty() ? from : text.find(e.find, from);
  EXPECT_NE(start, std::string::npos) << e.what;
  size_t end = start + e.find.size();
  // Both positions are taken before the replacement, since a range of the protocol refers to the
  // text as it was before its change. In a message of several changes that is the text left by the
  // change before, which is what `text` holds on the next call.
  json change = {{"range", {{"start", PositionOf(text, start)}, {"end", PositionOf(text, end)}}},
                 {"text", e.with}};
  text.replace(start, end - start, e.with);
  return change;
}

// The requests whose results must agree, after the didChange or didOpen just sent.
const char* const kRequests[] = {"textDocument/semanticTokens/full", "textDocument/documentSymbol",
                                 "textDocument/foldingRange"};

Client& Ask(Client& c, int firstId) {
  int id = firstId;
  // The ids run on from firstId in the order of kRequests, so the answer to kRequests[k] is found
  // under firstId + k.
  for (const char* method : kRequests) c.request(id++, method, Client::document());
  return c;
}

// The diagnostics published for `version`.
json DiagnosticsOf(const Replies& r, int64_t version) {
  // Stays null when nothing was published for the version, which differs from the empty array of a
  // document without errors. If a version was published more than once, the last one counts.
  json found;
  for (const json& n : r.notifications("textDocument/publishDiagnostics")) {
    if (n.value("version", int64_t{-1}) == version) found = n["diagnostics"];
  }
  return found;
}

// Sends all edits through one session, then opens each text reached in a session of its own and
// compares the answers. With oneChangeEach each edit is a message and is checked by itself.
// Without it all edits go in one message and only the final text is checked.
void ExpectLikeAFreshReading(const std::vector<Edit>& edits, std::string text, bool oneChangeEach) {
  // Keeps the request ids of the versions apart: version 2 asks with 20 to 22, version 3 with 30
  // to 32. It must not be less than the number of kRequests.
  constexpr int kStride = 10;
  Client session;
  session.initialize().open(text);
  std::vector<std::string> texts;
  json batch = json::array();
  for (size_t i = 0; i < edits.size(); ++i) {
    batch.push_back(Apply(text, edits[i]));
    // The text is edited already, but the change waits in the batch until the last edit has joined
    // it.
    if (!oneChangeEach && i + 1 < edits.size()) continue;
    // Counted from the messages sent, not from the edits: the first message has version 2 in both
    // modes, and texts[i] belongs to version i + 2, as the loop below relies on.
    int version = static_cast<int>(texts.size()) + 2;
    session.notify("textDocument/didChange",
                   {{"textDocument", {{"uri", Client::kUri}, {"version", version}}},
                    {"contentChanges", batch}});
    // Changes left in the batch would be applied a second time by the next message.
    batch = json::array();
    Ask(session, version * kStride);
    texts.push_back(text);
  }
  Replies kept = session.shutdownAndExit().run();
  ASSERT_EQ(kept.status, 0) << kept.log;

  for (size_t i = 0; i < texts.size(); ++i) {
    int version = static_cast<int>(i) + 2;
    // edits[i] belongs to texts[i] only when each edit had its own message.
    SCOPED_TRACE(oneChangeEach ? edits[i].what : "all edits in one message");
    Client fresh;
    // Opened under the version the kept session had for this text, so that one number finds the
    // diagnostics of both.
    fresh.initialize().open(texts[i], version);
    Replies read = Ask(fresh, 1).shutdownAndExit().run();
    json expected = DiagnosticsOf(read, version);
    // Without this, two sessions that both published nothing would compare equal, null with null.
    ASSERT_FALSE(expected.is_null());
    EXPECT_EQ(DiagnosticsOf(kept, version), expected);
    for (int k = 0; k < static_cast<int>(std::size(kRequests)); ++k) {
      // The result ids of semantic tokens count the answers of each session, not the text.
      json got = kept.result(version * kStride + k), want = read.result(1 + k);
      // Only an object has keys to erase; a list of symbols or folds is an array and is compared
      // as it is.
      if (got.is_object()) got.erase("resultId");
      if (want.is_object()) want.erase("resultId");
      EXPECT_EQ(got, want) << kRequests[k];
    }
  }
}

// Each edit applies to the text the ones before it left.
const std::vector<Edit> kEdits = {
    {"a width in a pair table", "WIDTHS W", "65:60", "65:0"},
    {"a pair added to a table", "WIDTHS W", " 66:55", " 66:55 67:50"},
    {"a block name renamed", "", "WIDTHS W", "WIDTHS V"},
    {"a use renamed to the new name", "FONT", "WIDTH       W", "WIDTH       V"},
    {"a block added", "TYPEFACE A", "", "WIDTHS W\r\n    65:61\r\nEND_WIDTHS\r\n"},
    {"a block removed", "TRANSLATES T",
     "TRANSLATES T\r\n    92:\"\\\" 93:\"x\"\r\nEND_TRANSLATES\r\n", ""},
    {"a closing line taken out: the block stays open", "", "END_COMMANDS\r\n", ""},
    {"the closing line typed again", "WIDTHS V", "", "END_COMMANDS\r\n"},
    {"an opening line typed in a block", "    RESET", "", "MODEL\r\n"},
    {"that line taken out again", "", "MODEL\r\n    RESET", "    RESET"},
    {"a typeface renamed: the first pass's names", "", "TYPEFACE A", "TYPEFACE B"},
    {"a model's name", "MODEL", "\"LP 100\"", "\"LP 200\""},
    {"a CR LF made a LF", "COMMANDS", "\r\n", "\n"},
    {"a CR typed inside a line", "    RESET", "<27>", "<27>\r"},
    {"the LF of a CR LF taken out", "WIDTHS V", "\r\n", "\r"},
    {"a LF typed after a lone CR", "WIDTHS V", "\r", "\r\n"},
    {"two lines joined", "END_FONT", "\r\nEND_TYPEFACE", "END_TYPEFACE"},
    {"a comment typed at a line's start", "    PROPORTIONAL", "", "! "},
    {"the last line's end taken out", "END_MODEL", "\r\n", ""},
};

TEST(IncrementalReading, EachEditReadsAsAFreshReadingOfTheText) {
  ExpectLikeAFreshReading(kEdits, Join(kDriverLines), true);
}

// The ranges of later changes hold only if the earlier ones were applied in order, so a change
// that is skipped or misplaced shows in the final text.
TEST(IncrementalReading, EditsInOneMessageReadAsAFreshReading) {
  ExpectLikeAFreshReading(kEdits, Join(kDriverLines), false);
}

// A driver of many tables, so that most blocks lie away from an edit; `large` more pairs of
// tables after them, of pairs for each of the codes 128 to 255.
std::string ManyBlocks(int large = 0) {
  // The edits of the table test search for pieces of this text, so a change to its names, codes or
  // widths has to be made there too.
  std::string text = "COMMANDS\r\n    RESET <27>E\r\nEND_COMMANDS\r\n";
  for (int t = 0; t < 6; ++t) {
    std::string n = std::to_string(t);
    text += "WIDTHS W" + n + "\r\n";
    for (int line = 0; line < 4; ++line) {
      for (int c = 0; c < 8; ++c) text += " " + std::to_string(32 + line * 8 + c) + ":" + n + "2";
      text += " ! widths\r\n";
    }
    text +=
        "END_WIDTHS\r\nTRANSLATES T" + n + "\r\n    128:\"<27>x\" 129:\"a\"\r\nEND_TRANSLATES\r\n";
  }
  // The fonts use W1 and W4 and the typeface T1, so renaming the table W4 changes what a name far
  // below it refers to.
  text +=
      "TYPEFACE A\r\n    NAME \"Sans\"\r\n    TYPE HELVETICA\r\n    PROPORTIONAL\r\n"
      "    TRANSLATE T1\r\n    FONT\r\n        HEIGHT 12PT\r\n        WIDTH W1\r\n"
      "        COMMAND \"<27>(s1T\"\r\n    FONT\r\n        HEIGHT 10PT\r\n"
      "        WIDTH W4\r\n    END_FONT\r\nEND_TYPEFACE\r\n"
      "MODEL\r\n    NAME \"LP\"\r\n    TYPEFACE A\r\nEND_MODEL\r\n";
  // These come last, so an edit above that changes the length of the text moves all of them. With
  // 40, they add 40 * 128 = 5120 width pairs and as many translations.
  for (int t = 0; t < large; ++t) {
    text += "WIDTHS L" + std::to_string(t) + "\r\n";
    for (int code = 128; code < 256; code += 8) {
      for (int c = code; c < code + 8; ++c)
        text += " " + std::to_string(c) + ":" + std::to_string(t % 9 + 1);
      text += "\r\n";
    }
    text += "END_WIDTHS\r\nTRANSLATES LT" + std::to_string(t) + "\r\n";
    for (int code = 128; code < 256; code += 8) {
      for (int c = code; c < code + 8; ++c) text += " " + std::to_string(c) + ":\"<27>x\"";
      text += "\r\n";
    }
    text += "END_TRANSLATES\r\n";
  }
  return text;
}

// Compares entry by entry, so order counts too. The spans are checked here, and `same` checks the
// other fields of the entry type.
template <typename Table, typename Same>
void ExpectSameTable(const char* what, const Table& kept, const Table& fresh, Same same) {
  // Keeps the index below within both tables. ASSERT leaves only this function, so the caller goes
  // on to the next table.
  ASSERT_EQ(kept.size(), fresh.size()) << what;
  for (size_t i = 0; i < kept.size(); ++i) {
    EXPECT_TRUE(kept[i].span.start == fresh[i].span.start &&
                kept[i].span.end == fresh[i].span.end && same(kept[i], fresh[i]))
        << what << " " << i << " at " << fresh[i].span.start;
  }
}

void ExpectSameBlocks(const std::vector<lsp::Block>& kept, const std::vector<lsp::Block>& fresh) {
  ASSERT_EQ(kept.size(), fresh.size());
  for (size_t i = 0; i < kept.size(); ++i) {
    const lsp::Block& k = kept[i];
    const lsp::Block& f = fresh[i];
    EXPECT_TRUE(k.kind == f.kind && k.name == f.name && k.keyword.start == f.keyword.start &&
                k.nameSpan.start == f.nameSpan.start && k.nameSpan.end == f.nameSpan.end &&
                k.firstLine == f.firstLine && k.lastLine == f.lastLine && k.closed == f.closed)
        << "block " << i;
    // The fonts of a block are blocks themselves; the recursion ends at a block whose list is
    // empty.
    ExpectSameBlocks(k.fonts, f.fonts);
  }
}

// Every table of the analysis that the server keeps through edits, against a fresh one.
void ExpectSameAnalysis(const lsp::Analysis& kept, const lsp::Analysis& fresh) {
  // A field added to one of these entry types goes unchecked until its lambda compares it.
  ExpectSameTable("token", kept.tokens, fresh.tokens, [](const lsp::Token& a, const lsp::Token& b) {
    return a.kind == b.kind && a.declaration == b.declaration && a.block == b.block;
  });
  ExpectSameTable("name", kept.names, fresh.names,
                  [](const lsp::NameUse& a, const lsp::NameUse& b) {
                    return a.name == b.name && a.expected == b.expected &&
                           a.definition == b.definition && a.quoted == b.quoted;
                  });
  ExpectSameTable("keyword", kept.keywords, fresh.keywords,
                  [](const lsp::Keyword& a, const lsp::Keyword& b) {
                    return a.word == b.word && a.context == b.context;
                  });
  ExpectSameTable("escape", kept.escapes, fresh.escapes,
                  [](const lsp::Escape& a, const lsp::Escape& b) { return a.byte == b.byte; });
  ExpectSameTable("width", kept.widths, fresh.widths,
                  [](const lsp::WidthPair& a, const lsp::WidthPair& b) {
                    return a.code == b.code && a.width == b.width;
                  });
  ExpectSameTable("class", kept.classes, fresh.classes,
                  [](const lsp::ClassUse& a, const lsp::ClassUse& b) {
                    return a.name == b.name && a.number == b.number;
                  });
  ExpectSameTable("translation", kept.translations, fresh.translations,
                  [](const lsp::Translation& a, const lsp::Translation& b) {
                    return a.code == b.code && a.bytes == b.bytes;
                  });
  ASSERT_EQ(kept.lines.size(), fresh.lines.size());
  for (size_t i = 0; i < kept.lines.size(); ++i) {
    EXPECT_TRUE(kept.lines[i].text().start == fresh.lines[i].text().start &&
                kept.lines[i].text().end == fresh.lines[i].text().end &&
                kept.lines[i].context() == fresh.lines[i].context())
        << "line " << i;
  }
  ExpectSameBlocks(kept.blocks, fresh.blocks);
  EXPECT_EQ(kept.definitions, fresh.definitions);
}

// The edits that leave most blocks alone, and those that move what lies after them.
TEST(IncrementalReading, TheTablesOfTheAnalysisAreAFreshReadings) {
  // They apply in order, and some build on others: after the first, W2 has 34:7, so turning 35:22
  // into 34:22 gives code 34 twice. The zero byte needs the explicit length 5, since a string made
  // from the bare literal would end before it.
  const std::vector<Edit> edits = {
      {"a width inside a table", "WIDTHS W2", "34:22", "34:7"},
      {"a code given twice: the rest of its line is skipped", "WIDTHS W2", "35:22", "34:22"},
      {"a pair table's line added", "WIDTHS W3", "END_WIDTHS", " 90:3\r\nEND_WIDTHS"},
      {"an escape in a translation", "TRANSLATES T4", "<27>x", "<28>y<29>"},
      {"a line end removed inside a table", "WIDTHS W1", "! widths\r\n", "! widths "},
      {"a table renamed: its uses no longer find it", "", "WIDTHS W4", "WIDTHS W9"},
      {"the rename undone", "", "WIDTHS W9", "WIDTHS W4"},
      {"a closing line taken out", "WIDTHS W0", "END_WIDTHS\r\n", ""},
      {"and typed again", "WIDTHS W0", "TRANSLATES T0", "END_WIDTHS\r\nTRANSLATES T0"},
      {"a block added before the others", "", "WIDTHS W0",
       "WIDTHS X\r\n 65:1\r\nEND_WIDTHS\r\nWIDTHS W0"},
      {"a FONT line taken out", "TYPEFACE A", "    FONT\r\n        HEIGHT 10PT",
       "        HEIGHT 10PT"},
      {"a zero byte typed in a table's line", "WIDTHS W5", "40:52", std::string("40:5\0", 5) + "2"},
  };
  // With the large tables, the tokens and pairs fill many chunks of their tables, which
  // the readings after an edit share.
  for (int large : {0, 40}) {
    SCOPED_TRACE(large);
    // Each size starts from unedited text and a new world, as the edits change both.
    std::string text = ManyBlocks(large);
    lsp::World world;
    // The first reading, which gives the first edit an earlier one to start from.
    world.Set(Client::kUri, text, 1);
    int version = 1;
    for (const Edit& e : edits) {
      SCOPED_TRACE(e.what);
      // Called for its effect on `text`; the change it returns is dropped, since Set takes the
      // whole text.
      Apply(text, e);
      const lsp::Document& d = world.Set(Client::kUri, text, ++version);
      // The fresh analysis reads the document's own bytes, so a difference comes from the way of
      // reading and not from the text.
      ExpectSameAnalysis(d.analysis, lsp::Analyze(d.bytes));
      // Only the number of findings is compared here; the session tests above compare the
      // diagnostics in full.
      EXPECT_EQ(d.findings.size(), lint::LintSource(Client::kUri, d.bytes).size());
    }
  }
}

}  // namespace
}  // namespace wdc::test
