/*
 * Finds which deleted files reappear as added ones, by two routes that share one measure of
 * likeness. For two revisions of one repository, libgit2 compares the two trees and detects the
 * renames itself, with the measure plugged in as its metric. For any other two versions, the
 * deleted and added files are read and reduced to signatures; equal contents are paired first,
 * then edited files from the highest score down. Both routes use the same threshold and limit.
 * Nothing is kept between calls.
 */
#include "core/diff/renames.h"

#include <git2.h>

#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "core/git/repository.h"

namespace quorvix {
namespace {

// A file's content as the similarity sees it: its lines (cut at 64 bytes,
// a CR before the LF left out, as git cuts them) by hash, with how many
// bytes each holds, in hash order.
struct Signature {
  // Stays false for a file that could not be read or was not reached before a cancel; such a file
  // is left out of every pairing.
  bool read = false;
  // All bytes of the file, including the CRs that the chunks leave out.
  uint64_t size = 0;
  uint64_t hash = 0, hash2 = 0;  // of the whole content
  // Hash and byte count; empty when only equal contents are being looked for.
  std::vector<std::pair<uint64_t, uint64_t>> chunks;
};

constexpr uint64_t kFnvOffset = 14695981039346656037ull, kFnvPrime = 1099511628211ull;

// One pass makes the two hashes of the raw bytes; a second, only with `withChunks`, makes the
// chunk list. The whole hashes see every CR, so files that differ only in line endings are not
// equal contents, though their chunks match.
Signature Sign(const std::string& bytes, bool withChunks) {
  Signature sig;
  sig.read = true;
  sig.size = bytes.size();
  uint64_t whole = kFnvOffset, whole2 = 0x9e3779b97f4a7c15ull;
  for (unsigned char c : bytes) {
    whole = (whole ^ c) * kFnvPrime;
    whole2 = (whole2 + c) * 0xff51afd7ed558ccdull ^ (whole2 >> 29);
  }
  sig.hash = whole;
  sig.hash2 = whole2;
  if (!withChunks) return sig;
  uint64_t hash = kFnvOffset, length = 0;
  // Ends the current chunk and starts a new one. The length test keeps the call after the loop
  // from adding an empty chunk when the content ends in a line feed.
  const auto close = [&] {
    if (length != 0) sig.chunks.emplace_back(hash, length);
    hash = kFnvOffset;
    length = 0;
  };
  for (size_t i = 0; i < bytes.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    // "a\r\n" and "a\n" thus give the same 2-byte chunk, but the first still has size 3, so the
    // two share 2 bytes of 3.
    if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    hash = (hash ^ c) * kFnvPrime;
    ++length;
    // A line of 70 characters and its line feed becomes chunks of 64 and 7 bytes.
    if (c == '\n' || length == 64) close();
  }
  close();
  // Brings equal hashes together for the merge below, and gives Similarity the order its walk
  // relies on.
  std::sort(sig.chunks.begin(), sig.chunks.end());
  // One entry per hash, its bytes summed.
  size_t out = 0;
  // Works in place, as `out` never passes `i`: (5,3), (5,3), (9,2) becomes (5,6), (9,2).
  for (size_t i = 0; i < sig.chunks.size(); ++i) {
    if (out > 0 && sig.chunks[out - 1].first == sig.chunks[i].first)
      sig.chunks[out - 1].second += sig.chunks[i].second;
    else
      sig.chunks[out++] = sig.chunks[i];
  }
  sig.chunks.resize(out);
  return sig;
}

// Per cent alike: bytes in lines both hold over the larger size.
int Similarity(const Signature& a, const Signature& b) {
  const uint64_t larger = std::max(a.size, b.size), smaller = std::min(a.size, b.size);
  // Two empty contents are fully alike; returning here also keeps the division below from dividing
  // by zero.
  if (larger == 0) return 100;
  // Too different in size to reach the threshold: not worth the walk.
  if (smaller * 100 < larger * kRenameSimilarity) return 0;
  // Both lists are sorted with each hash once, so one merge walk finds all shared hashes. A hash
  // held for 30 bytes on one side and 20 on the other adds 20. With 60 common bytes and sizes 100
  // and 80 the result is 60, rounded down.
  uint64_t common = 0;
  auto x = a.chunks.begin(), y = b.chunks.begin();
  while (x != a.chunks.end() && y != b.chunks.end()) {
    if (x->first < y->first) {
      ++x;
    } else if (y->first < x->first) {
      ++y;
    } else {
      common += std::min(x->second, y->second);
      ++x;
      ++y;
    }
  }
  return static_cast<int>(std::min<uint64_t>(100, common * 100 / larger));
}

// The last dot and what follows it: "a/b.tar.gz" gives ".gz". A name whose only dot comes first,
// such as ".gitignore", has no extension.
std::string_view Extension(std::string_view path) {
  const size_t slash = path.find_last_of('/');
  const std::string_view name = path.substr(slash == std::string_view::npos ? 0 : slash + 1);
  const size_t dot = name.find_last_of('.');
  return dot == std::string_view::npos || dot == 0 ? std::string_view() : name.substr(dot);
}

std::string_view BaseName(std::string_view path) {
  const size_t slash = path.find_last_of('/');
  return path.substr(slash == std::string_view::npos ? 0 : slash + 1);
}

// The measure above as libgit2's pluggable metric: its detection then pairs
// revisions exactly as the lists of any other versions are paired (and as
// git pairs them: libgit2's own measure differs from git's).
git_diff_similarity_metric GitLikeMetric() {
  // The lambdas capture nothing, so they become plain function pointers and the struct can be
  // returned by value. Each signature is allocated with new and handed to libgit2, which gives it
  // back through free_signature.
  git_diff_similarity_metric metric{};
  metric.file_signature = [](void** out, const git_diff_file*, const char* fullpath, void*) {
    std::string bytes;
    if (FILE* file = std::fopen(fullpath, "rb")) {
      char buffer[65536];
      size_t n;
      while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, n);
      std::fclose(file);
    }
    *out = new Signature(Sign(bytes, true));
    return 0;
  };
  metric.buffer_signature = [](void** out, const git_diff_file*, const char* buf, size_t size,
                               void*) {
    *out = new Signature(Sign(std::string(buf, size), true));
    return 0;
  };
  metric.free_signature = [](void* sig, void*) { delete static_cast<Signature*>(sig); };
  metric.similarity = [](int* score, void* a, void* b, void*) {
    *score = Similarity(*static_cast<Signature*>(a), *static_cast<Signature*>(b));
    return 0;
  };
  return metric;
}

bool Cancelled(const std::atomic<bool>* cancel) {
  return cancel != nullptr && cancel->load(std::memory_order_relaxed);
}

// Two revisions of one repository: git's own detection, every file it
// finds renamed. False when libgit2 fails.
bool GitRenames(const VersionSource::Revision& oldRev, const VersionSource::Revision& newRev,
                std::vector<std::pair<VersionFile, std::string>>* renamed) {
  // Both trees are looked up through the old side's handle, so the two revisions must belong to
  // the same repository.
  git_repository* repo = oldRev.repo.get();
  git_oid oldId, newId;
  // Start as null so that the frees at the end hold whichever step failed.
  git_tree *oldTree = nullptr, *newTree = nullptr;
  git_diff* diff = nullptr;
  bool ok = git_oid_fromstr(&oldId, oldRev.treeId.c_str()) == 0 &&
            git_oid_fromstr(&newId, newRev.treeId.c_str()) == 0 &&
            git_tree_lookup(&oldTree, repo, &oldId) == 0 &&
            git_tree_lookup(&newTree, repo, &newId) == 0;
  if (ok) {
    git_diff_options options;
    git_diff_options_init(&options, GIT_DIFF_OPTIONS_VERSION);
    ok = git_diff_tree_to_tree(&diff, repo, oldTree, newTree, &options) == 0;
  }
  if (ok) {
    git_diff_find_options find;
    git_diff_find_options_init(&find, GIT_DIFF_FIND_OPTIONS_VERSION);
    // Renames only, no copies or rewrites. Setting a flag also keeps the user's diff.renames
    // setting from deciding, which zero flags would allow.
    find.flags = GIT_DIFF_FIND_RENAMES;
    find.rename_threshold = kRenameSimilarity;
    find.rename_limit = kRenameLimit;
    // `find` only points to the metric, so it must live until git_diff_find_similar returns.
    git_diff_similarity_metric metric = GitLikeMetric();
    find.metric = &metric;
    // Rewrites the diff in place: a matched deletion and addition become one delta with status
    // renamed.
    ok = git_diff_find_similar(diff, &find) == 0;
  }
  if (ok) {
    const size_t count = git_diff_num_deltas(diff);
    for (size_t i = 0; i < count; ++i) {
      const git_diff_delta* delta = git_diff_get_delta(diff, i);
      if (delta->status != GIT_DELTA_RENAMED) continue;
      char hex[GIT_OID_HEXSZ + 1];
      git_oid_tostr(hex, sizeof hex, &delta->old_file.id);
      // The delta's paths belong to the diff, so the entries are made before it is freed.
      renamed->emplace_back(VersionFile{delta->old_file.path, hex, {}}, delta->new_file.path);
    }
  }
  git_diff_free(diff);
  git_tree_free(oldTree);
  git_tree_free(newTree);
  return ok;
}

bool SameRepository(const VersionSource::Revision& a, const VersionSource::Revision& b) {
  // Compares paths, not handles: two handles opened separately on one repository count as the
  // same.
  return std::string_view(git_repository_path(a.repo.get())) ==
         std::string_view(git_repository_path(b.repo.get()));
}

// Any two versions: the lists paired by content.
std::vector<RenamePair> ListRenames(VersionSource& oldSide, VersionSource& newSide,
                                    const std::vector<VersionFile>& deleted,
                                    const std::vector<VersionFile>& added,
                                    const std::atomic<bool>* cancel) {
  // With either list over the limit, chunks are not made and only equal contents are paired, which
  // avoids scoring every deleted file against every added one.
  const bool similar = deleted.size() <= kRenameLimit && added.size() <= kRenameLimit;
  const auto sign = [&](VersionSource& side, const std::vector<VersionFile>& files) {
    std::vector<Signature> sigs(files.size());
    std::string bytes, error;
    for (size_t i = 0; i < files.size() && !Cancelled(cancel); ++i)
      if (side.Read(files[i], &bytes, &error)) sigs[i] = Sign(bytes, similar);
    return sigs;
  };
  const std::vector<Signature> from = sign(oldSide, deleted);
  const std::vector<Signature> to = sign(newSide, added);
  std::vector<bool> fromUsed(from.size()), toUsed(to.size());
  std::vector<RenamePair> pairs;

  // Equal contents: a file of the same name first, else the first in order.
  std::unordered_multimap<uint64_t, size_t> byHash;
  for (size_t i = 0; i < from.size(); ++i)
    if (from[i].read && from[i].size > 0) byHash.emplace(from[i].hash, i);
  for (size_t t = 0; t < to.size(); ++t) {
    if (!to[t].read || to[t].size == 0) continue;
    const auto [begin, end] = byHash.equal_range(to[t].hash);
    // from.size() stands for "none found".
    size_t best = from.size();
    bool bestSameName = false;
    for (auto it = begin; it != end; ++it) {
      const size_t f = it->second;
      // The map's key is only the first hash; size and second hash must agree too before contents
      // are taken as equal.
      if (fromUsed[f] || from[f].size != to[t].size || from[f].hash2 != to[t].hash2) continue;
      const bool sameName = BaseName(deleted[f].path) == BaseName(added[t].path);
      // The multimap gives equal keys in no set order, so the lower index decides ties and the
      // result stays the same from run to run. If x.c and y.c were deleted with equal contents and
      // another y.c added, y.c wins although x.c comes first.
      if (best == from.size() || (sameName && !bestSameName) ||
          (sameName == bestSameName && f < best)) {
        best = f;
        bestSameName = sameName;
      }
    }
    if (best == from.size()) continue;
    fromUsed[best] = true;
    toUsed[t] = true;
    pairs.push_back({best, t});
  }
  if (!similar) return pairs;

  // Edited: every pair alike enough, the most alike taken first.
  struct Candidate {
    int score;
    bool sameExtension;
    size_t from, to;
  };
  std::vector<Candidate> candidates;
  // A cancel ends the scoring between added files; the candidates found so far are still paired,
  // so the result may be partial.
  for (size_t t = 0; t < to.size() && !Cancelled(cancel); ++t) {
    if (toUsed[t] || !to[t].read || to[t].size == 0) continue;
    for (size_t f = 0; f < from.size(); ++f) {
      if (fromUsed[f] || !from[f].read || from[f].size == 0) continue;
      const int score = Similarity(from[f], to[t]);
      if (score >= kRenameSimilarity)
        candidates.push_back(
            {score, Extension(deleted[f].path) == Extension(added[t].path), f, t});
    }
  }
  // The indexes come last and make the order total, so equal scores cannot change the outcome.
  std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
    if (a.score != b.score) return a.score > b.score;
    if (a.sameExtension != b.sameExtension) return a.sameExtension;
    return std::pair(a.to, a.from) < std::pair(b.to, b.from);
  });
  // Greedy: with f0-t0 at 90, f0-t1 at 80 and f1-t1 at 70, the first is taken, the second skipped
  // as f0 is used, and the third taken.
  for (const Candidate& c : candidates) {
    if (fromUsed[c.from] || toUsed[c.to]) continue;
    fromUsed[c.from] = true;
    toUsed[c.to] = true;
    pairs.push_back({c.from, c.to});
  }
  return pairs;
}

}  // namespace

