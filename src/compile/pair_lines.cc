// WIDTHS lines read whole for a tool that takes them so; kept apart from the block's
// compiler, so that its own one-scan loop over pairs is compiled as it was.
#include "compile/pair_lines.h"

#include <iterator>

#include "base/chars.h"
#include "compile/compilation.h"
#include "compile/quick_pairs.h"

namespace wdc {

// Any other line is left as it was found, its widths not taken, for the exact path; so is a
// line with a width of 0 when the tool hears those as decisions, which come after each pair.
bool ReadWidthPairLine(Compilation& c, uint8_t* widths, bool tellZero) {
  SourceReader& r = c.reader;
  const char* line = r.lineText();
  PlainPair pairs[SourceReader::kLineLength / 4 + 1];
  size_t count = 0;
  quick::Pair q;
  char* p = r.cursor();
  while (count < std::size(pairs) && quick::ReadPair(p, &q) && widths[q.codeValue] == 0 &&
         (q.valueValue != 0 || !tellZero)) {
    widths[q.codeValue] = static_cast<uint8_t>(q.valueValue);
    pairs[count++] = {static_cast<uint16_t>(q.code - line), static_cast<uint8_t>(q.codeValue),
                      static_cast<uint8_t>(q.valueValue)};
    p = q.next;
  }
  if (*skipBlanks(p) == 0) {
    c.observer->pairLineRead(BlockKind::kWidths, pairs, count);
    return true;
  }
  // Every code read was without a width before it.
  for (size_t i = 0; i < count; ++i) widths[pairs[i].code] = 0;
  return false;
}

}  // namespace wdc
