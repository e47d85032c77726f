/*
 * Keeps the QActions in step with what the command targets report, and sends triggered commands
 * down the same route. Query collects a CommandState from the targets and Apply writes it to the
 * action; Execute goes through both before it runs a handler. User input, route changes and
 * finished commands do not update at once but start one shared zero-interval timer, whose timeout
 * refreshes all actions.
 */
#include "platform/command_table.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QWidget>
#include <algorithm>
#include <exception>

#include "platform/command_ids.h"
#include "platform/message_box.h"
#include "platform/ui_text.h"

namespace quorvix::platform {

CommandTable::CommandTable(QObject* parent)
    : QObject(parent), m_radioGroup(new QActionGroup(this)) {
  // Exclusive but optional: a radio mark on at most one item, and none when
  // the program's state matches no item.
  m_radioGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
  // Single shot with interval 0: it fires once after the pending events are processed, and stays
  // quiet until the next RequestUpdate.
  m_idleTimer.setSingleShot(true);
  m_idleTimer.setInterval(0);
  connect(&m_idleTimer, &QTimer::timeout, this, &CommandTable::UpdateAll);
  // Installed on the application, the filter sees the events of all its widgets, so no window has
  // to report input itself.
  if (qApp) qApp->installEventFilter(this);
}

CommandTable::~CommandTable() {
  if (qApp) qApp->removeEventFilter(this);
}

QAction* CommandTable::Add(int id, const QString& text, const QKeySequence& shortcut,
                           const QString& promptAndTip) {
  if (auto it = m_actions.find(id); it != m_actions.end()) return it->second;
  auto* action = new QAction(text, this);
  action->setObjectName(QStringLiteral("cmd%1").arg(id));
  std::string_view name = CommandName(id);
  action->setProperty("commandName",
                      QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
  action->setProperty("commandId", id);
  if (!shortcut.isEmpty()) action->setShortcut(shortcut);
  if (!promptAndTip.isEmpty()) {
    // "Opens a file\nOpen" gives the status tip "Opens a file" and the tooltip "Open"; without a
    // line break both get the whole text.
    qsizetype split = promptAndTip.indexOf('\n');
    action->setStatusTip(split < 0 ? promptAndTip : promptAndTip.left(split));
    action->setToolTip(split < 0 ? promptAndTip : promptAndTip.mid(split + 1));
  }
  // Nothing is enabled before the first update pass has said so.
  action->setEnabled(false);
  connect(action, &QAction::triggered, this, [this, id] { OnTriggered(id); });
  m_actions.emplace(id, action);
  RequestUpdate();
  return action;
}

QAction* CommandTable::Action(int id) const {
  auto it = m_actions.find(id);
  return it == m_actions.end() ? nullptr : it->second;
}

QAction* CommandTable::ActionByName(const QString& name) const {
  for (const auto& [id, action] : m_actions)
    if (action->objectName() == name || action->property("commandName").toString() == name)
      return action;
  return nullptr;
}

std::vector<int> CommandTable::Ids() const {
  std::vector<int> ids;
  for (const auto& entry : m_actions) ids.push_back(entry.first);
  return ids;
}

void CommandTable::AddActionsTo(QWidget* widget) const {
  for (const auto& entry : m_actions) widget->addAction(entry.second);
}

void CommandTable::WatchMenu(QMenu* menu) {
  // Updates directly instead of through the timer, since the menu must be right when it appears.
  // Separators and submenus carry no "commandId", so toInt leaves ok false and they are skipped.
  connect(menu, &QMenu::aboutToShow, this, [this, menu] {
    for (QAction* action : menu->actions()) {
      bool ok = false;
      int id = action->property("commandId").toInt(&ok);
      if (ok && m_actions.count(id)) UpdateCommand(id);
    }
  });
}

void CommandTable::SetRoute(std::vector<CommandTarget*> route) {
  m_route = std::move(route);
  RequestUpdate();
}

void CommandTable::RemoveTarget(CommandTarget* target) {
  m_route.erase(std::remove(m_route.begin(), m_route.end(), target), m_route.end());
  RequestUpdate();
}

CommandState CommandTable::Query(int id) {
  CommandState state(id);
  // A copy: an update handler may change the route.
  std::vector<CommandTarget*> route = m_route;
  // The first target that has an update handler ends the walk, even if that handler sets nothing;
  // targets further down are then not asked.
  for (CommandTarget* target : route)
    if (target->OnUpdateCommand(id, state)) break;
  // Tests whether Enable was called at all, not its value, so an explicit Enable(false) stands.
  // From here on enabled() holds a value, which is why Apply and UpdateCommand read it without a
  // check.
  if (!state.enabled()) {
    bool handled = std::any_of(route.begin(), route.end(),
                               [id](CommandTarget* t) { return t->HasCommandHandler(id); });
    state.Enable(handled);
  }
  return state;
}

void CommandTable::Apply(QAction* action, const CommandState& state) {
  if (state.checked()) {
    action->setCheckable(true);
    // The group is joined before the mark is set, so that setting it clears the mark of the
    // previous radio item. An action that changes to a plain check mark leaves the group, or
    // checking it would clear the radio item.
    if (state.radio() && action->actionGroup() != m_radioGroup) m_radioGroup->addAction(action);
    if (!state.radio() && action->actionGroup() == m_radioGroup) m_radioGroup->removeAction(action);
    if (action->isChecked() != *state.checked()) action->setChecked(*state.checked());
  }
  if (state.text() && action->text() != *state.text()) action->setText(*state.text());
  if (state.visible() && action->isVisible() != *state.visible())
    action->setVisible(*state.visible());
  if (action->isEnabled() != *state.enabled()) action->setEnabled(*state.enabled());
}

bool CommandTable::UpdateCommand(int id) {
  CommandState state = Query(id);
  if (QAction* action = Action(id)) Apply(action, state);
  return *state.enabled();
}

void CommandTable::UpdateAll() {
  // This pass covers the pending request. Stopping the timer first, not last, keeps a request that
  // an update handler makes during the pass.
  m_idleTimer.stop();
  for (const auto& entry : m_actions) UpdateCommand(entry.first);
}

void CommandTable::RequestUpdate() {
  if (!m_idleTimer.isActive()) m_idleTimer.start();
}

bool CommandTable::Execute(int id) {
  // A disabled command ends here, with neither an update request nor the commandExecuted signal.
  if (!UpdateCommand(id)) return false;
  bool handled = false;
  // Walks a copy, because a handler may call SetRoute or RemoveTarget, which would invalidate
  // iterators into m_route.
  std::vector<CommandTarget*> route = m_route;
  try {
    for (CommandTarget* target : route)
      if (target->OnCommand(id)) {
        handled = true;
        break;
      }
  } catch (const std::exception& error) {
    handled = true;
    ShowFileError(UiText(kCommandFailedText) + '\n' + QString::fromUtf8(error.what()));
  }
  RequestUpdate();
  emit commandExecuted(id, handled);
  return handled;
}

void CommandTable::OnTriggered(int id) {
  // Triggering a checkable action flips its mark by itself; the update pass
  // that follows every command sets the mark the handlers want.
  Execute(id);
}

bool CommandTable::eventFilter(QObject* watched, QEvent* event) {
  // Only takes note of the event and lets it go on to its receiver. One click can pass here
  // several times for different objects, but RequestUpdate merges the calls. The pass runs later,
  // when the receiver has already acted on the input.
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonRelease:
    case QEvent::WindowActivate:
    case QEvent::FocusIn:
      RequestUpdate();
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace quorvix::platform
