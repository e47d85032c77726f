#include "core/diff/line_diff.h"

#include <git2.h>

#include <algorithm>
#include <cstring>
#include <limits>

#include "core/git/libgit2_init.h"

namespace quorvix {
namespace {

// Blocks of a large pair: a block ends after a line whose hash has these
// low bits clear, once it holds at least kMinBlock lines; it ends after
// kMaxBlock lines in any case. The cut depends only on the lines since the
// last cut, so two sides that agree again after an edit cut alike again.
constexpr size_t kMinBlock = 8;
constexpr uint64_t kBlockMask = 31;  // about one line in 32 ends a block
constexpr size_t kMaxBlock = 1024;

class LineRecorder : public LineSink {
 public:
  explicit LineRecorder(ClassifiedText* out) : m_out(out) {}
  void OnLine(std::string_view text, LineClass lineClass) override {
    m_out->offsets.push_back(static_cast<uint64_t>(text.data() - m_out->bytes.data()));
    if (text.size() > std::numeric_limits<uint32_t>::max()) m_out->lineTooLong = true;
    m_out->lengths.push_back(static_cast<uint32_t>(text.size()));
    m_out->classes.push_back(lineClass);
  }

 private:
  ClassifiedText* m_out;
};

uint64_t Mix(uint64_t x) {
  x ^= x >> 30;
  x *= 0xbf58476d1ce4e5b9ULL;
  x ^= x >> 27;
  x *= 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

uint64_t LineHash(std::string_view text) {
  uint64_t h = 0x9e3779b97f4a7c15ULL ^ text.size();
  size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, text.data() + i, 8);
    h = Mix(h ^ word);
  }
  uint64_t tail = 0;
  std::memcpy(&tail, text.data() + i, text.size() - i);
  return Mix(h ^ tail ^ 0xff);
}

// A side's blocks: the first line of each (then the line count), and a hash
// of each block's lines.
struct Blocks {
  std::vector<uint32_t> starts;
  std::vector<uint64_t> hashes;
  size_t Count() const { return hashes.size(); }
};

Blocks CutBlocks(const ClassifiedText& side) {
  Blocks blocks;
  uint64_t hash = 0;
  size_t length = 0;
  for (size_t i = 0; i < side.LineCount(); ++i) {
    if (length == 0) blocks.starts.push_back(static_cast<uint32_t>(i));
    const uint64_t line = LineHash(side.Line(i));
    hash = Mix(hash + line);
    ++length;
    if ((length >= kMinBlock && (line & kBlockMask) == 0) || length >= kMaxBlock) {
      blocks.hashes.push_back(hash);
      hash = 0;
      length = 0;
    }
  }
  if (length > 0) blocks.hashes.push_back(hash);
  blocks.starts.push_back(static_cast<uint32_t>(side.LineCount()));
  return blocks;
}

// The blocks as lines libgit2 can align: each hash in hexadecimal.
std::string BlockText(const Blocks& blocks) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text(blocks.Count() * 17, '\n');
  for (size_t b = 0; b < blocks.Count(); ++b)
    for (int d = 0; d < 16; ++d)
      text[b * 17 + d] = kDigits[(blocks.hashes[b] >> (60 - 4 * d)) & 15];
  return text;
}

// Walks the hunks libgit2 reports, in order, and counts the lines between
// and inside them. Positions are lines of the whole sides.
struct HunkWalk {
  const ClassifiedText* oldSide;
  const ClassifiedText* newSide;
  DiffCounts* out;
  size_t oldPos = 0;  // the first old line not counted yet
  size_t newPos = 0;
  size_t oldBase = 0;  // where the piece being aligned starts
  size_t newBase = 0;

  // Lines equal on both sides, up to old line oldEnd.
  void Equal(size_t oldEnd) {
    for (; oldPos < oldEnd && newPos < newSide->classes.size(); ++oldPos, ++newPos) {
      const LineClass was = oldSide->classes[oldPos];
      const LineClass is = newSide->classes[newPos];
      if (was == is) {
        ++(*out)[was].unchanged;
      } else {
        ++(*out)[was].deleted;
        ++(*out)[is].added;
        ++out->reclassified;
      }
    }
  }

