// Comparing two versions of a source tree: the files of both, paired by
// their path relative to each version's root, one row per path.
//
// Which files take part follows the snapshot count: the extension lists, the
// analysis-target mode and the other languages decide by path (a name
// without extension by its #! line, the new side's when both have one), and
// a path is paired whether one side or both hold it. Rows come in path order (ComparePaths), one at a
// time: reading and counting run on worker threads, at most a fixed number
// of files wait between them, and memory does not grow with the number of
// files.
#pragma once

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

enum class DiffStatus : uint8_t { kAdded, kDeleted, kChanged, kUnchanged };

struct DiffRow {
  std::string path;  // relative, '/' between names
  DiffStatus status = DiffStatus::kUnchanged;
  bool hasOld = false;  // oldCounts holds the old side's A, B, C
  bool hasNew = false;
  StepCounts oldCounts;
  StepCounts newCounts;
  DiffCounts counts;
};

// The sum over rows.
struct DiffTotals {
  int64_t files = 0;
  DiffCounts counts;
  void Add(const DiffRow& row) {
    ++files;
    counts += row.counts;
  }
};

struct DiffRunOptions {
  LineDiffOptions line;
  // The lists, the mode and the other languages, as for a snapshot count.
  TargetSelection targets;
  int jobs = 1;  // counting threads; rows and their order never depend on it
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
// "changed", "unchanged".
const char* DiffStatusName(DiffStatus status);

}  // namespace quorvix
