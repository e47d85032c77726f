/*
 * Checks that the frame's settings are loaded and saved with the right calls, values and order.
 * Two fakes, one for the stored profile and one for the window, write a line of text per call into
 * one shared log, so a test can compare the order of calls across both and not just within each.
 * Stored values live in a map keyed "section/entry", which a test fills before a load or a save
 * fills for a later one. The state handed to the code refers to plain variables of the test, so a
 * load's results are read from those variables.
 */
#include "core/frame/persisted_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "core/frame/settings_names.h"

namespace quorvix {
namespace {

using Log = std::vector<std::string>;

// An in-memory profile that logs every call, with its default or value.
class FakeProfile : public Profile {
 public:
  explicit FakeProfile(Log* log) : m_log(log) {}

  // An entry that is missing, or stored as a string, gives nDefault. The type is checked before
  // std::get, which would otherwise throw on the wrong alternative.
  int32_t GetProfileInt(std::string_view section, std::string_view entry,
                        int32_t nDefault) override {
    m_log->push_back("GetInt " + Key(section, entry) + " " + std::to_string(nDefault));
    auto it = values.find(Key(section, entry));
    if (it == values.end() || !std::holds_alternative<int32_t>(it->second)) return nDefault;
    return std::get<int32_t>(it->second);
  }
  std::string GetProfileString(std::string_view section, std::string_view entry,
                               std::string_view strDefault) override {
    m_log->push_back("GetString " + Key(section, entry) + " " + std::string(strDefault));
    auto it = values.find(Key(section, entry));
    if (it == values.end() || !std::holds_alternative<std::string>(it->second))
      return std::string(strDefault);
    return std::get<std::string>(it->second);
  }
  void WriteProfileInt(std::string_view section, std::string_view entry, int32_t nValue) override {
    m_log->push_back("WriteInt " + Key(section, entry) + " " + std::to_string(nValue));
    // Assigning to the variant also changes its type, so an entry that held a string becomes an
    // integer here.
    values[Key(section, entry)] = nValue;
  }
  void WriteProfileString(std::string_view section, std::string_view entry,
                          std::string_view strValue) override {
    m_log->push_back("WriteString " + Key(section, entry) + " " + std::string(strValue));
    values[Key(section, entry)] = std::string(strValue);
  }

  // Static and public so that a test can build the same key when it fills the map itself: "Target"
  // and "ext" give "Target/ext".
  static std::string Key(std::string_view section, std::string_view entry) {
    return std::string(section) + "/" + std::string(entry);
  }

  std::map<std::string, std::variant<int32_t, std::string>> values;

 private:
  Log* m_log;
};

class FakeFrame : public SettingsFrame {
 public:
  explicit FakeFrame(Log* log) : m_log(log) {}

  WindowRect NormalRect() override {
    m_log->push_back("NormalRect");
    return normalRect;
  }
  void MoveWindow(const WindowRect& r) override {
    m_log->push_back("Move " + std::to_string(r.left) + " " + std::to_string(r.top) + " " +
                     std::to_string(r.right) + " " + std::to_string(r.bottom));
  }
  void ShowMessage(std::string_view text) override {
    m_log->push_back("Message " + std::string(text));
  }
  // The call is logged before the hook runs, so the dialog's line stands ahead of anything the
  // hook leads to. An unset hook is skipped, because calling an empty std::function throws.
  void RunExtensionDialog() override {
    m_log->push_back("Dialog");
    if (onDialog) onDialog();
  }

  // What NormalRect() reports to a save. MoveWindow() only logs and leaves this as it is, so a
  // test sees a loaded rectangle in the log and not here.
  WindowRect normalRect;
  std::function<void()> onDialog;

