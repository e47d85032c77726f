#include "core/measure/folder_walk.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstring>
#include <deque>
#include <memory>
#include <set>
#include <utility>

#include "core/measure/absolute_path.h"

namespace quorvix {
namespace {

// Closes a folder listing however the listing ends.
struct DirCloser {
  void operator()(DIR* dir) const { closedir(dir); }
};

bool IsFolderEntry(const dirent* entry, const std::string& fullPath) {
  if (entry->d_type == DT_DIR) return true;
  if (entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN) return false;
  struct stat st {};
  return stat(fullPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

bool WalkFolder(const std::string& folder, const WalkFileCallback& onFile) {
  std::set<std::pair<dev_t, ino_t>> visited;
  std::deque<std::string> pending{MakeAbsolutePath(folder)};
  std::string fullPath;
  while (!pending.empty()) {
    std::string current = std::move(pending.front());
    pending.pop_front();
    std::unique_ptr<DIR, DirCloser> dir(opendir(current.c_str()));
    if (!dir) continue;
    struct stat st {};
    if (fstat(dirfd(dir.get()), &st) != 0 || !visited.emplace(st.st_dev, st.st_ino).second)
      continue;
    // Children of "/" are "/name", not "//name".
    const std::string prefix = current == "/" ? std::string() : current;
    while (const dirent* entry = readdir(dir.get())) {
      const char* name = entry->d_name;
      if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
      fullPath.assign(prefix).append(1, '/').append(name);
      if (IsFolderEntry(entry, fullPath)) {
        pending.push_back(fullPath);
      } else if (!onFile(fullPath)) {
        return false;
      }
    }
  }
  return true;
}

}  // namespace quorvix
