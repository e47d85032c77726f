/*
 * Walks a source tree depth first and hands out its files in path order, either from the disk or
 * from git tree objects. Both walkers keep a stack with one frame for each open folder, so Next
 * can stop at a file and go on from there at the following call. The key that Next puts into a
 * file is what Read later opens: a full path on disk, a blob id in git. A folder or work tree
 * becomes a FolderVersion, handed out only after Start has succeeded; a revision is first resolved
 * to a tree, which GitTreeVersion then owns.
 */
#include "core/diff/version_source.h"

#include <dirent.h>
#include <git2.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

#include "core/git/repository.h"
#include "core/measure/source_file.h"

namespace quorvix {

// For "a/z" and "a.c" the first difference is at index 1: '/' counts as 0 and '.' (46) as 47, so
// the result is -1.
int ComparePaths(std::string_view a, std::string_view b) {
  // '/' sorts before every other byte: names are compared before what
  // follows them.
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    // The cast keeps bytes above 127 behind ASCII where char is signed, and the added 1 leaves 0
    // to '/' alone.
    const unsigned x = a[i] == '/' ? 0u : static_cast<unsigned char>(a[i]) + 1u;
    const unsigned y = b[i] == '/' ? 0u : static_cast<unsigned char>(b[i]) + 1u;
    if (x != y) return x < y ? -1 : 1;
  }
  // One path is the start of the other, and the shorter comes first: "a" before "a/b".
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

namespace {

// ---------------------------------------------------------------------------
// Folders

// Which entries below the root take part: `rel` is the entry's relative
// path, `folder` whether it is a folder. Everything when not set.
using EntryFilter = std::function<bool(const std::string& rel, bool folder)>;

class FolderVersion : public VersionSource {
 public:
  FolderVersion(std::string root, EntryFilter filter) : m_filter(std::move(filter)) {
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    m_root = std::move(root);
  }

