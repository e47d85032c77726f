#include "core/measure/ordered_measure.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "core/measure/source_file.h"
#include "support/temp_dir.h"

namespace quorvix {
namespace {

using testing::TempDir;

// Runs paths through a measurer with `threads` workers and a small window,
// producing on another thread as the programs do.
std::vector<MeasureResult> MeasureAll(const std::vector<std::string>& paths, int threads) {
  OrderedMeasurer measurer(threads, 3);
  std::thread producer([&] {
    for (const std::string& p : paths) measurer.Add(p, Syntax::kCFamily);
    measurer.Close();
  });
  std::vector<MeasureResult> results;
  MeasureResult r;
  while (measurer.Next(&r)) results.push_back(r);
  producer.join();
  return results;
}

TEST(OrderedMeasureTest, ResultsComeInTheOrderGivenForAnyThreadCount) {
  TempDir dir;
  std::vector<std::string> paths;
  for (int i = 0; i < 200; ++i) {
    // Sizes differ a lot so that workers finish out of order.
    std::string text(static_cast<size_t>((i * 7919) % 50000), 'x');
    text += "\n// c\n";
    std::string name = std::to_string(i);
    name += ".c";
    paths.push_back(dir.Write(name, text));
    if (i % 50 == 0) paths.push_back(dir / "missing.c");
  }
  for (int threads : {1, 2, 5}) {
    std::vector<MeasureResult> results = MeasureAll(paths, threads);
    ASSERT_EQ(results.size(), paths.size());
    for (size_t i = 0; i < paths.size(); ++i) {
      EXPECT_EQ(results[i].measurement.m_strPath, paths[i]);
      bool missing = paths[i].ends_with("missing.c");
      EXPECT_EQ(results[i].ok(), !missing);
      if (!missing) {
        EXPECT_EQ(results[i].measurement.m_nCommentLines, 1);
        EXPECT_EQ(results[i].measurement.m_fileStatus.m_strFullName, paths[i]);
      }
    }
  }
}

TEST(OrderedMeasureTest, ProbedPathsKeepTheirPlaceAndTellWhetherTheyOpen) {
  TempDir dir;
  const std::string code = dir.Write("a.c", "int a;\n");
  const std::string text = dir.Write("notes.txt", "x\n");
  const std::string folder = dir.MakeDir("sub.d");
  OrderedMeasurer measurer(2, 2);
  std::thread producer([&] {
    measurer.AddProbe(text);
    measurer.Add(code, Syntax::kCFamily);
    measurer.AddProbe(dir / "missing.txt");
    measurer.AddProbe(folder);
    measurer.Close();
  });
  std::vector<MeasureResult> results;
  MeasureResult r;
  while (measurer.Next(&r)) results.push_back(r);
  producer.join();
  ASSERT_EQ(results.size(), 4u);
  EXPECT_FALSE(results[0].counted);
  ASSERT_TRUE(results[0].probe.has_value());
  EXPECT_TRUE(results[1].counted);
  EXPECT_EQ(results[1].measurement.m_nAllSteps, 2);
  EXPECT_NE(results[1].measurement.m_fileStatus.m_identity, *results[0].probe);
  EXPECT_EQ(ProbeForReading(code), results[1].measurement.m_fileStatus.m_identity);
  EXPECT_FALSE(results[2].probe.has_value());
  EXPECT_FALSE(results[3].probe.has_value());  // a folder is no document
}

TEST(OrderedMeasureTest, EmptyRunAndCancel) {
  EXPECT_TRUE(MeasureAll({}, 2).empty());

  OrderedMeasurer measurer(2, 2);
  EXPECT_TRUE(measurer.Add("/nonexistent/a.c", Syntax::kCFamily));
  measurer.Cancel();
  EXPECT_FALSE(measurer.Add("/nonexistent/b.c", Syntax::kCFamily));
  MeasureResult r;
  EXPECT_FALSE(measurer.Next(&r));
}

// Many tiny files through many threads and a window smaller than a batch:
// every hand-off between producer, workers and consumer is exercised, the
// order holds, and a cancel part-way ends all three sides. (The thread
// sanitizer's build runs this too.)
TEST(OrderedMeasureTest, ManyTinyFilesInOrderAndACancelPartWay) {
  TempDir dir;
  std::vector<std::string> paths;
  for (int i = 0; i < 3000; ++i) {
    std::string name = std::to_string(i);  // "f" + ... + ".c" trips GCC 12's -Wrestrict
    name += ".c";
    paths.push_back(dir.Write(name, i % 3 == 0 ? "// c\n" : "x;\n"));
  }
  for (const size_t window : {size_t{7}, size_t{4096}}) {
    for (const int threads : {2, 8}) {
      OrderedMeasurer measurer(threads, window);
      std::thread producer([&] {
        for (const std::string& p : paths)
          if (!measurer.Add(p, Syntax::kCFamily)) break;
        measurer.Close();
      });
      MeasureResult r;
      size_t taken = 0;
      while (measurer.Next(&r)) {
        ASSERT_EQ(r.measurement.m_strPath, paths[taken]);
        EXPECT_EQ(r.measurement.m_nCommentLines, taken % 3 == 0 ? 1 : 0);
        ++taken;
      }
      producer.join();
      EXPECT_EQ(taken, paths.size());

      OrderedMeasurer cancelled(threads, window);
      std::thread producer2([&] {
        for (const std::string& p : paths)
          if (!cancelled.Add(p, Syntax::kCFamily)) break;
        cancelled.Close();
      });
      for (size_t i = 0; i < 1000 && cancelled.Next(&r); ++i) {
        ASSERT_EQ(r.measurement.m_strPath, paths[i]);
      }
      cancelled.Cancel();
      EXPECT_FALSE(cancelled.Next(&r));
      producer2.join();  // the producer is not left waiting for room
    }
  }
}

// Runs a mix of every kind of slot through a measurer with the given
// read-ahead stage: counted files of many sizes, missing files, a named
// pipe, probes and notes.
std::vector<MeasureResult> MeasureMix(const std::vector<std::string>& paths, int threads,
                                      ReadAhead readAhead) {
  OrderedMeasurer measurer(threads, 5, nullptr, readAhead);
  std::thread producer([&] {
    for (size_t i = 0; i < paths.size(); ++i) {
      if (i % 17 == 3)
        measurer.AddProbe(paths[i]);
      else if (i % 23 == 5)
        measurer.AddNote(paths[i], 7);
      else
        measurer.Add(paths[i], Syntax::kCFamily);
    }
    measurer.Close();
  });
  std::vector<MeasureResult> results;
  MeasureResult r;
  while (measurer.Next(&r)) results.push_back(r);
  producer.join();
  return results;
}

// Whichever thread opens a file, and however far the stage may run ahead,
// the results and their order are those of workers that open every file
// themselves.
TEST(OrderedMeasureTest, ReadAheadKeepsOrderAndResults) {
  TempDir dir;
  std::vector<std::string> paths;
  for (int i = 0; i < 400; ++i) {
    std::string name = std::to_string(i);
    name += ".c";
    // Up to a few hundred KB: some files pass a small stage's byte bound.
    std::string text(static_cast<size_t>((i * 7919) % 300000), 'x');
    text += i % 3 == 0 ? "\n// c\n" : "\nx;\n";
    paths.push_back(dir.Write(name, text));
    if (i % 40 == 0) paths.push_back(dir / "missing.c");
  }
  const std::string pipe = dir / "pipe.c";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  paths.insert(paths.begin() + 100, pipe);
  paths.push_back(dir.MakeDir("folder.c"));

  const std::vector<MeasureResult> expected = MeasureMix(paths, 1, ReadAhead{0, 1, 1, true});
  ASSERT_EQ(expected.size(), paths.size());
  const ReadAhead stages[] = {
      {},                                   // the programs' stage
      {32, 256, int64_t{64} << 20, false},  // the same, never stepping aside
      {1, 1, 1, false},                     // one file ahead, one byte asked for
      {8, 3, 200000, false},                // few files, a byte bound that large files reach
      {3, 1000, int64_t{1} << 40, false},
  };
  for (const ReadAhead& stage : stages) {
    for (const int threads : {1, 3}) {
      SCOPED_TRACE(::testing::Message()
                   << stage.threads << " readers, " << stage.files << " files, " << stage.bytes
                   << " bytes, " << threads << " workers");
      const std::vector<MeasureResult> results = MeasureMix(paths, threads, stage);
      ASSERT_EQ(results.size(), expected.size());
      for (size_t i = 0; i < results.size(); ++i) {
        const MeasureResult& a = results[i];
        const MeasureResult& b = expected[i];
        ASSERT_EQ(a.measurement.m_strPath, b.measurement.m_strPath);
        EXPECT_EQ(a.outcome.failure, b.outcome.failure) << a.measurement.m_strPath;
        EXPECT_EQ(a.outcome.error, b.outcome.error) << a.measurement.m_strPath;
        EXPECT_EQ(a.counted, b.counted);
        EXPECT_EQ(a.tag, b.tag);
        EXPECT_EQ(a.probe, b.probe);
        EXPECT_EQ(a.measurement.m_nAllSteps, b.measurement.m_nAllSteps);
        EXPECT_EQ(a.measurement.m_nEffectiveSteps, b.measurement.m_nEffectiveSteps);
        EXPECT_EQ(a.measurement.m_nCommentLines, b.measurement.m_nCommentLines);
        EXPECT_EQ(a.measurement.m_fileStatus.m_size, b.measurement.m_fileStatus.m_size);
        EXPECT_EQ(a.measurement.m_fileStatus.m_strFullName,
                  b.measurement.m_fileStatus.m_strFullName);
        EXPECT_EQ(a.measurement.m_fileStatus.m_identity, b.measurement.m_fileStatus.m_identity);
      }
    }
  }
  // The mix holds each kind.
  EXPECT_FALSE(expected[100].ok());  // the pipe
  EXPECT_TRUE(expected[0].ok());
  EXPECT_FALSE(expected[1].ok());  // missing
  EXPECT_EQ(expected[5].tag, 7);
  EXPECT_FALSE(expected[3].counted);
}

size_t OpenDescriptors() {
  size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
    ++count;
  return count;
}

// A cancel stops the stage whether it is running ahead, waiting for room or
// waiting for paths, and every file it opened ahead is closed again.
TEST(OrderedMeasureTest, CancelStopsTheReadAheadStage) {
  TempDir dir;
  std::vector<std::string> paths;
  for (int i = 0; i < 2000; ++i) {
    std::string name = std::to_string(i);
    name += ".c";
    paths.push_back(dir.Write(name, "x;\n// c\n"));
  }
  const size_t before = OpenDescriptors();
  const ReadAhead stages[] = {{}, {4, 8, int64_t{1} << 30, false}, {16, 2000, 64, false}};
  for (const ReadAhead& stage : stages) {
    for (const size_t taken : {size_t{0}, size_t{1}, size_t{700}}) {
      OrderedMeasurer measurer(2, 4096, nullptr, stage);
      std::thread producer([&] {
        for (const std::string& p : paths)
          if (!measurer.Add(p, Syntax::kCFamily)) break;
        measurer.Close();
      });
      MeasureResult r;
      for (size_t i = 0; i < taken; ++i) {
        ASSERT_TRUE(measurer.Next(&r));
        ASSERT_EQ(r.measurement.m_strPath, paths[i]);
      }
      measurer.Cancel();
      EXPECT_FALSE(measurer.Next(&r));
      EXPECT_FALSE(measurer.Add(paths[0], Syntax::kCFamily));
      producer.join();
    }  // the destructor waits for the stage's threads
    EXPECT_EQ(OpenDescriptors(), before);
  }
  // A stage with nothing to open ends too, and one whose paths stop coming.
  { OrderedMeasurer idle(2, 4096, nullptr, ReadAhead{}); }
  OrderedMeasurer waiting(2, 4096, nullptr, ReadAhead{});
  ASSERT_TRUE(waiting.Add(paths[0], Syntax::kCFamily));
  waiting.Cancel();
}

}  // namespace
}  // namespace quorvix
