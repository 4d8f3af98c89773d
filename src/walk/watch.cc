// Runs both passes over a source held in memory, with an observer and a sink installed.
#include "walk/watch.h"

#include "compile/compilation.h"
#include "hosts/view_platform.h"

namespace wdc {

bool WalkSource(std::string_view source, WalkObserver& observer, DiagnosticSink& sink) {
  ViewPlatform platform(source);
  Diagnostics diagnostics(sink);
  Compilation c(platform, diagnostics);
  c.setObserver(&observer);
  // The name is the one lint has always shown the compiler; the platform opens the view.
  c.reader.open("PRN.WD");
  FileHandle output = kNoFile;
  platform.createOutput("PRN.WDR", c.reader.file(), &output);
  c.writer.setOutput(output);
  CompileSource(c);
  c.reader.close();
  return !c.heapExhausted;
}

}  // namespace wdc