 private:
  Log* m_log;
};

class PersistedSettingsTest : public ::testing::Test {
 protected:
  // Declared before the two fakes, which keep its address, so that it is destroyed after them.
  Log log;
  FakeProfile profile{&log};
  FakeFrame frame{&log};
  ExtList ext, vbExt, opExt;
  // Starts at a value that is not the default of -1, so a test can tell that a load has written
  // it.
  int32_t lang = 99;
  ColumnWidths widths{};
  // Bound to the members above, which must therefore be declared before it. Changing lang or ext
  // in a test changes what the next save sees.
  PersistedState state{ext, vbExt, opExt, lang, widths};
};

// The profile is empty, so each read gives its default and all three lists come out empty, which
// is what opens the dialog. The lists are read before the dialog and not after it, so the "c"
// entered there survives. The window moves only once the dialog is done. A GetString line ends in
// a blank because its default is empty.
TEST_F(PersistedSettingsTest, FirstRunReadsDefaultsInOrderAndOpensTheDialog) {
  frame.onDialog = [&] { ext.push_back("c"); };
  LoadPersistedSettings(profile, frame, state);
  EXPECT_EQ(log, (Log{
                     "GetInt Settings/left 0",
                     "GetInt Settings/top 0",
                     "GetInt Settings/right 800",
                     "GetInt Settings/bottom 600",
                     "GetInt View/colmun1 350",
                     "GetInt View/colmun2 90",
                     "GetInt View/colmun3 110",
                     "GetInt View/colmun4 100",
                     "GetInt View/colmun5 120",
                     "GetInt View/colmun6 100",
                     "GetInt View/colmun7 150",
                     "GetInt View/colmun8 150",
                     "GetString Target/ext ",
                     "GetString Target/vbext ",
                     "GetString Target/opext ",
                     "Message 計測対象ファイルの拡張子を指定してください。",
                     "Dialog",
                     "Move 0 0 800 600",
                     "GetInt Mode/lang -1",
                 }));
  EXPECT_EQ(widths, (ColumnWidths{350, 90, 110, 100, 120, 100, 150, 150}));
  EXPECT_EQ(lang, -1);
  EXPECT_EQ(ext, ExtList{"c"});  // what the dialog entered stays
}

TEST_F(PersistedSettingsTest, StoredValuesAreTakenAsStoredButImpossibleWidths) {
  // Entries left out here take their defaults, such as 350 for colmun1. Of the stored widths,
  // 32768 falls back to 90 and -5 to 150, while the limits themselves, 32767 and 0, are kept. The
  // negative window edges pass through unchanged.
  profile.values = {
      {"Settings/left", -1280}, {"Settings/top", -20},         {"Settings/right", -100},
      {"Settings/bottom", 700}, {"View/colmun3", 77},          {"View/colmun8", -5},
      {"View/colmun2", 32768},  {"View/colmun4", 32767},       {"View/colmun5", 0},
      {"Target/ext", "c,cpp"},  {"Target/opext", "pas,,dpr,"}, {"Mode/lang", 5},
  };
  ext = {"stale"};
  vbExt = {"stale"};
  LoadPersistedSettings(profile, frame, state);
  EXPECT_EQ(std::count(log.begin(), log.end(), "Dialog"), 0);
  EXPECT_EQ(std::count(log.begin(), log.end(), "Move -1280 -20 -100 700"), 1);
  // A width below 0 or above 32767 would hide the column for good: default.
  EXPECT_EQ(widths, (ColumnWidths{350, 90, 77, 32767, 0, 100, 150, 150}));
  EXPECT_EQ(ext, ExtList{"c"});  // text after the last comma is no entry
  EXPECT_EQ(vbExt, ExtList{});   // replaced, not appended to
  // A comma ends an entry, so two in a row hold an empty one between them, and the last comma adds
  // nothing after it.
  EXPECT_EQ(opExt, (ExtList{"pas", "", "dpr"}));
  EXPECT_EQ(lang, 5);  // not range-checked
}

TEST_F(PersistedSettingsTest, AnyOneListWithAnEntryPreventsTheFirstRunDialog) {
  for (std::string_view entry : {kEntryExt, kEntryVbExt, kEntryOpExt}) {
    // The log and the lists carry over from one round to the next. Clearing the log keeps the
    // dialog count to this round, and the total size of 1 also shows that the entry of the round
    // before was replaced.
    log.clear();
    profile.values = {{FakeProfile::Key(kSectionTarget, entry), "x,"}};
    LoadPersistedSettings(profile, frame, state);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Dialog"), 0) << entry;
    EXPECT_EQ(ext.size() + vbExt.size() + opExt.size(), 1u) << entry;
  }
}

// The rectangle is asked for once, before the first write. A comma follows every entry, the last
// one too, since a load drops text after the last comma. The empty vbExt is still written, as an
// empty string, which replaces an older stored list.
TEST_F(PersistedSettingsTest, SaveWritesEverythingInOrder) {
  frame.normalRect = {-8, 10, 1000, 700};
  widths = {1, 2, 3, 4, 5, 6, 7, 8};
  lang = 2;
  ext = {"c", "cpp", "h"};
  opExt = {"pas"};
  SavePersistedSettings(profile, frame, state);
  EXPECT_EQ(log, (Log{
                     "NormalRect",
                     "WriteInt Settings/left -8",
                     "WriteInt Settings/top 10",
                     "WriteInt Settings/right 1000",
                     "WriteInt Settings/bottom 700",
                     "WriteInt View/colmun1 1",
                     "WriteInt View/colmun2 2",
                     "WriteInt View/colmun3 3",
                     "WriteInt View/colmun4 4",
                     "WriteInt View/colmun5 5",
                     "WriteInt View/colmun6 6",
                     "WriteInt View/colmun7 7",
                     "WriteInt View/colmun8 8",
                     "WriteInt Mode/lang 2",
                     "WriteString Target/ext c,cpp,h,",
                     "WriteString Target/vbext ",
                     "WriteString Target/opext pas,",
                 }));
}

TEST_F(PersistedSettingsTest, WhatIsSavedLoadsBack) {
  frame.normalRect = {std::numeric_limits<int32_t>::min(), -3, 40,
                      std::numeric_limits<int32_t>::max()};
  widths = {10, 20, 30, 40, 50, 60, 70, 80};
  lang = 1;
  ext = {"cpp", "c,h"};  // a comma inside an entry splits it at the next start
  vbExt = {"vbs"};
  SavePersistedSettings(profile, frame, state);

  // Separate variables, so that no value can match merely by being left over from the save. The
  // stale entry must go, as the saved opExt was empty.
  ExtList ext2, vbExt2, opExt2 = {"stale"};
  int32_t lang2 = 0;
  ColumnWidths widths2{};
  log.clear();
  LoadPersistedSettings(profile, frame, {ext2, vbExt2, opExt2, lang2, widths2});
  EXPECT_EQ(ext2, (ExtList{"cpp", "c", "h"}));
  EXPECT_EQ(vbExt2, ExtList{"vbs"});
  EXPECT_EQ(opExt2, ExtList{});
  EXPECT_EQ(lang2, 1);
  EXPECT_EQ(widths2, widths);
  // The state has no rectangle, so its round trip shows only in the logged move, here with both
  // extreme 32-bit values.
  EXPECT_EQ(std::count(log.begin(), log.end(), "Move -2147483648 -3 40 2147483647"), 1);
}

// The widest rectangle measures 2147483647 - (-2147483648) = 4294967295, which needs 64 bits.
// Inverted edges give a negative size and are not clamped to 0: a top of 10 and a bottom of 0 make
// a height of -10.
TEST(WindowRectTest, SizeOfAnyEdgesWithoutOverflow) {
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  WindowRect huge{kMin, kMin, kMax, kMax};
  EXPECT_EQ(huge.Width(), int64_t{kMax} - kMin);
  EXPECT_EQ(huge.Height(), int64_t{kMax} - kMin);
  WindowRect inverted{kMax, 10, kMin, 0};
  EXPECT_EQ(inverted.Width(), int64_t{kMin} - kMax);
  EXPECT_EQ(inverted.Height(), -10);
  EXPECT_EQ((WindowRect{0, 0, 800, 600}.Width()), 800);
}

}  // namespace
}  // namespace quorvix
