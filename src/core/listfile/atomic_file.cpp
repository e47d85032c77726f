/*
 * Collects the bytes of a save and puts them in place at the end, in one of three ways that Open
 * picks from what the resolved target is. Open fills m_mode, m_target and m_fd, Append writes to
 * m_fd, and Commit finishes by rename, by copying into the existing file, or by just closing. The
 * first errno value stays in m_error and makes later Append and Commit calls return false, so a
 * caller may check Commit alone. The destructor removes whatever temporary name is left.
 */
#include "core/listfile/atomic_file.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <random>

#include "core/listfile/pending_temp_files.h"

namespace quorvix {
namespace {

constexpr int kMaxLinks = 40;  // as the kernel allows in one path

std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Holds off the termination signals while a temporary file gets its name
// and is recorded, so no signal can come between the two.
class TerminationSignalsHeld {
 public:
  // Blocks the signals for the calling thread only; one that arrives meanwhile stays pending until
  // the destructor restores the old mask.
  TerminationSignalsHeld() {
    sigset_t set;
    sigemptyset(&set);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&set, signal);
    pthread_sigmask(SIG_BLOCK, &set, &m_old);
  }
  ~TerminationSignalsHeld() { pthread_sigmask(SIG_SETMASK, &m_old, nullptr); }
  TerminationSignalsHeld(const TerminationSignalsHeld&) = delete;
  TerminationSignalsHeld& operator=(const TerminationSignalsHeld&) = delete;

