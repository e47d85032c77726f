#include "core/measure/ordered_measure.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace quorvix
