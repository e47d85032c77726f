// The groups of a summary: files grouped by the syntax that counted them,
// by their extension, or by their folder. A count's --summary, a
// comparison's and a history's per-group totals all group by these rules,
// so the same file falls in the same group and the group has the same name
// whichever of them shows it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/lang/syntax_chooser.h"

namespace quorvix {

// How files are grouped.
enum class SummaryKind { kNone, kSyntax, kExtension, kFolder };

struct SummaryChoice {
  SummaryKind kind = SummaryKind::kNone;
  int depth = -1;  // folder:DEPTH, levels kept below the base; -1: the file's own folder
};

// "c-family", "object-pascal", or a language's id ("python").
std::string SyntaxName(Syntax syntax);

// The group of the file at `path`:
//   syntax: the name of `syntax`, the one that counted the file ("unknown"
//           for nullopt: a stored row that nothing measured now would take)
//   ext:    the extension with its dot, ASCII letters in lower case (".cpp";
//           "" for a name without one)
//   folder: the folder part of the path ("." for a relative path without
//           one); with DEPTH, the first `base` bytes of the path (the folder
//           it was found under; 0: none) and at most DEPTH folder levels
//           after them. A cut that keeps nothing is the top: "." for a
//           relative path, "/" for an absolute one.
std::string SummaryGroupOf(const SummaryChoice& choice, std::string_view path,
                           std::optional<Syntax> syntax, size_t base = 0);

}  // namespace quorvix
