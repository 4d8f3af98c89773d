// The server's reading of every end-to-end case of the compiler against what the compiler
// says of it: a clean source shows nothing invalid, a line the compiler refuses shows it.
#include <gtest/gtest.h>

#include <string>

#include "e2e/compile_case.h"
#include "lint/lint.h"
#include "lsp/analysis.h"

namespace wdc::test {
namespace {

TEST(Cases, TokensAgreeWithTheCompiler) {
  size_t checked = 0;
  for (const CompileCase& c : AllCompileCases()) {
    SCOPED_TRACE(c.name);
    lsp::Analysis a = lsp::Analyze(c.source);
    // Tokens are in order, apart, and inside the source.
    for (size_t i = 0; i < a.tokens.size(); ++i) {
      const lsp::Token& t = a.tokens[i];
      ASSERT_LT(t.span.start, t.span.end);
      ASSERT_LE(t.span.end, c.source.size());
      if (i > 0) {
        ASSERT_LE(a.tokens[i - 1].span.end, t.span.start) << "token " << i;
      }
    }
    std::vector<lint::Finding> findings = lint::LintSource("PRN.WD", c.source);
    auto invalidOn = [&](uint32_t line) {
      if (line == 0 || line > a.lines.size()) return false;
      lsp::Span text = a.lines[line - 1].text();
      for (const lsp::Token& t : a.tokens) {
        if (t.kind == lsp::TokenKind::kInvalid && t.span.start >= text.start &&
            t.span.start < std::max(text.end, text.start + 1)) {
          return true;
        }
      }
      return false;
    };
    bool clean = true;
    for (const lint::Finding& f : findings) {
      if (f.severity != lint::Severity::kError) continue;
      clean = false;
      if (f.text.rfind("Illegal command ", 0) == 0) {
        EXPECT_TRUE(invalidOn(f.where.line)) << f.where.line << ": " << f.text;
      }
    }
    if (clean) {
      for (const lsp::Token& t : a.tokens) {
        EXPECT_NE(t.kind, lsp::TokenKind::kInvalid) << "at byte " << t.span.start;
      }
    }
    ++checked;
  }
  EXPECT_GT(checked, 0u);
}

}  // namespace
}  // namespace wdc::test
