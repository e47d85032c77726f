// Counting real files: the status record, and failures that write nothing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "core/measure/source_file.h"
#include "core/measure/step_counter.h"
#include "support/temp_dir.h"

namespace quorvix {
namespace {

using testing::TempDir;

TEST(CountFileTest, CountsAndFillsTheStatusRecord) {
  TempDir dir;
  std::string path = dir.Write(".hidden.c", "int a; // c\n\n/* x */\n");
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);

  CStepCounter counter;
  FileStatus status;
  int32_t a = -7, b = -7, c = -7;
  ASSERT_EQ(counter.CountCFamily(path, &status, &a, &b, &c), 0);
  EXPECT_EQ(a, 4);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(c, 1);
  EXPECT_EQ(status.m_size, 21);
  EXPECT_EQ(status.m_mtime, st.st_mtime);
  EXPECT_NE(status.m_ctime, 0);
  EXPECT_NE(status.m_atime, 0);
  EXPECT_EQ(status.m_attribute,
            FileStatus::kAttrArchive | FileStatus::kAttrReadOnly | FileStatus::kAttrHidden);
  EXPECT_EQ(status.m_strFullName, path);
}

TEST(CountFileTest, LargeFileAcrossManyBlocksAndSmallBuffer) {
  TempDir dir;
  std::string text;
  for (int i = 0; i < 20000; ++i) text += i % 3 == 0 ? "{ comment }\r\n" : "x := 1;\r\n";
  std::string path = dir.Write("big.pas", text);
  CStepCounter counter;
  FileStatus status;
  StepCounts counts;
  ReadBuffer small(7);  // blocks cut lines, CR LF pairs and comments anywhere
  ASSERT_EQ(counter.Count(Syntax::kObjectPascal, path, &status, &counts, nullptr, &small), 0);
  EXPECT_EQ(counts, (StepCounts{20001, 13333, 6667}));
  ASSERT_EQ(counter.Count(Syntax::kObjectPascal, path, &status, &counts), 0);
  EXPECT_EQ(counts, (StepCounts{20001, 13333, 6667}));
}

// A first read that may not wait for the disk is the file's first real
// read: whatever the buffer's size, the file counts as it does read as usual,
// and a file just written (in memory) is not taken for one the disk was
// waited for.
TEST(CountFileTest, ReadNoticingWaitsCountsTheSameAndFindsAFileInMemory) {
  TempDir dir;
  std::string text;
  for (int i = 0; i < 20000; ++i) text += i % 3 == 0 ? "// note\n" : "x = 1;\n";
  const std::string path = dir.Write("w.c", text);
  StepCounts asUsual;
  {
    CStepCounter counter;
    FileStatus status;
    ASSERT_EQ(counter.Count(Syntax::kCFamily, path, &status, &asUsual), 0);
    ASSERT_EQ(asUsual, (StepCounts{20001, 13333, 6667}));
  }
  for (const size_t size : {size_t{7}, size_t{4096}, ReadBuffer::kDefaultSize}) {
    SCOPED_TRACE(size);
    SourceFile file;
    FileStatus status;
    ASSERT_EQ(file.Open(path, &status).failure, CountFailure::kNone);
    file.NoticeWaiting();
    CStepCounter counter;
    StepCounts counts;
    ReadBuffer buffer(size);
    ASSERT_EQ(counter.CountOpened(Syntax::kCFamily, file, &counts, nullptr, &buffer), 0);
    EXPECT_EQ(counts, asUsual);
    EXPECT_FALSE(file.Waited());
  }
}

TEST(CountFileTest, RelativePathGetsAnAbsoluteFullName) {
  TempDir dir;
  dir.Write("r.c", "x\n");
  CStepCounter counter;
  FileStatus status;
  StepCounts counts;
  {
    testing::ScopedCurrentFolder inside(dir.path());
    ASSERT_EQ(counter.Count(Syntax::kCFamily, "r.c", &status, &counts), 0);
  }
  EXPECT_EQ(status.m_strFullName, dir / "r.c");
}

TEST(CountFileTest, WhatCannotBeOpenedWritesNothing) {
  TempDir dir;
  std::string fifo = dir / "pipe.c";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  struct {
    std::string path;
    int error;
  } cases[] = {
      {dir / "missing.c", ENOENT},
      {dir.MakeDir("folder.c"), EISDIR},
      {fifo, 0},  // a pipe is no source file, and opening it must not wait
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    CStepCounter counter;
    FileStatus status;
    status.m_size = 99;
    int32_t a = -7, b = -7, cc = -7;
    CountOutcome outcome;
    EXPECT_EQ(counter.CountCFamily(c.path, &status, &a, &b, &cc, &outcome), -1);
    EXPECT_EQ(outcome.failure, CountFailure::kCannotOpen);
    EXPECT_EQ(outcome.error, c.error);
    EXPECT_FALSE(DescribeFailure(outcome).empty());
    EXPECT_EQ(status.m_size, 99);
    EXPECT_EQ(a, -7);
    EXPECT_EQ(b, -7);
    EXPECT_EQ(cc, -7);
  }
}

TEST(CountFileTest, NoReadPermission) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
  TempDir dir;
  std::string path = dir.Write("secret.c", "x\n");
  ASSERT_EQ(chmod(path.c_str(), 0), 0);
  CStepCounter counter;
  FileStatus status;
  StepCounts counts;
  CountOutcome outcome;
  EXPECT_EQ(counter.Count(Syntax::kCFamily, path, &status, &counts, &outcome), -1);
  EXPECT_EQ(outcome.error, EACCES);
}

// Files under /proc report a size of 0 and deliver their text a page at a
// time: counting reads on until the file itself says it has ended.
TEST(CountFileTest, ReadsToTheEndWhateverTheReportedSize) {
  const std::string path = "/proc/kallsyms";
  struct stat st {};
  const int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0 || stat(path.c_str(), &st) != 0 || st.st_size != 0) {
    if (fd >= 0) close(fd);
    GTEST_SKIP() << "no /proc/kallsyms of size 0 to read here";
  }
  int32_t lines = 0;
  char buffer[65536];
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
    lines += static_cast<int32_t>(std::count(buffer, buffer + n, '\n'));
  close(fd);
  if (lines < 1000) GTEST_SKIP() << "/proc/kallsyms is too short here to show it";

  CStepCounter counter;
  FileStatus status;
  int32_t a = 0, b = 0, c = 0;
  ASSERT_EQ(counter.CountCFamily(path, &status, &a, &b, &c), 0);
  EXPECT_NEAR(a, lines, lines / 100);  // modules may come and go between the two reads
}

}  // namespace
}  // namespace quorvix