  void Hunk(size_t oldBegin, size_t oldCount, size_t newBegin, size_t newCount) {
    Equal(oldBegin);
    oldPos = oldBegin;  // both sides are in step here; keep them so whatever libgit2 says
    newPos = newBegin;
    std::array<int64_t, 3> deleted{}, added{};
    for (size_t i = 0; i < oldCount && oldPos < oldSide->classes.size(); ++i, ++oldPos)
      ++deleted[static_cast<size_t>(oldSide->classes[oldPos])];
    for (size_t i = 0; i < newCount && newPos < newSide->classes.size(); ++i, ++newPos)
      ++added[static_cast<size_t>(newSide->classes[newPos])];
    for (size_t k = 0; k < 3; ++k) {
      const int64_t changed = std::min(deleted[k], added[k]);
      out->classes[k].changed += changed;
      out->classes[k].deleted += deleted[k] - changed;
      out->classes[k].added += added[k] - changed;
    }
  }
};

// libgit2's hunk, in lines of the piece: a side with no lines in the hunk
// names the line before the gap.
void HunkLines(const git_diff_hunk* hunk, size_t* oldBegin, size_t* newBegin) {
  *oldBegin = hunk->old_lines > 0 ? static_cast<size_t>(hunk->old_start) - 1
                                  : static_cast<size_t>(hunk->old_start);
  *newBegin = hunk->new_lines > 0 ? static_cast<size_t>(hunk->new_start) - 1
                                  : static_cast<size_t>(hunk->new_start);
}

int OnLineHunk(const git_diff_delta*, const git_diff_hunk* hunk, void* payload) {
  auto* walk = static_cast<HunkWalk*>(payload);
  size_t oldBegin, newBegin;
  HunkLines(hunk, &oldBegin, &newBegin);
  walk->Hunk(walk->oldBase + oldBegin, static_cast<size_t>(hunk->old_lines),
             walk->newBase + newBegin, static_cast<size_t>(hunk->new_lines));
  return 0;
}

// A run of blocks libgit2 did not pair, in blocks of each side.
struct BlockHunk {
  size_t oldBegin, oldCount, newBegin, newCount;
};

int OnBlockHunk(const git_diff_delta*, const git_diff_hunk* hunk, void* payload) {
  size_t oldBegin, newBegin;
  HunkLines(hunk, &oldBegin, &newBegin);
  static_cast<std::vector<BlockHunk>*>(payload)->push_back(
      {oldBegin, static_cast<size_t>(hunk->old_lines), newBegin,
       static_cast<size_t>(hunk->new_lines)});
  return 0;
}

// The path blobs are aligned under. libgit2 names a pathless pair "file" and
// looks up that name's diff attributes in the repository (a dozen failing
// file-system calls a pair); an empty name skips the lookup. The alignment is
// plain text in every case: the counts follow no diff driver.
constexpr const char* kNoPath = "";

bool Failed(int rc, std::string* error) {
  if (rc == 0) return false;
  const git_error* e = git_error_last();
  *error = e != nullptr && e->message != nullptr ? e->message : "line diff failed";
  return true;
}

class Aligner {
 public:
  Aligner(const ClassifiedText& oldSide, const ClassifiedText& newSide,
          const LineDiffOptions& options, DiffCounts* out)
      : m_old(oldSide), m_new(newSide), m_options(options), m_walk{&oldSide, &newSide, out} {
    git_diff_options_init(&m_git, GIT_DIFF_OPTIONS_VERSION);
    m_git.context_lines = 0;
    m_git.interhunk_lines = 0;
    m_git.flags = GIT_DIFF_FORCE_TEXT;
    if (options.algorithm == DiffAlgorithm::kPatience) m_git.flags |= GIT_DIFF_PATIENCE;
    if (options.algorithm == DiffAlgorithm::kMinimal) m_git.flags |= GIT_DIFF_MINIMAL;
    m_blockGit = m_git;
    if (options.ignoreSpace) m_git.flags |= GIT_DIFF_IGNORE_WHITESPACE_CHANGE;
  }

  bool Run(std::string* error) {
    const size_t limit = std::max<size_t>(m_options.alignWholeUpTo, 2);
    const bool aligned = m_old.LineCount() + m_new.LineCount() <= limit
                             ? AlignPiece(0, m_old.LineCount(), 0, m_new.LineCount(), error)
                             : AlignByBlocks(error);
    if (!aligned) return false;
    m_walk.Equal(m_old.LineCount());
    return true;
  }

