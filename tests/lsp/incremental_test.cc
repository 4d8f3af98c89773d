// A document kept read through a run of edits of ranges gives, after each edit, exactly what
// a fresh reading of the same text gives: diagnostics, semantic tokens, symbols, folds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client.h"
#include "fixture.h"

namespace wdc::test {
namespace {

// One edit: the first occurrence of `find` at or after `after` in the text replaced by
// `with`; with `find` empty, `with` is inserted right before `after`.
struct Edit {
  const char* what;
  std::string after;
  std::string find;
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
  size_t from = e.after.empty() ? 0 : text.find(e.after);
  EXPECT_NE(from, std::string::npos) << e.what;
  size_t start = e.find.empty() ? from : text.find(e.find, from);
  EXPECT_NE(start, std::string::npos) << e.what;
  size_t end = start + e.find.size();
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
  for (const char* method : kRequests) c.request(id++, method, Client::document());
  return c;
}

// The diagnostics published for `version`.
json DiagnosticsOf(const Replies& r, int64_t version) {
  json found;
  for (const json& n : r.notifications("textDocument/publishDiagnostics")) {
    if (n.value("version", int64_t{-1}) == version) found = n["diagnostics"];
  }
  return found;
}

void ExpectLikeAFreshReading(const std::vector<Edit>& edits, std::string text, bool oneChangeEach) {
  constexpr int kStride = 10;
  Client session;
  session.initialize().open(text);
  std::vector<std::string> texts;
  json batch = json::array();
  for (size_t i = 0; i < edits.size(); ++i) {
    batch.push_back(Apply(text, edits[i]));
    if (!oneChangeEach && i + 1 < edits.size()) continue;
    int version = static_cast<int>(texts.size()) + 2;
    session.notify("textDocument/didChange",
                   {{"textDocument", {{"uri", Client::kUri}, {"version", version}}},
                    {"contentChanges", batch}});
    batch = json::array();
    Ask(session, version * kStride);
    texts.push_back(text);
  }
  Replies kept = session.shutdownAndExit().run();
  ASSERT_EQ(kept.status, 0) << kept.log;

  for (size_t i = 0; i < texts.size(); ++i) {
    int version = static_cast<int>(i) + 2;
    SCOPED_TRACE(oneChangeEach ? edits[i].what : "all edits in one message");
    Client fresh;
    fresh.initialize().open(texts[i], version);
    Replies read = Ask(fresh, 1).shutdownAndExit().run();
    json expected = DiagnosticsOf(read, version);
    ASSERT_FALSE(expected.is_null());
    EXPECT_EQ(DiagnosticsOf(kept, version), expected);
    for (int k = 0; k < static_cast<int>(std::size(kRequests)); ++k) {
      EXPECT_EQ(kept.result(version * kStride + k), read.result(1 + k)) << kRequests[k];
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

TEST(IncrementalReading, EditsInOneMessageReadAsAFreshReading) {
  ExpectLikeAFreshReading(kEdits, Join(kDriverLines), false);
}

}  // namespace
}  // namespace wdc::test
