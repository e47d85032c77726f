#include "core/measure/walk_exclusion.h"

#include <git2.h>
#include <git2/sys/config.h>
#include <git2/sys/repository.h>

#include <algorithm>
#include <filesystem>
#include <string_view>

#include "core/git/libgit2_init.h"
#include "core/git/repository.h"

namespace quorvix {
namespace {

std::string GitFailure(const char* what) {
  const git_error* e = git_error_last();
  return std::string(what) +
         (e != nullptr && e->message != nullptr ? ": " + std::string(e->message) : "");
}

struct IndexCloser {
  void operator()(git_index* index) const { git_index_free(index); }
};
using IndexPtr = std::unique_ptr<git_index, IndexCloser>;

// A configuration that holds one setting: no global excludes file
// (core.excludesfile names the empty device). Without it libgit2 would add
// the user's own ~/.config/git/ignore to the --exclude patterns.
struct NoExcludesFileConfig {
  git_config_backend parent;  // first: libgit2 sees this struct as the backend

  static git_config_backend* Make() {
    auto* self = new NoExcludesFileConfig{};
    git_config_init_backend(&self->parent, GIT_CONFIG_BACKEND_VERSION);
    self->parent.readonly = 1;
    self->parent.open = [](git_config_backend*, git_config_level_t, const git_repository*) {
      return 0;
    };
    self->parent.get = [](git_config_backend*, const char* key, git_config_entry** out) {
      if (std::string_view(key) != "core.excludesfile") return static_cast<int>(GIT_ENOTFOUND);
      auto* entry = new git_config_entry{};
      entry->name = "core.excludesfile";
      entry->value = "/dev/null";
      entry->level = GIT_CONFIG_LEVEL_APP;
      entry->free = [](git_config_entry* e) { delete e; };
      *out = entry;
      return 0;
    };
    self->parent.iterator = [](git_config_iterator** out, git_config_backend* backend) {
      auto* it = new git_config_iterator{};
      it->backend = backend;
      it->next = [](git_config_entry**, git_config_iterator*) {
        return static_cast<int>(GIT_ITEROVER);
      };
      it->free = [](git_config_iterator* i) { delete i; };
      *out = it;
      return 0;
    };
    self->parent.snapshot = [](git_config_backend** out, git_config_backend*) {
      *out = Make();
      return 0;
    };
    self->parent.lock = [](git_config_backend*) { return 0; };
    self->parent.unlock = [](git_config_backend*, int) { return 0; };
    self->parent.free = [](git_config_backend* b) {
      delete reinterpret_cast<NoExcludesFileConfig*>(b);
    };
    return &self->parent;
  }
};

// The --exclude patterns, held by a repository that lives only in memory:
// libgit2 applies rules only through a repository, and one with no folder
// and a configuration of its own adds no rules (no .gitignore files, no
// info/exclude, no global excludes file) and needs no temporary folder.
class PatternRules {
 public:
  bool Init(const std::vector<std::string>& patterns, std::string* error) {
    git_repository* repo = nullptr;
    if (git_repository_new(&repo) != 0) {
      *error = GitFailure("cannot set up --exclude");
      return false;
    }
    m_repo.reset(repo);
    git_config* config = nullptr;
    if (git_config_new(&config) != 0) {
      *error = GitFailure("cannot set up --exclude");
      return false;
    }
    git_config_backend* only = NoExcludesFileConfig::Make();
    if (git_config_add_backend(config, only, GIT_CONFIG_LEVEL_APP, repo, 0) != 0) {
      only->free(only);
      git_config_free(config);
      *error = GitFailure("cannot set up --exclude");
      return false;
    }
    git_repository_set_config(repo, config);
    git_config_free(config);
    std::string rules;
    for (const std::string& pattern : patterns) rules.append(pattern).append("\n");
    if (git_ignore_add_rule(repo, rules.c_str()) != 0) {
      *error = GitFailure("bad --exclude pattern");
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
  GitRepositoryPtr m_repo;
};

// What git would ignore in the work tree around the walked folder.
class GitRules {
 public:
  // Returns false when `folder` is in no work tree (not an error).
  bool Init(const std::string& folder) {
    std::string ignored;
    m_repo = OpenRepository(folder, &ignored);
    if (!m_repo) return false;
    git_repository* repo = m_repo.get();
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
  GitRepositoryPtr m_repo;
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
  EnsureLibgit2();
  auto exclusion = std::make_unique<Exclusion>();
  if (!exclusion->Init(settings, folder, error)) return nullptr;
  return exclusion;
}

}  // namespace quorvix
