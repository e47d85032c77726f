// The history core as the window will call it: the blob counts file and its
// damage rules, and a run's progress and cancelling.
#include "core/history/history_run.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "support/shell.h"
#include "support/temp_dir.h"

namespace quorvix {
namespace {

using testing::TempDir;

// Sets the first and the last of the 20 bytes, so ids differ by their first byte while the far end
// is not zero either.
BlobId Id(unsigned char first) {
  BlobId id{};
  id[0] = first;
  id[19] = 0x5A;
  return id;
}

TEST(BlobCountsTest, ASavedFileIsReadBackUnderItsOwnSettingsOnly) {
  TempDir dir;
  const std::string file = dir / "deep/er/counts.bin";  // folders made on the way
  // The number stands for the settings the counts were made under. A file saved with 42 loads into
  // another object made with 42 and is refused by one made with 43.
  BlobCounts counts(42);
  counts.Put(Id(1), Syntax::kCFamily, {true, Syntax::kCFamily, {10, 5, 2}});
  // The same blob under another syntax is an entry of its own and does not replace the first,
  // hence the size of 3 below.
  counts.Put(Id(1), Syntax::kObjectPascal, {true, Syntax::kObjectPascal, {10, 7, 0}});
  counts.Put(Id(2), Syntax::kByFirstLine, {false, Syntax::kCFamily, {}});
  std::string error;
  ASSERT_TRUE(counts.Save(file, &error)) << error;
  EXPECT_FALSE(counts.changed());

  BlobCounts same(42);
  std::string why;
  ASSERT_TRUE(same.Load(file, &why)) << why;
  EXPECT_EQ(same.size(), 3u);
  ASSERT_NE(same.Find(Id(1), Syntax::kObjectPascal), nullptr);
  EXPECT_EQ(same.Find(Id(1), Syntax::kObjectPascal)->counts, (StepCounts{10, 7, 0}));
  EXPECT_FALSE(same.Find(Id(2), Syntax::kByFirstLine)->measured);
  // Entries are found by the syntax they were put under. This one names kCFamily inside its
  // result, but was put under kByFirstLine.
  EXPECT_EQ(same.Find(Id(2), Syntax::kCFamily), nullptr);

  BlobCounts other(43);
  EXPECT_FALSE(other.Load(file, &why));
  EXPECT_EQ(why, "the cache file was made under other settings");
  EXPECT_EQ(other.size(), 0u);
}

// Whatever the damage, nothing of the file is taken.
TEST(BlobCountsTest, ADamagedFileIsIgnoredWhole) {
  TempDir dir;
  BlobCounts counts(7);
  for (unsigned char i = 0; i < 5; ++i)
    counts.Put(Id(i), Syntax::kCFamily, {true, Syntax::kCFamily, {i, i, 0}});
  std::string error;
  ASSERT_TRUE(counts.Save(dir / "good.bin", &error));
  const std::string good = testing::ReadWholeFile(dir / "good.bin");
  // The header takes 28 bytes, so a cut at 28 + 50 = 78 falls among the entries. The checksum is
  // the last 4 bytes.
  std::vector<std::pair<std::string, std::string>> cases = {
      {"empty", ""},
      {"header only", good.substr(0, 28)},
      {"cut in an entry", good.substr(0, 28 + 50)},
      {"checksum missing", good.substr(0, good.size() - 4)},
      {"one byte more", good + "x"},
      {"not a cache file", "QVXBLOBX" + good.substr(8)},
  };
  // Offsets 0, 9 and 21 lie in the header, 30 and 60 behind it. The XOR changes a single bit each
  // time.
  for (size_t at : {0u, 9u, 21u, 30u, 60u}) {
    std::string flipped = good;
    flipped[at] = static_cast<char>(flipped[at] ^ 0x10);
    cases.emplace_back(std::string("byte ").append(std::to_string(at)).append(" flipped"), flipped);
  }
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    // The unnamed stream is closed at the end of this statement, so the bytes are in the file
    // before Load() opens it.
    std::ofstream(dir / "bad.bin", std::ios::binary | std::ios::trunc) << bytes;
    // Made with the same number as the good file, so a refusal comes from the damage and not from
    // differing settings.
    BlobCounts read(7);
    std::string why;
    EXPECT_FALSE(read.Load(dir / "bad.bin", &why));
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(read.size(), 0u);
  }
  BlobCounts absent(7);
  std::string why;
  EXPECT_FALSE(absent.Load(dir / "absent.bin", &why));
}

TEST(BlobCountsTest, TheSettingsKeyFollowsWhatDecidesTheCounts) {
  TargetSelection a;
  a.lang = 0;
  a.cFamily = {"c", "h"};
  TargetSelection b = a;
  EXPECT_EQ(CountingSettingsKey(a, "1"), CountingSettingsKey(b, "1"));
  EXPECT_NE(CountingSettingsKey(a, "1"), CountingSettingsKey(a, "2"));
  b.languages.cEscapes = true;
  EXPECT_NE(CountingSettingsKey(a, "1"), CountingSettingsKey(b, "1"));
  // Starts again from a, so that the added extension is the only difference and the changed
  // language option plays no part.
  b = a;
  b.cFamily = {"c", "h", "cc"};
  EXPECT_NE(CountingSettingsKey(a, "1"), CountingSettingsKey(b, "1"));
}

using testing::Shell;

TEST(HistoryRunTest, ProgressIsToldAndACancelStopsBeforeTheNextPoint) {
  TempDir dir;
  const std::string git = "cd '" + dir.path() + "' && HOME='" + dir.path() +
                          "' GIT_CONFIG_NOSYSTEM=1 git -c user.name=t -c user.email=t@e ";
  Shell(git + "init -q 2>&1");
  for (int i = 0; i < 3; ++i) {
    const std::string n = std::to_string(i);
    dir.Write(std::string("a").append(n).append(".c"), "int x;\n");
    // The prefix stands before both commands, because its variables and options reach only the git
    // they are written in front of. Each round adds one file and commits it.
    Shell(std::string(git).append("add -A && ").append(git).append("commit -q -m c").append(n));
  }
  // Counted on the totals' thread, or on counting threads too: the same.
  for (const int jobs : {1, 3}) {
    SCOPED_TRACE(jobs);
    HistoryRequest request;
    request.jobs = jobs;
    request.repoDir = dir.path();
    request.targets.lang = 0;
    request.targets.cFamily = {"c"};
    std::vector<std::pair<size_t, size_t>> told;
    request.progress = [&](size_t done, size_t total) { told.emplace_back(done, total); };
    std::vector<HistoryTotals> totals;
    HistoryOutcome outcome = RunHistory(request, [&](const HistoryPoint& point) {
      totals.push_back(point.totals);
      return true;
    });
    EXPECT_EQ(outcome.stop, HistoryStop::kNone) << outcome.message;
    // Progress is told once per point, counted from 1, and the total is already known at the first
    // call.
    EXPECT_EQ(told, (std::vector<std::pair<size_t, size_t>>{{1, 3}, {2, 3}, {3, 3}}));
    ASSERT_EQ(totals.size(), 3u);
    // The last point is the newest commit, with all three files. Each file has one effective step
    // but adds 2 to all steps, so 3 files make 6, and none of them counts as blank.
    EXPECT_EQ(totals[2], (HistoryTotals{3, 6, 3, 0, 0}));

    std::atomic<bool> cancel{false};
    request.cancel = &cancel;
    request.progress = nullptr;
    size_t points = 0;
    outcome = RunHistory(request, [&](const HistoryPoint&) {
      // Sets the flag during the first point and still returns true, so that the flag alone can be
      // what ends the run. A second point would show in the count.
      cancel = ++points == 1;
      return true;
    });
    EXPECT_EQ(outcome.stop, HistoryStop::kCancelled);
    EXPECT_EQ(outcome.points, 1u);
    EXPECT_EQ(points, 1u);
  }
}

}  // namespace
}  // namespace quorvix
