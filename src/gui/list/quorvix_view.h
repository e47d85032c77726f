// CQuorvixView: the result list as the program's view. Its update turns the
// measurement waiting in the application object into a new last row; in a
// workspace launch it reads the workspace instead and adds no row. It also
// keeps the column-width table in step with the list and records the number
// of selected rows for the enabling of the total.
#pragma once

#include "core/project/workspace.h"
#include "gui/list/list_view_ex.h"
#include "platform/command_target.h"

namespace quorvix {

class CQuorvixApp;

class CQuorvixView : public CListViewEx, private WorkspaceNotifier {
  Q_OBJECT

 public:
  explicit CQuorvixView(CQuorvixApp& app, QWidget* parent = nullptr);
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

  // The main window was activated (or the view is going): the list's
  // column widths go into the column-width table.
  void OnActivateView(bool activate);

  // The view's command handlers, first in the route.
  platform::CommandTarget& commandTarget() { return m_commands; }

  // Stores the list's number of selected rows in the application object.
  void RecordSelectedCount();

 private:
  void WorkspaceUnreadable(const std::string& strPath, const CountOutcome& outcome) override;

  CQuorvixApp& m_app;
  platform::CommandMap m_commands;
};

}  // namespace quorvix
