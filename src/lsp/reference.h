// Texts of the language reference (docs/language.md, built into the server) for hovers.
#pragma once

#include <string>
#include <string_view>

#include "lsp/analysis.h"

namespace wdc::lsp {

// The reference's entry of a keyword read in `context` (Markdown), or an empty text.
std::string KeywordEntry(std::string_view word, Context context);
// The cause and the fix that the error catalogue gives for a message, or an empty text.
std::string CatalogueEntry(std::string_view message);
// The cause and the fix that the warning catalogue gives for the warning `name`, or an empty
// text.
std::string WarningEntry(std::string_view name);

// The whole reference, as built in.
std::string_view LanguageReference();

}  // namespace wdc::lsp
