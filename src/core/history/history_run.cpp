#include "core/history/history_run.h"

#include <git2.h>

#include <cstring>
#include <memory>
#include <unordered_map>

#include "core/git/repository.h"
#include "core/history/history_line.h"

namespace quorvix {
namespace {

std::string Hex(const git_oid* oid) {
  char hex[GIT_OID_HEXSZ + 1];
  git_oid_tostr(hex, sizeof hex, oid);
  return hex;
}

struct TreeCloser {
  void operator()(git_tree* t) const { git_tree_free(t); }
};
using TreePtr = std::unique_ptr<git_tree, TreeCloser>;

bool IsFile(git_filemode_t mode) {
  return mode == GIT_FILEMODE_BLOB || mode == GIT_FILEMODE_BLOB_EXECUTABLE;
}

// Git's order of the entries of a tree: by name, a folder's name read as if
// it ended in '/'. Both trees of a comparison are in it, so they merge.
int EntryOrder(const git_tree_entry* a, const git_tree_entry* b) {
  const char* x = git_tree_entry_name(a);
  const char* y = git_tree_entry_name(b);
  const size_t xl = std::strlen(x), yl = std::strlen(y);
  const size_t n = std::min(xl, yl);
  if (const int c = std::memcmp(x, y, n); c != 0) return c;
  const auto after = [](const git_tree_entry* e, const char* name, size_t length, size_t at) {
    if (at < length) return static_cast<unsigned>(static_cast<unsigned char>(name[at]));
    return git_tree_entry_filemode(e) == GIT_FILEMODE_TREE ? unsigned{'/'} : 0u;
  };
  const unsigned cx = after(a, x, xl, n), cy = after(b, y, yl, n);
  if (cx != cy) return cx < cy ? -1 : 1;
  return 0;
}

// The running totals of one tree, moved from tree to tree by what differs.
class TreeTotals {
 public:
  TreeTotals(git_repository* repo, const HistoryRequest& request, WalkExclusion* exclusion,
             BlobCounts* counts)
      : m_repo(repo),
        m_request(request),
        m_exclusion(exclusion),
        m_counts(counts),
        m_chooser(request.targets) {}

  // Moves the totals from tree `from` (null: the empty tree) to tree `to`.
  // False when an object cannot be read (message()) or the run was
  // cancelled (cancelled()); the totals are then of neither tree.
  bool MoveTo(const git_oid* from, const git_oid* to) {
    std::string prefix;
    m_kept.swap(m_opened);
    m_opened.clear();
    const bool ok = Compare(from, to, &prefix);
    m_kept.clear();
    return ok;
  }

  const HistoryTotals& totals() const { return m_totals; }
  std::vector<SyntaxTotals> BySyntax() const {
    std::vector<SyntaxTotals> out;
    for (size_t i = 0; i < m_bySyntax.size(); ++i)
      if (m_bySyntax[i].files != 0) out.push_back({static_cast<Syntax>(i), m_bySyntax[i]});
    return out;
  }
  const std::string& message() const { return m_message; }
  bool cancelled() const { return m_cancelled; }

 private:
  bool Damaged(const char* what, const git_oid* id, const std::string& path) {
    m_message = std::string("the repository is damaged: ") + what + " " + Hex(id) + " (" +
                (path.empty() ? "/" : path) + ") cannot be read: " +
                GitErrorText("unreadable object");
    return false;
  }

  // The tree `id` (null: none), from those the previous move opened when
  // it is one of them. `isNew`: a tree of the tree moved to, kept for the
  // next move.
  bool Lookup(const git_oid* id, const std::string& path, bool isNew, git_tree** tree) {
    *tree = nullptr;
    if (id == nullptr) return true;
    const BlobId key = IdOf(*id);
    auto& kept = isNew ? m_opened : m_kept;
    if (const auto it = kept.find(key); it != kept.end()) {
      *tree = it->second.get();
      return true;
    }
    if (!isNew) {
      if (const auto it = m_opened.find(key); it != m_opened.end()) {
        *tree = it->second.get();
        return true;
      }
    }
    git_tree* raw = nullptr;
    if (git_tree_lookup(&raw, m_repo, id) != 0) return Damaged("tree", id, path);
    (isNew ? m_opened : m_kept).emplace(key, TreePtr(raw));
    *tree = raw;
    return true;
  }

