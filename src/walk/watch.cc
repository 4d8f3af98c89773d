// Runs both passes over a source held in memory, with an observer and a sink installed.
#include "walk/watch.h"

#include <exception>

#include "compile/compilation.h"
#include "hosts/view_platform.h"

namespace wdc {
namespace {

// Stands between the compiler, which has no exceptions, and a tool that may throw one (its
// memory running out, say): the first exception stops the tool from hearing more of the
// walk, and is thrown again once the compiler has finished and freed what it holds.
class Guard final : public WalkObserver, public DiagnosticSink {
 public:
  Guard(WalkObserver& observer, DiagnosticSink& sink) : observer_(observer), sink_(sink) {}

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
  void receive(const Diagnostic& diagnostic) override {
    call([&] { sink_.receive(diagnostic); });
  }

 private:
  template <typename Event>
  void call(Event event) {
    if (failure_) return;
    try {
      event();
    } catch (...) {
      failure_ = std::current_exception();
    }
  }

  WalkObserver& observer_;
  DiagnosticSink& sink_;
  std::exception_ptr failure_;
};

}  // namespace

bool WatchCompilation(std::string_view source, WalkObserver& observer, DiagnosticSink& sink) {
  Guard guard(observer, sink);
  bool whole = false;
  {
    ViewPlatform platform(source);
    Diagnostics diagnostics(guard);
    Compilation c(platform, diagnostics);
    c.setObserver(&guard);
    // The name is the one lint has always shown the compiler; the platform opens the view.
    c.reader.open("PRN.WD");
    FileHandle output = kNoFile;
    platform.createOutput("PRN.WDR", c.reader.file(), &output);
    c.writer.setOutput(output);
    CompileSource(c);
    c.reader.close();
    whole = !c.heapExhausted;
  }
  guard.rethrow();
  return whole;
}

}  // namespace wdc
