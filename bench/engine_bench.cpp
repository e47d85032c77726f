// Single-thread throughput of the syntax engine, in memory.
//
//   CSameBytes/Kernel: the C-family counter over 64 MB of C lines.
//   CSameBytes/Table:  the same bytes counted by the table's C description:
//                      the engine's cost against the dedicated kernel.
//   Mix/<classifier>:  64 MB of files of twelve languages (Python, Java,
//                      JavaScript, Go, Rust, SQL, shell, Ruby, PHP, C#,
//                      Lua, YAML), each counted by its own description.
//   Real:              every file under $QUORVIX_BENCH_POLYGLOT that a
//                      language takes, read once into memory and counted
//                      there (skipped when the variable is not set).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/lang/language.h"
#include "core/lang/syntax_chooser.h"
#include "core/lang/syntax_engine.h"
#include "core/measure/folder_walk.h"
#include "core/measure/step_counter.h"
#include "engine_texts.h"

namespace quorvix {
namespace {

using bench::CText;
using bench::File;
using bench::IndexOf;
using bench::MixFiles;

void CKernel(benchmark::State& state) {
  const std::string& text = CText();
  CStepCounter counter;
  for (auto _ : state)
    benchmark::DoNotOptimize(counter.CountBytes(Syntax::kCFamily, text.data(), text.size()));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(text.size()));
}
BENCHMARK(CKernel)->Name("CSameBytes/Kernel")->Unit(benchmark::kMillisecond);

void CTable(benchmark::State& state) {
  const std::string& text = CText();
  CStepCounter counter;
  const Syntax c = LanguageSyntax(IndexOf("c"));
  for (auto _ : state) benchmark::DoNotOptimize(counter.CountBytes(c, text.data(), text.size()));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(text.size()));
}
BENCHMARK(CTable)->Name("CSameBytes/Table")->Unit(benchmark::kMillisecond);

void Mix(benchmark::State& state, bool vectors) {
  const std::vector<File>& files = MixFiles();
  SyntaxEngine engine;
  engine.UseVectors(vectors);
  int64_t bytes = 0;
  for (auto _ : state) {
    for (const File& file : files) {
      engine.Begin(CompiledLanguageAt(file.language));
      engine.Feed(file.bytes.data(), file.bytes.size());
      benchmark::DoNotOptimize(engine.Finish());
      bytes += static_cast<int64_t>(file.bytes.size());
    }
  }
  state.SetBytesProcessed(bytes);
}
BENCHMARK_CAPTURE(Mix, AVX2, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Mix, Bytewise, false)->Unit(benchmark::kMillisecond);

// The mix's files of one language: where the mix's time goes.
void MixOf(benchmark::State& state, const char* id) {
  const size_t language = IndexOf(id);
  std::vector<const File*> files;
  for (const File& file : MixFiles())
    if (file.language == language) files.push_back(&file);
  SyntaxEngine engine;
  int64_t bytes = 0;
  for (auto _ : state) {
    for (const File* file : files) {
      engine.Begin(CompiledLanguageAt(file->language));
      engine.Feed(file->bytes.data(), file->bytes.size());
      benchmark::DoNotOptimize(engine.Finish());
      bytes += static_cast<int64_t>(file->bytes.size());
    }
  }
  state.SetBytesProcessed(bytes);
}
BENCHMARK_CAPTURE(MixOf, python, "python")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MixOf, java, "java")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MixOf, javascript, "javascript")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MixOf, go, "go")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MixOf, rust, "rust")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MixOf, sql, "sql")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MixOf, shell, "shell")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MixOf, ruby, "ruby")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MixOf, php, "php")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MixOf, csharp, "csharp")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MixOf, lua, "lua")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MixOf, yaml, "yaml")->Unit(benchmark::kMillisecond);

void Real(benchmark::State& state) {
  const char* root = std::getenv("QUORVIX_BENCH_POLYGLOT");
  if (root == nullptr) {
    state.SkipWithError("QUORVIX_BENCH_POLYGLOT is not set");
    return;
  }
  TargetSelection targets;
  targets.languages.enabled = true;
  const SyntaxChooser chooser(targets);
  std::vector<std::pair<Syntax, std::string>> files;
  WalkFolder(root, [&](const std::string& path) {
    const std::optional<Syntax> syntax = chooser.ForFile(path);
    if (!syntax || !IsLanguageSyntax(*syntax)) return true;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    files.emplace_back(*syntax, bytes.str());
    return true;
  });
  CStepCounter counter;
  int64_t bytes = 0;
  for (auto _ : state) {
    for (const auto& [syntax, text] : files) {
      benchmark::DoNotOptimize(counter.CountBytes(syntax, text.data(), text.size()));
      bytes += static_cast<int64_t>(text.size());
    }
  }
  state.SetBytesProcessed(bytes);
  state.counters["files"] = static_cast<double>(files.size());
}
BENCHMARK(Real)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorvix

BENCHMARK_MAIN();