  // The files below the folder at *prefix ("" or "src/") that differ
  // between its two trees.
  bool Compare(const git_oid* from, const git_oid* to, std::string* prefix) {
    if (from != nullptr && to != nullptr && git_oid_equal(from, to)) return true;
    git_tree* a = nullptr;
    git_tree* b = nullptr;
    if (!Lookup(from, *prefix, false, &a) || !Lookup(to, *prefix, true, &b)) return false;
    const size_t na = a != nullptr ? git_tree_entrycount(a) : 0;
    const size_t nb = b != nullptr ? git_tree_entrycount(b) : 0;
    size_t i = 0, j = 0;
    while (i < na || j < nb) {
      const git_tree_entry* x = i < na ? git_tree_entry_byindex(a, i) : nullptr;
      const git_tree_entry* y = j < nb ? git_tree_entry_byindex(b, j) : nullptr;
      const int order = x == nullptr ? 1 : y == nullptr ? -1 : EntryOrder(x, y);
      bool ok = true;
      if (order < 0) {
        ok = Entry(x, nullptr, prefix);
        ++i;
      } else if (order > 0) {
        ok = Entry(nullptr, y, prefix);
        ++j;
      } else {
        if (!git_oid_equal(git_tree_entry_id(x), git_tree_entry_id(y)) ||
            git_tree_entry_filemode(x) != git_tree_entry_filemode(y))
          ok = Entry(x, y, prefix);
        ++i;
        ++j;
      }
      if (!ok) return false;
    }
    return true;
  }

  // The entry of one name: `x` in the old tree, `y` in the new, either
  // null; when both are given they are of one kind (a file and a folder of
  // one name order apart).
  bool Entry(const git_tree_entry* x, const git_tree_entry* y, std::string* prefix) {
    const git_tree_entry* any = x != nullptr ? x : y;
    const size_t length = prefix->size();
    prefix->append(git_tree_entry_name(any));
    bool ok = true;
    if (git_tree_entry_filemode(any) == GIT_FILEMODE_TREE) {
      if (m_exclusion == nullptr || !m_exclusion->Skip(*prefix, true)) {
        prefix->push_back('/');
        ok = Compare(x != nullptr ? git_tree_entry_id(x) : nullptr,
                     y != nullptr ? git_tree_entry_id(y) : nullptr, prefix);
      }
    } else if (m_exclusion == nullptr || !m_exclusion->Skip(*prefix, false)) {
      ok = (x == nullptr || File(x, *prefix, -1)) && (y == nullptr || File(y, *prefix, +1));
    }
    prefix->resize(length);
    return ok;
  }

  // Adds (sign +1) or takes away (-1) the file `entry` at `path`, when it
  // is a file that the lists or languages measure.
  bool File(const git_tree_entry* entry, const std::string& path, int sign) {
    if (!IsFile(git_tree_entry_filemode(entry))) return true;  // links, submodules
    const std::optional<Syntax> asked = m_chooser.ForFile(path);
    if (!asked) return true;
    if (m_request.cancel != nullptr && m_request.cancel->load(std::memory_order_relaxed)) {
      m_cancelled = true;
      return false;
    }
    const git_oid* id = git_tree_entry_id(entry);
    const BlobId key = IdOf(*id);
    const BlobCount* count = m_counts->Find(key, *asked);
    if (count == nullptr) {
      git_blob* blob = nullptr;
      if (git_blob_lookup(&blob, m_repo, id) != 0) return Damaged("blob", id, path);
      const char* data = static_cast<const char*>(git_blob_rawcontent(blob));
      const size_t size = static_cast<size_t>(git_blob_rawsize(blob));
      BlobCount made;
      std::optional<Syntax> syntax = asked;
      if (*asked == Syntax::kByFirstLine)
        syntax = m_chooser.ForFirstLine(std::string_view(data, std::min<size_t>(size, 4096)));
      made.measured = syntax.has_value();
      if (syntax) {
        made.syntax = *syntax;
        made.counts = m_counter.CountBytes(*syntax, data, size);
      }
      git_blob_free(blob);
      m_counts->Put(key, *asked, made);
      count = m_counts->Find(key, *asked);
    }
    if (!count->measured) return true;
    m_totals.Add(count->counts, sign);
    const size_t index = static_cast<size_t>(count->syntax);
    if (index >= m_bySyntax.size()) m_bySyntax.resize(index + 1);
    m_bySyntax[index].Add(count->counts, sign);
    return true;
  }

