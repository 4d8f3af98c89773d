// COMMANDS block: the 22 standard command slots and every font command, in one record.
#include <cstring>

#include "base/messages.h"
#include "base/status.h"
#include "compile/block_compilers.h"
#include "compile/compilation.h"
#include "compile/keyword_set.h"
#include "source/values.h"

namespace wdc {
namespace {

using namespace commands_keyword;

// A standard command slot: the command's bytes in heap memory of exactly their length.
struct Slot {
  // Null with length 0 means the slot has no command; otherwise the block compiler owns this
  // memory and must release it.
  char* bytes = nullptr;
  size_t length = 0;
};

// Appends one length-prefixed command; false when it does not fit before the trailer.
bool AppendCommand(uint8_t* record, size_t* used, const char* bytes, size_t length) {
  // Keeps the trailer's bytes free, so that adding the trailer size to the used length cannot run
  // past the record buffer.
  constexpr size_t kRoom = format::kRecordBufferSize - format::kCommandsTrailerSize;
  // The 1 is the length byte: a 3-byte command at offset 1 takes 4 bytes and leaves `used` at 5.
  // On failure neither the record nor `used` has changed.
  if (*used + 1 + length > kRoom) return false;
  record[(*used)++] = static_cast<uint8_t>(length);
  // An empty slot has a null pointer, which memcpy must not be given even for zero bytes.
  if (length > 0) std::memcpy(record + *used, bytes, length);
  *used += length;
  return true;
}

// Clears each slot after its release, so that calling this again does no harm.
void ReleaseSlots(Platform& platform, Slot* slots) {
  for (int i = 0; i < format::kStandardCommandSlots; ++i) {
    if (slots[i].bytes != nullptr) platform.release(slots[i].bytes);
    slots[i] = Slot{};
  }
}

}  // namespace

// Statements may come in any order but the record lists the slots by number, so the commands are
// gathered first and written after the loop. The font commands were collected by the first pass.
void CompileCommandsBlock(Compilation& c) {
  SourceReader& r = c.reader;
  Slot slots[format::kStandardCommandSlots];
  KeywordSet given;

  WalkObserver* o = c.observer;
  while (r.nextLine() != status::kEndOfSource) {
    int index = r.splitStatement(kCommandsKeywords);
    if (index == kCloseIndex) {
      if (o != nullptr) o->statementRead(BlockKind::kCommands, index, StatementUse::kClosing);
      c.observeArgument(ArgumentUse::kIgnored);
      break;
    }
    if (index == status::kNotFound) {
      if (o != nullptr) o->statementRead(BlockKind::kCommands, index, StatementUse::kUnknown);
      c.diagnostics.reportFormatted(msg::kIllegalCommand, {r.keyword()});
      continue;
    }
    if (index != 0 && o != nullptr) {
      o->statementRead(BlockKind::kCommands, index, StatementUse::kTaken);
    }
    // FLAGS, USE_DYL and HP_PCL_COMPATIBLE were read by the first pass.
    if (index < kFirstSlotKeyword || index > kLastSlotKeyword) {
      if (index != 0)
        c.observeArgument(index == kFlags ? ArgumentUse::kHex : ArgumentUse::kIgnored);
      continue;
    }
    c.observeArgument(ArgumentUse::kCommand);
    // A repeated command is no error here, unlike in NextStatement: the last one wins, and a
    // watching tool hears of it.
    if (given.has(index)) {
      c.observeDecision(Decision::kCommandReplaced, r.spanOf(msg::Subject::kKeyword));
    }
    given.add(index);

    // Decoding works in place, so it gets a copy and the reader's argument stays as it was.
    char text[SourceReader::kArgumentLength + 1];
    std::memcpy(text, r.argument(), sizeof(text));
    int length = decodeEscapes(text, c.diagnostics, c.observer);
    Slot& slot = slots[index - kFirstSlotKeyword];
    // Releases the earlier command even when the new one is empty, so that an empty repeat clears
    // the slot.
    if (slot.bytes != nullptr) c.platform.release(slot.bytes);
    slot = Slot{};
    if (length == 0) continue;
    slot.bytes = static_cast<char*>(c.platform.allocate(static_cast<size_t>(length)));
    // No record is written on this path; the flag makes CompileSource stop without finishing the
    // record file.
    if (slot.bytes == nullptr) {
      ReleaseSlots(c.platform, slots);
      c.heapExhausted = true;
      return;
    }
    std::memcpy(slot.bytes, text, static_cast<size_t>(length));
    slot.length = static_cast<size_t>(length);
  }

  uint8_t* record = c.writer.buffer();
  size_t used = 1;
  bool fits = true;
  // The count includes empty slots: 22 slots and 3 font commands give 25. The font command limit
  // of 233 keeps the sum within one byte.
  record[0] = static_cast<uint8_t>(format::kStandardCommandSlots + c.fontCommands.count());
  for (Slot& slot : slots) {
    // An empty slot still gets a zero length byte, since a command's number is its position. After
    // one failure nothing more is appended, even if it would fit.
    fits = fits && AppendCommand(record, &used, slot.bytes, slot.length);
  }
  ReleaseSlots(c.platform, slots);
  c.fontCommands.forEach([&](const FontCommandList::Entry& e) {
    fits = fits && AppendCommand(record, &used, e.bytes, e.length);
  });
  if (!fits) c.diagnostics.report(msg::kCommandsRecordTooLong);
  c.writeRecord(BlockKind::kCommands, used + format::kCommandsTrailerSize);
}

}  // namespace wdc
