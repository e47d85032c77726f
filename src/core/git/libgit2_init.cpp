#include "core/git/libgit2_init.h"

#include <git2.h>

namespace quorvix {

void EnsureLibgit2() {
  static const int once = git_libgit2_init();
  (void)once;
}

}  // namespace quorvix
