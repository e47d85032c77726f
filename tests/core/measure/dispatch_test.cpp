/*
 * Checks how a path is matched to a counter: its extension is cut off, then the mode and two
 * extension lists pick the result. Each table row is one path, printed on failure, so a new case
 * needs only a new row. A path without an extension counts as a folder in both modes tried.
 */
#include "core/measure/dispatch.h"

#include <gtest/gtest.h>

namespace quorvix {
namespace {

// The extension runs from the last dot after the last slash or backslash and keeps its dot and
// case: "a.tar.gz" gives ".gz", "dir.x/readme" gives nothing.
TEST(DispatchTest, TakeExtension) {
  const struct {
    const char* path;
    const char* extension;
  } cases[] = {
      {"a.cpp", ".cpp"},      {"/src/A.CPP", ".CPP"},
      {"dir.x/readme", ""},   {"dir.x\\readme", ""},
      {"a.tar.gz", ".gz"},    {"name.", "."},
      {".bashrc", ".bashrc"}, {"/src/機能.c", ".c"},
      {"/src/機能", ""},      {"", ""},
      {"release.2", ".2"},
  };
  for (const auto& c : cases) EXPECT_EQ(TakeExtension(c.path), c.extension) << c.path;
}

TEST(DispatchTest, ChoosesTheCounterByModeAndLists) {
  // "inc" stands in both lists, so both.inc shows the precedence: automatic mode picks the C
  // family, while Object Pascal mode looks to its own list.
  const ExtList cFamily{"c", "cpp", "h", "inc"};
  const ExtList pascal{"pas", "inc", ".pp"};
  const struct {
    const char* path;
    int32_t lang;
    Dispatch expected;
  } cases[] = {
      {"A.CPP", kLangAuto, Dispatch::kCFamily},
      {"a.cs", kLangAuto, Dispatch::kNotMeasured},
      {"readme", kLangAuto, Dispatch::kFolder},
      {"readme", kLangVbScript, Dispatch::kFolder},
      {"u.Pas", kLangAuto, Dispatch::kObjectPascal},
      {"both.inc", kLangAuto, Dispatch::kCFamily},
      {"both.inc", kLangObjectPascal, Dispatch::kObjectPascal},
      {"u.pas", kLangCFamily, Dispatch::kNotMeasured},
      {"a.c", kLangObjectPascal, Dispatch::kNotMeasured},
      {"a.c", kLangVbScript, Dispatch::kNotMeasured},
      {"a.c", 7, Dispatch::kNotMeasured},
      {"a.pp", kLangAuto, Dispatch::kNotMeasured},  // an entry stored with its dot matches nothing
      {"a..pp", kLangAuto, Dispatch::kNotMeasured},
      {"a.\xc3\x89", kLangAuto, Dispatch::kNotMeasured},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DispatchPath(c.path, c.lang, cFamily, pascal), c.expected)
        << c.path << " mode " << c.lang;
}

TEST(DispatchTest, CaseIsIgnoredForAsciiLettersOnly) {
  EXPECT_TRUE(EqualsIgnoringAsciiCase("CpP", "cpp"));
  EXPECT_FALSE(EqualsIgnoringAsciiCase("c", "cc"));
  EXPECT_FALSE(EqualsIgnoringAsciiCase("\xc3\x89", "\xc3\xa9"));  // É is not é here
  EXPECT_FALSE(EqualsIgnoringAsciiCase("[", "{"));  // 0x5B and 0x7B differ by 0x20 too
}

}  // namespace
}  // namespace quorvix
