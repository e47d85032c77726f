/*
 * Checks the path from stored settings to the lists a run measures by. Two tests point the user
 * scope of QSettings at a fresh temporary folder, which must happen before ReadSavedTargets runs,
 * and read back what was stored there through QSettings or as a raw INI file. The last one hands
 * SavedTargets values straight to ChooseTargets and touches no disk.
 */
#include "cli/saved_targets.h"

#include <gtest/gtest.h>

#include <QSettings>

#include "support/temp_dir.h"

namespace quorvix::cli {
namespace {

TEST(SavedTargetsTest, ReadsWhatTheWindowStored) {
  testing::TempDir dir;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                     QString::fromStdString(dir.path()));
  EXPECT_FALSE(ReadSavedTargets().ext.has_value());

  {
    // The store lives in its own block because QSettings writes its pending changes at the latest
    // when it is destroyed, before the read below.
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, "Quorvix", "Quorvix");
    store.setValue("Target/ext", "c,cpp,h,");
    store.setValue("Mode/lang", 1);
  }
  SavedTargets saved = ReadSavedTargets();
  EXPECT_EQ(saved.ext, "c,cpp,h,");
  EXPECT_FALSE(saved.opext.has_value());
  EXPECT_EQ(saved.lang, 1);
}

TEST(SavedTargetsTest, ListWrittenWithoutQuotes) {
  // Unquoted, INI readers take "pas,pp," for a list of strings.
  testing::TempDir dir;
  dir.Write("Quorvix/Quorvix.conf", "[Target]\nopext=pas,pp,\n");
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                     QString::fromStdString(dir.path()));
  SavedTargets saved = ReadSavedTargets();
  EXPECT_EQ(saved.opext, "pas,pp,");
  EXPECT_FALSE(saved.lang.has_value());
}

TEST(SavedTargetsTest, ChoosesOptionsThenSavedThenDefaults) {
  CliOptions none;
  CliOptions withExt;
  withExt.ext = "java,";
  withExt.lang = kLangCFamily;
  SavedTargets saved{"c,", "pas,", kLangObjectPascal, {}, {}, {}};
  // Lists that are present but empty must lead to the built-in defaults, not to a run without
  // extensions.
  SavedTargets emptySaved{"", "", std::nullopt, {}, {}, {}};

  MeasureTargets t = ChooseTargets(withExt, saved);
  EXPECT_EQ(t.cFamily, ExtList{"java"});
  EXPECT_TRUE(t.objectPascal.empty());  // one list given: the other is empty
  EXPECT_EQ(t.lang, kLangCFamily);

  t = ChooseTargets(none, saved);
  EXPECT_EQ(t.cFamily, ExtList{"c"});
  EXPECT_EQ(t.objectPascal, ExtList{"pas"});
  EXPECT_EQ(t.lang, kLangObjectPascal);

  t = ChooseTargets(none, emptySaved);
  EXPECT_EQ(t.cFamily, DefaultCFamilyList());
  EXPECT_EQ(t.objectPascal, DefaultObjectPascalList());
  EXPECT_EQ(t.lang, kLangAuto);
}

}  // namespace
}  // namespace quorvix::cli
