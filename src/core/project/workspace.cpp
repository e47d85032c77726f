/*
 * Reads a workspace file in blocks through a WorkspaceScanner, which appends the references to a
 * vector, then hands each one to ReadProject and sums the results. CountWorkspace starts with an
 * empty vector, so the count ReadWorkspace returns also bounds its indexes. A failure travels in a
 * CountOutcome beside the count, which can be positive even when reading broke off.
 */
#include "core/project/workspace.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <limits>
#include <utility>

#include "core/measure/source_file.h"
#include "core/project/workspace_scanner.h"

namespace quorvix {
namespace {

constexpr size_t kBlockSize = 64 * 1024;

// Caps the count so that the cast cannot turn negative: 2147483648 becomes 2147483647.
int32_t ClampCount(size_t n) {
  constexpr size_t kMax = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(n < kMax ? n : kMax);
}

}  // namespace

int32_t ReadWorkspace(std::string strPath, std::vector<std::string>* pReferences,
                      WorkspaceNotifier* notifier, CountOutcome* pOutcome) {
  WorkspaceScanner scanner(pReferences);
  SourceFile file;
  FileStatus ignored;
  CountOutcome outcome = file.Open(strPath, &ignored);
  if (outcome.failure == CountFailure::kNone) {
    ReadBuffer buffer(kBlockSize);
    // Stops early once a 0x1A has been fed, leaving later blocks unread.
    while (!scanner.Ended()) {
      long n = file.Read(buffer);
      if (n < 0) {
        // errno is taken at once, before another call can overwrite it.
        outcome = {CountFailure::kReadError, errno};
        break;
      }
      if (n == 0) break;
      scanner.Feed(buffer.data(), static_cast<size_t>(n));
    }
    // A line cut short by a read error is not taken.
    if (outcome.failure == CountFailure::kNone) scanner.Finish();
  }
  if (pOutcome != nullptr) *pOutcome = outcome;
  if (outcome.failure != CountFailure::kNone && notifier != nullptr)
    notifier->WorkspaceUnreadable(strPath, outcome);
  return ClampCount(scanner.Count());
}

int32_t CountWorkspace(std::string strPath, int32_t nMode, std::vector<std::string>* pSourceFiles,
                       WorkspaceNotifier* notifier, CountOutcome* pOutcome) {
  if (nMode != kWorkspaceLaunchMode) return -1;
  std::vector<std::string> references;
  int32_t nCount = ReadWorkspace(std::move(strPath), &references, notifier, pOutcome);
  // Summed in 64 bits, so adding many int32_t results cannot overflow before the cap below.
  int64_t nSum = 0;
  for (int32_t i = 0; i < nCount; ++i) nSum += ReadProject(references[i], pSourceFiles);
  return static_cast<int32_t>(std::min<int64_t>(nSum, std::numeric_limits<int32_t>::max()));
}

int32_t ReadProject(std::string /*strReference*/, std::vector<std::string>* /*pSourceFiles*/) {
  return 0;
}

int32_t NextProjectResult(std::string* /*pPath*/, FileStatus* /*pStatus*/, int32_t* /*pA*/,
                          int32_t* /*pB*/) {
  return 0;
}

}  // namespace quorvix
