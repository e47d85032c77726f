// A temporary folder for one test, removed with everything in it at the end.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvix::testing {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return m_path; }
  // The path of `relative` inside this folder.
  std::string operator/(std::string_view relative) const;
  // Writes `bytes` to `relative`, making the folders on the way; returns its path.
  std::string Write(std::string_view relative, std::string_view bytes) const;
  // Makes the folder `relative` with its parents; returns its path.
  std::string MakeDir(std::string_view relative) const;

 private:
  std::string m_path;
};

// Makes `folder` the current folder for its lifetime, then goes back.
class ScopedCurrentFolder {
 public:
  explicit ScopedCurrentFolder(const std::string& folder);
  ~ScopedCurrentFolder();
  ScopedCurrentFolder(const ScopedCurrentFolder&) = delete;
  ScopedCurrentFolder& operator=(const ScopedCurrentFolder&) = delete;

 private:
  std::string m_previous;
};

// The whole contents of a file ("" when it cannot be read).
std::string ReadWholeFile(const std::string& path);

// How many entries `folder` holds (a temporary file left behind shows here).
size_t EntriesIn(const std::string& folder);

}  // namespace quorvix::testing
