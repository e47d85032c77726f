#include "core/measure/source_file.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/uio.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstring>
#include <string_view>

#include "core/measure/absolute_path.h"
#include "core/measure/long_path.h"

namespace quorvix {
namespace {

// A read that takes this long has waited for the disk, as a rule.
constexpr auto kDiskWait = std::chrono::microseconds(100);

bool IsHiddenName(const std::string& path) {
  size_t slash = path.find_last_of('/');
  std::string_view name = std::string_view(path).substr(slash == std::string::npos ? 0 : slash + 1);
  return !name.empty() && name[0] == '.';
}

// The status of an open file in one call: its type, size, times and
// identity together.
bool StatusOf(int fd, struct statx* sx) {
  return statx(fd, "", AT_EMPTY_PATH, STATX_BASIC_STATS | STATX_BTIME, sx) == 0;
}

// Fills *status from `sx`, or with zeros when `known` is false.
void FillFromStatx(bool known, const struct statx& sx, const std::string& path,
                   FileStatus* status) {
  int64_t btime = 0;
  if (known) {
    status->m_mtime = sx.stx_mtime.tv_sec;
    status->m_atime = sx.stx_atime.tv_sec;
    status->m_size = static_cast<int64_t>(sx.stx_size);
    if (sx.stx_mask & STATX_BTIME) btime = sx.stx_btime.tv_sec;
    uint8_t attr = 0;
    if (S_ISDIR(sx.stx_mode))
      attr |= FileStatus::kAttrDirectory;
    else
      attr |= FileStatus::kAttrArchive;
    if (!(sx.stx_mode & S_IWUSR)) attr |= FileStatus::kAttrReadOnly;
    if (IsHiddenName(path)) attr |= FileStatus::kAttrHidden;
    status->m_attribute = attr;
  } else {
    status->m_mtime = status->m_atime = status->m_size = 0;
    status->m_attribute = 0;
  }
  // A file system that keeps no creation or access time reports 0: the
  // last-write time stands in for it.
  status->m_ctime = btime != 0 ? btime : status->m_mtime;
  if (status->m_atime == 0) status->m_atime = status->m_mtime;
  status->m_strFullName = !path.empty() && path[0] == '/' ? path : MakeAbsolutePath(path);
}

}  // namespace

void FillFileStatus(int fd, const std::string& path, FileStatus* status) {
  struct statx sx {};
  FillFromStatx(StatusOf(fd, &sx), sx, path, status);
}

SourceFile::~SourceFile() {
  if (m_fd >= 0) close(m_fd);
}

SourceFile& SourceFile::operator=(SourceFile&& other) noexcept {
  if (this != &other) {
    if (m_fd >= 0) close(m_fd);
    m_fd = other.m_fd;
    m_noticeWaiting = other.m_noticeWaiting;
    m_waited = other.m_waited;
    other.m_fd = -1;
  }
  return *this;
}

void SourceFile::WillRead(int64_t bytes) {
  if (m_fd >= 0 && bytes > 0)
    posix_fadvise(m_fd, 0, static_cast<off_t>(bytes), POSIX_FADV_WILLNEED);
}

CountOutcome SourceFile::Open(const std::string& path, FileStatus* status) {
  // O_NONBLOCK: opening a named pipe must not wait for a writer.
  m_fd = OpenAnyLength(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (m_fd < 0) return {CountFailure::kCannotOpen, errno};
  struct statx sx {};
  int error = 0;  // 0: open, but not a regular file
  if (!StatusOf(m_fd, &sx))
    error = errno;
  else if (S_ISDIR(sx.stx_mode))
    error = EISDIR;
  if (error != 0 || !S_ISREG(sx.stx_mode)) {
    close(m_fd);
    m_fd = -1;
    return {CountFailure::kCannotOpen, error};
  }
  FillFromStatx(true, sx, path, status);
  status->m_identity = {static_cast<uint64_t>(makedev(sx.stx_dev_major, sx.stx_dev_minor)),
                        static_cast<uint64_t>(sx.stx_ino)};
  return {};
}

std::optional<FileIdentity> ProbeForReading(const std::string& path) {
  const int fd = OpenAnyLength(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  std::optional<FileIdentity> identity;
  if (fstat(fd, &st) == 0 && !S_ISDIR(st.st_mode))
    identity = FileIdentity{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
  close(fd);
  return identity;
}

bool SourceFile::InMemory() const {
  char byte;
  struct iovec one = {&byte, 1};
  return preadv2(m_fd, &one, 1, 0, RWF_NOWAIT) >= 0;
}

long SourceFile::Read(ReadBuffer& buffer) {
  if (m_noticeWaiting) {
    m_noticeWaiting = false;
    struct iovec all = {buffer.data(), buffer.size()};
    for (;;) {
      const ssize_t n = preadv2(m_fd, &all, 1, -1, RWF_NOWAIT);
      if (n >= 0) return static_cast<long>(n);
      if (errno == EINTR) continue;
      // EAGAIN: nothing in memory (or a page the system is still reading
      // ahead); anything else (a system that cannot read without waiting):
      // read as usual.
      if (errno != EAGAIN) break;
      // Waited, when the read as usual takes as long as the disk does: a
      // file in memory reads in a fraction of it. The clock costs no call.
      const auto start = std::chrono::steady_clock::now();
      const long got = ReadAsUsual(buffer);
      m_waited = std::chrono::steady_clock::now() - start >= kDiskWait;
      return got;
    }
  }
  return ReadAsUsual(buffer);
}

long SourceFile::ReadAsUsual(ReadBuffer& buffer) {
  // The end is where read() says so, never at the size the status gave:
  // files under /proc report 0 or a wrong size, and a file may grow while
  // it is read.
  for (;;) {
    ssize_t n = read(m_fd, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    return static_cast<long>(n);
  }
}

std::string DescribeFailure(const CountOutcome& outcome) {
  if (outcome.failure == CountFailure::kNoSyntax) return "no language is measured for its #! line";
  if (outcome.error == 0) return "not a regular file";
  return std::strerror(outcome.error);
}

}  // namespace quorvix
