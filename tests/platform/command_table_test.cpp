/*
 * Checks how a CommandTable ties command ids to QActions and sends them along a route of
 * CommandMap targets. Running a command looks for the first target with a handler for its id; an
 * update pass asks the same route for the enabled and radio state and writes it to the actions.
 * The fixture's handlers record their runs in a shared list and read selCount and lang, so a test
 * changes those fields and then runs a command or an update. Actions must be added before they are
 * looked up, and they show a changed state only after an update, a menu opening or an attempt to
 * run them.
 */
#include "platform/command_table.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QWidget>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/command_ids.h"
#include "platform/fail_test.h"
#include "platform/message_box.h"
#include "platform/trigger_action.h"

namespace quorvix::platform {
namespace {

// The route of the program in small: view, frame, application, each
// recording which of its handlers ran.
class RoutingTest : public ::testing::Test {
 protected:
  // kCmdProjectVisualCpp gets an action but no handler in any map, which the test of unhandled
  // commands relies on. The update pass comes last because the actions take their first state from
  // the handlers and the route set up before it.
  void SetUp() override {
    for (int id : {kCmdTotal, kCmdClear, kCmdAbout, kCmdProjectVisualCpp, kCmdLangCFamily,
                   kCmdLangObjectPascal, kCmdLangVbScript, kCmdLangAuto})
      table.Add(id, QStringLiteral("item %1").arg(id));
    table.Action(kCmdTotal)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));

    view.On(kCmdTotal, [this] { ran.push_back("view total"); });
    view.On(kCmdClear, [this] { ran.push_back("view clear"); });
    frame.On(kCmdClear, [this] { ran.push_back("frame clear"); });
    // Sets the enabled state only for an empty selection. Otherwise it leaves it unset, so that
    // the presence of a run handler decides.
    frame.OnUpdate(kCmdTotal, [this](CommandState& s) {
      if (selCount == 0) s.Enable(false);
    });
    // Relies on the four language ids being consecutive. They stand for the values 0, 1, 2 and -1,
    // so the last item is the one marked while lang has its initial -1.
    for (int i = 0; i < 4; ++i) {
      int id = kCmdLangCFamily + i;
      int value = i == 3 ? -1 : i;
      frame.On(id, [this, value] { lang = value; });
      frame.OnUpdate(id, [this, value](CommandState& s) { s.SetRadio(lang == value); });
    }
    app.On(kCmdAbout, [this] { ran.push_back("app about"); });
    app.On(kCmdClear, [this] { ran.push_back("app clear"); });
    table.SetRoute({&view, &frame, &app});
    table.UpdateAll();
  }

  CommandTable table;
  CommandMap view, frame, app;
  std::vector<std::string> ran;
  int selCount = 1;
  int lang = -1;
};

TEST_F(RoutingTest, FirstTargetWithAHandlerTakesTheCommand) {
  EXPECT_TRUE(table.Execute(kCmdClear));  // view before frame and application
  EXPECT_TRUE(table.Execute(kCmdAbout));  // only the application has it
  EXPECT_EQ(ran, (std::vector<std::string>{"view clear", "app about"}));

  // All three maps handle kCmdClear, so taking the view off the route lets the frame answer, still
  // ahead of the application.
  table.RemoveTarget(&view);  // the view is not active: the frame's turn
  EXPECT_TRUE(table.Execute(kCmdClear));
  EXPECT_EQ(ran.back(), "frame clear");
}

TEST_F(RoutingTest, UnhandledCommandIsDisabledAndDoesNothing) {
  QAction* action = table.Action(kCmdProjectVisualCpp);
  EXPECT_FALSE(action->isEnabled());
  action->trigger();
  EXPECT_FALSE(table.Execute(kCmdProjectVisualCpp));
  EXPECT_TRUE(ran.empty());
  EXPECT_TRUE(table.Action(kCmdAbout)->isEnabled());
}

