// Checks of the decompiler: the orders and repetitions that the compiler's passes rule out.
#include "reader/decompile_checks.h"

#include <algorithm>
#include <map>

#include "output/record_format.h"
#include "reader/listing.h"
#include "reader/text.h"

namespace wdc::reader {
namespace {

using namespace format;

// A source enters each font command text once: a second COMMAND line with the same bytes
// is an error, so no source gives two font command slots with equal bytes.
void CheckFontCommandsDistinct(const Record& commandsRecord, SourceLines& out) {
  const std::vector<std::string>& commands = commandsRecord.commands.commands;
  // A list this short has no font slots, so there is nothing to compare.
  if (commands.size() < static_cast<size_t>(kFirstFontCommand)) return;
  std::map<std::string, size_t> first;
  for (size_t slot = kFirstFontCommand; slot < commands.size(); ++slot) {
    // emplace keeps the entry that is already there, so later repeats are reported against the
    // first slot: equal bytes in slots 100, 103 and 107 give the pairs 100 and 103, then 100 and
    // 107.
    auto [at, fresh] = first.emplace(commands[slot], slot);
    if (!fresh) {
      out.fail(&commandsRecord, "font commands " + Decimal(at->second) + " and " + Decimal(slot) +
                                    " have the same bytes");
    }
  }
}

}  // namespace

// Works in stages, each ending the check if anything failed, because the next stage reads what the
// earlier one established.
bool CheckDecompilable(const Driver& d, SourceLines& out) {
  // Only problems tied to no record count here; those of a record are passed over.
  for (const Problem& p : d.problems) {
    if (p.record == 0) out.fail(nullptr, "offset " + Decimal(p.offset) + ": " + p.text);
  }
  if (d.records.empty()) out.fail(nullptr, "the file holds no records");
  // Must come before records[0] is read below, since an empty list is one of the failures that end
  // here.
  if (out.failed()) return false;
  for (const Record& r : d.records) {
    if (!r.readable || r.kind == Kind::kUnknown) {
      out.fail(&r, "does not decode as any kind of record");
    }
    if (r.length > kRecordBufferSize) out.fail(&r, "longer than any record a block gives");
  }
  if (d.records.size() > kMaxRecords) out.fail(nullptr, "more records than a source may have");
  if (out.failed()) return false;
  const Record& header = d.records[0];
  if (header.header.magic != std::string(kMagic, kMagicSize)) {
    out.fail(&header, "the magic is not WDR05");
  }
  if (!header.fault.empty()) out.fail(&header, header.fault);
  return !out.failed();
}

// Takes two passes, since a commands record may stand before typefaces whose fonts still have to
// be counted.
FontCommands CheckFontCommands(const Driver& d, SourceLines& out) {
  FontCommands found;
  for (const Record& r : d.records) {
    if (r.kind == Kind::kCommands && found.commandsRecord == nullptr) found.commandsRecord = &r;
    if (r.kind != Kind::kTypeface) continue;
    for (size_t i = 0; i < r.typeface.fonts.size(); ++i) {
      uint16_t command = r.typeface.fonts[i].word[kFontCommand];
      // The count runs on across typefaces: one with two fonts followed by one with a single font
      // must select the first font command and the two after it.
      size_t expected = static_cast<size_t>(kFirstFontCommand + found.count);
      if (command != expected) {
        out.fail(&r, "font " + Decimal(i + 1) + " selects command " + Decimal(command) +
                         ", where a source's COMMAND lines give " + Decimal(expected));
      }
      // Advances after a mismatch too, so one wrong number is reported once and does not shift
      // what later fonts are expected to select.
      ++found.count;
    }
  }
  // The total includes the standard slots, which lie below kFirstFontCommand.
  size_t total = static_cast<size_t>(kFirstFontCommand + found.count);
  for (const Record& r : d.records) {
    if (r.kind != Kind::kCommands) continue;
    const std::vector<std::string>& own = r.commands.commands;
    // Not null here: the first pass set it at the latest when it met this record.
    const std::vector<std::string>& first = found.commandsRecord->commands.commands;
    // Contents are compared only when the count is right. Standard commands may differ between
    // records; only the font commands must be equal.
    if (r.commands.count != total) {
      out.fail(&r, "holds " + Decimal(r.commands.count) +
                       " commands, where the font entries give " + Decimal(total));
    } else if (!std::equal(own.begin() + kFirstFontCommand, own.end(),
                           first.begin() + kFirstFontCommand, first.end())) {
      out.fail(&r, "its font commands differ from those of record " +
                       Decimal(static_cast<size_t>(found.commandsRecord->number)));
    }
  }
  // One record is enough, since any other whose font commands differ from it has already been
  // reported.
  if (found.commandsRecord != nullptr) CheckFontCommandsDistinct(*found.commandsRecord, out);
  return found;
}

void CheckModelEntries(const Driver& d, SourceLines& out) {
  const Record& header = d.records[0];
  // The highest record number so far. Entries for records 2, 2, 3 pass, since equal numbers are
  // several names of one model, while 3, 2 fails.
  uint16_t last = 0;
  for (const ModelEntry& e : header.header.models) {
    std::string model = "model " + EscapeBytes(e.name);
    if (d.kindOf(e.record) != Kind::kModel) {
      out.fail(&header,
               model + " names record " + Decimal(e.record) + ", which is no model record");
    } else if (e.record < last) {
      out.fail(&header, model + " stands after a model of a later record");
    }
    if (!e.padded) out.fail(&header, model + " has bytes after its name");
    // Taking the maximum keeps a late entry from lowering the mark: in 2, 5, 3, 4 both 3 and 4 are
    // reported.
    last = std::max(last, e.record);
    if (e.name.size() > kModelNameSize) out.fail(&header, "model name too long");
  }
}

}  // namespace wdc::reader
