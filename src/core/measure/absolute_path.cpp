/*
 * Tidies a path as text; when no absolute form can be had, the path as given is normalised
 * instead.
 */
#include "core/measure/absolute_path.h"

#include <filesystem>

namespace quorvix {

std::string MakeAbsolutePath(const std::string& path) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(path, error);
  if (error) absolute = path;
  std::string normal = absolute.lexically_normal().string();
  while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
  return normal;
}

}  // namespace quorvix
