// One handler per method of the protocol, each over the world of open documents.
#pragma once

#include <nlohmann/json.hpp>

#include "lsp/world.h"

namespace wdc::lsp {

// The notification textDocument/publishDiagnostics of a document, as its text: a source may
// have hundreds of thousands of findings, and a tree of JSON values of them all would take
// several times the room of its text.
std::string PublishDiagnostics(const World& world, const Document& d);
// The diagnostic of one finding, as published.
json DiagnosticOf(const World& world, const Document& d, const lint::Finding& f);
// Where a finding lies in its document.
Span FindingSpan(const Document& d, const lint::Location& where);

json DocumentSymbols(World& world, const json& params);
json FoldingRanges(World& world, const json& params);
json Definition(World& world, const json& params);
json References(World& world, const json& params);
json PrepareRename(World& world, const json& params);
json Rename(World& world, const json& params);
json Hover(World& world, const json& params);
json Completion(World& world, const json& params);
json Formatting(World& world, const json& params);
json RangeFormatting(World& world, const json& params);
json CodeActions(World& world, const json& params);
json DocumentHighlight(World& world, const json& params);
json SelectionRanges(World& world, const json& params);
json InlayHints(World& world, const json& params);

// A byte by its control name (ESC, DEL) or as the character it is in the code page.
std::string ByteName(const World& world, int byte);

// The block name (a definition or a use) at `offset`, or nullptr.
const NameUse* NameAt(const Document& d, uint64_t offset);

}  // namespace wdc::lsp
