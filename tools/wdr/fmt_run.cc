// The fmt command: formats files to standard output, checks them, or rewrites them in place.
#include "wdr/fmt_run.h"

#include <algorithm>

#include "format/format.h"
#include "wdr/command.h"
#include "wdr/output_file.h"
#include "wdr/source_input.h"

namespace wdc::wdr {
namespace {

constexpr size_t kContext = 3;

std::vector<format::Line> LinesOf(std::string_view bytes) {
  std::vector<format::Line> lines;
  for (size_t pos = 0; pos < bytes.size();) lines.push_back(format::NextLine(bytes, &pos));
  return lines;
}

// One line of a hunk, marked ' ', '-' or '+', with a mark for a last line without its end.
void AppendLine(char mark, const format::Line& line, std::string* out) {
  *out += mark;
  out->append(line.text);
  if (line.end.empty()) {
    *out += "\n\\ No newline at end of file\n";
  } else {
    out->append(line.end);
  }
}

// Whether the layout changes any line.
class Changes final : public format::LayoutSink {
 public:
  // A line the layout leaves as it is comes back as the source's own bytes.
  void line(const format::Line& line, std::string_view text) override {
    any |= text.data() != line.text.data() && text != line.text;
  }
  bool any = false;
};

// The layout to the output, in pieces of a bounded size.
class Pieces final : public format::LayoutSink {
 public:
  explicit Pieces(const std::function<void(std::string_view)>& write) : write_(write) {}
  void line(const format::Line& line, std::string_view text) override {
    buffer_.append(text);
    buffer_.append(line.end);
    if (buffer_.size() >= kPiece) flush();
  }
  void flush() {
    if (!buffer_.empty()) write_(buffer_);
    buffer_.clear();
  }

 private:
  static constexpr size_t kPiece = size_t{1} << 16;
  const std::function<void(std::string_view)>& write_;
  std::string buffer_;
};

// The layout onto the file's replacement, begun at the first line it changes: the lines
// before it are the source's own.
class Rewriter final : public format::LayoutSink {
 public:
  Rewriter(std::string_view source, FileRewrite& file) : source_(source), file_(file) {}
  void line(const format::Line& line, std::string_view text) override {
    if (!changed_) {
      if (text.data() == line.text.data() || text == line.text) return;
      changed_ = true;
      file_.write(source_.substr(0, line.start));
    }
    buffer_.append(text);
    buffer_.append(line.end);
    if (buffer_.size() >= kPiece) flush();
  }
  void flush() {
    if (!buffer_.empty()) file_.write(buffer_);
    buffer_.clear();
  }

 private:
  static constexpr size_t kPiece = size_t{1} << 16;
  std::string_view source_;
  FileRewrite& file_;
  bool changed_ = false;
  std::string buffer_;
};

}  // namespace

std::string UnifiedDiff(const std::string& name, std::string_view before, std::string_view after) {
  if (before == after) return "";
  std::vector<format::Line> a = LinesOf(before), b = LinesOf(after);
  auto same = [&](size_t i) { return a[i].text == b[i].text && a[i].end == b[i].end; };
  std::string out = "--- " + name + "\n+++ " + name + "\n";
  if (a.size() != b.size()) {
    // The layout keeps every line; should the counts ever differ, one hunk holds them all.
    out += "@@ -1," + std::to_string(a.size()) + " +1," + std::to_string(b.size()) + " @@\n";
    for (const format::Line& line : a) AppendLine('-', line, &out);
    for (const format::Line& line : b) AppendLine('+', line, &out);
    return out;
  }
  const size_t n = a.size();
  for (size_t i = 0; i < n;) {
    while (i < n && same(i)) ++i;
    if (i == n) break;
    // A hunk runs from the context before its first change to the context after its last,
    // taking in every change whose context would meet or overlap it.
    size_t begin = i > kContext ? i - kContext : 0;
    size_t last = i;
    for (size_t j = i + 1; j < n && j <= last + 2 * kContext + 1; ++j) {
      if (!same(j)) last = j;
    }
    size_t end = std::min(n, last + 1 + kContext);
    std::string range = std::to_string(begin + 1) + "," + std::to_string(end - begin);
    out += "@@ -" + range + " +" + range + " @@\n";
    for (size_t k = begin; k < end;) {
      if (same(k)) {
        AppendLine(' ', a[k++], &out);
        continue;
      }
      size_t run = k;
      while (run < end && !same(run)) ++run;
      for (size_t m = k; m < run; ++m) AppendLine('-', a[m], &out);
      for (size_t m = k; m < run; ++m) AppendLine('+', b[m], &out);
      k = run;
    }
    i = end;
  }
  return out;
}

FormatResult RunFormat(const FormatCommandArgs& args) {
  std::string output;
  FormatResult result = RunFormat(args, [&](std::string_view piece) { output.append(piece); });
  result.output += output;
  return result;
}

FormatResult RunFormat(const FormatCommandArgs& args,
                       const std::function<void(std::string_view)>& write) {
  FormatResult result;
  RunStatus status;
  for (const std::string& file : args.files) {
    SourceBytes source;
    std::string why;
    if (!ReadSource(file, &source, &why,
                    args.inPlace ? SourceHold::kInMemory : SourceHold::kMapped)) {
      result.complaints.push_back(file + ": " + why);
      status.raise(kStatusFailed);
      continue;
    }
    const std::string_view bytes = source.view();
    if (args.check) {
      Changes changes;
      format::FormatSource(bytes, changes);
      if (changes.any) {
        write(file + "\n");
        status.raise(kStatusFound);
      }
      continue;
    }
    if (args.inPlace) {
      // Through a link, the file it leads to is rewritten and the link kept.
      FileRewrite rewrite(file, AtALink::kFollow);
      Rewriter rewriter(bytes, rewrite);
      format::FormatSource(bytes, rewriter);
      rewriter.flush();
      if (!rewrite.commit(&why)) {
        result.complaints.push_back("cannot rewrite " + file + ": " + why);
        status.raise(kStatusFailed);
      }
      continue;
    }
    if (args.diff) {
      std::string formatted = format::FormatSource(bytes);
      if (formatted != bytes) {
        write(UnifiedDiff(file, bytes, formatted));
        status.raise(kStatusFound);
      }
      continue;
    }
    Pieces pieces(write);
    format::FormatSource(bytes, pieces);
    pieces.flush();
  }
  result.status = status.value;
  return result;
}

}  // namespace wdc::wdr
