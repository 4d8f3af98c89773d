// The compiler's walk over a source in memory, watched: the one reading of the language
// that lint, the formatter and the language server stand on.
#pragma once

#include <exception>
#include <string_view>

#include "base/diagnostics.h"
#include "source/walk_observer.h"

namespace wdc {

// Compiles `source` as wdc compiles a file of these bytes, with `observer` and `sink`
// installed as they are: neither may throw. Returns false when the heap gave out.
bool WalkSource(std::string_view source, WalkObserver& observer, DiagnosticSink& sink);

// Stands between the compiler, which has no exceptions, and a tool that may throw one (its
// memory running out, say): the first exception stops the tool from hearing more of the
// walk, and is thrown again once the compiler has finished and freed what it holds. It
// calls the tool's own classes, so that a final one is called directly, each event costing
// one virtual call and not two.
template <typename Observer, typename Sink>
class WalkGuard final : public WalkObserver, public DiagnosticSink {
 public:
  WalkGuard(Observer& observer, Sink& sink) : observer_(observer), sink_(sink) {}

  void rethrow() const {
    if (failure_) std::rethrow_exception(failure_);
  }

  void walkStarted(const SourceReader& r) override {
    call([&] { observer_.walkStarted(r); });
  }
  void passStarted(int pass) override {
    call([&] { observer_.passStarted(pass); });
  }
  void lineRead(int status) override {
    call([&] { observer_.lineRead(status); });
  }
  void blockStarted(BlockKind kind) override {
    call([&] { observer_.blockStarted(kind); });
  }
  void blockEnded(BlockKind kind) override {
    call([&] { observer_.blockEnded(kind); });
  }
  void statementRead(BlockKind block, int index, StatementUse use) override {
    call([&] { observer_.statementRead(block, index, use); });
  }
  void argumentRead(ArgumentUse use) override {
    call([&] { observer_.argumentRead(use); });
  }
  void symbolDefined(BlockKind kind, const char* name, bool entered) override {
    call([&] { observer_.symbolDefined(kind, name, entered); });
  }
  void modelNamed(const char* name) override {
    call([&] { observer_.modelNamed(name); });
  }
  void blockLookedUp(BlockKind wanted, const char* keyword, size_t from, size_t to,
                     int32_t record) override {
    call([&] { observer_.blockLookedUp(wanted, keyword, from, to, record); });
  }
  void pairRead(BlockKind block, const TablePair& pair) override {
    call([&] { observer_.pairRead(block, pair); });
  }
  void decisionTaken(Decision decision, LineSpan span) override {
    call([&] { observer_.decisionTaken(decision, span); });
  }
  void recordWritten(BlockKind kind, const uint8_t* bytes, size_t length) override {
    call([&] { observer_.recordWritten(kind, bytes, length); });
  }
  bool wantsDecision(Decision decision) override {
    return ask([&] { return observer_.wantsDecision(decision); });
  }
  bool wantsPairLines() override {
    return ask([&] { return observer_.wantsPairLines(); });
  }
  void pairLineRead(BlockKind block, const PlainPair* pairs, size_t count) override {
    call([&] { observer_.pairLineRead(block, pairs, count); });
  }
  bool watchesFirstPassLines() override {
    return ask([&] { return observer_.watchesFirstPassLines(); });
  }
  void receive(const Diagnostic& diagnostic) override {
    call([&] { sink_.receive(diagnostic); });
  }

 private:
  template <typename Event>
  void call(Event event) {
    if (failure_) [[unlikely]]
      return;
    try {
      event();
    } catch (...) {
      failure_ = std::current_exception();
    }
  }

  // A question the walk asks: a tool that failed hears nothing more, so wants nothing.
  template <typename Question>
  bool ask(Question question) {
    if (failure_) [[unlikely]]
      return false;
    try {
      return question();
    } catch (...) {
      failure_ = std::current_exception();
      return false;
    }
  }

  Observer& observer_;
  Sink& sink_;
  std::exception_ptr failure_;
};

// Compiles `source` as wdc compiles a file of these bytes, telling `observer` what the walk
// reads and `sink` every error, in the compiler's order. Nothing is written anywhere.
// Returns false when the heap gave out and the compiler stopped half way. An exception that
// the observer or the sink throws ends what they are told, and is thrown again from here
// once the compiler has finished: it never passes through the compiler, which has none.
template <typename Observer, typename Sink>
bool WatchCompilation(std::string_view source, Observer& observer, Sink& sink) {
  WalkGuard<Observer, Sink> guard(observer, sink);
  bool whole = WalkSource(source, guard, guard);
  guard.rethrow();
  return whole;
}

}  // namespace wdc
