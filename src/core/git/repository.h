// Opening a git repository for reading, with its object store guarded.
//
// Every repository the program reads goes through OpenRepository: loose
// objects are checked whole before libgit2 reads them (see
// loose_object_check.h), so a damaged object gives an error naming it
// instead of a reader that never returns.
#pragma once

#include <git2.h>

#include <memory>
#include <string>

namespace quorvix {

struct GitRepositoryCloser {
  void operator()(git_repository* repo) const { git_repository_free(repo); }
};
using GitRepositoryPtr = std::unique_ptr<git_repository, GitRepositoryCloser>;

// The repository that holds `path` (searching upwards as git does), or null
// with libgit2's reason in *error.
GitRepositoryPtr OpenRepository(const std::string& path, std::string* error);

// libgit2's last error text, or `fallback` when it gave none.
std::string GitErrorText(const char* fallback);

// Whether the last failed libgit2 call failed because the repository's
// data is damaged (a corrupt object or pack) rather than because what was
// asked for does not exist.
bool GitErrorIsDamage(int rc);

}  // namespace quorvix
