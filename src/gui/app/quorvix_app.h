// CQuorvixApp: the application object. One per run; it owns the shared
// state (the extension lists, the analysis-target mode, the latest
// measurement with its waiting flag, the launch mode, the selected-row
// count), the command table, the main window and the document, and it is
// where every path entering the program is measured: OpenDocumentFile.
//
// Start-up (InitInstance), in this order: the interface language and its
// translations; the settings store and the recent-file list; the command
// line; an automation start stops here with no window; the workspace
// switch; the automation record; the main window, whose creation loads the
// settings (the first-run message and extension dialog come here, before
// the window shows) and whose view creates its columns on the empty
// document; drops are accepted and the window is shown; then the paths
// named on the command line, measured like any other, in the shown window
// (a folder is walked with its progress on the status bar and may be
// stopped; its rows stay; a path that cannot be opened shows its message
// and leaves the empty window). The print switches print without showing
// the window. A termination signal during the start-up's walks ends them,
// and InitInstance then returns with the program to end.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <string>

#include "core/frame/ext_list.h"
#include "core/lang/syntax_chooser.h"
#include "core/measure/file_status.h"
#include "core/measure/source_file.h"
#include "core/measure/walk_exclusion.h"
#include "gui/app/quorvix_doc.h"
#include "gui/frame/shared_state.h"
#include "platform/command_line.h"
#include "platform/command_target.h"

namespace quorvix {

namespace platform {
class CommandTable;
class DocumentOpener;
class RecentFileList;
class Translations;
}  // namespace platform

class CMainFrame;
class CQuorvixView;
struct CountOutcome;
struct MeasureResult;

class CQuorvixApp : public SharedState {
 public:
  CQuorvixApp();
  virtual ~CQuorvixApp();
  CQuorvixApp(const CQuorvixApp&) = delete;
  CQuorvixApp& operator=(const CQuorvixApp&) = delete;

  // Runs the start-up above with `arguments` (without the program's own
  // name). Returns false when the program is to end at once (the unregister
  // switches; the print switches once the list is printed); exitCode() then
  // says with what.
  // REQUIRES: a QApplication exists; called once.
  bool InitInstance(const QStringList& arguments);

  // Ends the run: the main window (if any) saves the settings and closes,
  // the recent-file list is written, the extension lists are freed.
  // Returns the program's exit code. Calling it again does nothing more.
  int ExitInstance();

  // Measures `path` when its extension and the analysis-target mode say so,
  // records the measurement, and opens the path as the document (whose
  // view then appends the row). A path without an extension is walked as a
  // folder (MeasureFolder). Returns the document, or null for a folder, a
  // file the counter cannot read (after its message) and a path the
  // document opening refuses.
  // With the other languages on (m_languages.enabled), a SyntaxChooser on
  // Targets() decides instead, as quorvix-cli does: a file is measured by
  // whatever its name, extension or #! line selects, a path without an
  // extension that names a file (not a folder) is such a file, and a file
  // that nothing takes opens without a row, as an unlisted file does.
  virtual CQuorvixDoc* OpenDocumentFile(const std::string& path);

  // Walks `folder` breadth-first and treats every file found as
  // OpenDocumentFile would, in walk order: the files are counted on worker
  // threads, their rows, document, title and recent-file effects and
  // messages come on this thread in order. The rows show as they come;
  // after half a second the status bar shows the progress, and Esc or its
  // cancel button stops the walk, keeping the rows measured so far. A
  // folder that cannot be listed contributes nothing and shows nothing.
  // With the other languages on, one chooser, made at the walk's start,
  // decides every file of it.
  void MeasureFolder(std::string folder);

  // The folder chooser, then the chosen folder walked as MeasureFolder
  // does (33001).
  void OnFileOpenFolder();
  // The About box (57664).
  void OnAppAbout();
  // The open dialog for one file, then OpenDocumentFile (57601).
  void OnFileOpen();
  // A saved list whose files are all measured afresh, in the stored order,
  // through OpenDocumentFile (32785).
  void OnOpenListRecount();
  // Asks for two versions and opens a comparison window on them (33201).
  void OnDiffCount();
  // Asks for a repository and opens a history chart window on it (33202).
  void OnHistoryChart();

  CMainFrame* mainFrame() const { return m_pMainWnd.get(); }
  CQuorvixView* view() const;
  platform::CommandTable& commands() { return *m_commandTable; }
  platform::RecentFileList& recentFiles() { return *m_recentFiles; }
  // What the command line said (valid after InitInstance).
  const platform::CommandLineInfo& commandLine() const { return m_cmdInfo; }
  bool isAutomationStart() const { return m_cmdInfo.isAutomationStart(); }
  int exitCode() const { return m_nExitCode; }
  // What decides which files are measured: the mode, the lists and the
  // other languages as they stand.
  TargetSelection Targets() const;

 private:
  // The document opening of `path` (already measured or not).
  CQuorvixDoc* OpenAsDocument(const std::string& path);
  // OpenDocumentFile with the other languages on: the chooser decides.
  CQuorvixDoc* OpenChosenFile(const std::string& path);
  // One file of a walk, as OpenDocumentFile would treat it;
  // `takenForFolder`: its name has no extension (and the languages are off).
  void ApplyWalkResult(const MeasureResult& result, bool takenForFolder);
  // The same with the other languages on.
  void ApplyChosenWalkResult(const MeasureResult& result);
  // Shows the rows and the title a walk has gathered since the last time.
  void FlushWalkEffects();
  // Measures the paths of the command line, in order.
  void OpenCommandLinePaths();
  // Tells the user why `path` could not be measured.
  void ShowCountFailure(const std::string& path, const CountOutcome& outcome);
  void CreateMainWindow();
  void BuildCommandMap();

  std::unique_ptr<platform::Translations> m_translations;
  platform::CommandLineInfo m_cmdInfo;
  std::unique_ptr<platform::CommandTable> m_commandTable;
  std::unique_ptr<platform::RecentFileList> m_recentFiles;
  std::unique_ptr<platform::DocumentOpener> m_opener;
  platform::CommandMap m_appCommands;
  std::unique_ptr<CMainFrame> m_pMainWnd;
  CQuorvixDoc m_document;
  ReadBuffer m_readBuffer;  // reused by every count
  bool m_bWalking = false;
  // While a walk or a recount of a list runs with the other languages on:
  // the one chooser that decides its files.
  const SyntaxChooser* m_pChooser = nullptr;
  QString m_strPendingTitle;  // during a walk, the title still to show
  int m_nExitCode = 0;
  bool m_bExited = false;
};

}  // namespace quorvix
