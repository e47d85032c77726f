/*
 * Opens one side of a comparison and, when exclusion rules apply, wraps it so that the files they
 * match drop out of its listing. The wrapper pulls files from the inner version until one passes
 * both the folder and the file check, and hands reads through unchanged. Next and Keeps share a
 * remembered verdict on the last folder, which Rewind clears.
 */
#include "core/diff/excluded_version.h"

#include <string>
#include <utility>

namespace quorvix {
namespace {

class ExcludedVersion : public VersionSource {
 public:
  ExcludedVersion(std::unique_ptr<VersionSource> version, std::unique_ptr<WalkExclusion> exclusion)
      : m_version(std::move(version)), m_exclusion(std::move(exclusion)) {}

  bool Next(VersionFile* file) override {
    while (m_version->Next(file)) {
      if (FolderLeftOut(file->path) || m_exclusion->Skip(file->path, false)) continue;
      // A problem may be a folder's, which the rules may leave out as one.
      if (!file->error.empty() && m_exclusion->Skip(file->path, true)) continue;
      return true;
    }
    return false;
  }
  bool Read(const VersionFile& file, std::string* bytes, std::string* error) override {
    return m_version->Read(file, bytes, error);
  }
  bool ReadBytes(const VersionFile& file, FileBytes* out, std::string* error) override {
    return m_version->ReadBytes(file, out, error);
  }
  bool KeysNameContents() const override { return m_version->KeysNameContents(); }
  bool Rewind(std::string* error) override {
    m_haveLast = false;
    return m_version->Rewind(error);
  }
  const Revision* AsRevision() const override { return m_version->AsRevision(); }
  // A path from another folder replaces the remembered verdict; the following Next then works its
  // own out again, so mixing the calls costs time but changes no answer.
  bool Keeps(const std::string& path) override {
    return !FolderLeftOut(path) && !m_exclusion->Skip(path, false) && m_version->Keeps(path);
  }
  // False even if the rules happen to match nothing.
  bool LeavesOutNothing() const override { return false; }

 private:
  // Whether a folder above `path` is left out. Files come in path order, so
  // the answer for the last folder is kept.
  bool FolderLeftOut(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return false;
    const std::string folder = path.substr(0, slash);
    if (m_haveLast && folder == m_lastFolder) return m_lastLeftOut;
    bool leftOut = false;
    // Asks from the top down and stops at the first folder left out: for "a/b/c" it tries "a",
    // "a/b", then the whole string, when find gives npos. The break must precede the step, as npos
    // + 1 wraps to 0.
    for (size_t end = folder.find('/'); !leftOut; end = folder.find('/', end + 1)) {
      leftOut = m_exclusion->Skip(folder.substr(0, end), true);
      if (end == std::string::npos) break;
    }
    m_haveLast = true;
    m_lastFolder = folder;
    m_lastLeftOut = leftOut;
    return leftOut;
  }

  std::unique_ptr<VersionSource> m_version;
  std::unique_ptr<WalkExclusion> m_exclusion;
  bool m_haveLast = false;
  std::string m_lastFolder;
  bool m_lastLeftOut = false;
};

}  // namespace

std::unique_ptr<VersionSource> ExcludeFromVersion(std::unique_ptr<VersionSource> version,
                                                  std::unique_ptr<WalkExclusion> exclusion) {
  return std::make_unique<ExcludedVersion>(std::move(version), std::move(exclusion));
}

}  // namespace quorvix

namespace quorvix {

std::unique_ptr<VersionSource> OpenComparedVersion(const SideAddress& where,
                                                   const ExclusionSettings& exclusion,
                                                   std::string* error) {
  std::unique_ptr<VersionSource> source =
      where.git ? OpenGitVersion(where.location, where.revision, error)
                : OpenFolderVersion(where.location, error);
  ExclusionSettings settings = exclusion;
  // Cleared for a git side before Any() decides whether a wrapper is needed.
  settings.gitignore = exclusion.gitignore && !where.git;
  if (!source || !settings.Any()) return source;
  std::unique_ptr<WalkExclusion> rules = WalkExclusion::Make(settings, where.location, error);
  // Rules that cannot be built fail the whole opening, and the source already opened is released,
  // rather than compared unfiltered.
  if (!rules) return nullptr;
  return ExcludeFromVersion(std::move(source), std::move(rules));
}

}  // namespace quorvix
