// textDocument/prepareRename and rename: a block's name at its definition and every use.
#include <algorithm>
#include <map>

#include "base/chars.h"
#include "lsp/handlers.h"

namespace wdc::lsp {
namespace {

// The name at the position when it can be renamed: nullptr when there is none. A name that
// holds a character the code page lacks is refused, since the edits would replace it (and
// every name that differs from it only there reads as the same name).
const NameUse* RenameTarget(World& world, Document& d, const json& params) {
  const NameUse* at = NameAt(d, world.OffsetOf(d, params));
  if (at == nullptr || d.analysis.definitionOf(at->name) == nullptr) return nullptr;
  for (const NameUse& n : d.analysis.names) {
    if (n.name != at->name) continue;
    if (const LostCharacter* l = d.LostIn(n.span)) {
      throw RequestError{error::kRequestFailed, "cannot rename: " + world.LostMessage(d, *l)};
    }
  }
  return at;
}

// Why `name` (source bytes) cannot replace `old`, or an empty text.
std::string Refusal(const Document& d, const std::string& old, const std::string& name,
                    bool folded) {
  if (name.empty()) return "a block name cannot be empty";
  if (name.size() > 32) return "a block name has at most 32 characters";
  for (char c : name) {
    unsigned char b = static_cast<unsigned char>(c);
    if (isBlank(b) || c == '"' || c == '!' || c == ',' || c == '\\' || b < 0x20) {
      return "a block name cannot hold blanks, quotes, commas, backslashes or \"!\"";
    }
    if (folded && foldByte(b) != b)
      return "the name is written unquoted, so it must be in capitals";
  }
  if (name != old && d.analysis.definitionOf(name) != nullptr) return "a block of that name exists";
  return "";
}

// Why the source with every use of `old` written as `name` would not compile where the
// source as it stands does, or an empty text. The compiler's own reading of the renamed text
// is the judge: a name it reads otherwise at any of its uses (a keyword, a number, a byte it
// refuses), or a line it finds too long, is an error the source had not.
std::string Breaks(const Document& d, const std::string& old, const std::string& name) {
  std::vector<Span> spans;
  for (const NameUse& n : d.analysis.names) {
    if (n.name == old) spans.push_back(n.span);
  }
  std::sort(spans.begin(), spans.end(),
            [](const Span& a, const Span& b) { return a.start < b.start; });
  std::string renamed;
  uint64_t at = 0;
  for (const Span& s : spans) {
    if (s.start < at) continue;
    renamed.append(d.bytes, at, s.start - at);
    renamed += name;
    at = s.end;
  }
  renamed.append(d.bytes, at);
  std::map<std::string, int> before;
  for (const lint::Finding& f : d.findings) {
    if (f.severity == lint::Severity::kError) ++before[f.text];
  }
  for (const lint::Finding& f : lint::LintSource(d.uri, renamed)) {
    if (f.severity != lint::Severity::kError) continue;
    // An error the source had about the block is the same error under its new name.
    std::string text = f.text;
    for (size_t i = text.find(name); i != std::string::npos; i = text.find(name, i + old.size())) {
      text.replace(i, name.size(), old);
    }
    if (before[text]-- > 0) continue;
    return "the renamed source would not compile: line " + std::to_string(f.where.line) + ": " +
           f.text;
  }
  return "";
}

}  // namespace

json PrepareRename(World& world, const json& params) {
  Document& d = world.DocumentOf(params);
  const NameUse* at = RenameTarget(world, d, params);
  if (at == nullptr) return nullptr;
  return {{"range", world.RangeOf(d, at->span)}, {"placeholder", world.EditorText(at->name)}};
}

json Rename(World& world, const json& params) {
  Document& d = world.DocumentOf(params);
  const NameUse* at = RenameTarget(world, d, params);
  if (at == nullptr) throw RequestError{error::kRequestFailed, "no block name here"};
  const NameUse& target = *at;
  const std::string& newText = params.at("newName").get_ref<const std::string&>();
  std::string name = ToSourceBytes(newText, world.codePage);
  if (world.EditorText(name) != newText) {
    throw RequestError{error::kRequestFailed, "the new name has characters the code page lacks"};
  }
  bool folded = false;
  for (const NameUse& n : d.analysis.names) {
    if (n.name == target.name && !n.quoted) folded = true;
  }
  std::string why = Refusal(d, target.name, name, folded);
  if (why.empty()) why = Breaks(d, target.name, name);
  if (!why.empty()) throw RequestError{error::kRequestFailed, "cannot rename: " + why};
  json edits = json::array();
  for (const NameUse& n : d.analysis.names) {
    if (n.name == target.name)
      edits.push_back({{"range", world.RangeOf(d, n.span)}, {"newText", newText}});
  }
  return {{"changes", {{d.uri, edits}}}};
}

}  // namespace wdc::lsp
