// One walk watched by several tools: each event and error of the walk is handed to every
// watcher in turn, in the order they were given.
#pragma once

#include <initializer_list>
#include <utility>
#include <vector>

#include "base/diagnostics.h"
#include "source/walk_observer.h"

namespace wdc {

// Sits between a walk and its tools as a single observer and a single error sink. Events go out
// through `each`, while the yes-or-no questions the walk puts to an observer are merged into one
// answer through `any`. A tool may therefore receive events it declined itself, because another
// tool wanted them. A virtual method added to WalkObserver needs an override here too, or its
// default body swallows the event without a sign.
class FanOut final : public WalkObserver, public DiagnosticSink {
 public:
  // A watcher of the walk and the sink of its errors; often the same object.
  struct Watcher {
    // Either pointer may be null and is then skipped. Neither is owned, so both objects must
    // outlive the walk.
    WalkObserver* observer;
    DiagnosticSink* sink;
  };

  FanOut(std::initializer_list<Watcher> watchers) : watchers_(watchers) {}

  void walkStarted(const SourceReader& r) override {
    each([&](WalkObserver& o) { o.walkStarted(r); });
  }
  void passStarted(int pass) override {
    each([&](WalkObserver& o) { o.passStarted(pass); });
  }
  void lineRead(int status) override {
    each([&](WalkObserver& o) { o.lineRead(status); });
  }
  void blockStarted(BlockKind kind) override {
    each([&](WalkObserver& o) { o.blockStarted(kind); });
  }
  void blockEnded(BlockKind kind) override {
    each([&](WalkObserver& o) { o.blockEnded(kind); });
  }
  void statementRead(BlockKind block, int index, StatementUse use) override {
    each([&](WalkObserver& o) { o.statementRead(block, index, use); });
  }
  void argumentRead(ArgumentUse use) override {
    each([&](WalkObserver& o) { o.argumentRead(use); });
  }
  void symbolDefined(BlockKind kind, const char* name, bool entered) override {
    each([&](WalkObserver& o) { o.symbolDefined(kind, name, entered); });
  }
  void modelNamed(const char* name) override {
    each([&](WalkObserver& o) { o.modelNamed(name); });
  }
  void blockLookedUp(BlockKind wanted, const char* keyword, size_t from, size_t to,
                     int32_t record) override {
    each([&](WalkObserver& o) { o.blockLookedUp(wanted, keyword, from, to, record); });
  }
  void pairRead(BlockKind block, const TablePair& pair) override {
    each([&](WalkObserver& o) { o.pairRead(block, pair); });
  }
  void decisionTaken(Decision decision, LineSpan span) override {
    each([&](WalkObserver& o) { o.decisionTaken(decision, span); });
  }
  void recordWritten(BlockKind kind, const uint8_t* bytes, size_t length) override {
    each([&](WalkObserver& o) { o.recordWritten(kind, bytes, length); });
  }
  // One yes is enough: with answers no and yes, the decision is told to both tools.
  bool wantsDecision(Decision decision) override {
    return any([&](WalkObserver& o) { return o.wantsDecision(decision); });
  }
  // Lines of pairs come whole only when every tool takes them so.
  bool wantsPairLines() override {
    // Asks for a refusal and negates it: answers true and false give false, so the tool that said
    // true must still handle statementRead and pairRead. With no observers the result is true,
    // unlike the base class's default.
    return !any([](WalkObserver& o) { return !o.wantsPairLines(); });
  }
  void pairLineRead(BlockKind block, const PlainPair* pairs, size_t count) override {
    each([&](WalkObserver& o) { o.pairLineRead(block, pairs, count); });
  }
  bool watchesFirstPassLines() override {
    return any([&](WalkObserver& o) { return o.watchesFirstPassLines(); });
  }
  void receive(const Diagnostic& diagnostic) override {
    for (const Watcher& w : watchers_) {
      if (w.sink != nullptr) w.sink->receive(diagnostic);
    }
  }

 private:
  template <typename Event>
  void each(Event event) {
    for (const Watcher& w : watchers_) {
      if (w.observer != nullptr) event(*w.observer);
    }
  }

  template <typename Question>
  bool any(Question question) {
    // Stops at the first yes, so later observers may not be asked at all; an observer must not
    // rely on the question to set up its state.
    for (const Watcher& w : watchers_) {
      if (w.observer != nullptr && question(*w.observer)) return true;
    }
    return false;
  }

  std::vector<Watcher> watchers_;
};

}  // namespace wdc
