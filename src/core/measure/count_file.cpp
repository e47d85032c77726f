// CStepCounter's file operations: open, take the status, count, and write the
// results only when the whole file was read.
#include <errno.h>

#include <optional>

#include "core/lang/syntax_chooser.h"
#include "core/measure/source_file.h"
#include "core/measure/step_counter.h"

namespace quorvix {

// Returns 0 on success and -1 on failure, with the reason in *pOutcome when the caller passed one.
float CStepCounter::Count(Syntax syntax, const std::string& strPath, FileStatus* pStatus,
                          StepCounts* pCounts, CountOutcome* pOutcome, ReadBuffer* buffer,
                          const SyntaxChooser* chooser) {
  SourceFile file;
  FileStatus status;
  const CountOutcome opened = file.Open(strPath, &status);
  if (opened.failure != CountFailure::kNone) {
    if (pOutcome != nullptr) *pOutcome = opened;
    return -1;
  }
  const float result = CountOpened(syntax, file, pCounts, pOutcome, buffer, chooser);
  // The status was taken at opening but is handed over only now, so a read error halfway leaves
  // the caller's record as it was.
  if (result == 0) *pStatus = std::move(status);
  return result;
}

// Feeds the file to the counter block by block until a read returns 0. The first block is read
// before Begin, because its text may have to settle the syntax.
float CStepCounter::CountOpened(Syntax syntax, SourceFile& file, StepCounts* pCounts,
                                CountOutcome* pOutcome, ReadBuffer* buffer,
                                const SyntaxChooser* chooser) {
  CountOutcome ignored;
  CountOutcome& outcome = pOutcome != nullptr ? *pOutcome : ignored;
  // Clears any failure left from an earlier file, so success reads as no failure.
  outcome = {};
  std::optional<ReadBuffer> ownBuffer;
  // A buffer is built here only when the caller lends none.
  ReadBuffer& blocks = buffer != nullptr ? *buffer : ownBuffer.emplace();
  bool first = true;
  for (;;) {
    long n = file.Read(blocks);
    if (n < 0) {
      outcome = {CountFailure::kReadError, errno};
      return -1;
    }
    if (first) {
      // A name that says nothing: the first line names the language.
      if (syntax == Syntax::kByFirstLine) {
        // Only the first block is offered to the chooser. Without a chooser, or when it names
        // nothing, the count ends with kNoSyntax and error number 0.
        const std::optional<Syntax> named =
            chooser != nullptr
                ? chooser->ForFirstLine(std::string_view(blocks.data(), static_cast<size_t>(n)))
                : std::nullopt;
        if (!named) {
          outcome = {CountFailure::kNoSyntax, 0};
          return -1;
        }
        syntax = *named;
      }
      Begin(syntax);
      first = false;
    }
    // Tested after Begin, so that an empty file still starts a count before Finish is called.
    if (n == 0) break;
    Feed(blocks.data(), static_cast<size_t>(n));
  }
  *pCounts = Finish();
  return 0;
}

namespace {

// Shared by the two fixed-syntax entry points, which need no chooser. The three numbers are
// written only on success; on failure they keep their old values.
float CountInto(CStepCounter& counter, Syntax syntax, const std::string& path, FileStatus* pStatus,
                int32_t* pA, int32_t* pB, int32_t* pC, CountOutcome* pOutcome, ReadBuffer* buffer) {
  StepCounts counts;
  float result = counter.Count(syntax, path, pStatus, &counts, pOutcome, buffer);
  if (result == 0) {
    *pA = counts.nAll;
    *pB = counts.nEffective;
    *pC = counts.nComment;
  }
  return result;
}

}  // namespace

float CStepCounter::CountCFamily(std::string strPath, FileStatus* pStatus, int32_t* pA, int32_t* pB,
                                 int32_t* pC, CountOutcome* pOutcome, ReadBuffer* buffer) {
  return CountInto(*this, Syntax::kCFamily, strPath, pStatus, pA, pB, pC, pOutcome, buffer);
}

float CStepCounter::CountObjectPascal(std::string strPath, FileStatus* pStatus, int32_t* pA,
                                      int32_t* pB, int32_t* pC, CountOutcome* pOutcome,
                                      ReadBuffer* buffer) {
  return CountInto(*this, Syntax::kObjectPascal, strPath, pStatus, pA, pB, pC, pOutcome, buffer);
}

}  // namespace quorvix