 private:
  // The lines [begin, end) of a side as libgit2 reads them, each followed by
  // a line feed: the file's own bytes when they are exactly that, else a
  // copy in *scratch.
  static std::string_view PieceText(const ClassifiedText& side, size_t begin, size_t end,
                                    std::string* scratch) {
    if (begin == end) return {};
    bool asStored = true;
    for (size_t i = begin; i < end && asStored; ++i) {
      const uint64_t after = side.offsets[i] + side.lengths[i];
      asStored = after < side.bytes.size() && side.bytes[after] == '\n' &&
                 (i + 1 == end || side.offsets[i + 1] == after + 1);
    }
    if (asStored) {
      const uint64_t first = side.offsets[begin];
      return side.bytes.substr(first, side.offsets[end - 1] + side.lengths[end - 1] + 1 - first);
    }
    scratch->clear();
    for (size_t i = begin; i < end; ++i) {
      scratch->append(side.Line(i));
      scratch->push_back('\n');
    }
    return *scratch;
  }

  // Aligns old lines [oldBegin, oldEnd) with new lines [newBegin, newEnd),
  // the walk standing at their start.
  bool AlignPiece(size_t oldBegin, size_t oldEnd, size_t newBegin, size_t newEnd,
                  std::string* error) {
    if (oldBegin == oldEnd || newBegin == newEnd) {
      if (oldBegin != oldEnd || newBegin != newEnd)
        m_walk.Hunk(oldBegin, oldEnd - oldBegin, newBegin, newEnd - newBegin);
      return true;
    }
    const std::string_view oldText = PieceText(m_old, oldBegin, oldEnd, &m_oldScratch);
    const std::string_view newText = PieceText(m_new, newBegin, newEnd, &m_newScratch);
    m_walk.oldBase = oldBegin;
    m_walk.newBase = newBegin;
    const auto whole = [](const ClassifiedText& side, std::string_view text) {
      return side.blob != nullptr && text.data() == side.bytes.data() &&
             text.size() == side.bytes.size();
    };
    const int rc =
        whole(m_old, oldText) && whole(m_new, newText)
            ? git_diff_blobs(m_old.blob, kNoPath, m_new.blob, kNoPath, &m_git, nullptr, nullptr,
                             OnLineHunk, nullptr, &m_walk)
            : git_diff_buffers(oldText.data(), oldText.size(), nullptr, newText.data(),
                               newText.size(), nullptr, &m_git, nullptr, nullptr, OnLineHunk,
                               nullptr, &m_walk);
    if (Failed(rc, error)) return false;
    m_walk.Equal(oldEnd);  // the equal lines after the last hunk
    m_walk.oldPos = oldEnd;
    m_walk.newPos = newEnd;
    return true;
  }

  // Lines no paired block holds: aligned whole when small enough, else in
  // consecutive parts of both sides, each within the limit.
  bool AlignStretch(size_t oldBegin, size_t oldEnd, size_t newBegin, size_t newEnd,
                    std::string* error) {
    const size_t oldLines = oldEnd - oldBegin, newLines = newEnd - newBegin;
    const size_t limit = std::max<size_t>(m_options.alignWholeUpTo, 2);
    const size_t parts = (oldLines + newLines + limit - 1) / limit;
    for (size_t p = 0; p < parts; ++p) {
      if (!AlignPiece(oldBegin + oldLines * p / parts, oldBegin + oldLines * (p + 1) / parts,
                      newBegin + newLines * p / parts, newBegin + newLines * (p + 1) / parts,
                      error))
        return false;
    }
    return true;
  }

  // Whether old block o and new block n hold the same lines.
  bool SameBlock(const Blocks& oldBlocks, size_t o, const Blocks& newBlocks, size_t n) const {
    const size_t oldFirst = oldBlocks.starts[o], newFirst = newBlocks.starts[n];
    const size_t count = oldBlocks.starts[o + 1] - oldFirst;
    if (newBlocks.starts[n + 1] - newFirst != count) return false;
    for (size_t i = 0; i < count; ++i)
      if (m_old.Line(oldFirst + i) != m_new.Line(newFirst + i)) return false;
    return true;
  }

