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
//
// Memory: a side is kept as where each line lies in the file's bytes, never
// as a copy of its lines. A pair of up to LineDiffOptions::alignWholeUpTo
// lines (both sides together) is aligned whole, exactly as git aligns it.
// A larger pair is aligned in pieces so that libgit2's tables (about 110
// bytes a line) never cover more lines than that at once: the sides are cut
// into blocks of lines at points their contents choose (so an edit moves no
// cut elsewhere), libgit2 aligns the two sequences of blocks, blocks it pairs
// are checked line by line and count as unchanged, and the lines between
// paired blocks are aligned by libgit2 line by line, a stretch of more than
// alignWholeUpTo lines in consecutive parts of that size.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/measure/step_counter.h"

struct git_blob;

namespace quorvix {

// The line diff's alignment algorithm, as libgit2 offers them.
enum class DiffAlgorithm : uint8_t { kMyers, kPatience, kMinimal };

// A pair of at most this many lines (both sides together) is aligned whole.
inline constexpr size_t kAlignWholeLines = size_t{1} << 16;

struct LineDiffOptions {
  DiffAlgorithm algorithm = DiffAlgorithm::kMyers;
  bool ignoreSpace = false;  // changes in the amount of blanks and tabs inside a line do not count
  // The most lines libgit2 aligns at once (see above). At least 2.
  size_t alignWholeUpTo = kAlignWholeLines;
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

// One side of a file: where the text of each line lies in the file's bytes
// (as the reading rules give it: without its line break, cut at a NUL), the
// class of each line, and its A, B, C. It refers to the bytes it was made
// from, which must outlive it.
struct ClassifiedText {
  std::string_view bytes;
  std::vector<uint64_t> offsets;  // where each line's text starts in bytes
  std::vector<uint32_t> lengths;  // and its length
  std::vector<LineClass> classes;
  StepCounts counts;
  bool lineTooLong = false;  // a line of 4 GiB or more: not compared
  // When set, `bytes` are exactly this blob's: a pair aligned whole as the
  // file's own bytes is handed to libgit2 as blobs, which it neither copies
  // nor hashes again (the alignment is the same).
  const git_blob* blob = nullptr;

  size_t LineCount() const { return classes.size(); }
  std::string_view Line(size_t i) const { return bytes.substr(offsets[i], lengths[i]); }
};

// Reads `bytes` as one whole file and classifies its lines with the counter
// for `syntax`. Reuses the storage of *out; *out refers to `bytes`.
void ClassifyText(Syntax syntax, std::string_view bytes, ClassifiedText* out);

// All lines of a file counted as one kind of change: added (a file only in
// the new version), deleted (only in the old) or unchanged (equal bytes).
enum class WholeFile : uint8_t { kAdded, kDeleted, kUnchanged };
DiffCounts CountWholeFile(const StepCounts& counts, WholeFile how);

// Aligns the two sides and counts. Returns false with a reason in *error
// when libgit2 fails or a side holds a line too long to compare.
bool DiffClassified(const ClassifiedText& oldSide, const ClassifiedText& newSide,
                    const LineDiffOptions& options, DiffCounts* out, std::string* error);

}  // namespace quorvix
