#include "core/measure/long_path.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>

namespace quorvix {
namespace {

// The longest piece handed to one system call: well under PATH_MAX, so a
// piece plus a component name (at most NAME_MAX bytes) always fits.
constexpr size_t kPieceLength = PATH_MAX / 2;

// Opens every piece of `path` but the last as a folder, each relative to the
// one before. Returns the folder descriptor the last piece is relative to
// (AT_FDCWD for a short path, which needs no folder) and the last piece in
// *rest; -1 with errno set when a folder on the way cannot be opened.
int OpenParentPieces(const std::string& path, std::string* rest) {
  if (path.size() < kPieceLength) {
    *rest = path;
    return AT_FDCWD;
  }
  int dir = AT_FDCWD;
  size_t begin = 0;
  while (path.size() - begin >= kPieceLength) {
    // Cut after the last '/' inside the piece; a component never exceeds
    // NAME_MAX, so there is one.
    size_t cut = path.rfind('/', begin + kPieceLength);
    if (cut == std::string::npos || cut < begin) {
      if (dir != AT_FDCWD) close(dir);
      errno = ENAMETOOLONG;
      return -1;
    }
    const std::string piece = cut == begin ? std::string("/") : path.substr(begin, cut - begin);
    const int next = openat(dir, piece.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    const int saved = errno;
    if (dir != AT_FDCWD) close(dir);
    if (next < 0) {
      errno = saved;
      return -1;
    }
    dir = next;
    begin = cut + 1;
  }
  *rest = path.substr(begin);
  return dir;
}

}  // namespace

int OpenAnyLength(const std::string& path, int flags) {
  if (path.size() < kPieceLength) return open(path.c_str(), flags);
  std::string rest;
  const int dir = OpenParentPieces(path, &rest);
  if (dir == -1) return -1;
  const int fd = openat(dir, rest.c_str(), flags);
  const int saved = errno;
  if (dir != AT_FDCWD) close(dir);
  errno = saved;
  return fd;
}

int StatAnyLength(const std::string& path, struct stat* st, bool follow) {
  std::string rest;
  const int dir = OpenParentPieces(path, &rest);
  if (dir == -1) return -1;
  const int result = fstatat(dir, rest.c_str(), st, follow ? 0 : AT_SYMLINK_NOFOLLOW);
  const int saved = errno;
  if (dir != AT_FDCWD) close(dir);
  errno = saved;
  return result;
}

}  // namespace quorvix
