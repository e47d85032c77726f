// One pass of an engine benchmark's work, for counting its instructions
// (bench/engine_instructions.sh runs it under callgrind, which counts only
// inside Pass): repeatable where a shared machine makes times noisy.
//
//   engine_once kernel|table|mix|mix:LANGUAGE   (mix:go: the mix's Go files only)
#include <cstdio>
#include <cstring>

#include "core/lang/syntax_engine.h"
#include "core/measure/step_counter.h"
#include "engine_texts.h"

namespace quorvix {
namespace {

// The counts, so that nothing is left out; the bytes read.
[[gnu::noinline]] size_t Pass(const char* what, StepCounts* counts) {
  if (std::strncmp(what, "mix", 3) == 0) {
    const bool one = what[3] == ':';
    const size_t language = one ? bench::IndexOf(what + 4) : 0;
    SyntaxEngine engine;
    size_t bytes = 0;
    for (const bench::File& file : bench::MixFiles()) {
      if (one && file.language != language) continue;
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
  const bool mixOf = std::strncmp(what, "mix:", 4) == 0 && quorvix::FindLanguage(what + 4) != nullptr;
  if (std::strcmp(what, "kernel") != 0 && std::strcmp(what, "table") != 0 &&
      std::strcmp(what, "mix") != 0 && !mixOf) {
    std::fprintf(stderr, "usage: engine_once kernel|table|mix|mix:LANGUAGE\n");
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
