// One pass of an engine benchmark's work, for counting its instructions
// (bench/engine_instructions.sh runs it under callgrind, which counts only
// inside Pass): repeatable where a shared machine makes times noisy.
//
//   engine_once kernel|table|mix
#include <cstdio>
#include <cstring>

#include "core/lang/syntax_engine.h"
#include "core/measure/step_counter.h"
#include "engine_texts.h"

namespace quorvix {
namespace {

// The counts, so that nothing is left out; the bytes read.
[[gnu::noinline]] size_t Pass(const char* what, StepCounts* counts) {
  if (std::strcmp(what, "mix") == 0) {
    SyntaxEngine engine;
    size_t bytes = 0;
    for (const bench::File& file : bench::MixFiles()) {
      engine.Begin(CompiledLanguageAt(file.language));
      engine.Feed(file.bytes.data(), file.bytes.size());
      const StepCounts one = engine.Finish();
      counts->nAll += one.nAll;
      counts->nEffective += one.nEffective;
      counts->nComment += one.nComment;
      bytes += file.bytes.size();
    }
    return bytes;
  }
  const std::string& text = bench::CText();
  const Syntax syntax =
      std::strcmp(what, "kernel") == 0 ? Syntax::kCFamily : LanguageSyntax(bench::IndexOf("c"));
  CStepCounter counter;
  *counts = counter.CountBytes(syntax, text.data(), text.size());
  return text.size();
}

}  // namespace
}  // namespace quorvix

int main(int argc, char** argv) {
  const char* what = argc > 1 ? argv[1] : "";
  if (std::strcmp(what, "kernel") != 0 && std::strcmp(what, "table") != 0 &&
      std::strcmp(what, "mix") != 0) {
    std::fprintf(stderr, "usage: engine_once kernel|table|mix\n");
    return 2;
  }
  // The texts are made before the pass, so that it counts only the work.
  quorvix::bench::CText();
  quorvix::bench::MixFiles();
  quorvix::StepCounts counts;
  const size_t bytes = quorvix::Pass(what, &counts);
  std::printf("%s: %zu bytes, A %d B %d C %d\n", what, bytes, counts.nAll, counts.nEffective,
              counts.nComment);
  return 0;
}
