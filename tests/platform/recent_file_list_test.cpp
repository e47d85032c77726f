/*
 * Tests the recent-file list alone, against a settings store, and as a handler in the command
 * table's route. In the menu tests a command goes from the table to the list and on to the open
 * function, which records the path and then refuses it or adds it again. UpdateAll refreshes the
 * menu items, so it runs between a change to the list and the checks on the items.
 */
#include "platform/recent_file_list.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QSettings>
#include <QTemporaryDir>

#include "platform/command_ids.h"
#include "platform/command_table.h"
#include "platform/settings_profile.h"

namespace quorvix::platform {
namespace {

TEST(RecentFileList, MostRecentFirstWithoutRepeatsAndAtMostFour) {
  RecentFileList list;
  for (const char* path : {"/a", "/b", "/c", "/A", "/b", "", "/d", "/e"}) list.Add(path);
  // "/b" moved up instead of repeating; "/A" differs from "/a"; "" ignored;
  // "/a" dropped off as the fifth.
  EXPECT_EQ(list.entries(), (QStringList{"/e", "/d", "/b", "/A"}));
  list.Remove("/d");
  list.Remove("/missing");
  EXPECT_EQ(list.entries(), (QStringList{"/e", "/b", "/A"}));
}

TEST(RecentFileList, PersistsAsFile1ToFile4) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
  {
    // This scope ends the writing store before a second one is made to read the values back.
    SettingsProfile store;
    store.WriteProfileString(kRecentFileSection, "File4", "/stale");
    RecentFileList list;
    list.Add("/x/one.cpp");
    list.Add("/x/t,w&o.cpp");
    list.Save(store);
  }
  SettingsProfile store;
  EXPECT_EQ(store.GetProfileString("Recent File List", "File1", ""), "/x/t,w&o.cpp");
  EXPECT_EQ(store.GetProfileString("Recent File List", "File2", ""), "/x/one.cpp");
  // Only two entries were saved, and File4 reads as empty instead of the default "none": the entry
  // is still there, but its old path has been blanked.
  EXPECT_EQ(store.GetProfileString("Recent File List", "File4", "none"), "");
  store.WriteProfileString(kRecentFileSection, "File3", "/x/one.cpp");  // a repeat by hand
  RecentFileList loaded;
  loaded.Add("/replaced");
  loaded.Load(store);
  // Load replaces what the list held, so "/replaced" is gone, and the second "/x/one.cpp" from
  // File3 is dropped.
  EXPECT_EQ(loaded.entries(), (QStringList{"/x/t,w&o.cpp", "/x/one.cpp"}));
}

// The list in the command route, as the File menu sees it.
class RecentFileMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < kRecentFileCount; ++i) table.Add(kCmdRecentFile1 + i, "");
    list.SetOpenFunction([this](const QString& path) {
      opened << path;
      if (failing.contains(path)) return false;
      list.Add(path);
      return true;
    });
    table.SetRoute({&list});
    table.UpdateAll();
  }
  QAction* Item(int index) { return table.Action(kCmdRecentFile1 + index); }

  CommandTable table;
  RecentFileList list;
  QStringList opened, failing;
};

TEST_F(RecentFileMenuTest, EmptyListShowsTheGreyedPlaceholder) {
  EXPECT_EQ(Item(0)->text(), "最新のﾌｧｲﾙ");
  EXPECT_FALSE(Item(0)->isEnabled());
  EXPECT_TRUE(Item(0)->isVisible());
  EXPECT_FALSE(Item(1)->isVisible());
  // A disabled QAction ignores trigger(), so the open function is not reached this way either.
  Item(0)->trigger();
  EXPECT_FALSE(table.Execute(kCmdRecentFile1));
  EXPECT_TRUE(opened.isEmpty());
}

TEST_F(RecentFileMenuTest, EntriesOpenAndAFailedOneIsRemoved) {
  list.Add("/w/b&c.cpp");
  list.Add("/w/gone.cpp");
  list.Add("/w/a.cpp");
  table.UpdateAll();
  EXPECT_EQ(Item(0)->text(), "&1 /w/a.cpp");
  // Qt takes a single & in an action's text as a shortcut mark, so the one in the path is doubled.
  EXPECT_EQ(Item(2)->text(), "&3 /w/b&&c.cpp");
  EXPECT_TRUE(Item(2)->isEnabled());
  EXPECT_FALSE(Item(3)->isVisible());

  EXPECT_TRUE(table.Execute(kCmdRecentFile3));
  // Item 3 was the oldest entry; opening it adds it again, so it moves to the front and gone.cpp
  // becomes item 3.
  EXPECT_EQ(list.entries(), (QStringList{"/w/b&c.cpp", "/w/a.cpp", "/w/gone.cpp"}));

  failing << "/w/gone.cpp";
  // Execute returns true even though the open function refuses the path: the command counts as
  // handled, and the entry is removed.
  EXPECT_TRUE(table.Execute(kCmdRecentFile3));
  EXPECT_EQ(opened, (QStringList{"/w/b&c.cpp", "/w/gone.cpp"}));
  EXPECT_EQ(list.entries(), (QStringList{"/w/b&c.cpp", "/w/a.cpp"}));
  table.UpdateAll();
  EXPECT_FALSE(Item(2)->isVisible());
  EXPECT_FALSE(Item(2)->isEnabled());
}

}  // namespace
}  // namespace quorvix::platform
