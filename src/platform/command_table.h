// The command table: one QAction per command, shared by the menu item, the
// toolbar button and the accelerator of that command, and the routing of
// commands and update handlers through a chain of targets (the active view,
// then the frame, then the application).
//
// Enabling: before a menu opens and whenever the event loop has gone idle
// after user input or a command, the update pass runs every command's
// update handlers (CommandState) and applies the result to its QAction.
// A command that no target handles is disabled. A disabled command does
// nothing from any source: its QAction does not fire, and every execution
// (menu, toolbar, shortcut, Execute) first runs the command's update
// handlers again and drops the command when they disable it, so a state
// that changed since the last pass is never missed.
#pragma once

#include <QKeySequence>
#include <QObject>
#include <QString>
#include <QTimer>
#include <map>
#include <vector>

#include "platform/command_target.h"

class QAction;
class QActionGroup;
class QMenu;
class QWidget;

namespace quorvix::platform {

class CommandTable : public QObject {
  Q_OBJECT

 public:
  explicit CommandTable(QObject* parent = nullptr);
  ~CommandTable() override;

  // Creates the QAction of command `id`: objectName "cmd<id>", the
  // property "commandName" holding CommandName(id), `text` (with its "&"
  // mnemonic), `shortcut` (may be empty) and the status prompt and tooltip
  // given as "prompt\ntooltip" (either part may be empty). Returns the
  // action, owned by the table. Adding an id twice returns the first action
  // unchanged.
  QAction* Add(int id, const QString& text, const QKeySequence& shortcut = {},
               const QString& promptAndTip = {});

  // The action of `id`, or nullptr when it was not added.
  QAction* Action(int id) const;
  // The action whose readable name (CommandName) or objectName is `name`,
  // or nullptr.
  QAction* ActionByName(const QString& name) const;
  std::vector<int> Ids() const;

  // Adds every action to `widget`, so their shortcuts work while the
  // widget's window is active even for commands that are on no menu.
  void AddActionsTo(QWidget* widget) const;

  // Runs the update pass for the menu's actions each time before it shows.
  void WatchMenu(QMenu* menu);

  // The route, first target first (view, frame, application). Targets are
  // not owned; a target must be taken out of the route before it dies.
  void SetRoute(std::vector<CommandTarget*> route);
  void RemoveTarget(CommandTarget* target);
  const std::vector<CommandTarget*>& route() const { return m_route; }

  // Runs command `id` as its menu item would: returns true when it was
  // enabled and some target handled it; false, doing nothing, when it is
  // disabled or unhandled. An exception that escapes the handler is shown
  // in the stop-icon message box and the command counts as handled.
  bool Execute(int id);

  // The update handlers' verdict on `id` now, without touching the action.
  CommandState Query(int id);
  // Runs the update pass for `id` and applies it to its action; returns
  // whether the command is enabled.
  bool UpdateCommand(int id);
  // Runs the update pass for every command.
  void UpdateAll();
  // Asks for an update pass once the event loop has processed what is
  // pending; several requests before then give one pass.
  void RequestUpdate();

 signals:
  // After a command ran (handled or not), for status or tests.
  void commandExecuted(int id, bool handled);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Apply(QAction* action, const CommandState& state);
  void OnTriggered(int id);

  std::map<int, QAction*> m_actions;
  std::vector<CommandTarget*> m_route;
  QActionGroup* m_radioGroup;
  QTimer m_idleTimer;
};

}  // namespace quorvix::platform
