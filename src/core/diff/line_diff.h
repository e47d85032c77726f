// Comparing the lines of two versions of one file, class by class.
//
// Each side's lines come with the class the counter gives them (effective
// step, comment line, blank line). The two sides are aligned by libgit2's
// line diff with no context lines; each hunk (a run of deleted and added
// lines with no unchanged line between them) then counts, for every class K,
// changed_K = min(deleted_K, added_K), and added_K and deleted_K keep the
// rest. A line equal on both sides is unchanged in its class; when its class
// differs between the sides it counts as deleted in its old class, added in
// its new class and once as reclassified. So the lines of each class on each
// side still add up to that side's counts.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/measure/step_counter.h"

namespace quorvix {

// The line diff's alignment algorithm, as libgit2 offers them.
enum class DiffAlgorithm : uint8_t { kMyers, kPatience, kMinimal };

struct LineDiffOptions {
  DiffAlgorithm algorithm = DiffAlgorithm::kMyers;
  bool ignoreSpace = false;  // changes in the amount of blanks and tabs inside a line do not count
};

// What happened to the lines of one class.
struct ClassDelta {
  int64_t added = 0;
  int64_t changed = 0;
  int64_t deleted = 0;
  int64_t unchanged = 0;
  ClassDelta& operator+=(const ClassDelta& o) {
    added += o.added;
    changed += o.changed;
    deleted += o.deleted;
    unchanged += o.unchanged;
    return *this;
  }
  bool operator==(const ClassDelta&) const = default;
};

// The deltas of one file (or a sum of files), indexed by LineClass.
struct DiffCounts {
  std::array<ClassDelta, 3> classes{};
  int64_t reclassified = 0;
  ClassDelta& operator[](LineClass k) { return classes[static_cast<size_t>(k)]; }
  const ClassDelta& operator[](LineClass k) const { return classes[static_cast<size_t>(k)]; }
  DiffCounts& operator+=(const DiffCounts& o) {
    for (size_t i = 0; i < classes.size(); ++i) classes[i] += o.classes[i];
    reclassified += o.reclassified;
    return *this;
  }
  bool operator==(const DiffCounts&) const = default;
};

// One side of a file: its lines as the reading rules give them, each
// followed by a line feed, the class of each line, and its A, B, C.
struct ClassifiedText {
  std::string text;
  std::vector<LineClass> classes;
  StepCounts counts;
};

// Reads `bytes` as one whole file and classifies its lines with the counter
// for `syntax`. Reuses the storage of *out.
void ClassifyText(Syntax syntax, std::string_view bytes, ClassifiedText* out);

// All lines of a file counted as one kind of change: added (a file only in
// the new version), deleted (only in the old) or unchanged (equal bytes).
enum class WholeFile : uint8_t { kAdded, kDeleted, kUnchanged };
DiffCounts CountWholeFile(const StepCounts& counts, WholeFile how);

// Aligns the two sides and counts. Returns false with a reason in *error
// when libgit2 fails.
bool DiffClassified(const ClassifiedText& oldSide, const ClassifiedText& newSide,
                    const LineDiffOptions& options, DiffCounts* out, std::string* error);

}  // namespace quorvix