  bool AlignByBlocks(std::string* error) {
    const Blocks oldBlocks = CutBlocks(m_old);
    const Blocks newBlocks = CutBlocks(m_new);
    std::vector<BlockHunk> hunks;
    {
      const std::string oldText = BlockText(oldBlocks);
      const std::string newText = BlockText(newBlocks);
      const int rc =
          git_diff_buffers(oldText.data(), oldText.size(), nullptr, newText.data(), newText.size(),
                           nullptr, &m_blockGit, nullptr, nullptr, OnBlockHunk, nullptr, &hunks);
      if (Failed(rc, error)) return false;
    }
    hunks.push_back({oldBlocks.Count(), 0, newBlocks.Count(), 0});  // the end

    // Lines from (stretchOld, stretchNew) on wait for the next paired block
    // that holds the same lines; the walk counts the paired blocks' lines as
    // equal when it reaches the next stretch.
    bool open = false;
    size_t stretchOld = 0, stretchNew = 0;
    size_t o = 0, n = 0;
    const auto close = [&](size_t oldEnd, size_t newEnd) {
      open = false;
      return AlignStretch(stretchOld, oldEnd, stretchNew, newEnd, error);
    };
    for (const BlockHunk& hunk : hunks) {
      for (; o < hunk.oldBegin && n < hunk.newBegin; ++o, ++n) {
        const bool same = SameBlock(oldBlocks, o, newBlocks, n);
        if (same && open && !close(oldBlocks.starts[o], newBlocks.starts[n])) return false;
        if (!same && !open) {
          open = true;
          stretchOld = oldBlocks.starts[o];
          stretchNew = newBlocks.starts[n];
        }
      }
      o = hunk.oldBegin;  // in step with libgit2 whatever happened above
      n = hunk.newBegin;
      if ((hunk.oldCount > 0 || hunk.newCount > 0) && !open) {
        open = true;
        stretchOld = oldBlocks.starts[o];
        stretchNew = newBlocks.starts[n];
      }
      o += hunk.oldCount;
      n += hunk.newCount;
    }
    return !open || close(m_old.LineCount(), m_new.LineCount());
  }

  const ClassifiedText& m_old;
  const ClassifiedText& m_new;
  const LineDiffOptions& m_options;
  HunkWalk m_walk;
  git_diff_options m_git;       // lines
  git_diff_options m_blockGit;  // blocks: their hashes hold no blanks to ignore
  std::string m_oldScratch, m_newScratch;
};

}  // namespace

void ClassifyText(Syntax syntax, std::string_view bytes, ClassifiedText* out) {
  out->bytes = bytes;
  out->blob = nullptr;
  out->offsets.clear();
  out->lengths.clear();
  out->classes.clear();
  out->lineTooLong = false;
  // The tables keep their room from file to file (the caller reuses them),
  // so they grow only for a file longer than any before.
  LineRecorder recorder(out);
  CStepCounter counter;
  out->counts = counter.ClassifyLines(syntax, bytes.data(), bytes.size(), recorder);
}

DiffCounts CountWholeFile(const StepCounts& counts, WholeFile how) {
  DiffCounts result;
  const int64_t effective = counts.nEffective;
  const int64_t comment = counts.nComment;
  const int64_t blank = int64_t{counts.nAll} - 1 - effective - comment;
  auto set = [&](ClassDelta& delta, int64_t n) {
    if (how == WholeFile::kAdded)
      delta.added = n;
    else if (how == WholeFile::kDeleted)
      delta.deleted = n;
    else
      delta.unchanged = n;
  };
  set(result[LineClass::kEffective], effective);
  set(result[LineClass::kComment], comment);
  set(result[LineClass::kBlank], blank);
  return result;
}

bool DiffClassified(const ClassifiedText& oldSide, const ClassifiedText& newSide,
                    const LineDiffOptions& options, DiffCounts* out, std::string* error) {
  EnsureLibgit2();
  *out = DiffCounts();
  if (oldSide.lineTooLong || newSide.lineTooLong) {
    *error = "a line of 4 GiB or more";
    return false;
  }
  Aligner aligner(oldSide, newSide, options, out);
  return aligner.Run(error);
}

}  // namespace quorvix
