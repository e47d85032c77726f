// Absolute paths made from the text of a path alone.
#pragma once

#include <string>

namespace quorvix {

// `path` made absolute and normal by its text alone: the current folder put
// in front of a relative path, "." and ".." components and repeated or
// trailing slashes removed ("/" stays "/"). Links are not resolved, so
// "a/../b" is "b" even when a is a link.
std::string MakeAbsolutePath(const std::string& path);

}  // namespace quorvix
