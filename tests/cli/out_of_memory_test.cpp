// Running out of memory while a list is read and printed keeps the complete
// rows: they are printed, one line on stderr says what happened, and the
// exit status is 1 (not an abort with nothing printed).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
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

#ifndef QUORVIX_SANITIZER_SHADOW
// The reading runs in a process of its own, this test program started again
// for it: a fresh heap, so that what earlier tests freed cannot serve it.
// The environment names the list and the output files, one a line.
constexpr const char* kChildFiles = "QUORVIX_OUT_OF_MEMORY_CHILD";

[[noreturn]] void ReadListAsChild(const std::string& files) {
  std::istringstream names(files);
  std::string list, outPath, errPath;
  std::getline(names, list);
  std::getline(names, outPath);
  std::getline(names, errPath);
  const rlim_t limit = MappedBytes() + 48u * 1024 * 1024;
  const struct rlimit rl = {limit, limit};
  setrlimit(RLIMIT_AS, &rl);
  std::ofstream out(outPath), err(errPath);
  const int status = RunCli({"--read-list", list}, out, err, {});
  out.close();
  err.close();
  _exit(status);
}
#endif

TEST(OutOfMemoryTest, ReadingAListKeepsAndPrintsTheCompleteRows) {
#ifdef QUORVIX_SANITIZER_SHADOW
  GTEST_SKIP() << "the sanitizer's shadow memory needs more address space than any limit allows";
#else
  if (const char* files = std::getenv(kChildFiles)) ReadListAsChild(files);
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
  const std::string files = list + "\n" + outPath + "\n" + errPath;
  const std::string self = "/proc/self/exe";
  const std::string filter =
      "--gtest_filter=OutOfMemoryTest.ReadingAListKeepsAndPrintsTheCompleteRows";
  const pid_t child = fork();
  if (child == 0) {
    setenv(kChildFiles, files.c_str(), 1);
    // The test framework's own lines of the second start are not this run's.
    const int devNull = open("/dev/null", O_WRONLY);
    if (devNull >= 0) dup2(devNull, STDOUT_FILENO);
    char* const argv[] = {const_cast<char*>(self.c_str()), const_cast<char*>(filter.c_str()),
                          nullptr};
    execv(self.c_str(), argv);
    _exit(127);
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