TEST_F(RoutingTest, DisabledCommandDoesNothingFromAnySource) {
  QWidget window;
  table.AddActionsTo(&window);
  window.show();
  // Qt delivers shortcuts through the active window, so without this wait the key press could be
  // lost and the test would fail for the wrong reason.
  QApplication::setActiveWindow(&window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

  QTest::keyClick(&window, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(ran, std::vector<std::string>{"view total"}) << "enabled: the shortcut runs it";

  selCount = 0;
  table.UpdateAll();
  QAction* total = table.Action(kCmdTotal);
  EXPECT_FALSE(total->isEnabled());
  QTest::keyClick(&window, Qt::Key_C, Qt::ControlModifier);
  total->trigger();
  EXPECT_FALSE(table.Execute(kCmdTotal));
  // The key, the action and the direct call were each tried after disabling; the one entry is from
  // the first key press.
  EXPECT_EQ(ran.size(), 1u);
}

TEST_F(RoutingTest, StateChangedSinceTheLastPassIsCheckedBeforeRunning) {
  ASSERT_TRUE(table.Action(kCmdTotal)->isEnabled());
  // The table has to ask the route again at the moment of running. The same check also writes the
  // new state to the action, which ends up disabled without an UpdateAll.
  selCount = 0;  // no update pass yet: the action still looks enabled
  table.Action(kCmdTotal)->trigger();
  EXPECT_TRUE(ran.empty());
  EXPECT_FALSE(table.Action(kCmdTotal)->isEnabled());
}

TEST_F(RoutingTest, UpdateHandlerThatLeavesEnablingAloneKeepsTheHandlersVerdict) {
  // The frame's update of 57603 only ever disables; the view handles it.
  EXPECT_TRUE(table.Query(kCmdTotal).enabled().value());
  // The frame still has an update handler for this command but no run handler. With selCount at 1
  // that update sets nothing, so the missing run handler makes the answer false.
  table.RemoveTarget(&view);
  EXPECT_FALSE(table.Query(kCmdTotal).enabled().value());
}

TEST_F(RoutingTest, RadioMarksFollowTheState) {
  auto marked = [this] {
    std::vector<int> ids;
    for (int id = kCmdLangCFamily; id <= kCmdLangAuto; ++id)
      if (table.Action(id)->isChecked()) ids.push_back(id);
    return ids;
  };
  EXPECT_EQ(marked(), std::vector<int>{kCmdLangAuto});
  QActionGroup* group = table.Action(kCmdLangAuto)->actionGroup();
  ASSERT_NE(group, nullptr);
  EXPECT_TRUE(group->isExclusive());  // drawn as radio marks

  testing::TriggerAction(table, "langObjectPascal");
  EXPECT_EQ(lang, 1);
  EXPECT_EQ(marked(), std::vector<int>{kCmdLangObjectPascal});

  // The numeric object name reaches the same action as langObjectPascal. Running a checkable item
  // again must not toggle its mark off.
  testing::TriggerAction(table, "cmd32790");  // again: stays marked
  EXPECT_EQ(marked(), std::vector<int>{kCmdLangObjectPascal});

  // The value 5 equals none of 0, 1, 2 and -1, so the pass has to clear the old mark without
  // setting another.
  lang = 5;  // a stored value of no item
  table.UpdateAll();
  EXPECT_TRUE(marked().empty());
}

TEST_F(RoutingTest, MenuIsUpdatedBeforeItShows) {
  QMenu menu;
  menu.addAction(table.Action(kCmdTotal));
  table.WatchMenu(&menu);
  selCount = 0;
  ASSERT_TRUE(table.Action(kCmdTotal)->isEnabled());
  // popup() returns at once, unlike exec(), so the state can be checked while the menu is up.
  menu.popup(QPoint(0, 0));
  EXPECT_FALSE(table.Action(kCmdTotal)->isEnabled());
  menu.hide();
}

TEST_F(RoutingTest, IdleUpdatesAreCoalesced) {
  int passes = 0;
  // Added after the pass in SetUp, so the count starts with the requests below. The five requests
  // only schedule work, and the event loop then runs one pass for them together.
  frame.OnUpdate(kCmdAbout, [&passes](CommandState&) { ++passes; });
  selCount = 0;
  for (int i = 0; i < 5; ++i) table.RequestUpdate();
  EXPECT_TRUE(table.Action(kCmdTotal)->isEnabled());
  QCoreApplication::processEvents();
  EXPECT_EQ(passes, 1);
  EXPECT_FALSE(table.Action(kCmdTotal)->isEnabled());
}

TEST_F(RoutingTest, ExceptionFromAHandlerIsShownWithTheStopIcon) {
  MessageBoxHook boxes(testing::FailTest());
  boxes.ExpectOk();
  // This handler takes the place of the one SetUp gave the same id. Execute still returns true,
  // because the command found a handler even though that handler threw.
  app.On(kCmdAbout, [] { throw std::runtime_error("disk full"); });
  EXPECT_TRUE(table.Execute(kCmdAbout));
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].icon, MessageIcon::kStop);
  EXPECT_TRUE(boxes.shown()[0].text.startsWith(QString::fromUtf8(kCommandFailedText)));
}

TEST(CommandTable, ActionsCarryTheirIdentity) {
  CommandTable table;
  QAction* open = table.Add(kCmdFileOpen, "開く(&O)...", QKeySequence(Qt::CTRL | Qt::Key_O),
                            "測定対象を開く\n開く");
  EXPECT_EQ(open->objectName(), "cmd57601");
  EXPECT_EQ(table.ActionByName("fileOpen"), open);
  EXPECT_EQ(table.ActionByName("cmd57601"), open);
  // Adding an id a second time returns the existing action. In the help text above, the part
  // before the line break becomes the status tip and the part after it the tool tip.
  EXPECT_EQ(table.Add(kCmdFileOpen, "again"), open);
  EXPECT_EQ(open->statusTip(), "測定対象を開く");
  EXPECT_EQ(open->toolTip(), "開く");
  EXPECT_EQ(CommandIdByName(CommandName(kCmdRecentFile4)), kCmdRecentFile4);
  EXPECT_EQ(CommandName(12345), "");
}

}  // namespace
}  // namespace quorvix::platform
