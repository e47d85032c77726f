#include "core/project/workspace_scanner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvix {
namespace {

using References = std::vector<std::string>;

References ScanInBlocks(std::string_view bytes, size_t blockSize) {
  References references;
  WorkspaceScanner scanner(&references);
  for (size_t i = 0; i < bytes.size(); i += blockSize)
    scanner.Feed(bytes.data() + i, std::min(blockSize, bytes.size() - i));
  scanner.Finish();
  EXPECT_EQ(scanner.Count(), references.size());
  return references;
}

// Scans `bytes` whole, byte by byte and cut in two at every place; all must
// find the same references, which are returned.
References Scan(std::string_view bytes) {
  References whole = ScanInBlocks(bytes, bytes.size() + 1);
  EXPECT_EQ(ScanInBlocks(bytes, 1), whole);
  for (size_t cut = 1; cut < bytes.size(); ++cut) {
    References references;
    WorkspaceScanner scanner(&references);
    scanner.Feed(bytes.data(), cut);
    scanner.Feed(bytes.data() + cut, bytes.size() - cut);
    scanner.Finish();
    EXPECT_EQ(references, whole) << "cut at " << cut;
  }
  return whole;
}

TEST(WorkspaceScannerTest, ReadsLinesAsATextStream) {
  using namespace std::string_literals;
  const struct {
    std::string bytes;
    References references;
  } cases[] = {
      {"", {}},
      {"\r\n\r\n\n", {}},
      {"Project: a=x.dsp\r\nProject: b=y.dsp\r\n", {"x.dsp", "y.dsp"}},
      {"Project: a=x.dsp\nProject: b=y.dsp", {"x.dsp", "y.dsp"}},  // last line without an end
      {"Project: a=x.dsp\r", {"x.dsp"}},
      {"Project: a=x.dsp\nProject: a=x.dsp\n", {"x.dsp", "x.dsp"}},  // duplicates kept, in order
      {"Global:\r\nProject: a=x.dsp - Package Owner=<4>\r\n\r\n{{{\r\n}}}\r\n", {"x.dsp"}},
      // A lone CR is an ordinary byte; CR LF ends a line.
      {"Project: a\r.dsp\n", {"a\r.dsp"}},
      {"Project: a\r\r\n.dsp\n", {}},
      {"Project: a\r\n.dsp\n", {}},
      // Ctrl+Z ends the file, also in the middle of a line or after a CR.
      {"Project: a=x.dsp\n\x1AProject: b=y.dsp\n", {"x.dsp"}},
      {"Project: a=x.dsp\x1A", {"x.dsp"}},
      {"Project: a=x.d\x1Asp\n", {}},
      {"Project: a=x\r\x1A.dsp", {}},
      // A NUL ends the text of its line.
      {"Project: a=x.dsp\0tail\nProject: b=y.dsp\n"s, {"x.dsp", "y.dsp"}},
      {"Project: a=x\0.dsp\n"s, {}},
      {"Proj\0ect: a=x.dsp\n"s, {}},
      {"\0Project: a=x.dsp\nProject: b=y.dsp\n"s, {"y.dsp"}},
      // Lines too short for the prefix.
      {"Pro\nProject: a=x.dsp\n", {"x.dsp"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Scan(c.bytes), c.references) << testing::PrintToString(c.bytes);
}

TEST(WorkspaceScannerTest, StopsReadingAtCtrlZ) {
  References references;
  WorkspaceScanner scanner(&references);
  scanner.Feed("Project: a=x.dsp\n", 17);
  EXPECT_FALSE(scanner.Ended());
  scanner.Feed("\x1A", 1);
  EXPECT_TRUE(scanner.Ended());
  scanner.Feed("Project: b=y.dsp\n", 17);
  scanner.Finish();
  EXPECT_EQ(references, References{"x.dsp"});
}

TEST(WorkspaceScannerTest, LongLinesOfEveryKind) {
  std::string longName(100000, 'n');
  std::string bytes = std::string(300000, 'x') + "\nProject: " + longName + "=" + longName +
                      ".dsp" + longName + "\n";
  EXPECT_EQ(ScanInBlocks(bytes, 4096), References{longName + ".dsp"});
  EXPECT_EQ(ScanInBlocks(bytes, 1), References{longName + ".dsp"});
}

TEST(WorkspaceScannerTest, AppendsToWhatTheListHolds) {
  References references = {"kept.dsp"};
  WorkspaceScanner scanner(&references);
  scanner.Feed("Project: a=x.dsp\n", 17);
  scanner.Finish();
  EXPECT_EQ(scanner.Count(), 1u);
  EXPECT_EQ(references, (References{"kept.dsp", "x.dsp"}));
}

}  // namespace
}  // namespace quorvix
