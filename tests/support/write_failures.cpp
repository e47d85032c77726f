#include "support/write_failures.h"

#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

namespace quorvix::testing {

ScopedFileSizeLimit::ScopedFileSizeLimit(unsigned long bytes) {
  // Beyond the limit the kernel also sends SIGXFSZ, which would end the
  // process; ignored, the write fails with EFBIG instead.
  m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  m_soft = limit.rlim_cur;
  m_hard = limit.rlim_max;
  limit.rlim_cur = bytes;
  setrlimit(RLIMIT_FSIZE, &limit);
}

ScopedFileSizeLimit::~ScopedFileSizeLimit() {
  rlimit limit{m_soft, m_hard};
  setrlimit(RLIMIT_FSIZE, &limit);
  std::signal(SIGXFSZ, m_previousHandler);
}

SmallFilesystem::SmallFilesystem(unsigned long bytes) {
  char folder[] = "/tmp/quorvix-smallfs-XXXXXX";
  if (!mkdtemp(folder)) return;
  m_path = folder;
  const std::string options = "size=" + std::to_string(bytes);
  m_mounted = mount("tmpfs", folder, "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
}

SmallFilesystem::~SmallFilesystem() {
  if (m_mounted) umount2(m_path.c_str(), MNT_DETACH);
  if (!m_path.empty()) rmdir(m_path.c_str());
}

}  // namespace quorvix::testing
