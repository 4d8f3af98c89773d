// A compiled driver as one self-contained HTML page: no scripts and nothing fetched.
#pragma once

#include <string>

#include "reader/driver_image.h"

namespace wdc::reader {

// The header and models, each typeface with its fonts and the width tables they use drawn as
// charts, the translate tables as grids, the commands with their bytes, and the problems.
// `title` names the file. Every width table is drawn once, so the page grows with the file.
std::string HtmlPage(const Driver& driver, const std::string& title);

}  // namespace wdc::reader
