// The main window: its settings round trip through the user's store, its
// menus, toolbar and status bar, and the capture of the column widths.
#include "gui/frame/main_frame.h"

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <QToolBar>

#include "gui/frame/frame_resources.h"
#include "gui/support/app_fixture.h"
#include "gui/widgets/default_column_widths.h"
#include "platform/command_ids.h"
#include "platform/settings_profile.h"

namespace quorvix::testing {
namespace {

using namespace platform;

// A frame of its own on a fresh application object, created and destroyed
// by the test without the rest of the start-up.
class MainFrameTest : public AppFixture {
 protected:
  // Builds the application before the frame, which is constructed from it and the command table.
  // The route is set only once the view exists, and UpdateAll comes last so that the actions show
  // the state of the targets just routed.
  void Create() {
    app = std::make_unique<CQuorvixApp>();
    frame = std::make_unique<CMainFrame>(*app, table);
    frame->OnCreate();
    frame->view()->OnInitialUpdate();  // the empty document's update
    table.SetRoute({&frame->view()->commandTarget(), &frame->commandTarget()});
    table.UpdateAll();
  }
  // The route holds pointers into the frame and its view, so it is emptied before the frame goes;
  // the application goes last because the frame was built on it.
  void TearDown() override {
    table.SetRoute({});
    frame.reset();
    app.reset();
  }
  std::string Stored(const char* section, const char* entry) {
    SettingsProfile profile;
    return profile.GetProfileString(section, entry, "<none>");
  }
  // The default lies outside the values these tests store, so a missing entry can't pass for a
  // stored 0.
  int StoredInt(const char* section, const char* entry) {
    SettingsProfile profile;
    return profile.GetProfileInt(section, entry, -99999);
  }

