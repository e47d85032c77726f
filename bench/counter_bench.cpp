// Single-thread counting throughput.
//
//   CountInMemory/<syntax>: the counters over a generated 64 MB mix of C and
//     ObjectPascal text held in memory (no file system involved), classified
//     the fastest way the processor offers.
//   CountInMemory/<syntax>_<classifier>: the same with the AVX2, SSE2 or
//     byte-by-byte classifier, which processors without AVX-512BW (or AVX2,
//     or SSE2) use.
//   CountTree: every file under $QUORVIX_BENCH_TREE (default /usr/include)
//     read and counted with one reused buffer, as quorvix-cli --jobs 1 does.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/measure/folder_walk.h"
#include "core/measure/source_file.h"
#include "core/measure/step_counter.h"

namespace quorvix {
namespace {

// Realistic lines of both languages, shuffled into one text of `size` bytes.
const std::string& MixedText() {
  // The static local is filled on the first call and shared by every later one. CountInMemory
  // calls MixedText before its timing loop, so building the text is never part of a measured time.
  static const std::string text = [] {
    const char* lines[] = {
        "#include <stdio.h>\r\n",
        "/* A block comment that explains the function below in some detail. */\n",
        "static int count_lines(const char *path, struct stat *st) {\n",
        "    for (int i = 0; i < n; ++i) { total += values[i] * weights[i]; }\n",
        "    // a line comment after indentation\n",
        "    printf(\"%s: %d lines, 'quoted' text\\n\", name, total);\n",
        "\n",
        " * continuation of a documentation comment block with words\n",
        "    return a / b * c;  /* trailing */\n",
        "procedure TForm1.Button1Click(Sender: TObject);\n",
        "begin\n",
        "  { ObjectPascal brace comment about the next statement }\n",
        "  Caption := 'It''s a string with (* no comment *) inside';\n",
        "  (* paren-star comment *) x := (a * b) + Length(s);\n",
        "end;\n",
        "\t\tif (x->next != NULL && y[3] == '\\'') z = \"//not a comment\";\n",
    };
    // The seed is fixed and the standard defines this generator's sequence, so each run counts the
    // same bytes and results can be compared between runs.
    std::mt19937 random(42);
    std::string out;
    // 64u << 20 is 67,108,864 bytes. The loop below appends whole lines until that size is
    // reached, so the text can end up to one line beyond it; the 200 extra bytes reserved hold
    // that last line without a reallocation.
    const size_t size = 64u << 20;
    out.reserve(size + 200);
    while (out.size() < size) out += lines[random() % (sizeof lines / sizeof lines[0])];
    return out;
  }();
  return text;
}

// Without a third argument the counter keeps its own choice of classifier. With one, that
// classifier is forced before timing starts, so the captures below differ only in syntax and
// classifier while the text stays the same.
void CountInMemory(benchmark::State& state, Syntax syntax,
                   std::optional<CStepCounter::Vectors> vectors = std::nullopt) {
  const std::string& text = MixedText();
  CStepCounter counter;
  // A refused classifier ends the run with an error and before the loop. Otherwise the speed of
  // some other classifier would be reported under this one's name.
  if (vectors && !counter.UseVectors(*vectors)) {
    state.SkipWithError("classifier not supported here");
    return;
  }
  for (auto _ : state) {
    StepCounts counts = counter.CountBytes(syntax, text.data(), text.size());
    benchmark::DoNotOptimize(counts);
  }
  // The actual text length is used instead of the nominal 64 MB, as the last line may overshoot
  // it.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(text.size()));
}
BENCHMARK_CAPTURE(CountInMemory, CFamily, Syntax::kCFamily)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CountInMemory, ObjectPascal, Syntax::kObjectPascal)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CountInMemory, CFamily_AVX2, Syntax::kCFamily, CStepCounter::Vectors::kAvx2)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CountInMemory, ObjectPascal_AVX2, Syntax::kObjectPascal,
                  CStepCounter::Vectors::kAvx2)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CountInMemory, CFamily_SSE2, Syntax::kCFamily, CStepCounter::Vectors::kSse2)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CountInMemory, ObjectPascal_SSE2, Syntax::kObjectPascal,
                  CStepCounter::Vectors::kSse2)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CountInMemory, CFamily_Bytewise, Syntax::kCFamily, CStepCounter::Vectors::kNone)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CountInMemory, ObjectPascal_Bytewise, Syntax::kObjectPascal,
                  CStepCounter::Vectors::kNone)
    ->Unit(benchmark::kMillisecond);

// Measures reading and counting together. Each path is counted as C family whatever its extension,
// so the throughput is the result here, not the counts.
void CountTree(benchmark::State& state) {
  const char* env = std::getenv("QUORVIX_BENCH_TREE");
  std::string root = env != nullptr ? env : "/usr/include";
  std::vector<std::string> files;
  // Paths are gathered before the loop, which keeps the folder walk out of the measured time and
  // gives each iteration the same files in the same order.
  WalkFolder(root, [&](const std::string& path) {
    files.push_back(path);
    return true;
  });
  if (files.empty()) {
    state.SkipWithError("no files under the tree");
    return;
  }
  // The counter and the buffer live outside the loop so that their setup is not repeated for each
  // file.
  CStepCounter counter;
  ReadBuffer buffer;
  int64_t bytes = 0;
  for (auto _ : state) {
    for (const std::string& path : files) {
      FileStatus status;
      StepCounts counts;
      // Only a result of 0 adds the file's size to the total. Any other result adds no bytes,
      // though the time spent on that file is still measured.
      if (counter.Count(Syntax::kCFamily, path, &status, &counts, nullptr, &buffer) == 0)
        bytes += status.m_size;
      benchmark::DoNotOptimize(counts);
    }
  }
  // The total already covers all iterations, so unlike in CountInMemory it is not multiplied by
  // their number.
  state.SetBytesProcessed(bytes);
  state.counters["files"] = static_cast<double>(files.size());
}
BENCHMARK(CountTree)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorvix

BENCHMARK_MAIN();
