#include "core/listfile/atomic_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace quorvix {

AtomicFileSink::~AtomicFileSink() {
  if (m_fd >= 0) close(m_fd);
  if (!m_temp.empty()) unlink(m_temp.c_str());
}

bool AtomicFileSink::Open(const std::string& target) {
  m_target = target;
  m_temp = target + ".XXXXXX";
  m_fd = mkstemp(m_temp.data());
  if (m_fd < 0) {
    m_error = errno;
    m_temp.clear();
    return false;
  }
  // mkstemp makes the file private; give it the mode a new file would get,
  // or the mode of the file it replaces.
  struct stat st {};
  mode_t mode = 0666;
  if (stat(target.c_str(), &st) == 0) {
    mode = st.st_mode & 07777;
  } else {
    mode_t mask = umask(0);
    umask(mask);
    mode &= ~mask;
  }
  fchmod(m_fd, mode);
  return true;
}

bool AtomicFileSink::Append(std::string_view bytes) {
  while (!bytes.empty() && m_error == 0) {
    ssize_t n = write(m_fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      m_error = n < 0 ? errno : EIO;
      break;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return m_error == 0;
}

bool AtomicFileSink::Commit() {
  if (m_fd < 0) {
    if (m_error == 0) m_error = EBADF;
    return false;
  }
  if (m_error == 0 && fsync(m_fd) != 0) m_error = errno;
  if (close(m_fd) != 0 && m_error == 0) m_error = errno;
  m_fd = -1;
  if (m_error == 0 && rename(m_temp.c_str(), m_target.c_str()) != 0) m_error = errno;
  if (m_error != 0) return false;  // the destructor removes the temporary file
  m_temp.clear();
  return true;
}

}  // namespace quorvix
