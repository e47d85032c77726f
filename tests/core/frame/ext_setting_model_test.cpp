/*
 * Edits three extension lists through one list box and one text field. LoadList copies the list of
 * an index into the box, Add and TakeBack move entries between text and box, and StoreList or
 * Close writes the box back. Until then the application's lists stay as they were, so switching
 * lists has to store before it loads.
 */
#include "core/frame/ext_setting_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvix {
namespace {

using Items = std::vector<std::string>;

class ExtSettingModelTest : public ::testing::Test {
 protected:
  // The lists come before the model because members are built in this order and the model works on
  // these very lists: the tests read its stores from them.
  ExtList ext = {"c", "cpp"};
  ExtList vbExt;
  ExtList opExt = {"pas"};
  ExtSettingModel model{ext, vbExt, opExt};

  ExtNotice Type(std::string text) {
    model.Text() = std::move(text);
    return model.Add();
  }
};

TEST_F(ExtSettingModelTest, LoadListShowsTheIndexedListWithNothingSelected) {
  const struct {
    int32_t index;
    Items items;
  } cases[] = {{0, {"c", "cpp"}}, {1, {}}, {2, {"pas"}}, {-1, {}}, {3, {}}};
  for (const auto& c : cases) {
    // A stale entry and selection go in first, so the cases with index -1 and 3 prove that a bad
    // index empties the box.
    model.ListBox() = {{"old"}, 0};
    model.LoadList(c.index);
    EXPECT_EQ(model.ListBox().items, c.items) << c.index;
    EXPECT_EQ(model.ListBox().selected, -1);
  }
}

TEST_F(ExtSettingModelTest, StoreListReplacesOnlyTheIndexedList) {
  model.ListBox().items = {"pp", "dpr"};
  model.StoreList(2);
  EXPECT_EQ(opExt, (ExtList{"pp", "dpr"}));
  EXPECT_EQ(ext, (ExtList{"c", "cpp"}));
  EXPECT_EQ(vbExt, ExtList{});
  // The box still holds pp and dpr, so a store under a bad index would show in the lists checked
  // below.
  model.StoreList(-1);
  model.StoreList(3);
  EXPECT_EQ(ext, (ExtList{"c", "cpp"}));
  EXPECT_EQ(vbExt, ExtList{});
}

TEST_F(ExtSettingModelTest, AddAppendsNewEntriesAndRefusesDuplicatesIgnoringAsciiCase) {
  model.LoadList(0);
  // The steps share one box and build on each other: the second "ソース" is a duplicate only because
  // the first was added. Empty text gives no notice but adds nothing, as the final items show.
  const struct {
    std::string text;
    ExtNotice notice;
  } steps[] = {
      {"h", ExtNotice::kNone},  {"CPP", ExtNotice::kDuplicate}, {"C", ExtNotice::kDuplicate},
      {"", ExtNotice::kNone},   {".cpp", ExtNotice::kNone},     {"*", ExtNotice::kNone},
      {" h", ExtNotice::kNone},  // not trimmed
      {"Ｃ", ExtNotice::kNone},  // full-width letters are not folded
      {"ｃ", ExtNotice::kNone}, {"ソース", ExtNotice::kNone},   {"ソース", ExtNotice::kDuplicate},
  };
  for (const auto& s : steps) {
    EXPECT_EQ(Type(s.text), s.notice) << s.text;
    EXPECT_EQ(model.Text(), "") << s.text;  // emptied whatever happened
  }
  EXPECT_EQ(model.ListBox().items,
            (Items{"c", "cpp", "h", ".cpp", "*", " h", "Ｃ", "ｃ", "ソース"}));
  EXPECT_EQ(ext, (ExtList{"c", "cpp"}));  // the application list waits for a store
}

TEST_F(ExtSettingModelTest, TheDuplicateCheckLooksOnlyAtTheListOnView) {
  model.LoadList(2);
  // "cpp" is in the list of index 0, which isn't on view.
  EXPECT_EQ(Type("cpp"), ExtNotice::kNone);
  EXPECT_EQ(model.ListBox().items, (Items{"pas", "cpp"}));
}

TEST_F(ExtSettingModelTest, TakeBackMovesTheSelectedEntryIntoTheText) {
  model.LoadList(0);
  model.Text() = "typed";
  model.ListBox().selected = 1;
  model.TakeBack();
  // The entry replaces "typed", which is lost rather than put into the box.
  EXPECT_EQ(model.Text(), "cpp");
  EXPECT_EQ(model.ListBox().items, Items{"c"});
  EXPECT_EQ(model.ListBox().selected, -1);

  model.TakeBack();  // nothing selected: nothing changes
  EXPECT_EQ(model.Text(), "cpp");
  EXPECT_EQ(model.ListBox().items, Items{"c"});

  // One entry is left, so 1 is just past the end.
  model.ListBox().selected = 1;  // out of range: nothing changes
  model.TakeBack();
  EXPECT_EQ(model.Text(), "cpp");
  EXPECT_EQ(model.ListBox().items, Items{"c"});
}

TEST_F(ExtSettingModelTest, CloseStoresAndNeedsAnEntryInTheListOnView) {
  model.LoadList(0);
  EXPECT_EQ(Type("h"), ExtNotice::kNone);
  // Close stores the box itself; no StoreList comes before it.
  EXPECT_EQ(model.Close(0), ExtNotice::kNone);
  EXPECT_EQ(ext, (ExtList{"c", "cpp", "h"}));

  // Emptied on view: refused, and the application list is already empty.
  model.ListBox().items.clear();
  EXPECT_EQ(model.Close(0), ExtNotice::kEmptyList);
  EXPECT_EQ(ext, ExtList{});

  // Only the list on view counts: the VBScript list may stay empty.
  model.LoadList(2);
  EXPECT_EQ(model.Close(2), ExtNotice::kNone);
  EXPECT_EQ(vbExt, ExtList{});
}

TEST_F(ExtSettingModelTest, SwitchingListsKeepsWhatWasStored) {
  // Add to VB Script, switch to Object PASCAL (store, then load), change it,
  // then cancel (no store).
  model.LoadList(1);
  Type("vbs");
  // Without this store the next LoadList would overwrite the box and "vbs" would be lost, as "dpr"
  // is below.
  model.StoreList(1);
  model.LoadList(2);
  Type("dpr");
  EXPECT_EQ(vbExt, ExtList{"vbs"});
  EXPECT_EQ(opExt, ExtList{"pas"});
}

TEST(NoticeTextTest, TheMessagesShown) {
  EXPECT_EQ(NoticeText(ExtNotice::kNone), "");
  EXPECT_EQ(NoticeText(ExtNotice::kDuplicate), "同一拡張子は追加できません。");
  EXPECT_EQ(NoticeText(ExtNotice::kEmptyList), "登録数１件以上必要です。");
}

TEST(ListBoxModelTest, FindStringExactFindsTheFirstMatch) {
  ListBoxModel box{{"Cpp", "c", "CPP"}, -1};
  // "cPP" matches entries 0 and 2 when case is ignored, and the first wins. Below, "cp" shows that
  // a mere prefix doesn't match.
  EXPECT_EQ(box.FindStringExact("cPP"), 0);
  EXPECT_EQ(box.FindStringExact("C"), 1);
  EXPECT_EQ(box.FindStringExact("cp"), -1);
  EXPECT_EQ(box.FindStringExact(""), -1);
}

}  // namespace
}  // namespace quorvix
