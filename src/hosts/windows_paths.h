// Names of the command line as paths of a Windows host.
#pragma once

#include <string>
#include <string_view>

namespace wdc {

// The UTF-16 spelling of a code page 850 text; every byte has one.
std::wstring CodePage850ToWide(std::string_view text);
// The code page 850 spelling of a UTF-16 text, or false when it holds a character the code
// page cannot spell.
bool WideToCodePage850(std::wstring_view text, std::string* out);

// A folded name (code page 850, `\` or `/` between folders, an optional drive) as a full path
// for the wide-character file functions. The folder is completed as Windows completes it,
// against the current directory of the named or current drive. Each component is the entry of
// that name whatever its case, or else the first entry that folds to the same name, as on a
// POSIX host, so that "CAFE" finds "Café"; a new last component is spelt as folded. The path
// is under the "\\?\" prefix, so that a name such as PRN.WD or CON.WD is a file and no
// device. False for a name without a last component or whose last component is "." or "..",
// or holds a ':' (which would name a stream of a file).
bool WindowsPath(const char* name, std::wstring* path);
// The same for a name in UTF-16 that is not folded: its components are taken as they are.
bool LiteralWindowsPath(std::wstring name, std::wstring* path);

// The folder of a full path, with its closing `\`.
std::wstring FolderOfPath(const std::wstring& path);

}  // namespace wdc
