// Triggering a command in a GUI test as the user would: the command's
// update pass runs (as when its menu opens), the action must exist and be
// enabled; then it fires and the events it caused are processed.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>

#include "platform/command_table.h"

namespace quorvix::testing {

// `name` is the readable command name ("fileOpen") or the objectName
// ("cmd57601"). Fails the test (and triggers nothing) when there is no such
// action or it is disabled.
inline void TriggerAction(platform::CommandTable& table, const QString& name) {
  QAction* action = table.ActionByName(name);
  ASSERT_NE(action, nullptr) << "no action " << name.toStdString();
  table.UpdateCommand(action->property("commandId").toInt());
  ASSERT_TRUE(action->isEnabled()) << name.toStdString() << " is disabled";
  action->trigger();
  QCoreApplication::processEvents();
}

}  // namespace quorvix::testing
