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

// A folder open for listing, read with getdents64 straight into one buffer
// that serves every folder of a walk in turn. The C library's listing costs
// three more system calls per folder (a status call and two descriptor-flag
// calls), which on a tree of thousands of folders is a measurable share of
// the walk.
class FolderListing {
 public:
  FolderListing() : m_buffer(std::make_unique<char[]>(kBufferSize)) {}
  ~FolderListing() { Close(); }
  FolderListing(const FolderListing&) = delete;
  FolderListing& operator=(const FolderListing&) = delete;

  // Opens `path` for listing, however long it is. False, with errno set,
  // when it cannot be listed.
  bool Open(const std::string& path) {
    Close();
    m_fd = OpenAnyLength(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    m_pos = m_end = 0;
    return m_fd >= 0;
  }
  void Close() {
    if (m_fd >= 0) close(m_fd);
    m_fd = -1;
  }
  int fd() const { return m_fd; }

  // The next entry, or null at the end (errno 0) or on an error (errno set).
  const struct dirent64* Next() {
    if (m_pos >= m_end) {
      const ssize_t read = getdents64(m_fd, m_buffer.get(), kBufferSize);
      if (read <= 0) {
        if (read == 0) errno = 0;
        return nullptr;
      }
      m_pos = 0;
      m_end = static_cast<size_t>(read);
    }
    const auto* entry = reinterpret_cast<const struct dirent64*>(m_buffer.get() + m_pos);
    m_pos += entry->d_reclen;
    return entry;
  }

 private:
  static constexpr size_t kBufferSize = 32768;
  std::unique_ptr<char[]> m_buffer;  // new[] aligns it for the entries
  int m_fd = -1;
  size_t m_pos = 0, m_end = 0;
};

// Whether an entry of the folder open at `dirFd` is a folder (a link to one
// counts). Looked up relative to the folder, so the path's length is no limit.
bool IsFolderEntry(int dirFd, const struct dirent64* entry) {
  if (entry->d_type == DT_DIR) return true;
  if (entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN) return false;
  struct stat st {};
  return fstatat(dirFd, entry->d_name, &st, 0) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

bool WalkFolder(const std::string& folder, const WalkFileCallback& onFile, const WalkHooks& hooks) {
  std::set<std::pair<dev_t, ino_t>> visited;
  const std::string root = MakeAbsolutePath(folder);
  // Where the part relative to the walked folder starts in a full path.
  const size_t relativeStart = root == "/" ? 1 : root.size() + 1;
  std::deque<std::string> pending{root};
  std::string fullPath, relative;
  FolderListing dir;
  while (!pending.empty()) {
    std::string current = std::move(pending.front());
    pending.pop_front();
    if (!dir.Open(current)) {
      if (hooks.onError) hooks.onError(current, errno);
      continue;
    }
    struct stat st {};
    if (fstat(dir.fd(), &st) != 0 || !visited.emplace(st.st_dev, st.st_ino).second) continue;
    // Children of "/" are "/name", not "//name".
    const std::string prefix = current == "/" ? std::string() : current;
    for (;;) {
      errno = 0;
      const struct dirent64* entry = dir.Next();
      if (entry == nullptr) {
        if (errno != 0 && hooks.onError) hooks.onError(current, errno);
        break;
      }
      const char* name = entry->d_name;
      if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
      fullPath.assign(prefix).append(1, '/').append(name);
      const bool isFolder = IsFolderEntry(dir.fd(), entry);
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
