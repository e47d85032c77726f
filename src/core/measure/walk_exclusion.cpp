#include "core/measure/walk_exclusion.h"

#include <git2.h>
#include <git2/sys/repository.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <mutex>

namespace quorvix {
namespace {

// libgit2 is set up once per process and stays up.
void InitGit() {
  static std::once_flag once;
  std::call_once(once, [] { git_libgit2_init(); });
}

std::string GitErrorText(const char* what) {
  const git_error* e = git_error_last();
  return std::string(what) +
         (e != nullptr && e->message != nullptr ? ": " + std::string(e->message) : "");
}

struct RepoCloser {
  void operator()(git_repository* repo) const { git_repository_free(repo); }
};
struct IndexCloser {
  void operator()(git_index* index) const { git_index_free(index); }
};
using RepoPtr = std::unique_ptr<git_repository, RepoCloser>;
using IndexPtr = std::unique_ptr<git_index, IndexCloser>;

// The --exclude patterns, held by a throwaway repository in a private,
// empty scratch folder: libgit2 applies rules only through a repository, and
// an empty work tree with an empty configuration adds no rules of its own
// (no .gitignore files, no global excludes file).
class PatternRules {
 public:
  ~PatternRules() {
    m_repo.reset();
    if (!m_scratch.empty()) {
      std::error_code ignored;
      std::filesystem::remove_all(m_scratch, ignored);
    }
  }

  bool Init(const std::vector<std::string>& patterns, std::string* error) {
    std::string scratch =
        (std::filesystem::temp_directory_path() / "quorvix-exclude-XXXXXX").string();
    if (mkdtemp(scratch.data()) == nullptr) {
      *error = "cannot make a scratch folder for --exclude";
      return false;
    }
    m_scratch = scratch;
    git_repository* repo = nullptr;
    git_config* config = nullptr;
    if (git_repository_init(&repo, scratch.c_str(), 0) != 0) {
      *error = GitErrorText("cannot set up --exclude");
      return false;
    }
    m_repo.reset(repo);
    if (git_config_new(&config) != 0) {
      *error = GitErrorText("cannot set up --exclude");
      return false;
    }
    git_repository_set_config(repo, config);
    git_config_free(config);
    // The repository's own .git/info/exclude holds only comments; the
    // patterns go in as rules of the repository itself.
    std::string rules;
    for (const std::string& pattern : patterns) rules.append(pattern).append("\n");
    if (git_ignore_add_rule(repo, rules.c_str()) != 0) {
      *error = GitErrorText("bad --exclude pattern");
      return false;
    }
    return true;
  }

  bool Ignored(const std::string& relative, bool isFolder) {
    int ignored = 0;
    const std::string path = isFolder ? relative + "/" : relative;
    return git_ignore_path_is_ignored(&ignored, m_repo.get(), path.c_str()) == 0 && ignored != 0;
  }

 private:
  std::string m_scratch;
  RepoPtr m_repo;
};

// What git would ignore in the work tree around the walked folder.
class GitRules {
 public:
  // Returns false when `folder` is in no work tree (not an error).
  bool Init(const std::string& folder) {
    git_repository* repo = nullptr;
    if (git_repository_open_ext(&repo, folder.c_str(), 0, nullptr) != 0) return false;
    m_repo.reset(repo);
    const char* workdir = git_repository_workdir(repo);
    if (workdir == nullptr) return false;
    git_index* index = nullptr;
    if (git_repository_index(&index, repo) == 0) m_index.reset(index);
    // The walked folder's place in the work tree, both with links resolved.
    std::error_code e1, e2;
    const auto top = std::filesystem::canonical(workdir, e1);
    const auto here = std::filesystem::canonical(folder, e2);
    if (e1 || e2) return false;
    std::string prefix = here.lexically_relative(top).generic_string();
    if (prefix == ".") prefix.clear();
    if (prefix.rfind("..", 0) == 0) return false;
    m_prefix = prefix.empty() ? prefix : prefix + "/";
    return true;
  }

  bool Ignored(const std::string& relative, bool isFolder) {
    const std::string path = m_prefix + relative;
    int ignored = 0;
    if (git_ignore_path_is_ignored(&ignored, m_repo.get(),
                                   (isFolder ? path + "/" : path).c_str()) != 0 ||
        ignored == 0)
      return false;
    // A tracked file stays, however the rules read, and so does a folder
    // that holds one.
    if (!m_index) return true;
    if (!isFolder) return git_index_get_bypath(m_index.get(), path.c_str(), 0) == nullptr;
    size_t at = 0;
    return git_index_find_prefix(&at, m_index.get(), (path + "/").c_str()) != 0;
  }

 private:
  RepoPtr m_repo;
  IndexPtr m_index;
  std::string m_prefix;  // the walked folder relative to the work tree, with '/', or ""
};

class Exclusion : public WalkExclusion {
 public:
  bool Init(const ExclusionSettings& settings, const std::string& folder, std::string* error) {
    m_folderNames = settings.folderNames;
    m_gitignore = settings.gitignore;
    if (!settings.patterns.empty()) {
      m_patterns = std::make_unique<PatternRules>();
      if (!m_patterns->Init(settings.patterns, error)) return false;
    }
    if (settings.gitignore) {
      m_git = std::make_unique<GitRules>();
      if (!m_git->Init(folder)) m_git.reset();
    }
    return true;
  }

  bool Skip(const std::string& relative, bool isFolder) override {
    if (isFolder) {
      const size_t slash = relative.find_last_of('/');
      const std::string_view name =
          std::string_view(relative).substr(slash == std::string::npos ? 0 : slash + 1);
      if (std::find(m_folderNames.begin(), m_folderNames.end(), name) != m_folderNames.end())
        return true;
      if (m_gitignore && name == ".git") return true;
    }
    if (m_patterns && m_patterns->Ignored(relative, isFolder)) return true;
    return m_git && m_git->Ignored(relative, isFolder);
  }

 private:
  std::vector<std::string> m_folderNames;
  bool m_gitignore = false;
  std::unique_ptr<PatternRules> m_patterns;
  std::unique_ptr<GitRules> m_git;
};

}  // namespace

std::unique_ptr<WalkExclusion> WalkExclusion::Make(const ExclusionSettings& settings,
                                                   const std::string& folder, std::string* error) {
  InitGit();
  auto exclusion = std::make_unique<Exclusion>();
  if (!exclusion->Init(settings, folder, error)) return nullptr;
  return exclusion;
}

}  // namespace quorvix