  git_repository* m_repo;
  const HistoryRequest& m_request;
  WalkExclusion* m_exclusion;
  BlobCounts* m_counts;
  SyntaxChooser m_chooser;
  CStepCounter m_counter;
  HistoryTotals m_totals;
  std::vector<HistoryTotals> m_bySyntax;  // by syntax number
  // The trees the current move opened in the tree it moves to, and those
  // the previous move opened (its "to" trees, this move's "from" trees).
  std::unordered_map<BlobId, TreePtr, BlobIdHash> m_opened, m_kept;
  std::string m_message;
  bool m_cancelled = false;
};

// libgit2 keeps the objects it read in a cache of up to 256 MiB, and a long
// history fills it with trees never asked for again (and pays for evicting
// them). The run switches that cache off while it lasts and keeps the trees
// of the previous point itself (TreeTotals), so memory stays flat in the
// number of commits. (The switch is libgit2's, for the whole process.)
class NoObjectCache {
 public:
  NoObjectCache() { m_set = git_libgit2_opts(GIT_OPT_ENABLE_CACHING, 0) == 0; }
  ~NoObjectCache() {
    if (m_set) git_libgit2_opts(GIT_OPT_ENABLE_CACHING, 1);
  }
  NoObjectCache(const NoObjectCache&) = delete;
  NoObjectCache& operator=(const NoObjectCache&) = delete;

 private:
  bool m_set = false;
};

bool Cancelled(const HistoryRequest& request) {
  return request.cancel != nullptr && request.cancel->load(std::memory_order_relaxed);
}

}  // namespace

HistoryOutcome RunHistory(const HistoryRequest& request,
                          const std::function<bool(const HistoryPoint&)>& onPoint) {
  HistoryOutcome outcome;
  std::string why;
  const NoObjectCache noCache;
  GitRepositoryPtr repo = OpenRepository(request.repoDir, &why);
  if (!repo) {
    outcome.stop = HistoryStop::kNoRepository;
    outcome.message = "not in a git repository: " + request.repoDir;
    return outcome;
  }
  std::unique_ptr<WalkExclusion> exclusion;
  ExclusionSettings settings = request.exclusion;
  settings.gitignore = false;  // every file of a revision is tracked
  if (settings.Any()) {
    exclusion = WalkExclusion::Make(settings, request.repoDir, &outcome.message);
    if (!exclusion) {
      outcome.stop = HistoryStop::kBadRange;
      return outcome;
    }
  }

  std::vector<LineCommit> line;
  CommitSet hidden;
  std::string lineMessage;
  const HistoryStop lineStop = ReadLine(repo.get(), request.range, &line, &hidden, &lineMessage);
  if (line.empty()) {
    outcome.stop = lineStop;
    outcome.message = lineMessage;
    return outcome;
  }
  const auto tags = TagsByCommit(repo.get());
  const std::vector<LineCommit> points =
      ChoosePoints(repo.get(), line, hidden, tags, request.points);
  line = {};
  hidden = {};
  if (points.empty()) {
    outcome.stop = lineStop != HistoryStop::kNone ? lineStop : HistoryStop::kEmptyRange;
    outcome.message = lineStop != HistoryStop::kNone
                          ? lineMessage
                          : "no commit of the range " +
                                (request.range.empty() ? std::string("HEAD") : request.range) +
                                " is chosen";
    return outcome;
  }

  BlobCounts ownCounts;
  TreeTotals totals(repo.get(), request, exclusion.get(),
                    request.counts != nullptr ? request.counts : &ownCounts);
  git_oid previous{};
  bool any = false;
  HistoryPoint point;
  for (const LineCommit& at : points) {
    if (Cancelled(request)) {
      outcome.stop = HistoryStop::kCancelled;
      outcome.message = "cancelled";
      return outcome;
    }
    git_commit* commit = nullptr;
    if (git_commit_lookup(&commit, repo.get(), &at.id) != 0) {
      outcome.stop = HistoryStop::kDamaged;
      outcome.message = "the repository is damaged: commit " + Hex(&at.id) +
                        " cannot be read: " + GitErrorText("unreadable object");
      return outcome;
    }
    const git_oid tree = *git_commit_tree_id(commit);
    const char* summary = git_commit_summary(commit);
    point.subject = summary != nullptr ? summary : "";
    git_commit_free(commit);
    if (!totals.MoveTo(any ? &previous : nullptr, &tree)) {
      outcome.stop = totals.cancelled() ? HistoryStop::kCancelled : HistoryStop::kDamaged;
      outcome.message = totals.cancelled() ? "cancelled" : totals.message();
      return outcome;
    }
    previous = tree;
    any = true;
    point.commit = Hex(&at.id);
    point.time = at.time;
    point.offset = at.offset;
    const auto tagged = tags.find(IdOf(at.id));
    point.tags = tagged != tags.end() ? tagged->second : std::vector<std::string>{};
    point.totals = totals.totals();
    if (request.bySyntax) point.bySyntax = totals.BySyntax();
    ++outcome.points;
    if (!onPoint(point)) {
      outcome.stop = HistoryStop::kStoppedByCaller;
      return outcome;
    }
    if (request.progress) request.progress(outcome.points, points.size());
  }
  outcome.stop = lineStop;
  outcome.message = lineMessage;
  return outcome;
}

}  // namespace quorvix
