// Parsing a message whose strings may be a whole document's text.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace wdc::lsp {

// Parses `body` as JSON as nlohmann::json::parse does without exceptions (a discarded value
// when it is not JSON), and empties it. Its long strings are decoded straight into strings
// of their own length: parsed whole, a string of a megabyte grows by doubling in the parser
// and is copied once more into its value.
nlohmann::json ParseMessage(std::string& body);

}  // namespace wdc::lsp
