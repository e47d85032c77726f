#include "core/diff/line_diff.h"

#include <git2.h>

#include <algorithm>

#include "core/git/libgit2_init.h"

namespace quorvix {
namespace {

class TextCollector : public LineSink {
 public:
  explicit TextCollector(ClassifiedText* out) : m_out(out) {}
  void OnLine(std::string_view text, LineClass lineClass) override {
    m_out->text.append(text);
    m_out->text.push_back('\n');
    m_out->classes.push_back(lineClass);
  }

 private:
  ClassifiedText* m_out;
};

// Walks the hunks libgit2 reports, in order, and counts the lines between
// and inside them.
struct HunkWalk {
  const ClassifiedText* oldSide;
  const ClassifiedText* newSide;
  DiffCounts* out;
  size_t oldPos = 0;  // the first old line not counted yet
  size_t newPos = 0;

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

int OnHunk(const git_diff_delta*, const git_diff_hunk* hunk, void* payload) {
  auto* walk = static_cast<HunkWalk*>(payload);
  // A side with no lines in the hunk names the line before the gap.
  const size_t oldBegin = hunk->old_lines > 0 ? static_cast<size_t>(hunk->old_start) - 1
                                              : static_cast<size_t>(hunk->old_start);
  const size_t newBegin = hunk->new_lines > 0 ? static_cast<size_t>(hunk->new_start) - 1
                                              : static_cast<size_t>(hunk->new_start);
  walk->Hunk(oldBegin, static_cast<size_t>(hunk->old_lines), newBegin,
             static_cast<size_t>(hunk->new_lines));
  return 0;
}

}  // namespace

void ClassifyText(Syntax syntax, std::string_view bytes, ClassifiedText* out) {
  out->text.clear();
  out->classes.clear();
  out->text.reserve(bytes.size() + bytes.size() / 16 + 1);
  TextCollector collector(out);
  CStepCounter counter;
  out->counts = counter.ClassifyLines(syntax, bytes.data(), bytes.size(), collector);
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
  git_diff_options gitOptions;
  git_diff_options_init(&gitOptions, GIT_DIFF_OPTIONS_VERSION);
  gitOptions.context_lines = 0;
  gitOptions.interhunk_lines = 0;
  gitOptions.flags = GIT_DIFF_FORCE_TEXT;
  if (options.algorithm == DiffAlgorithm::kPatience) gitOptions.flags |= GIT_DIFF_PATIENCE;
  if (options.algorithm == DiffAlgorithm::kMinimal) gitOptions.flags |= GIT_DIFF_MINIMAL;
  if (options.ignoreSpace) gitOptions.flags |= GIT_DIFF_IGNORE_WHITESPACE_CHANGE;

  HunkWalk walk{&oldSide, &newSide, out};
  const int rc = git_diff_buffers(oldSide.text.data(), oldSide.text.size(), nullptr,
                                  newSide.text.data(), newSide.text.size(), nullptr, &gitOptions,
                                  nullptr, nullptr, OnHunk, nullptr, &walk);
  if (rc != 0) {
    const git_error* e = git_error_last();
    *error = e != nullptr && e->message != nullptr ? e->message : "line diff failed";
    return false;
  }
  walk.Equal(oldSide.classes.size());
  return true;
}

}  // namespace quorvix
