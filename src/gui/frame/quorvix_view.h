// CQuorvixView: the result list as the program's view. Its update turns the
// measurement waiting in the application object into a new last row; in a
// workspace launch it reads the workspace instead and adds no row. It also
// keeps the column-width table in step with the list and records the number
// of selected rows for the enabling of the total.
//
// It handles the commands on the rows: the totals of the selection, delete
// all, select all / deselect all, opening a row's file (double-click), saving
// and opening list files, the CSV export, and the notices of the commands
// still to come. Commands that need rows are disabled while the list is
// empty.
#pragma once

#include <memory>
#include <vector>

#include "core/list/row_text.h"
#include "core/listfile/quor_element.h"
#include "core/project/workspace.h"
#include "gui/widgets/list_printer.h"
#include "gui/widgets/list_view_ex.h"
#include "platform/command_target.h"

namespace quorvix {

class ViewHost;
struct SharedState;

class CQuorvixView : public CListViewEx, private WorkspaceNotifier {
  Q_OBJECT

 public:
  // The view of the window `host` gives: through it the view reads and
  // writes the application's shared state, runs commands and shows notices.
  explicit CQuorvixView(ViewHost& host, QWidget* parent = nullptr);
  ~CQuorvixView() override;

  // Runs at every document opening: the update.
  void OnInitialUpdate();

  // The update:
  //  1. the first time, sets the columns to the widths of the column-width
  //     table (the widths the settings loaded);
  //  2. in a workspace launch, reads the workspace (a workspace that
  //     cannot be read is reported, at every update);
  //  3. when a measurement waits: in a normal launch appends its row; in a
  //     workspace launch asks the project import for rows (there are none);
  //     either way the measurement is taken (the flag goes down);
  //  4. records the number of selected rows.
  void OnUpdate();

  // While a folder is walked, the rows its updates append wait and are shown
  // together at each FlushPendingRows, so the list keeps up with thousands
  // of files a second. EndBatch shows the rest and ends the waiting.
  void BeginBatch() { m_bBatch = true; }
  void FlushPendingRows();
  void EndBatch();

  // The main window was activated (or the view is going): the list's
  // column widths go into the column-width table.
  void OnActivateView(bool activate);

  // The view's command handlers, first in the route.
  platform::CommandTarget& commandTarget() { return m_commands; }

  // Stores the list's number of selected rows in the application object.
  void RecordSelectedCount();

  // The command handlers.
  void OnTotal();
  void OnClear();
  void OnSelectAll();
  void OnSaveList();
  void OnOpenList();
  void OnSaveCsv();
  void OnOpenRowFile(int row);
  // Copy (32783): the selected rows on the clipboard as tab-separated
  // text, the column titles first, then one line per row with the texts as
  // the list shows them (a tab or line break inside a text becomes a blank,
  // so every row stays one line). Enabled while rows are selected.
  void OnCopyToClipboard();
  // The text OnCopyToClipboard puts on the clipboard.
  QString SelectedRowsText() const;
  // Print (32782, 57608): the print dialog, then the pages with the
  // printing dialog up (document name, page, 中止). Preview (57609): the
  // pages on screen, each drawn as it comes into view; its print button
  // gives 57608 on the same printer.
  void OnFilePrint();
  void OnFilePrintPreview();
  // Prints every page on the printer named `printerName` (the default one
  // when empty) without a dialog. False when there is no such printer or
  // printing failed (the user has been told).
  bool PrintDirect(const QString& printerName);

  CListPrinter& printer() { return m_printer; }
  // The printer of this session: print, preview and the preview's print
  // button share it, so the printer, orientation and paper chosen stay
  // chosen until the program ends.
  QPrinter& SessionPrinter();

  // The complete entries of the list file at `path`, in order. A file that
  // cannot be opened gives none, a damaged one those before the damage;
  // either is told on the status bar (nothing modal).
  std::vector<CQuorElement> LoadListElements(const QString& path);

 private:
  void BuildCommandMap();
  // The document's title: the print job's name.
  QString DocumentName() const;
  // Prints every page with the printing dialog up (its 中止 stops the job).
  CListPrinter::Outcome PrintWithProgress(QPrinter& printer);
  // Tells the user on the status bar, without stopping them.
  void ShowStatus(const QString& text);
  void WorkspaceUnreadable(const std::string& strPath, const CountOutcome& outcome) override;

  ViewHost& m_host;
  SharedState& m_app;
  platform::CommandMap m_commands;
  CListPrinter m_printer;
  std::unique_ptr<QPrinter> m_sessionPrinter;
  bool m_bBatch = false;
  std::vector<RowTexts> m_pendingRows;
};

}  // namespace quorvix
