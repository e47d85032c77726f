#include "core/measure/folder_walk.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <deque>
#include <memory>
#include <set>
#include <utility>

#include "core/measure/absolute_path.h"
#include "core/measure/long_path.h"

namespace quorvix {
namespace {

// Closes a folder listing however the listing ends.
struct DirCloser {
  void operator()(DIR* dir) const { closedir(dir); }
};

// Opens a folder for listing, however long its path. Sets errno on failure.
std::unique_ptr<DIR, DirCloser> OpenFolder(const std::string& path) {
  const int fd = OpenAnyLength(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  DIR* dir = fdopendir(fd);
  if (dir == nullptr) {
    const int saved = errno;
    close(fd);
    errno = saved;
  }
  return std::unique_ptr<DIR, DirCloser>(dir);
}

// Whether an entry of the open folder `dir` is a folder (a link to one
// counts). Looked up relative to the folder, so the path's length is no limit.
bool IsFolderEntry(DIR* dir, const dirent* entry) {
  if (entry->d_type == DT_DIR) return true;
  if (entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN) return false;
  struct stat st {};
  return fstatat(dirfd(dir), entry->d_name, &st, 0) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

bool WalkFolder(const std::string& folder, const WalkFileCallback& onFile, const WalkHooks& hooks) {
  std::set<std::pair<dev_t, ino_t>> visited;
  const std::string root = MakeAbsolutePath(folder);
  // Where the part relative to the walked folder starts in a full path.
  const size_t relativeStart = root == "/" ? 1 : root.size() + 1;
  std::deque<std::string> pending{root};
  std::string fullPath, relative;
  while (!pending.empty()) {
    std::string current = std::move(pending.front());
    pending.pop_front();
    std::unique_ptr<DIR, DirCloser> dir = OpenFolder(current);
    if (!dir) {
      if (hooks.onError) hooks.onError(current, errno);
      continue;
    }
    struct stat st {};
    if (fstat(dirfd(dir.get()), &st) != 0 || !visited.emplace(st.st_dev, st.st_ino).second)
      continue;
    // Children of "/" are "/name", not "//name".
    const std::string prefix = current == "/" ? std::string() : current;
    for (;;) {
      errno = 0;
      const dirent* entry = readdir(dir.get());
      if (entry == nullptr) {
        if (errno != 0 && hooks.onError) hooks.onError(current, errno);
        break;
      }
      const char* name = entry->d_name;
      if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
      fullPath.assign(prefix).append(1, '/').append(name);
      const bool isFolder = IsFolderEntry(dir.get(), entry);
      if (hooks.skip) {
        relative.assign(fullPath, relativeStart);
        if (hooks.skip(relative, isFolder)) continue;
      }
      if (isFolder) {
        pending.push_back(fullPath);
      } else if (!onFile(fullPath)) {
        return false;
      }
    }
  }
  return true;
}

}  // namespace quorvix
