/*
 * Forks, caps the child's address space at its present size (the first field of statm, in pages)
 * plus the allowance, and runs the body there; the parent's own limit is untouched.
 */
#include "support/memory_limit.h"

#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

namespace quorvix::testing {

bool AddressSpaceLimitsWork() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  return false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
  return false;
#else
  return true;
#endif
#else
  return true;
#endif
}

int RunWithAddressSpaceLimit(size_t bytes, const std::function<int()>& body) {
  const pid_t child = fork();
  if (child == 0) {
    mallopt(M_ARENA_MAX, 1);
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0;
    statm >> pages;
    const rlim_t limit = pages * static_cast<size_t>(sysconf(_SC_PAGESIZE)) + bytes;
    const rlimit rl = {limit, limit};
    setrlimit(RLIMIT_AS, &rl);
    // _exit skips the exit handlers and static destructors inherited from the test process.
    _exit(body());
  }
  // Stays -1 when fork fails.
  int status = -1;
  if (child > 0) waitpid(child, &status, 0);
  return status;
}

}  // namespace quorvix::testing
