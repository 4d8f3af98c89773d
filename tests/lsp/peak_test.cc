// The memory the server takes to answer for a large source, beyond what it holds for the
// source anyway: every allocation is counted, and each message is handed over only once the
// one before it is answered.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <istream>
#include <new>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "lsp/server.h"

namespace {

size_t live = 0;
size_t peak = 0;

// Each block starts with its size, so that its release knows what it gives back; 16 bytes
// keep the alignment of malloc.
constexpr size_t kPrefix = 16;

void* Allocate(size_t size) {
  void* block = std::malloc(size + kPrefix);
  if (block == nullptr) throw std::bad_alloc();
  *static_cast<size_t*>(block) = size;
  live += size;
  peak = std::max(peak, live);
  return static_cast<char*>(block) + kPrefix;
}

void Release(void* p) {
  if (p == nullptr) return;
  void* block = static_cast<char*>(p) - kPrefix;
  live -= *static_cast<size_t*>(block);
  std::free(block);
}

}  // namespace

void* operator new(size_t size) { return Allocate(size); }
void* operator new[](size_t size) { return Allocate(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, size_t) noexcept { Release(p); }
void operator delete[](void* p, size_t) noexcept { Release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Release(p); }

namespace wdc::test {
namespace {

using nlohmann::json;

// Output that is counted and dropped.
class Counted : public std::streambuf {
 public:
  size_t bytes = 0;

 protected:
  int_type overflow(int_type c) override {
    if (c != traits_type::eof()) ++bytes;
    return traits_type::not_eof(c);
  }
  std::streamsize xsputn(const char*, std::streamsize n) override {
    bytes += static_cast<size_t>(n);
    return n;
  }
};

// The messages of a session, one at a time. The reader asks for the next only when it has
// handled the one before, so what was allocated meanwhile belongs to that message.
class Session : public std::streambuf {
 public:
  struct Cost {
    size_t peak = 0;    // the most allocated above what was held when the message came
    size_t answer = 0;  // the bytes written for it
  };

  Session(std::vector<std::string> messages, const Counted& out)
      : messages_(std::move(messages)), out_(out) {}
  const std::vector<Cost>& costs() const { return costs_; }

 protected:
  int_type underflow() override {
    if (next_ > costs_.size()) costs_.push_back({peak - before_, out_.bytes - written_});
    if (next_ == messages_.size()) return traits_type::eof();
    std::string& m = messages_[next_++];
    before_ = peak = live;
    written_ = out_.bytes;
    setg(m.data(), m.data(), m.data() + m.size());
    return traits_type::to_int_type(m[0]);
  }

 private:
  std::vector<std::string> messages_;
  const Counted& out_;
  size_t next_ = 0;
  size_t before_ = 0;
  size_t written_ = 0;
  std::vector<Cost> costs_;
};

std::string Framed(const json& message) {
  std::string body = message.dump();
  return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// A driver of about `size` bytes whose bulk is lines of width pairs: tokens as close together
// as a source has them. A width of 0 leaves its byte without one, so the pairs may repeat.
std::string LargeSource(size_t size, int linesPerBlock = 1000) {
  std::string text = "COMMANDS\r\n    RESET <27>E\r\nEND_COMMANDS\r\n";
  std::string line = "   ";
  for (int b = 128; b < 144; ++b) line += " " + std::to_string(b) + ":0";
  line += "\r\n";
  for (int block = 0; text.size() < size; ++block) {
    text += "WIDTHS W" + std::to_string(block) + "\r\n";
    for (int i = 0; i < linesPerBlock && text.size() < size; ++i) text += line;
    text += "END_WIDTHS\r\n";
  }
  return text;
}

// What `messages` cost, one after the other, in a session of the server.
std::vector<Session::Cost> Costs(std::vector<std::string> messages) {
  Counted counted;
  std::ostream out(&counted);
  Session session(std::move(messages), counted);
  std::istream in(&session);
  std::ostream log(&counted);
  lsp::RunLanguageServer(in, out, log, {});
  return session.costs();
}

const char* const kUri = "file:///work/large.wd";

// The start of a session: the server initialized, and `text` opened as kUri.
std::vector<std::string> Opening(const std::string& text) {
  return {
      Framed({{"jsonrpc", "2.0"}, {"id", 1}, {"method", "initialize"}, {"params", json::object()}}),
      Framed({{"jsonrpc", "2.0"},
              {"method", "textDocument/didOpen"},
              {"params",
               {{"textDocument",
                 {{"uri", kUri}, {"languageId", "wd"}, {"version", 1}, {"text", text}}}}}}),
  };
}

// A change of one range is read beside the last reading, which it lends most of its tables:
// its new text is made once, not copied first, and the rest is its own lines and the
// painting of the block it touched.
TEST(Memory, AChangeOfOneRangeInALargeSourceCostsAboutOneText) {
  // Without a warning for each of its widths of 0, which the linter would find anew; in
  // blocks of 100 lines, the most that the change paints again.
  const std::string text =
      "! wdr-lint: disable-file=zero-width\r\n" + LargeSource(size_t{1} << 20, 100);
  json middle = {{"line", std::count(text.begin(), text.end(), '\n') / 2}, {"character", 0}};
  std::vector<std::string> messages = Opening(text);
  messages.push_back(
      Framed({{"jsonrpc", "2.0"},
              {"method", "textDocument/didChange"},
              {"params",
               {{"textDocument", {{"uri", kUri}, {"version", 2}}},
                {"contentChanges",
                 {{{"range", {{"start", middle}, {"end", middle}}}, {"text", " "}}}}}}}));
  std::vector<Session::Cost> costs = Costs(std::move(messages));
  ASSERT_EQ(costs.size(), 3u);
  EXPECT_LT(costs[2].peak, text.size() * 3 / 2) << "peak " << costs[2].peak;
}

// A warning for each of tens of thousands of widths: their diagnostics are written as text,
// not first kept as a tree of JSON values, which would take ten times their text.
TEST(Memory, TheDiagnosticsOfALargeSourceCostAboutTheirText) {
  const std::string text = LargeSource(size_t{1} << 18);
  std::vector<Session::Cost> costs = Costs(Opening(text));
  ASSERT_EQ(costs.size(), 2u);
  const Session::Cost& c = costs[1];
  ASSERT_GT(c.answer, 20 * text.size());
  // The findings the document keeps, and the answer's text beside them.
  EXPECT_LT(c.peak, 4 * c.answer) << "peak " << c.peak << ", answer " << c.answer;
}

TEST(Memory, SemanticTokensOfALargeSourceCostAboutTheirAnswer) {
  const std::string text = LargeSource(size_t{1} << 20);
  json document = {{"uri", kUri}};
  std::vector<std::string> messages = Opening(text);
  messages.push_back(Framed({{"jsonrpc", "2.0"},
                             {"id", 2},
                             {"method", "textDocument/semanticTokens/full"},
                             {"params", {{"textDocument", document}}}}));
  messages.push_back(
      Framed({{"jsonrpc", "2.0"},
              {"id", 3},
              {"method", "textDocument/semanticTokens/full/delta"},
              {"params", {{"textDocument", document}, {"previousResultId", "stale"}}}}));
  std::vector<Session::Cost> costs = Costs(std::move(messages));
  ASSERT_EQ(costs.size(), 4u);
  for (size_t i : {2u, 3u}) {
    const Session::Cost& c = costs[i];
    SCOPED_TRACE("message " + std::to_string(i));
    // The answer is a few bytes a token; the request may take its packed numbers beside it.
    ASSERT_GT(c.answer, text.size());
    EXPECT_LT(c.peak, 3 * c.answer) << "peak " << c.peak << ", answer " << c.answer;
  }
}

}  // namespace
}  // namespace wdc::test
