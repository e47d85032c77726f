// --summary: rows grouped by syntax, extension or folder, one tally each.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli_options.h"
#include "cli/tally.h"
#include "core/measure/step_counter.h"
#include "core/measure/summary_group.h"

namespace quorvix::cli {

struct SummaryLine {
  std::string group;
  Tally tally;
};

// What a report knows about a row besides its texts.
struct RowOrigin {
  std::optional<Syntax> syntax;  // nullopt for a stored row whose syntax no list gives
  size_t base = 0;  // length of the named folder's part of the path; 0 for a named file
  std::string named;  // the folder as the command line named it ("." or "src"), with base
  std::optional<int64_t> mtime;  // the last-write time, when the row was measured now
};

using quorvix::SyntaxName;

// The group a row at `path` falls in, as Summarizer::Add groups it: by
// SummaryGroupOf (core/measure/summary_group.h) with the row's syntax and
// the length of its named folder's part as the base.
std::string SummaryGroupOf(const SummaryChoice& choice, const std::string& path,
                           const RowOrigin& origin);

class Summarizer {
 public:
  explicit Summarizer(SummaryChoice choice) : m_choice(choice) {}

  // Adds a row to its group:
  //   syntax: "c-family", "object-pascal", a language's id ("unknown" for a
  //           stored row that nothing measured now would take)
  //   ext:    the extension with its dot, ASCII letters in lower case (".cpp")
  //   folder: the folder part of the path; with DEPTH, the named folder and at
  //           most DEPTH levels below it (for a named file, the first DEPTH
  //           components of its folder; "." or "/" when that is none)
  void Add(const RowTexts& row, const RowOrigin& origin);

  // One line per group, ordered by the group's bytes.
  std::vector<SummaryLine> Lines() const;

 private:
  SummaryChoice m_choice;
  std::map<std::string, Tally> m_groups;
};

// The title of the group column: "構文", "拡張子" or "フォルダ".
const char* SummaryGroupTitle(SummaryKind kind);

}  // namespace quorvix::cli
