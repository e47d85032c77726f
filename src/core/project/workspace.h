// The project import of the workspace launch.
//
// When the program is started with a workspace, every update of the result
// list reads the workspace file afresh (CountWorkspace) and hands each
// project file reference it names to ReadProject, whose job is to add the
// project's source files to a list. In this version ReadProject opens no
// project file and adds nothing, and NextProjectResult delivers no
// measurement, so a workspace launch adds no row to the list. What remains
// visible is the reading itself and, when the workspace cannot be read, the
// message kWorkspaceAccessMessage, shown on every update.
//
// The workspace path is the one the user gave on the command line, used as
// given (a relative path is relative to the current folder). References are
// never opened or resolved.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/measure/file_status.h"
#include "core/measure/step_counter.h"

namespace quorvix {

// The launch mode of a workspace launch. Any other mode reads no workspace.
inline constexpr int32_t kWorkspaceLaunchMode = 150;

// What the user is told when the workspace cannot be read.
inline constexpr std::string_view kWorkspaceAccessMessage =
    "プロジェクトワークスペースにアクセスできません。";

// Hears of a workspace that cannot be read. The window implements it with
// its message box showing kWorkspaceAccessMessage.
class WorkspaceNotifier {
 public:
  virtual ~WorkspaceNotifier() = default;

  // The workspace at strPath could not be opened (outcome.failure is
  // kCannotOpen) or failed part way through reading (kReadError);
  // outcome.error holds the errno value, 0 for a path that names something
  // other than a regular file.
  virtual void WorkspaceUnreadable(const std::string& strPath, const CountOutcome& outcome) = 0;
};

// Reads the workspace file at strPath and appends to *pReferences, in line
// order and duplicates kept, the project file reference of every line that
// names one (workspace_scanner.h has the reading rules).
// On success returns the number of references appended and sets *pOutcome,
// when given, to kNone.
// When the file cannot be opened (missing, empty path, no right to read, or
// not a regular file: a folder, a device or a pipe is refused rather than
// read without end) returns 0 and appends nothing. When reading fails part
// way, the references of the complete lines read before the failure stay
// appended and their number is returned. In both cases *pOutcome, when given, says why,
// and `notifier`, when given, is told.
// REQUIRES: pReferences != nullptr.
int32_t ReadWorkspace(std::string strPath, std::vector<std::string>* pReferences,
                      WorkspaceNotifier* notifier = nullptr, CountOutcome* pOutcome = nullptr);

// Returns -1 at once, reading nothing, when nMode is not kWorkspaceLaunchMode.
// Otherwise reads the workspace at strPath into a reference list of its own
// (ReadWorkspace, with `notifier` and pOutcome), then calls ReadProject for
// each reference in order with *pSourceFiles, and returns the sum of their
// results: 0 in this version, also when the workspace cannot be read.
// REQUIRES: pSourceFiles != nullptr.
int32_t CountWorkspace(std::string strPath, int32_t nMode, std::vector<std::string>* pSourceFiles,
                       WorkspaceNotifier* notifier = nullptr, CountOutcome* pOutcome = nullptr);

// Would add the source files of the project file strReference to
// *pSourceFiles and return their number. In this version it opens nothing,
// adds nothing and returns 0.
int32_t ReadProject(std::string strReference, std::vector<std::string>* pSourceFiles);

// Would deliver the next measurement of a running project import: its path,
// file status record, all steps (A) and effective steps (B), returning 1 or
// more, or less than 1 when there is none. In this version there is never
// one: it returns 0 and writes none of the out-parameters.
int32_t NextProjectResult(std::string* pPath, FileStatus* pStatus, int32_t* pA, int32_t* pB);

}  // namespace quorvix
