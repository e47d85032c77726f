// A save puts the new bytes into what the user named: through symbolic
// links, into pipes and devices as they are, into every name of a
// hard-linked file, with the old file's permissions, and leaves no
// temporary file behind even when the program is ended part-way.
#include "core/listfile/atomic_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <thread>

#include "core/listfile/list_file_io.h"
#include "core/listfile/pending_temp_files.h"
#include "support/temp_dir.h"

namespace quorvix {
namespace {

namespace fs = std::filesystem;
using testing::ReadWholeFile;
using testing::EntriesIn;
using testing::TempDir;

TEST(AtomicFile, ASymlinkChainIsFollowedAndStaysAChain) {
  TempDir dir;
  dir.MakeDir("real");
  const std::string file = dir.Write("real/list.csv", "old");
  fs::create_symlink("real/list.csv", dir / "second");  // relative to its folder
  fs::create_symlink(dir / "second", dir / "first");    // absolute
  ASSERT_TRUE(SaveFileBytes(dir / "first", "new").ok());
  EXPECT_EQ(ReadWholeFile(file), "new");
  EXPECT_TRUE(fs::is_symlink(dir / "first"));
  EXPECT_TRUE(fs::is_symlink(dir / "second"));
  EXPECT_EQ(EntriesIn(dir / "real"), 1u);  // saved beside the file, nothing left over

  // A link to a name that does not exist yet creates the file it names.
  fs::create_symlink("real/new.csv", dir / "dangling");
  ASSERT_TRUE(SaveFileBytes(dir / "dangling", "made").ok());
  EXPECT_EQ(ReadWholeFile(dir / "real/new.csv"), "made");
  EXPECT_TRUE(fs::is_symlink(dir / "dangling"));

  // A loop of links is refused before anything is written.
  fs::create_symlink(dir / "loop2", dir / "loop1");
  fs::create_symlink(dir / "loop1", dir / "loop2");
  const SaveResult loop = SaveFileBytes(dir / "loop1", "x");
  EXPECT_EQ(loop.stage, SaveResult::Stage::kCreate);
  EXPECT_EQ(loop.error, ELOOP);
}

TEST(AtomicFile, APipeGetsTheBytesAndStaysAPipe) {
  TempDir dir;
  const std::string fifo = dir / "pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Nobody reading: refused at once instead of waiting.
  EXPECT_EQ(SaveFileBytes(fifo, "x").error, ENXIO);

  std::string received;
  std::thread reader;
  {
    const int fd = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    reader = std::thread([fd, &received] {
      fcntl(fd, F_SETFL, 0);
      char buffer[4096];
      for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0) {
          received.append(buffer, static_cast<size_t>(n));
        } else if (n == 0 && !received.empty()) {
          break;
        } else if (n < 0 && errno != EINTR && errno != EAGAIN) {
          break;
        } else {
          usleep(1000);
        }
      }
      close(fd);
    });
  }
  const std::string bytes(100000, 'q');
  EXPECT_TRUE(SaveFileBytes(fifo, bytes).ok());
  reader.join();
  EXPECT_EQ(received, bytes);
  struct stat st {};
  ASSERT_EQ(lstat(fifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  EXPECT_EQ(EntriesIn(dir.path()), 1u);
}

TEST(AtomicFile, ADeviceIsWrittenNotReplaced) {
  ASSERT_TRUE(SaveFileBytes("/dev/null", "discarded").ok());
  struct stat st {};
  ASSERT_EQ(stat("/dev/null", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
}

TEST(AtomicFile, PermissionBitsOfTheReplacedFileAreKept) {
  TempDir dir;
  for (const mode_t mode : {mode_t{0640}, mode_t{0604}, mode_t{0755}}) {
    const std::string path = dir.Write("list.qvl", "old");
    ASSERT_EQ(chmod(path.c_str(), mode), 0);
    for (const bool unnamed : {true, false}) {
      AtomicFileSink sink;
      if (!unnamed) sink.DisableUnnamedTemporary();
      ASSERT_TRUE(sink.Open(path));
      sink.Append("new");
      ASSERT_TRUE(sink.Commit());
      struct stat st {};
      ASSERT_EQ(stat(path.c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 07777, mode) << std::oct << mode << " unnamed " << unnamed;
      EXPECT_EQ(ReadWholeFile(path), "new");
    }
  }
  EXPECT_EQ(EntriesIn(dir.path()), 1u);
}

TEST(AtomicFile, AHardLinkedFileIsWrittenInPlaceForEveryName) {
  TempDir dir;
  const std::string path = dir.Write("list.qvl", std::string(5000, 'o'));
  fs::create_hard_link(path, dir / "other-name.qvl");
  struct stat before {};
  ASSERT_EQ(stat(path.c_str(), &before), 0);
  ASSERT_TRUE(SaveFileBytes(path, "shorter").ok());
  EXPECT_EQ(ReadWholeFile(path), "shorter");
  EXPECT_EQ(ReadWholeFile(dir / "other-name.qvl"), "shorter");
  struct stat after {};
  ASSERT_EQ(stat(path.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_nlink, 2u);
  EXPECT_EQ(EntriesIn(dir.path()), 2u);
}

TEST(AtomicFile, AFolderOrAnUnwritableHardLinkIsRefusedUntouched) {
  TempDir dir;
  dir.MakeDir("folder");
  EXPECT_EQ(SaveFileBytes(dir / "folder", "x").error, EISDIR);
  if (geteuid() == 0) GTEST_SKIP() << "root may write any file";
  const std::string path = dir.Write("ro.qvl", "old");
  fs::create_hard_link(path, dir / "ro2.qvl");
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  const SaveResult result = SaveFileBytes(path, "new");
  EXPECT_EQ(result.stage, SaveResult::Stage::kCreate);
  EXPECT_EQ(ReadWholeFile(path), "old");
}

// Runs a save in a child that stops half-way (the bytes written, not yet
// committed), ends it with `signal`, and returns what is left in `folder`.
size_t EntriesAfterSaveEndedBy(int signal, const std::string& folder, bool unnamed) {
  int ready[2];
  if (pipe(ready) != 0) return 0;
  const pid_t child = fork();
  if (child == 0) {
    close(ready[0]);
    RemovePendingTempFilesOnTerminationSignals();
    AtomicFileSink sink;
    if (!unnamed) sink.DisableUnnamedTemporary();
    if (!sink.Open(folder + "/list.qvl")) _exit(2);
    sink.Append(std::string(1 << 20, 'x'));
    [[maybe_unused]] ssize_t n = write(ready[1], "r", 1);
    for (;;) pause();
  }
  close(ready[1]);
  char byte = 0;
  EXPECT_EQ(read(ready[0], &byte, 1), 1);
  close(ready[0]);
  kill(child, signal);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
  return EntriesIn(folder);
}

TEST(AtomicFile, ATerminationSignalDuringASaveLeavesNoTemporaryFile) {
  for (const bool unnamed : {true, false}) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
      TempDir dir;
      dir.Write("list.qvl", "old");
      EXPECT_EQ(EntriesAfterSaveEndedBy(signal, dir.path(), unnamed), 1u)
          << "signal " << signal << " unnamed " << unnamed;
      EXPECT_EQ(ReadWholeFile(dir / "list.qvl"), "old");
    }
  }
}

}  // namespace
}  // namespace quorvix