  // Lists the root at once, so that a root that cannot be read is an error here and not a walk
  // without files. Clearing the stack first lets Rewind call this in the middle of a walk.
  bool Start(std::string* error) {
    m_stack.clear();
    struct stat st {};
    if (stat(m_root.c_str(), &st) != 0) {
      *error = std::strerror(errno);
      return false;
    }
    if (!S_ISDIR(st.st_mode)) {
      *error = "not a folder";
      return false;
    }
    Frame frame;
    if (!List(m_root, &frame.names, error)) return false;
    // The root's identity is kept too, so that a link leading back to it is recognised.
    frame.id = {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
    m_stack.push_back(std::move(frame));
    return true;
  }

  bool Next(VersionFile* file) override {
    while (!m_stack.empty()) {
      Frame& top = m_stack.back();
      if (top.next == top.names.size()) {
        m_stack.pop_back();
        continue;
      }
      // The index moves on before any way out of this round, so an entry that is refused or
      // reported as an error is not met again.
      const std::string& name = top.names[top.next++];
      std::string rel = top.rel.empty() ? name : top.rel + "/" + name;
      std::string full = m_root + "/" + rel;
      struct stat st {};
      // stat follows links, so a link to a folder is walked as a folder. An entry that stat cannot
      // reach, such as a dangling link, counts as a file.
      const bool folder = stat(full.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
      // The filter is asked before the folder is listed: refusing a folder leaves out everything
      // below it.
      if (m_filter && !m_filter(rel, folder)) continue;
      if (!folder) {
        *file = VersionFile{std::move(rel), std::move(full), {}};
        return true;
      }
      const FileIdentity id{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
      // Device and inode name a folder whatever path led to it. The stack holds the folders on the
      // way down to this entry, so a match means the entry is one of its own parents.
      const bool seen =
          std::any_of(m_stack.begin(), m_stack.end(), [&](const Frame& f) { return f.id == id; });
      if (seen) continue;  // a link back up: walking it again would never end
      Frame frame;
      std::string error;
      // A folder that cannot be listed is handed out as an entry with an error and no key; the
      // walk goes on with the next name.
      if (!List(full, &frame.names, &error)) {
        *file = VersionFile{std::move(rel), {}, "cannot list the folder: " + error};
        return true;
      }
      frame.rel = std::move(rel);
      frame.id = id;
      // Pushing may move the frames in memory, so `top` and `name` must not be used after this.
      m_stack.push_back(std::move(frame));
    }
    return false;
  }

  bool Rewind(std::string* error) override { return Start(error); }

  bool Read(const VersionFile& file, std::string* bytes, std::string* error) override {
    SourceFile source;
    FileStatus status;
    const CountOutcome opened = source.Open(file.key, &status);
    if (opened.failure != CountFailure::kNone) {
      *error = DescribeFailure(opened);
      return false;
    }
    bytes->clear();
    // The size is only a hint for the allocation: the loop reads until the end, so a file that has
    // grown is still taken whole. A negative size is raised to 0 before the cast would make it
    // huge.
    bytes->reserve(static_cast<size_t>(std::max<int64_t>(status.m_size, 0)));
    // One buffer per thread: ReadBytes comes through here and may run on several threads at once.
    thread_local ReadBuffer buffer(64 * 1024);
    for (;;) {
      const long n = source.Read(buffer);
      if (n == 0) return true;
      if (n < 0) {
        *error = std::strerror(errno);
        return false;
      }
      bytes->append(buffer.data(), static_cast<size_t>(n));
    }
  }

 private:
  struct Frame {
    std::string rel;  // relative path of this folder, "" for the root
    std::vector<std::string> names;
    size_t next = 0;
    FileIdentity id;
  };

  static bool List(const std::string& folder, std::vector<std::string>* names, std::string* error) {
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) {
      *error = std::strerror(errno);
      return false;
    }
    while (const dirent* entry = readdir(dir)) {
      const char* name = entry->d_name;
      // ".." would lead the walk out of the root.
      if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
      names->emplace_back(name);
    }
    closedir(dir);
    // readdir promises no order. Merging two versions relies on this one: folder "a" sorts before
    // "a.c", so "a/z" is handed out before "a.c", as ComparePaths has it.
    std::sort(names->begin(), names->end());
    return true;
  }

  std::string m_root;
  EntryFilter m_filter;
  std::vector<Frame> m_stack;
};

// ---------------------------------------------------------------------------
// Git

using RepoPtr = std::shared_ptr<git_repository>;

class GitTreeVersion : public VersionSource {
 public:
  // Takes over `root`: the frame pushed here frees it once the walk is through. Its id is copied,
  // so that Rewind can look the tree up again.
  GitTreeVersion(RepoPtr repo, git_tree* root) {
    char hex[GIT_OID_HEXSZ + 1];
    git_oid_tostr(hex, sizeof hex, git_tree_id(root));
    m_revision.repo = std::move(repo);
    m_revision.treeId = hex;
    m_root = *git_tree_id(root);
    Push(root, "");
  }
  // The body runs before the members are destroyed, so the trees are freed while the repository
  // handle is still held.
  ~GitTreeVersion() override { Clear(); }

  // When the lookup fails the stack stays empty, and Next then returns false.
  bool Rewind(std::string* error) override {
    Clear();
    git_tree* root = nullptr;
    if (git_tree_lookup(&root, m_revision.repo.get(), &m_root) != 0) {
      *error = GitErrorText("cannot read the tree");
      return false;
    }
    Push(root, "");
    return true;
  }

  const Revision* AsRevision() const override { return &m_revision; }

  bool Next(VersionFile* file) override {
    while (!m_stack.empty()) {
      Frame& top = m_stack.back();
      if (top.next == top.order.size()) {
        git_tree_free(top.tree);
        m_stack.pop_back();
        continue;
      }
      // `order` turns the position by name into the index libgit2 uses for the entry.
      const git_tree_entry* entry = git_tree_entry_byindex(top.tree, top.order[top.next++]);
      const std::string name = git_tree_entry_name(entry);
      std::string rel = top.rel.empty() ? name : top.rel + "/" + name;
      const git_filemode_t mode = git_tree_entry_filemode(entry);
      if (mode == GIT_FILEMODE_TREE) {
        git_tree* tree = nullptr;
        if (git_tree_lookup(&tree, m_revision.repo.get(), git_tree_entry_id(entry)) != 0) {
          *file = VersionFile{std::move(rel), {}, GitErrorText("cannot read the tree")};
          return true;
        }
        // The new frame owns `tree` from here on. `top` may be invalid after the push.
        Push(tree, std::move(rel));
      } else if (mode == GIT_FILEMODE_BLOB || mode == GIT_FILEMODE_BLOB_EXECUTABLE) {
        char hex[GIT_OID_HEXSZ + 1];
        git_oid_tostr(hex, sizeof hex, git_tree_entry_id(entry));
        *file = VersionFile{std::move(rel), hex, {}};
        return true;
      }
      // Symbolic links and submodules hold no source text of this tree.
    }
    return false;
  }

  // Safe from several threads at once: each reads through a repository
  // handle of its own (libgit2 shares no handle between threads).
  bool Read(const VersionFile& file, std::string* bytes, std::string* error) override {
    git_repository* repo = ThreadRepository();
    git_oid oid;
    git_blob* blob = nullptr;
    if (repo == nullptr || git_oid_fromstr(&oid, file.key.c_str()) != 0 ||
        git_blob_lookup(&blob, repo, &oid) != 0) {
      *error = GitErrorText("cannot read the blob");
      return false;
    }
    const auto* data = static_cast<const char*>(git_blob_rawcontent(blob));
    bytes->assign(data, static_cast<size_t>(git_blob_rawsize(blob)));
    git_blob_free(blob);
    return true;
  }

  bool ReadBytes(const VersionFile& file, FileBytes* out, std::string* error) override {
    git_repository* repo = ThreadRepository();
    git_oid oid;
    git_blob* blob = nullptr;
    if (repo == nullptr || git_oid_fromstr(&oid, file.key.c_str()) != 0 ||
        git_blob_lookup(&blob, repo, &oid) != 0) {
      *error = GitErrorText("cannot read the blob");
      return false;
    }
    // The view points into the blob's own memory, so it is valid only while this pointer or a copy
    // of it lives.
    out->blob.reset(blob, git_blob_free);
    out->owned.clear();
    out->view = std::string_view(static_cast<const char*>(git_blob_rawcontent(blob)),
                                 static_cast<size_t>(git_blob_rawsize(blob)));
    return true;
  }

  bool KeysNameContents() const override { return true; }

 private:
  // A frame owns its tree but has no destructor: whoever removes one from the stack must free the
  // tree first, as Next and Clear do.
  struct Frame {
    git_tree* tree = nullptr;
    std::string rel;
    std::vector<size_t> order;  // entry indexes by name in byte order
    size_t next = 0;
  };

  // This thread's handle on the repository: the version's own on the
  // thread that made it, else one opened for the thread and kept until it
  // ends (a thread reads one or two repositories).
  git_repository* ThreadRepository() {
    if (std::this_thread::get_id() == m_owner) return m_revision.repo.get();
    // The list belongs to the thread and not to this version, so all versions read on the thread
    // share it; hence the search by repository path.
    thread_local std::vector<std::pair<std::string, GitRepositoryPtr>> opened;
    const std::string path = git_repository_path(m_revision.repo.get());
    for (const auto& [where, repo] : opened)
      if (where == path) return repo.get();
    std::string why;
    GitRepositoryPtr repo = OpenRepository(path, &why);
    if (!repo) return nullptr;
    opened.emplace_back(path, std::move(repo));
    // The pointer stays good when the list grows: that moves the owning pointers, not the
    // repositories.
    return opened.back().second.get();
  }

  void Clear() {
    for (Frame& frame : m_stack) git_tree_free(frame.tree);
    m_stack.clear();
  }

  void Push(git_tree* tree, std::string rel) {
    Frame frame;
    frame.tree = tree;
    frame.rel = std::move(rel);
    const size_t count = git_tree_entrycount(tree);
    frame.order.resize(count);
    for (size_t i = 0; i < count; ++i) frame.order[i] = i;
    // Git stores a folder as if its name ended in '/', which puts "a.c" ('.' is 46) before folder
    // "a" ('/' is 47). Sorting by the bare name puts "a" first, as the folder walk does.
    std::sort(frame.order.begin(), frame.order.end(), [&](size_t a, size_t b) {
      return std::strcmp(git_tree_entry_name(git_tree_entry_byindex(tree, a)),
                         git_tree_entry_name(git_tree_entry_byindex(tree, b))) < 0;
    });
    m_stack.push_back(std::move(frame));
  }

  Revision m_revision;
  std::thread::id m_owner = std::this_thread::get_id();
  git_oid m_root{};
  std::vector<Frame> m_stack;
};

std::string Hex(const git_oid* oid) {
  char hex[GIT_OID_HEXSZ + 1];
  git_oid_tostr(hex, sizeof hex, oid);
  return hex;
}

// The tree that `rev` names, through tags and commits. A reason tells a
// damaged repository (an object it refers to cannot be read) from a name
// that names nothing.
bool ResolveTree(git_repository* repo, const std::string& rev, git_tree** tree,
                 std::string* error) {
  const std::string damaged = "the repository is damaged: ";
  git_object* object = nullptr;
  if (const int rc = git_revparse_single(&object, repo, rev.c_str()); rc != 0) {
    if (GitErrorIsDamage(rc)) {
      *error = damaged + GitErrorText("unreadable object");
      return false;
    }
    // A reference whose object is missing: a pack cut short or deleted.
    git_reference* ref = nullptr;
    git_reference* direct = nullptr;
    // The lookup by short name also finds "main" as a branch, and resolving follows symbolic
    // references to one that holds an id. If that works, the name is known and its object is what
    // is missing.
    if (rc == GIT_ENOTFOUND && git_reference_dwim(&ref, repo, rev.c_str()) == 0 &&
        git_reference_resolve(&direct, ref) == 0 && git_reference_target(direct) != nullptr)
      *error = damaged + rev + " names object " + Hex(git_reference_target(direct)) +
               ", which cannot be read from the object store";
    else
      *error = "unknown revision: " + rev;
    git_reference_free(direct);
    git_reference_free(ref);
    return false;
  }
  // Each step's own lookup keeps the reason a damaged object gives.
  for (int depth = 0; depth < 100; ++depth) {
    // One step per round: an annotated tag on a commit goes from tag to commit to tree and returns
    // in the third round. The limit ends a long chain of tags.
    const git_object_t type = git_object_type(object);
    git_object* next = nullptr;
    int rc = 0;
    // The object itself becomes the result and is not freed: the caller owns it.
    if (type == GIT_OBJECT_TREE) {
      *tree = reinterpret_cast<git_tree*>(object);
      return true;
    }
    if (type == GIT_OBJECT_TAG) {
      rc = git_tag_target(&next, reinterpret_cast<git_tag*>(object));
    } else if (type == GIT_OBJECT_COMMIT) {
      rc = git_object_lookup(&next, repo,
                             git_commit_tree_id(reinterpret_cast<git_commit*>(object)),
                             GIT_OBJECT_TREE);
    } else {
      // A blob ends here, as for "HEAD:name" where the name is a file.
      git_object_free(object);
      *error = "revision " + rev + " names no tree";
      return false;
    }
    // Freed only after the lookup, because the commit's tree id lies inside the commit object.
    git_object_free(object);
    if (rc != 0) {
      *error = damaged + GitErrorText("unreadable object");
      return false;
    }
    object = next;
  }
  git_object_free(object);
  *error = "revision " + rev + " names no tree";
  return false;
}

}  // namespace

std::unique_ptr<VersionSource> OpenFolderVersion(const std::string& folder, std::string* error) {
  auto version = std::make_unique<FolderVersion>(folder, EntryFilter());
  if (!version->Start(error)) return nullptr;
  return version;
}

std::unique_ptr<VersionSource> OpenGitVersion(const std::string& repoDir, const std::string& rev,
                                              std::string* error) {
  std::string why;
  GitRepositoryPtr opened = OpenRepository(repoDir, &why);
  if (!opened) {
    *error = "not in a git repository: " + repoDir;
    return nullptr;
  }
  git_repository* raw = opened.get();
  // Ownership becomes shared, because the filter or the version keeps the handle after this
  // function returns. `raw` stays valid as long as one of them does.
  RepoPtr repo(opened.release(), GitRepositoryCloser());
  if (rev.empty()) {
    const char* workdir = git_repository_workdir(raw);
    if (workdir == nullptr) {
      *error = "the repository has no work tree";
      return nullptr;
    }
    // The work tree as `git status` sees it: a tracked file stays whatever
    // the ignore rules say, and so does a folder that holds one; the
    // repository's own folder takes no part. The index is read once, here:
    // the version shows the work tree against the index of this moment.
    git_index* rawIndex = nullptr;
    if (git_repository_index(&rawIndex, raw) != 0) {
      *error = GitErrorText("cannot read the index");
      return nullptr;
    }
    // Shared because the filter is copyable and each copy must keep the index alive.
    std::shared_ptr<git_index> index(rawIndex, git_index_free);
    EntryFilter filter = [repo, index](const std::string& rel, bool folder) {
      if (rel == ".git") return false;
      int ignored = 0;
      // The ending slash lets a rule for folders only, such as "build/", match.
      const std::string asked = folder ? rel + "/" : rel;
      // If the rules cannot be asked, the entry stays in.
      if (git_ignore_path_is_ignored(&ignored, repo.get(), asked.c_str()) != 0 || !ignored)
        return true;
      if (!folder) return git_index_get_bypath(index.get(), rel.c_str(), 0) != nullptr;
      size_t at = 0;
      // The slash in the prefix matters: "out/" finds a tracked "out/keep.c" but not "outer.c".
      return git_index_find_prefix(&at, index.get(), asked.c_str()) == 0;
    };
    auto version = std::make_unique<FolderVersion>(workdir, std::move(filter));
    if (!version->Start(error)) return nullptr;
    return version;
  }
  git_tree* tree = nullptr;
  if (!ResolveTree(raw, rev, &tree, error)) return nullptr;
  return std::make_unique<GitTreeVersion>(std::move(repo), tree);
}

}  // namespace quorvix
