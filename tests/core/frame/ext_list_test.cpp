/*
 * Packs a list of extensions into one string, with a comma after each entry, and cuts such a
 * string back into entries at the commas. Unpacking appends to the list it is given, and the round
 * trip holds as long as no entry contains a comma.
 */
#include "core/frame/ext_list.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvix {
namespace {

TEST(PackExtListTest, EveryEntryFollowedByAComma) {
  EXPECT_EQ(PackExtList({"c", "cpp", "h"}), "c,cpp,h,");
  EXPECT_EQ(PackExtList({"pas"}), "pas,");
  EXPECT_EQ(PackExtList({}), "");
  EXPECT_EQ(PackExtList({"", "c"}), ",c,");
  EXPECT_EQ(PackExtList({" C ", "ソース"}), " C ,ソース,");  // neither trimmed nor folded
}

TEST(UnpackExtListTest, PiecesEndedByACommaBecomeEntries) {
  const struct {
    // A std::string, since one case holds a NUL and needs its length of 4 given.
    std::string packed;
    ExtList entries;
  } cases[] = {
      {"c,cpp,h,", {"c", "cpp", "h"}},
      {"c,,h", {"c", ""}},  // empty piece kept, text after the last comma dropped
      {"", {}},
      {"cpp", {}},
      {",", {""}},
      {",,", {"", ""}},
      {" C ,ソース,", {" C ", "ソース"}},
      {std::string("a\0b,", 4), {std::string("a\0b", 3)}},
  };
  for (const auto& c : cases) {
    ExtList list;
    UnpackExtList(c.packed, &list);
    EXPECT_EQ(list, c.entries) << testing::PrintToString(c.packed);
  }
}

TEST(UnpackExtListTest, AppendsWithoutClearing) {
  ExtList list = {"pas"};
  UnpackExtList("c,h,", &list);
  EXPECT_EQ(list, (ExtList{"pas", "c", "h"}));
  UnpackExtList("", &list);
  EXPECT_EQ(list, (ExtList{"pas", "c", "h"}));
}

TEST(UnpackExtListTest, UnpacksWhatPackMade) {
  // The last list packs to ",x,,", and its three commas bring back three entries, the empty ones
  // included.
  const ExtList lists[] = {{}, {"c"}, {"c", "cpp", "h"}, {"", "x", ""}};
  for (const ExtList& original : lists) {
    ExtList list;
    UnpackExtList(PackExtList(original), &list);
    EXPECT_EQ(list, original);
  }
}

TEST(UnpackExtListTest, AnEntryHoldingACommaComesBackAsTwo) {
  ExtList list;
  // {"c,h"} packs to "c,h,", the same string as {"c", "h"}.
  UnpackExtList(PackExtList({"c,h"}), &list);
  EXPECT_EQ(list, (ExtList{"c", "h"}));
}

}  // namespace
}  // namespace quorvix
