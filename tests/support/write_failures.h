// Real write failures for tests of the saving code: no mock stands in for
// the kernel's answer.
//  - ScopedFileSizeLimit: the process may not grow a file beyond `bytes`
//    (RLIMIT_FSIZE); a longer write fails with EFBIG. Works for any user.
//  - SmallFilesystem: a tmpfs of a few pages mounted on a temporary folder,
//    so writing beyond it fails with ENOSPC. Needs the right to mount
//    (root); available() says whether it could be made.
#pragma once

#include <string>

namespace quorvix::testing {

class ScopedFileSizeLimit {
 public:
  explicit ScopedFileSizeLimit(unsigned long bytes);
  ~ScopedFileSizeLimit();
  ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
  ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

 private:
  unsigned long m_soft = 0;
  unsigned long m_hard = 0;
  void (*m_previousHandler)(int) = nullptr;
};

class SmallFilesystem {
 public:
  // A tmpfs of `bytes` (rounded up to pages by the kernel).
  explicit SmallFilesystem(unsigned long bytes = 64 * 1024);
  ~SmallFilesystem();
  SmallFilesystem(const SmallFilesystem&) = delete;
  SmallFilesystem& operator=(const SmallFilesystem&) = delete;

  bool available() const { return m_mounted; }
  const std::string& path() const { return m_path; }

 private:
  std::string m_path;
  bool m_mounted = false;
};

}  // namespace quorvix::testing
