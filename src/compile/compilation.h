// The state of one compilation: reader, diagnostics, the three lists, the record writer.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/diagnostics.h"
#include "compile/symbol_tables.h"
#include "output/record_writer.h"
#include "platform/platform.h"
#include "source/source_reader.h"

namespace wdc {

struct Compilation;
// Tells the watching tool how the argument is used (statement_loop.cc).
void ObserveArgument(Compilation& c, ArgumentUse use);

struct Compilation {
  Compilation(Platform& p, Diagnostics& d)
      : platform(p),
        diagnostics(d),
        reader(p, d),
        symbols(p, d),
        models(p, d),
        fontCommands(p, d),
        writer(p, d) {}

  Platform& platform;
  Diagnostics& diagnostics;
  SourceReader reader;
  SymbolTable symbols;
  ModelList models;
  FontCommandList fontCommands;
  RecordWriter writer;

  // Filled by the first pass.
  HeaderFields header;
  uint16_t recordCounter = 1;

  // Set when the heap cannot hold a command: the run stops at once.
  bool heapExhausted = false;

  // A tool watching the walk; none when the compiler runs on its own.
  WalkObserver* observer = nullptr;
  // Whether the tool hears every line of the first pass, or only those the pass acts on.
  bool everyFirstPassLine = true;
  void setObserver(WalkObserver* o) {
    observer = o;
    reader.setObserver(o);
    if (o != nullptr) o->walkStarted(reader);
  }

  // Tells a watching tool how the current statement's argument is used, and of text after
  // it, which no statement reads.
  void observeArgument(ArgumentUse use) {
    if (observer != nullptr) ObserveArgument(*this, use);
  }
  // Tells a watching tool of a decision taken on the current line.
  void observeDecision(Decision decision, LineSpan span) {
    if (observer != nullptr) observer->decisionTaken(decision, span);
  }

  // A source with errors gives no driver: once one is reported, the writer only counts
  // and checks the records that follow.
  void discardAfterErrors() {
    if (diagnostics.errorFlag()) writer.discard();
  }
  // Hands over the record a block compiler assembled in the writer's buffer.
  void writeRecord(BlockKind kind, size_t length) {
    if (observer != nullptr) observer->recordWritten(kind, writer.buffer(), length);
    discardAfterErrors();
    writer.WriteRecord(length);
  }
};

// Both passes over the open source; the outcome is the output file and the error flag.
void CompileSource(Compilation& c);
void FirstPass(Compilation& c);

}  // namespace wdc
