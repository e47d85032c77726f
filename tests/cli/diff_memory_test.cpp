// Large comparisons in little memory: one large file pair is compared in at
// most four times its size, and a table of many rows does not hold them.
// Each runs in a child whose address space may grow by that much and no
// more; an allocation beyond it fails and ends the child.
#include <git2.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "cli/run_cli.h"
#include "core/git/libgit2_init.h"
#include "support/memory_limit.h"
#include "support/temp_dir.h"

namespace quorvix::cli {
namespace {

using testing::ReadWholeFile;
using testing::RunWithAddressSpaceLimit;
using testing::TempDir;

constexpr size_t kMiB = size_t{1} << 20;
constexpr size_t kThreadStacks = 2 * 8 * kMiB;  // --jobs 1: the reading thread and one worker

// Runs quorvix-cli with `args` under the limit; its exit status, and what
// it wrote on standard output and standard error.
struct LimitedRun {
  int waitStatus;
  std::string out, err;
};
LimitedRun RunCliWithin(size_t bytes, const std::vector<std::string>& args, const TempDir& dir) {
  const std::string outPath = dir / "out.txt", errPath = dir / "err.txt";
  const int status = RunWithAddressSpaceLimit(bytes, [&] {
    std::ofstream out(outPath), err(errPath);
    return RunCli(args, out, err, {});
  });
  return {status, ReadWholeFile(outPath), ReadWholeFile(errPath)};
}

TEST(DiffMemoryTest, AFilePairTooLargeToAlignWholeIsComparedInFourTimesItsSize) {
  if (!testing::AddressSpaceLimitsWork())
    GTEST_SKIP() << "no address-space limit under a sanitizer";
  TempDir dir;
  // 640,000 lines a side (over the lines aligned whole), about 1 % edited.
  std::string oldBytes, newBytes;
  std::mt19937 random(1414);
  for (int i = 0; i < 640000; ++i) {
    const std::string line = i % 7 == 0    ? "    // step " + std::to_string(i) + " of the loop"
                             : i % 11 == 0 ? ""
                                           : "    value_" + std::to_string(i) + " = f(" +
                                                 std::to_string(random() % 1000) + ");";
    oldBytes += line + "\n";
    switch (random() % 300) {
      case 0:
        newBytes += line + " /* edited */\n";
        break;
      case 1:
        newBytes += line + "\nint added_" + std::to_string(i) + ";\n";
        break;
      case 2:
        break;  // deleted
      default:
        newBytes += line + "\n";
    }
  }
  dir.Write("old/big.c", oldBytes);
  dir.Write("new/big.c", newBytes);
  // git's alignment of the whole pair, for the lines added and deleted.
  size_t gitAdded = 0, gitDeleted = 0;
  {
    EnsureLibgit2();
    git_diff_options options;
    git_diff_options_init(&options, GIT_DIFF_OPTIONS_VERSION);
    options.context_lines = 0;
    options.interhunk_lines = 0;
    options.flags = GIT_DIFF_FORCE_TEXT;
    std::pair<size_t*, size_t*> sums{&gitAdded, &gitDeleted};
    const auto onHunk = [](const git_diff_delta*, const git_diff_hunk* hunk, void* payload) {
      auto* sums = static_cast<std::pair<size_t*, size_t*>*>(payload);
      *sums->first += static_cast<size_t>(hunk->new_lines);
      *sums->second += static_cast<size_t>(hunk->old_lines);
      return 0;
    };
    ASSERT_EQ(git_diff_buffers(oldBytes.data(), oldBytes.size(), nullptr, newBytes.data(),
                               newBytes.size(), nullptr, &options, nullptr, nullptr, onHunk,
                               nullptr, &sums),
              0);
  }
  const size_t size = std::max(oldBytes.size(), newBytes.size());
  oldBytes = std::string();
  newBytes = std::string();

  const LimitedRun run =
      RunCliWithin(4 * size + kThreadStacks,
                   {"--diff", dir / "old", dir / "new", "--format", "json", "--jobs", "1"}, dir);
  ASSERT_TRUE(WIFEXITED(run.waitStatus)) << "ended by signal " << WTERMSIG(run.waitStatus);
  ASSERT_EQ(WEXITSTATUS(run.waitStatus), 0) << run.err;
  const nlohmann::json file = nlohmann::json::parse(run.out)["files"].at(0);
  EXPECT_EQ(file["status"], "changed");
  EXPECT_EQ(file["old"]["A"], 640001);
  // Every line of each side is counted once, and the lines counted as
  // changed, added or deleted are those git adds and deletes.
  size_t added = 0, deleted = 0, oldLines = 0, newLines = 0;
  for (const char* k : {"effective", "comment", "blank"}) {
    const nlohmann::json& d = file[k];
    const size_t changed = d["changed"], unchanged = d["unchanged"];
    added += d["added"].get<size_t>() + changed;
    deleted += d["deleted"].get<size_t>() + changed;
    oldLines += d["deleted"].get<size_t>() + changed + unchanged;
    newLines += d["added"].get<size_t>() + changed + unchanged;
  }
  const size_t reclassified = file["reclassified"];
  EXPECT_EQ(oldLines, 640000u);
  EXPECT_EQ(newLines + 1, file["new"]["A"].get<size_t>());
  EXPECT_EQ(added - reclassified, gitAdded);
  EXPECT_EQ(deleted - reclassified, gitDeleted);
}

TEST(DiffMemoryTest, ATableOfManyRowsKeepsThemOutOfMemory) {
  if (!testing::AddressSpaceLimitsWork())
    GTEST_SKIP() << "no address-space limit under a sanitizer";
  TempDir dir;
  // 5,000 deleted files, their paths 800 bytes long: the rows' texts are
  // several times the memory the table may use.
  constexpr int kFiles = 5000;
  const std::string name(200, 'n');
  const std::string folders = name + "/" + name + "/" + name + "/";
  for (int i = 0; i < kFiles; ++i) {
    char number[16];
    std::snprintf(number, sizeof number, "%02d/%04d", i % 20, i);
    dir.Write("old/" + std::string(number, 3) + folders + (number + 3) + name + ".c", "int x;\n");
  }
  dir.MakeDir("new");

  const LimitedRun run = RunCliWithin(4 * kMiB + kThreadStacks,
                                      {"--diff", dir / "old", dir / "new", "--jobs", "1"}, dir);
  ASSERT_TRUE(WIFEXITED(run.waitStatus)) << "ended by signal " << WTERMSIG(run.waitStatus);
  ASSERT_EQ(WEXITSTATUS(run.waitStatus), 0) << run.err;
  std::istringstream lines(run.out);
  std::string line, last;
  size_t rows = 0, width = 0;
  std::getline(lines, line);  // the titles
  while (std::getline(lines, line)) {
    last = line;
    if (line.rfind("ファイル数", 0) == 0) break;
    if (line.rfind("計 ", 0) == 0) continue;  // the line of sums under the rows
    ++rows;
    EXPECT_NE(line.find(name + ".c  削除"), std::string::npos) << line;
    if (width == 0) width = line.size();
    EXPECT_EQ(line.size(), width);
  }
  EXPECT_EQ(rows, size_t{kFiles});
  EXPECT_EQ(last.rfind("ファイル数 計 = 5000", 0), 0u) << last;
}

}  // namespace
}  // namespace quorvix::cli
