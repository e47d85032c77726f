// Which rules measure a file: the lists first, then the table by name,
// extension and #! line; with the other languages off, the lists alone,
// exactly as before.
#include "core/lang/syntax_chooser.h"

#include <gtest/gtest.h>

#include "core/lang/language.h"
#include "core/measure/dispatch.h"

namespace quorvix {
namespace {

// The syntax follows from the language's position in the table, found by pointer difference, so
// the id must be one the table has.
Syntax Of(std::string_view id) {
  return LanguageSyntax(static_cast<size_t>(FindLanguage(id) - Languages().data()));
}

TargetSelection Lists() {
  TargetSelection targets;
  targets.lang = kLangAuto;
  // "py" is listed here although the table has Python as well, so that a test can see which of the
  // two wins.
  targets.cFamily = {"c", "h", "java", "py"};
  targets.objectPascal = {"pas"};
  targets.vbScript = {"vbs", "wsf"};
  return targets;
}

TEST(SyntaxChooserTest, OffDecidesAsTheListsAlwaysDid) {
  const char* paths[] = {"a.c", "b.PAS", "dir/c.java", "d.py", "e.vbs",   "Makefile",
                         "run", "f.txt", "g.",         "h.rs", ".hidden", "x/y.H"};
  for (int32_t mode : {int32_t{kLangAuto}, int32_t{kLangCFamily}, int32_t{kLangObjectPascal},
                       int32_t{kLangVbScript}, int32_t{7}}) {
    TargetSelection targets = Lists();
    targets.lang = mode;
    const SyntaxChooser chooser(targets);
    for (const char* path : paths) {
      std::optional<Syntax> old;
      // The expected value comes from the path dispatch, which is given only the C-family and
      // Object Pascal lists. Whatever else it answers counts as no syntax, so with the languages
      // off even e.vbs must match one of those two or nothing.
      switch (DispatchPath(path, mode, targets.cFamily, targets.objectPascal)) {
        case Dispatch::kCFamily:
          old = Syntax::kCFamily;
          break;
        case Dispatch::kObjectPascal:
          old = Syntax::kObjectPascal;
          break;
        default:
          break;
      }
      EXPECT_EQ(chooser.ForFile(path), old) << path << " in mode " << mode;
    }
  }
}

TEST(SyntaxChooserTest, TheListsComeFirstThenNamesExtensionsAndFirstLines) {
  TargetSelection targets = Lists();
  targets.languages.enabled = true;
  const SyntaxChooser chooser(targets);
  // A name without an extension that the table doesn't know, such as "run", is put off to its
  // first line. An unknown extension, as in notes.txt, is turned down at once.
  const std::pair<const char*, std::optional<Syntax>> cases[] = {
      {"a.c", Syntax::kCFamily},   // the C-family list keeps c
      {"b.py", Syntax::kCFamily},  // ... and a user's py
      {"c.PAS", Syntax::kObjectPascal},
      {"d.wsf", Of("vbscript")},  // the VBScript list measures with VBScript
      {"e.rs", Of("rust")},
      {"F.SQL", Of("sql")},  // extensions in any case
      {"sub/Makefile", Of("make")},
      {"CMakeLists.txt", Of("cmake")},
      {"notes.txt", std::nullopt},
      {"run", Syntax::kByFirstLine},
      {"x.m", Of("objective-c")},  // the first language in the table keeps an extension
  };
  for (const auto& [path, expected] : cases) EXPECT_EQ(chooser.ForFile(path), expected) << path;

  // Only the mode's list in the other modes.
  TargetSelection cOnly = targets;
  // The other languages stay enabled in this copy, so it is the mode alone that drops e.rs.
  cOnly.lang = kLangCFamily;
  EXPECT_EQ(SyntaxChooser(cOnly).ForFile("e.rs"), std::nullopt);
  TargetSelection vbOnly = targets;
  vbOnly.lang = kLangVbScript;
  EXPECT_EQ(SyntaxChooser(vbOnly).ForFile("d.wsf"), Of("vbscript"));
  EXPECT_EQ(SyntaxChooser(vbOnly).ForFile("a.c"), std::nullopt);
}

TEST(SyntaxChooserTest, LanguagesSwitchedOffOrReExtendedFollowTheUser) {
  TargetSelection targets = Lists();
  targets.languages.enabled = true;
  targets.languages.off = {"rust", "python"};
  // The user's extensions replace those of the table and do not add to them: a.sql is no longer
  // measured, while a.q is, in either case of the letter.
  targets.languages.extensions["sql"] = {"ddl2", "Q"};
  const SyntaxChooser chooser(targets);
  EXPECT_EQ(chooser.ForFile("a.rs"), std::nullopt);
  EXPECT_EQ(chooser.ForFile("a.sql"), std::nullopt);
  EXPECT_EQ(chooser.ForFile("a.q"), Of("sql"));
  // A language switched off is not found by its first line either.
  EXPECT_EQ(chooser.ForFirstLine("#!/usr/bin/python3\n"), std::nullopt);
}

TEST(SyntaxChooserTest, FirstLinesNameTheirInterpreter) {
  TargetSelection targets = Lists();
  targets.languages.enabled = true;
  const SyntaxChooser chooser(targets);
  // The interpreter is the last part of the path, without its version, so ruby2.7 gives ruby.
  // After env, options and assignments such as LANG=C are passed over to reach the name, and env
  // with no name gives nothing. The line may end in \n, in \r\n or with the text itself.
  const std::pair<const char*, std::optional<Syntax>> cases[] = {
      {"#!/bin/sh\necho", Of("shell")},
      {"#! /bin/bash -e\n", Of("shell")},
      {"#!/usr/bin/env python3\n", Of("python")},
      {"#!/usr/bin/env -S python3.11 -u\n", Of("python")},
      {"#!/usr/bin/env LANG=C perl -w\n", Of("perl")},
      {"#!/usr/local/bin/ruby2.7\r\n", Of("ruby")},
      {"#!/usr/bin/node", Of("javascript")},
      {"#!/usr/bin/env\n", std::nullopt},
      {"#!/usr/bin/unknown\n", std::nullopt},
      {"# not a first line\n", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [bytes, expected] : cases)
    EXPECT_EQ(chooser.ForFirstLine(bytes), expected) << bytes;
}

}  // namespace
}  // namespace quorvix