std::vector<RenamePair> FindRenames(VersionSource& oldSide, VersionSource& newSide,
                                    const std::vector<VersionFile>& deleted,
                                    const std::vector<VersionFile>& added,
                                    const std::atomic<bool>* cancel) {
  // With one list empty no pair is possible, so no file is read.
  if (deleted.empty() || added.empty()) return {};
  return ListRenames(oldSide, newSide, deleted, added, cancel);
}

bool FindRevisionRenames(const VersionSource& oldSide, const VersionSource& newSide,
                         std::vector<std::pair<VersionFile, std::string>>* renamed) {
  const VersionSource::Revision* oldRev = oldSide.AsRevision();
  const VersionSource::Revision* newRev = newSide.AsRevision();
  // False here leaves `renamed` untouched; after a libgit2 failure it is emptied, earlier entries
  // included.
  if (oldRev == nullptr || newRev == nullptr || !SameRepository(*oldRev, *newRev)) return false;
  if (GitRenames(*oldRev, *newRev, renamed)) return true;
  renamed->clear();
  return false;
}

int ContentSimilarity(const std::string& a, const std::string& b) {
  // Gives 0 when the sizes alone rule out the rename threshold, even if some lines are shared.
  return Similarity(Sign(a, true), Sign(b, true));
}

std::string SharedRepositoryPath(const VersionSource& oldSide, const VersionSource& newSide) {
  const VersionSource::Revision* oldRev = oldSide.AsRevision();
  const VersionSource::Revision* newRev = newSide.AsRevision();
  // An empty path means the sides are not two revisions of one repository.
  if (oldRev == nullptr || newRev == nullptr || !SameRepository(*oldRev, *newRev)) return {};
  return git_repository_path(oldRev->repo.get());
}

bool FindRevisionRenamesApart(const std::string& repositoryPath, const std::string& oldTree,
                              const std::string& newTree,
                              std::vector<std::pair<VersionFile, std::string>>* renamed,
                              std::string* error) {
  GitRepositoryPtr own = OpenRepository(repositoryPath, error);
  if (!own) return false;
  // Takes over the handle, so it closes on every return; both revisions below share it, as
  // GitRenames needs.
  const std::shared_ptr<git_repository> repo(own.release(), GitRepositoryCloser());
  if (GitRenames({repo, oldTree}, {repo, newTree}, renamed)) return true;
  renamed->clear();
  const git_error* e = git_error_last();
  *error = e != nullptr && e->message != nullptr ? e->message : "libgit2 failed";
  return false;
}

}  // namespace quorvix
