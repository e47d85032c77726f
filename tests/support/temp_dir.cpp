/*
 * Gives a test its own folder on disk, fills it and cleans up afterwards. Constructors throw when
 * setup fails, while destructors pass an error_code so that a failed cleanup does not throw.
 * Declare a ScopedCurrentFolder after the TempDir it enters, so that it goes back before the
 * folder is removed.
 */
#include "support/temp_dir.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace quorvix::testing {

TempDir::TempDir() {
  // mkdtemp replaces the X's in place, so the pattern must be a writable string.
  std::string pattern = (std::filesystem::temp_directory_path() / "quorvix-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  m_path = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(m_path, ignored);
}

std::string TempDir::operator/(std::string_view relative) const {
  return m_path + "/" + std::string(relative);
}

std::string TempDir::Write(std::string_view relative, std::string_view bytes) const {
  std::string full = *this / relative;
  std::filesystem::create_directories(std::filesystem::path(full).parent_path());
  std::ofstream out(full, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A failed open leaves the stream in a failed state too, so this check covers both.
  if (!out) throw std::runtime_error("cannot write " + full);
  return full;
}

std::string TempDir::MakeDir(std::string_view relative) const {
  std::string full = *this / relative;
  std::filesystem::create_directories(full);
  return full;
}

ScopedCurrentFolder::ScopedCurrentFolder(const std::string& folder)
    : m_previous(std::filesystem::current_path().string()) {
  // m_previous is already set here; if this throws, the destructor does not run and the current
  // folder is unchanged.
  std::filesystem::current_path(folder);
}

ScopedCurrentFolder::~ScopedCurrentFolder() {
  std::error_code ignored;
  std::filesystem::current_path(m_previous, ignored);
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

size_t EntriesIn(const std::string& folder) {
  size_t n = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++n;
  return n;
}

}  // namespace quorvix::testing
