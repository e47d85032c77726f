// Saving replaces a file whole or not at all, and says why it failed.
#include "core/listfile/list_file_io.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "support/temp_dir.h"
#include "support/write_failures.h"

namespace quorvix {
namespace {

using testing::EntriesIn;

// The path is the one text that varies, so a test can also set the size of the saved file through
// it.
RowTexts Row(const std::string& path) {
  return {path, "1234", "2007.04.21 15:07:17", "5", "3", "1", "33.3 ", "20.0 "};
}

TEST(ListFileIo, SavedRowsLoadBackAndReplaceTheOldFile) {
  testing::TempDir dir;
  const std::string path = dir.Write("list.qvl", "old contents");
  ASSERT_TRUE(SaveListFile(path, {Row("a.c"), Row("b.c")}).ok());
  ListFileReadResult read;
  std::string error;
  ASSERT_TRUE(LoadListFile(path, &read, &error));
  ASSERT_EQ(read.elements.size(), 2u);
  // One entry in the folder means that the save left no temporary file next to list.qvl.
  EXPECT_EQ(EntriesIn(dir.path()), 1u);
  EXPECT_FALSE(LoadListFile(dir / "missing", &read, &error));
  EXPECT_FALSE(error.empty());
}

TEST(ListFileIo, AFileThatCannotBeCreatedIsToldApart) {
  testing::TempDir dir;
  // The parent folders do not exist, so the save fails before a byte is written; kCreate tells
  // this apart from kWrite.
  const SaveResult result = SaveFileBytes(dir / "no/such/folder/out.csv", "x");
  EXPECT_EQ(result.stage, SaveResult::Stage::kCreate);
  EXPECT_EQ(result.error, ENOENT);
  EXPECT_FALSE(result.reason.empty());
}

TEST(ListFileIo, AFailureWhileWritingKeepsTheOldFileWhole) {
  testing::TempDir dir;
  const std::string path = dir.Write("list.qvl", "the old list");
  // 200 rows with paths of 200 bytes make at least 40000 bytes, far over the 4096 allowed below,
  // so the limit is hit part-way.
  std::vector<RowTexts> rows(200, Row(std::string(200, 'p')));
  SaveResult result;
  {
    // The limit lasts for this block, so the checks after it run without it.
    testing::ScopedFileSizeLimit limit(4096);
    result = SaveListFile(path, rows);
  }
  EXPECT_EQ(result.stage, SaveResult::Stage::kWrite);
  EXPECT_EQ(result.error, EFBIG);
  EXPECT_EQ(testing::ReadWholeFile(path), "the old list");
  EXPECT_EQ(EntriesIn(dir.path()), 1u);  // no temporary file left behind
}

TEST(ListFileIo, AFullDiskKeepsTheOldFileWhole) {
  testing::SmallFilesystem disk(64 * 1024);
  if (!disk.available()) GTEST_SKIP() << "cannot mount a small filesystem here";
  const std::string path = disk.path() + "/out.csv";
  ASSERT_TRUE(SaveFileBytes(path, "the old export\r\n").ok());
  // 256 KiB cannot fit on a 64 KiB disk, so writing fails whatever room the old file takes.
  const SaveResult result = SaveFileBytes(path, std::string(256 * 1024, 'x'));
  EXPECT_EQ(result.stage, SaveResult::Stage::kWrite);
  EXPECT_EQ(result.error, ENOSPC);
  EXPECT_EQ(testing::ReadWholeFile(path), "the old export\r\n");
  EXPECT_EQ(EntriesIn(disk.path()), 1u);
}

}  // namespace
}  // namespace quorvix
