/*
 * Turns a file into the text key of the group its counts are summed under: its syntax, its
 * lower-cased extension or its folder. A folder key can be cut to a number of levels below a base
 * prefix, which stays in the key.
 */
#include "core/measure/summary_group.h"

#include <algorithm>

#include "core/measure/dispatch.h"

namespace quorvix {
namespace {

// The first `depth` components of `folder` after its first `base` bytes.
std::string_view CutFolder(std::string_view folder, size_t base, int depth) {
  // With base 7 and depth 1, "/home/u/src/a" skips the slash at 7, stops at the one at 11 and
  // gives "/home/u/src". A base past the end keeps the whole folder.
  size_t at = std::min(base, folder.size());
  for (int level = 0; level < depth && at < folder.size(); ++level) {
    while (at < folder.size() && folder[at] == '/') ++at;  // a leading or doubled '/'
    const size_t slash = folder.find('/', at);
    at = slash == std::string_view::npos ? folder.size() : slash;
  }
  return folder.substr(0, at);
}

}  // namespace

std::string SyntaxName(Syntax syntax) { return std::string(SyntaxId(syntax)); }

std::string SummaryGroupOf(const SummaryChoice& choice, std::string_view path,
                           std::optional<Syntax> syntax, size_t base) {
  switch (choice.kind) {
    case SummaryKind::kSyntax:
      return syntax ? SyntaxName(*syntax) : "unknown";
    case SummaryKind::kExtension: {
      std::string ext(TakeExtension(path));
      for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      return ext;
    }
    default: {
      const size_t slash = path.find_last_of('/');
      const std::string_view folder = slash == std::string_view::npos ? "."
                                      : slash == 0                    ? "/"
                                                                      : path.substr(0, slash);
      // A negative depth means no cut.
      if (choice.depth < 0 || folder == "." || folder == "/") return std::string(folder);
      const std::string_view cut = CutFolder(folder, base, choice.depth);
      // Happens when base and depth are both 0.
      if (cut.empty()) return folder.front() == '/' ? "/" : ".";
      return std::string(cut);
    }
  }
}

}  // namespace quorvix
