// Running out of memory while a list is read and printed keeps the complete
// rows: they are printed, one line on stderr says what happened, and the
// exit status is 1 (not an abort with nothing printed).
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/run_cli.h"
#include "core/listfile/list_file_io.h"
#include "support/temp_dir.h"

// The address and thread sanitizers reserve more address space than any
// limit here allows.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define QUORVIX_SANITIZER_SHADOW 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define QUORVIX_SANITIZER_SHADOW 1
#endif
#endif

namespace quorvix::cli {
namespace {

using testing::ReadWholeFile;
using testing::TempDir;

#ifndef QUORVIX_SANITIZER_SHADOW
size_t MappedBytes() {
  std::ifstream statm("/proc/self/statm");
  size_t pages = 0;
  statm >> pages;
  return pages * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}
#endif

TEST(OutOfMemoryTest, ReadingAListKeepsAndPrintsTheCompleteRows) {
#ifdef QUORVIX_SANITIZER_SHADOW
  GTEST_SKIP() << "the sanitizer's shadow memory needs more address space than any limit allows";
#else
  TempDir dir;
  // 400,000 rows: about 20 MB on disk, several times the memory left below.
  const std::string list = dir / "big.qvl";
  {
    std::vector<RowTexts> rows(
        400000, RowTexts{"/src/project/module/file_name.cpp", "1234", "2026.12.16 09:30:00", "50",
                         "40", "10", "25.0 ", "20.0 "});
    ASSERT_TRUE(SaveListFile(list, rows).ok());
  }
  const std::string outPath = dir / "out.txt";
  const std::string errPath = dir / "err.txt";
  const pid_t child = fork();
  if (child == 0) {
    const rlim_t limit = MappedBytes() + 48u * 1024 * 1024;
    const struct rlimit rl = {limit, limit};
    setrlimit(RLIMIT_AS, &rl);
    std::ofstream out(outPath), err(errPath);
    const int status = RunCli({"--read-list", list}, out, err, {});
    out.close();
    err.close();
    _exit(status);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 1);

  const std::string err = ReadWholeFile(errPath);
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find("memory"), std::string::npos) << err;
  // The header, complete rows (never all of them) and the totals line, each
  // whole.
  const std::string out = ReadWholeFile(outPath);
  std::istringstream lines(out);
  std::string line;
  size_t rows = 0;
  bool totals = false;
  while (std::getline(lines, line)) {
    if (line.rfind("/src/project/module/file_name.cpp", 0) == 0) {
      EXPECT_NE(line.find("20.0"), std::string::npos) << line;
      ++rows;
    }
    totals = line.rfind("ファイル数 計 = ", 0) == 0;
  }
  EXPECT_GT(rows, 1000u);
  EXPECT_LT(rows, 400000u);
  EXPECT_TRUE(totals);
  EXPECT_EQ(out.back(), '\n');
#endif
}

}  // namespace
}  // namespace quorvix::cli
