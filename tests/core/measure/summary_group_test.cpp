// The grouping every summary shares: by syntax, extension or folder.
#include "core/measure/summary_group.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvix {
namespace {

TEST(SummaryGroupTest, AFileFallsInTheGroupItsKindNames) {
  const struct {
    SummaryChoice choice;
    std::string path;
    size_t base;
    std::string group;
  } cases[] = {
      {{SummaryKind::kExtension}, "src/A.CPP", 0, ".cpp"},
      {{SummaryKind::kExtension}, "src.d/Makefile", 0, ""},
      {{SummaryKind::kExtension}, "a/b.tar.GZ", 0, ".gz"},
      // The own folder, as written.
      {{SummaryKind::kFolder}, "a.c", 0, "."},
      {{SummaryKind::kFolder}, "src/x/a.c", 0, "src/x"},
      {{SummaryKind::kFolder}, "/a.c", 0, "/"},
      {{SummaryKind::kFolder}, "/r/src/x/a.c", 0, "/r/src/x"},
      // DEPTH levels after the base.
      {{SummaryKind::kFolder, 1}, "/r/src/x/a.c", 2, "/r/src"},
      {{SummaryKind::kFolder, 0}, "/r/src/x/a.c", 2, "/r"},
      {{SummaryKind::kFolder, 5}, "/r/src/x/a.c", 2, "/r/src/x"},
      {{SummaryKind::kFolder, 1}, "/r//src/x/a.c", 2, "/r//src"},
      // Without a base: the first DEPTH levels of a relative path, and the
      // top when that keeps nothing.
      {{SummaryKind::kFolder, 1}, "src/x/a.c", 0, "src"},
      {{SummaryKind::kFolder, 2}, "src/x/y/a.c", 0, "src/x"},
      {{SummaryKind::kFolder, 0}, "src/x/a.c", 0, "."},
      {{SummaryKind::kFolder, 0}, "a.c", 0, "."},
      {{SummaryKind::kFolder, 0}, "/r/a.c", 0, "/"},
      {{SummaryKind::kFolder, 1}, "/r/x/a.c", 0, "/r"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path + " depth " + std::to_string(c.choice.depth));
    EXPECT_EQ(SummaryGroupOf(c.choice, c.path, std::nullopt, c.base), c.group);
  }
  EXPECT_EQ(SummaryGroupOf({SummaryKind::kSyntax}, "a.pas", Syntax::kObjectPascal),
            "object-pascal");
  EXPECT_EQ(SummaryGroupOf({SummaryKind::kSyntax}, "a.pas", std::nullopt), "unknown");
}

}  // namespace
}  // namespace quorvix