 private:
  sigset_t m_old;
};

// The mask can only be read by setting another, so it is put straight back. With a mask of 022 the
// result is 0644.
mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

std::string RandomSuffix() {
  static constexpr char kLetters[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::random_device device;
  std::string suffix = ".";
  // The - 1 leaves out the array's terminating null, which must not get into a file name.
  for (int i = 0; i < 8; ++i) suffix += kLetters[device() % (sizeof kLetters - 1)];
  return suffix;
}

// A write may take fewer bytes than asked: if 4 of 10 are taken, the loop goes on with the
// remaining 6. A result of 0 becomes EIO, so the loop cannot spin without progress.
bool WriteAll(int fd, const char* data, size_t size, int* error) {
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      *error = n < 0 ? errno : EIO;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

bool ResolveLinkChain(const std::string& path, std::string* resolved, int* error) {
  std::string current = path;
  for (int links = 0;; ++links) {
    struct stat st {};
    // A name that lstat cannot find ends the chain as well, which lets a link point to a file
    // still to be created.
    if (lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      *resolved = std::move(current);
      return true;
    }
    if (links == kMaxLinks) {
      *error = ELOOP;
      return false;
    }
    std::string link(PATH_MAX, '\0');
    const ssize_t n = readlink(current.c_str(), link.data(), link.size());
    // readlink cuts off silently and adds no null, so a completely filled buffer is taken as a
    // name that is too long.
    if (n < 0 || static_cast<size_t>(n) >= link.size()) {
      *error = n < 0 ? errno : ENAMETOOLONG;
      return false;
    }
    link.resize(static_cast<size_t>(n));
    // A relative link counts from the folder of the link itself: /a/b/x pointing to ../c becomes
    // /a/b/../c.
    current = link.front() == '/' ? link : DirectoryOf(current) + '/' + link;
  }
}

AtomicFileSink::~AtomicFileSink() {
  if (m_fd >= 0) close(m_fd);
  // The name is forgotten only after the unlink, so it stays recorded for as long as the file
  // exists.
  if (!m_temp.empty()) unlink(m_temp.c_str());
  ForgetPendingTempFile(m_tempToken);
}

void AtomicFileSink::Fail(int error) {
  // Passing 0 changes nothing, which CopyIntoTarget relies on when it succeeds.
  if (m_error == 0) m_error = error;
}

bool AtomicFileSink::Open(const std::string& target) {
  if (!ResolveLinkChain(target, &m_target, &m_error)) return false;
  struct stat st {};
  if (stat(m_target.c_str(), &st) != 0) {
    if (errno != ENOENT) {
      m_error = errno;
      return false;
    }
    return OpenTemporary(true);
  }
  if (S_ISDIR(st.st_mode)) {
    m_error = EISDIR;
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    // O_NONBLOCK: a named pipe without a reader fails (ENXIO) instead of
    // waiting for ever; the writes after it block as usual.
    m_mode = Mode::kDirect;
    m_fd = open(m_target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (m_fd < 0) {
      m_error = errno;
      return false;
    }
    fcntl(m_fd, F_SETFL, fcntl(m_fd, F_GETFL) & ~O_NONBLOCK);
    return true;
  }
  m_bHadTarget = true;
  m_oldOwner = st.st_uid;
  m_oldGroup = st.st_gid;
  // Keeps the permission, set-ID and sticky bits and drops the file type.
  m_oldMode = st.st_mode & 07777;
  if (st.st_nlink > 1) {
    m_mode = Mode::kInPlace;
    // Refused now, before anything is written, when it cannot be written.
    if (access(m_target.c_str(), W_OK) != 0) {
      m_error = errno;
      return false;
    }
    return OpenTemporary(false);
  }
  return OpenTemporary(true);
}

bool AtomicFileSink::OpenTemporary(bool needName) {
  // The temporary file must be in the target's own folder, because linkat and rename do not work
  // across file systems.
  const std::string folder = DirectoryOf(m_target);
  // An unnamed file can be given a name later only through /proc.
  if (m_bUnnamedAllowed && (!needName || access("/proc/self/fd", X_OK) == 0)) {
    // Opened for reading too, since CopyIntoTarget reads the bytes back. On failure m_fd stays
    // negative and the named way below is taken.
    m_fd = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    m_bUnnamed = m_fd >= 0;
  }
  if (m_fd < 0) {
    TerminationSignalsHeld held;
    m_temp = m_target + ".XXXXXX";
    m_fd = mkostemp(m_temp.data(), O_CLOEXEC);
    if (m_fd < 0) {
      m_error = errno;
      m_temp.clear();
      return false;
    }
    if (needName) {
      m_tempToken = RememberPendingTempFile(m_temp);
    } else {
      unlink(m_temp.c_str());  // gathered bytes only: it needs no name
      m_temp.clear();
    }
    fchmod(m_fd, NewFileMode());  // mkostemp makes it private
  }
  // Skipped for kInPlace, where the target itself stays and keeps its own owner and mode.
  if (m_mode == Mode::kReplace && m_bHadTarget) {
    // The owner first: changing it may clear the set-user-ID bits.
    [[maybe_unused]] const int ignored = fchown(m_fd, m_oldOwner, m_oldGroup);
    fchmod(m_fd, m_oldMode);
  }
  return true;
}

bool AtomicFileSink::Append(std::string_view bytes) {
  if (m_error != 0) return false;
  if (!WriteAll(m_fd, bytes.data(), bytes.size(), &m_error)) return false;
  m_written += static_cast<off_t>(bytes.size());
  return true;
}

bool AtomicFileSink::GiveTemporaryItsName() {
  char procPath[64];
  snprintf(procPath, sizeof procPath, "/proc/self/fd/%d", m_fd);
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = m_target + RandomSuffix();
    TerminationSignalsHeld held;
    // linkat never replaces an existing file, so the file first gets a spare name, which Commit
    // then renames over the target. The flag makes it follow the /proc link to the open file.
    if (linkat(AT_FDCWD, procPath, AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      m_temp = name;
      m_tempToken = RememberPendingTempFile(m_temp);
      return true;
    }
    if (errno != EEXIST) break;
  }
  Fail(errno);
  return false;
}

bool AtomicFileSink::CopyIntoTarget() {
  // Opened without O_TRUNC, so the old contents survive until the copy begins.
  const int target = open(m_target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (target < 0) {
    Fail(errno);
    return false;
  }
  // Reserving the space first means a full disk is found before the old
  // contents are touched. File systems that cannot reserve go on without.
  int error = posix_fallocate(target, 0, m_written);
  // posix_fallocate returns its error instead of setting errno. An empty save (m_written 0) gives
  // EINVAL, which is dropped here, and ftruncate then empties the target.
  if (error == EOPNOTSUPP || error == EINVAL) error = 0;
  if (error == 0 && lseek(m_fd, 0, SEEK_SET) != 0) error = errno;
  std::unique_ptr<char[]> buffer(new char[64 * 1024]);
  off_t copied = 0;
  while (error == 0 && copied < m_written) {
    const ssize_t n = read(m_fd, buffer.get(), 64 * 1024);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? errno : EIO;
      break;
    }
    if (WriteAll(target, buffer.get(), static_cast<size_t>(n), &error)) copied += n;
  }
  // Cuts off the rest of a longer old file: 60 new bytes over 100 old ones leave 40 to drop.
  if (error == 0 && ftruncate(target, m_written) != 0) error = errno;
  if (error == 0 && fsync(target) != 0) error = errno;
  if (close(target) != 0 && error == 0) error = errno;
  Fail(error);
  return error == 0;
}

bool AtomicFileSink::Commit() {
  // Reached when Open failed or Commit already ran; an error recorded earlier is kept.
  if (m_fd < 0) {
    Fail(EBADF);
    return false;
  }
  switch (m_mode) {
    case Mode::kDirect:
      break;
    case Mode::kInPlace:
      if (m_error == 0) CopyIntoTarget();
      break;
    case Mode::kReplace:
      // Flushed before the file gets its name and before the rename, so the target's name never
      // moves to bytes that are not yet on disk.
      if (m_error == 0 && fsync(m_fd) != 0) Fail(errno);
      if (m_error == 0 && m_bUnnamed) GiveTemporaryItsName();
      break;
  }
  if (close(m_fd) != 0) Fail(errno);
  // Keeps the destructor from closing the descriptor a second time.
  m_fd = -1;
  if (m_mode == Mode::kReplace && m_error == 0 && rename(m_temp.c_str(), m_target.c_str()) != 0)
    Fail(errno);
  if (m_error != 0) return false;  // the destructor removes the temporary file
  ForgetPendingTempFile(m_tempToken);
  m_tempToken = -1;
  m_temp.clear();
  return true;
}

}  // namespace quorvix