  // Declared before the frame, so it is destroyed after the frame that was given it.
  CommandTable table;
  std::unique_ptr<CMainFrame> frame;
};

TEST_F(MainFrameTest, SettingsRoundTripAsStoredWithTheListQuirks) {
  WriteSettings(
      "[Settings]\nleft=10\ntop=20\nright=610\nbottom=420\n"
      "[View]\ncolmun1=200\ncolmun2=10\ncolmun3=0\ncolmun4=100\ncolmun5=120\ncolmun6=100\n"
      "colmun7=150\ncolmun8=999\n"
      "[Mode]\nlang=5\n"
      "[Target]\next=c,cpp\nvbext=\"vbs,,x,\"\nopext=\n");
  Create();
  // The stored right and bottom are one past the last pixel: 610 - 10 gives the width 600 and 420
  // - 20 the height 400.
  EXPECT_EQ(frame->geometry(), QRect(10, 20, 600, 400));
  EXPECT_EQ(ColumnWidthTable(), (ColumnWidths{200, 10, 0, 100, 120, 100, 150, 999}));
  // No final comma: only "c" is an entry. An empty piece is an entry.
  EXPECT_EQ(*app->m_pExt, (ExtList{"c"}));
  EXPECT_EQ(*app->m_pVbExt, (ExtList{"vbs", "", "x"}));
  EXPECT_TRUE(app->m_pOpExt->empty());
  // Mode 5 is kept and marks no item.
  EXPECT_EQ(app->m_nLang, 5);
  for (int id : {kCmdLangCFamily, kCmdLangObjectPascal, kCmdLangVbScript, kCmdLangAuto})
    EXPECT_FALSE(table.Action(id)->isChecked()) << id;

  // Called directly while the frame is still alive; the reads below see what it stored.
  frame->OnDestroy();
  EXPECT_EQ(StoredInt("Settings", "left"), 10);
  EXPECT_EQ(StoredInt("Settings", "top"), 20);
  EXPECT_EQ(StoredInt("Settings", "right"), 610);
  EXPECT_EQ(StoredInt("Settings", "bottom"), 420);
  EXPECT_EQ(StoredInt("View", "colmun8"), 999);
  EXPECT_EQ(StoredInt("Mode", "lang"), 5);
  // The piece dropped on loading is lost for good: "c,cpp" comes back as "c,", now with its final
  // comma.
  EXPECT_EQ(Stored("Target", "ext"), "c,");
  EXPECT_EQ(Stored("Target", "vbext"), "vbs,,x,");
  EXPECT_EQ(Stored("Target", "opext"), "");
}

// The offscreen platform has one screen, of at least 800 x 600 pixels.
TEST_F(MainFrameTest, AStoredRectangleComesOntoTheScreenAndImpossibleWidthsTakeTheDefault) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  ASSERT_EQ(screen.topLeft(), QPoint(0, 0));
  // Each rectangle is given as edges. One larger than the screen is cut to it. One off the screen
  // keeps its size and moves in: 5000 to 5400 is 400 wide, so its left becomes the screen width -
  // 400 while its top stays 100.
  const struct {
    QByteArray edges;
    QRect placed;
  } cases[] = {
      {"left=0\ntop=0\nright=40000\nbottom=40000", screen},
      {"left=0\ntop=0\nright=2147483647\nbottom=2147483647", screen},
      {"left=5000\ntop=100\nright=5400\nbottom=400", QRect(screen.width() - 400, 100, 400, 300)},
      {"left=-1200\ntop=-900\nright=-800\nbottom=-600", QRect(0, 0, 400, 300)},
      {"left=300\ntop=300\nright=300\nbottom=300", QRect(0, 0, 800, 600)},  // no area
  };
  for (const auto& c : cases) {
    WriteSettings("[Settings]\n" + c.edges +
                  "\n[View]\ncolmun1=-5\ncolmun2=32768\ncolmun3=32767\ncolmun4=0\n"
                  "[Target]\next=\"c,\"\n");
    // The width table outlives a frame, so without this reset a case could pass on widths left by
    // the one before.
    ResetColumnWidthTable();
    Create();
    EXPECT_EQ(frame->geometry(), c.placed) << c.edges.toStdString();
    const ColumnWidths defaults = ScaledDefaultColumnWidths(frame->view()->font());
    // Widths from 0 to 32767 are accepted: -5 and 32768 fall just outside and give the default of
    // their own column, while both limits are kept as stored.
    EXPECT_EQ(ColumnWidthTable()[0], defaults[0]);
    EXPECT_EQ(ColumnWidthTable()[1], defaults[1]);
    EXPECT_EQ(ColumnWidthTable()[2], 32767);
    EXPECT_EQ(ColumnWidthTable()[3], 0);
    // Taken down within the loop because Create replaces the application first, which would leave
    // the previous frame referring to a destroyed one.
    table.SetRoute({});
    frame.reset();
    app.reset();
  }
}

TEST_F(MainFrameTest, MaximizedWindowSavesItsRestoredRectAndTheWidthsOnScreen) {
  WriteSettings(
      "[Settings]\nleft=100\ntop=80\nright=740\nbottom=560\n"
      "[Target]\next=\"c,\"\n");
  Create();
  frame->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
  // Taken before maximizing, since geometry() then reports the maximized rectangle.
  const QRect restored = frame->geometry();
  frame->showMaximized();
  QCoreApplication::processEvents();
  ASSERT_TRUE(frame->isMaximized());
  // A width changed after the window was last activated is still saved.
  frame->view()->setColumnWidth(0, 420);
  frame->OnDestroy();
  EXPECT_EQ(StoredInt("Settings", "left"), restored.left());
  EXPECT_EQ(StoredInt("Settings", "top"), restored.top());
  // Adds the width to the left edge because QRect::right() is one less than the stored edge.
  EXPECT_EQ(StoredInt("Settings", "right"), restored.left() + restored.width());
  EXPECT_EQ(StoredInt("Settings", "bottom"), restored.top() + restored.height());
  EXPECT_EQ(StoredInt("View", "colmun1"), 420);
}

TEST_F(MainFrameTest, ActivationCapturesTheColumnWidths) {
  WriteUsualSettings();
  Create();
  frame->view()->setColumnWidth(2, 77);
  // Setting a width on the view alone does not reach the table; the activation below copies it.
  EXPECT_EQ(ColumnWidthTable()[2], ScaledDefaultColumnWidths(frame->view()->font())[2]);
  frame->show();
  frame->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
  EXPECT_EQ(ColumnWidthTable()[2], 77);
}

TEST_F(MainFrameTest, MenusToolbarAndStatusBarAsTheResourcesGiveThem) {
  WriteUsualSettings();
  Create();
  const QList<QAction*> menus = frame->menuBar()->actions();
  const std::vector<MenuResource>& resources = MainMenuResource();
  // The counts must match before the loops use one index for both lists.
  ASSERT_EQ(menus.size(), static_cast<qsizetype>(resources.size()));
  for (size_t m = 0; m < resources.size(); ++m) {
    EXPECT_EQ(menus[m]->text(), QString::fromUtf8(resources[m].caption));
    const QList<QAction*> items = menus[m]->menu()->actions();
    ASSERT_EQ(items.size(), static_cast<qsizetype>(resources[m].items.size()));
    for (qsizetype i = 0; i < items.size(); ++i) {
      const MenuItemResource& item = resources[m].items[static_cast<size_t>(i)];
      if (item.id == 0) {
        EXPECT_TRUE(items[i]->isSeparator());
      } else {
        EXPECT_EQ(items[i]->property("commandId").toInt(), item.id);
        // No key text is added to captions that do not carry one.
        EXPECT_TRUE(items[i]->shortcut().isEmpty());
      }
    }
  }
  // The key text after the tab is part of the caption itself, which is why the action's shortcut
  // can be empty.
  EXPECT_EQ(table.Action(kCmdFileOpen)->text(), "開く(&O)...\tCtrl+O");
  EXPECT_EQ(table.Action(kCmdTotal)->statusTip(), "選択されたファイルのトータル計算");
  EXPECT_EQ(table.Action(kCmdAbout)->toolTip(), "ﾊﾞｰｼﾞｮﾝ情報");

  const QList<QAction*> buttons = frame->toolBar()->actions();
  ASSERT_EQ(buttons.size(), static_cast<qsizetype>(kToolbarSlots));
  for (size_t i = 0; i < kToolbarSlots; ++i) {
    const int id = ToolbarResource()[i];
    if (id == 0) {
      EXPECT_TRUE(buttons[i]->isSeparator()) << i;
    } else {
      // Compares pointers: the button must be the table's own action, so that its state is shared
      // and not copied.
      EXPECT_EQ(buttons[i], table.Action(id)) << i;
      EXPECT_FALSE(buttons[i]->icon().isNull()) << i;
    }
  }

  auto* message = frame->findChild<QLabel*>(CMainFrame::kMessagePaneName);
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->text(), "ﾚﾃﾞｨ");
  for (const char* name : CMainFrame::kIndicatorNames)
    EXPECT_NE(frame->findChild<QLabel*>(name), nullptr) << name;
}

}  // namespace
}  // namespace quorvix::testing
