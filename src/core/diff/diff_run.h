// Comparing two versions of a source tree: the files of both, paired by
// their path relative to each version's root, one row per path.
//
// Which files take part follows the snapshot count: the extension lists, the
// analysis-target mode and the other languages decide by path (a name
// without extension by its #! line, the new side's when both have one), and
// a path is paired whether one side or both hold it. With renames found
// (DiffRunOptions::renames), a file of the old version only and one of the
// new version only that are one file renamed (see renames.h) make one row,
// in the new path's place. Rows come in path order (ComparePaths), one at a
// time: reading and counting run on worker threads, at most a fixed number
// of files wait between them, and memory does not grow with the number of
// files (rename detection holds the files of one version only, by name).
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "core/diff/line_diff.h"
#include "core/diff/version_source.h"
#include "core/frame/ext_list.h"
#include "core/lang/syntax_chooser.h"
#include "core/measure/dispatch.h"

namespace quorvix {

// kRenamed: one file under another path; its lines count as a changed
// file's do (the bytes may also be equal).
enum class DiffStatus : uint8_t { kAdded, kDeleted, kChanged, kUnchanged, kRenamed };
inline constexpr size_t kDiffStatusCount = 5;

struct DiffRow {
  std::string path;     // relative, '/' between names; the new path of a renamed file
  std::string oldPath;  // kRenamed: the old path; else empty
  DiffStatus status = DiffStatus::kUnchanged;
  Syntax syntax = Syntax::kCFamily;  // the counter of the new side (the old for a deletion)
  // False for an unchanged file left uncounted (DiffRunOptions::countEqual):
  // its counts are all 0.
  bool counted = true;
  bool hasOld = false;  // oldCounts holds the old side's A, B, C
  bool hasNew = false;
  StepCounts oldCounts;
  StepCounts newCounts;
  DiffCounts counts;
};

// The sum over rows, and the files by status.
struct DiffTotals {
  int64_t files = 0;
  std::array<int64_t, kDiffStatusCount> byStatus{};
  DiffCounts counts;
  void Add(const DiffRow& row) {
    ++files;
    ++byStatus[static_cast<size_t>(row.status)];
    counts += row.counts;
  }
  int64_t Files(DiffStatus status) const { return byStatus[static_cast<size_t>(status)]; }
};

struct DiffRunOptions {
  LineDiffOptions line;
  // The lists, the mode and the other languages, as for a snapshot count.
  TargetSelection targets;
  int jobs = 1;  // counting threads; rows and their order never depend on it
  // Files of one version only that are one file renamed make one row.
  bool renames = false;
  // Whether a file whose versions are known equal without reading them (a
  // revision's blob ids) is read and counted. When false its row has status
  // unchanged and no counts (DiffRow::counted false): for a report that shows
  // changes only, which then reads only what changed.
  bool countEqual = true;
  // When set and true, the run stops at the next file: no further rows, and
  // RunDiff returns as soon as the files under way are done.
  const std::atomic<bool>* cancel = nullptr;
};

// What a comparison reports besides rows: a file that cannot be read or is
// binary. `path` is relative to the root.
struct DiffProblem {
  std::string path;
  std::string reason;
};

// Compares `oldSide` with `newSide`. onRow gets every row in order and may
// return false to stop the run (the rest is not compared); onProblem gets
// every file that yields no row, in its place in the order. Returns true when
// every file gave its row.
//
// A pair that differs and holds a NUL byte in its first 8000 bytes on either
// side is binary: reported, no row. (Equal files and files of one side only
// are counted as a snapshot counts them.)
bool RunDiff(VersionSource& oldSide, VersionSource& newSide, const DiffRunOptions& options,
             const std::function<bool(const DiffRow&)>& onRow,
             const std::function<void(const DiffProblem&)>& onProblem);

// The status words the command line's JSON writes: "added", "deleted",
// "changed", "unchanged", "renamed".
const char* DiffStatusName(DiffStatus status);

}  // namespace quorvix
