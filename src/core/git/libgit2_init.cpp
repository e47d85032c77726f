#include "core/git/libgit2_init.h"

#include <git2.h>

namespace quorvix {

void EnsureLibgit2() {
  static const int once = [] {
    const int rc = git_libgit2_init();
    // Objects are read as git reads them: a damaged one shows in its zlib
    // stream, its pack's checks or the loose-object guard, and is not hashed
    // again on every read (libgit2's strict verification hashed each blob
    // a comparison reads with SHA-1, a quarter of its work).
    git_libgit2_opts(GIT_OPT_ENABLE_STRICT_HASH_VERIFICATION, 0);
    return rc;
  }();
  (void)once;
}

}  // namespace quorvix
