/*
 * Checks reading a workspace file into a list of project references, and the launch step built on
 * it. ReadWorkspace appends what it finds and returns how many; a failure also gives 0, so the
 * CountOutcome is what tells an unreadable file from an empty one, with the notifier told as well.
 * CountWorkspace does this only in the workspace launch mode and adds no source files. Files are
 * written to a fresh TempDir in each test that needs one, and RecordingNotifier keeps every report
 * for comparison.
 */
#include "core/project/workspace.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace quorvix {
namespace {

using Strings = std::vector<std::string>;

// Both lists grow together, one entry per report, so equal indexes belong to the same failure.
class RecordingNotifier : public WorkspaceNotifier {
 public:
  void WorkspaceUnreadable(const std::string& strPath, const CountOutcome& outcome) override {
    paths.push_back(strPath);
    outcomes.push_back(outcome);
  }
  Strings paths;
  std::vector<CountOutcome> outcomes;
};

// Three of the four project lines count: the prefix matches in any case of letters, but ".DSP"
// isn't taken for ".dsp". Viewer appears twice to show that duplicates are kept, the second time
// on a last line without a line end.
constexpr std::string_view kWorkspace =
    "# Workspace of the sample build\r\n"
    "\r\n"
    "#################################################\r\n"
    "\r\n"
    "Project: \"Viewer\"=\".\\viewer\\Viewer.dsp\" - Package Owner=<4>\r\n"
    "\r\n"
    "Package=<5>\r\n"
    "{{{\r\n"
    "}}}\r\n"
    "\r\n"
    "project: \"Core\"=..\\core\\Core.dsp - Package Owner=<4>\r\n"
    "Project: \"Broken\"=broken.DSP - Package Owner=<4>\r\n"
    "Project: \"Viewer\"=\".\\viewer\\Viewer.dsp\" - Package Owner=<4>";

TEST(ReadWorkspaceTest, AppendsTheReferencesInFileOrder) {
  testing::TempDir dir;
  std::string path = dir.Write("all.dsw", kWorkspace);
  Strings references = {"earlier"};
  RecordingNotifier notifier;
  // Starts as a failure, so the check for kNone below proves that a successful read resets it.
  CountOutcome outcome{CountFailure::kReadError, 1};
  // The result counts the three references added, not the four the list then holds.
  EXPECT_EQ(ReadWorkspace(path, &references, &notifier, &outcome), 3);
  EXPECT_EQ(references, (Strings{"earlier", "\".\\viewer\\Viewer.dsp", "..\\core\\Core.dsp",
                                 "\".\\viewer\\Viewer.dsp"}));
  EXPECT_EQ(outcome.failure, CountFailure::kNone);
  EXPECT_TRUE(notifier.paths.empty());
}

TEST(ReadWorkspaceTest, AnEmptyFileNamesNoProjectAndIsNoFailure) {
  testing::TempDir dir;
  Strings references;
  RecordingNotifier notifier;
  CountOutcome outcome;
  EXPECT_EQ(ReadWorkspace(dir.Write("empty.dsw", ""), &references, &notifier, &outcome), 0);
  EXPECT_TRUE(references.empty());
  EXPECT_EQ(outcome.failure, CountFailure::kNone);
  EXPECT_TRUE(notifier.paths.empty());
}

// A failed open leaves the list as it was. The error is the system's errno, except for the device,
// which is refused without one and so gives 0.
TEST(ReadWorkspaceTest, AWorkspaceThatCannotBeOpenedIsReported) {
  testing::TempDir dir;
  dir.MakeDir("folder.dsw");
  const struct {
    std::string path;
    int error;
  } cases[] = {
      {dir / "missing.dsw", ENOENT},
      {"", ENOENT},
      {dir / "folder.dsw", EISDIR},
      {"/dev/zero", 0},  // a device would be read for ever
  };
  for (const auto& c : cases) {
    Strings references = {"earlier"};
    RecordingNotifier notifier;
    CountOutcome outcome;
    EXPECT_EQ(ReadWorkspace(c.path, &references, &notifier, &outcome), 0) << c.path;
    EXPECT_EQ(references, Strings{"earlier"});
    EXPECT_EQ(outcome.failure, CountFailure::kCannotOpen) << c.path;
    EXPECT_EQ(outcome.error, c.error) << c.path;
    EXPECT_EQ(notifier.paths, Strings{c.path});
    // Without a notifier the caller still sees the failure.
    EXPECT_EQ(ReadWorkspace(c.path, &references, nullptr, &outcome), 0);
    EXPECT_EQ(outcome.failure, CountFailure::kCannotOpen);
  }
}

// Without the separate failure kind, a read that breaks off would look like an empty workspace,
// since both return 0. The path needs Linux's /proc: offset 0 of the process's memory is normally
// unmapped, hence EIO.
TEST(ReadWorkspaceTest, AReadErrorIsReportedNotTakenForTheEnd) {
  // Opens as a regular file; reading its first bytes fails with EIO.
  const std::string path = "/proc/self/mem";
  Strings references;
  RecordingNotifier notifier;
  CountOutcome outcome;
  EXPECT_EQ(ReadWorkspace(path, &references, &notifier, &outcome), 0);
  EXPECT_EQ(outcome.failure, CountFailure::kReadError);
  EXPECT_EQ(outcome.error, EIO);
  ASSERT_EQ(notifier.outcomes.size(), 1u);
  EXPECT_EQ(notifier.outcomes[0].failure, CountFailure::kReadError);
}

// -1 means the mode doesn't ask for a workspace, as opposed to 0 for one that was handled. The
// missing path makes any attempt to open it show up as a report.
TEST(CountWorkspaceTest, ReadsOnlyInTheWorkspaceLaunchMode) {
  testing::TempDir dir;
  for (int32_t mode : {1, 0, -1, 2, 149, 151}) {
    RecordingNotifier notifier;
    CountOutcome outcome{CountFailure::kReadError, 7};
    Strings sources = {"a.c"};
    EXPECT_EQ(CountWorkspace(dir / "missing.dsw", mode, &sources, &notifier, &outcome), -1);
    EXPECT_TRUE(notifier.paths.empty()) << "mode " << mode;  // not even opened
    EXPECT_EQ(outcome.failure, CountFailure::kReadError);    // untouched
    EXPECT_EQ(sources, Strings{"a.c"});
  }
}

// The sample holds three references, yet the result is 0 and the source list stays empty. An
// unreadable workspace gives 0 too, so a caller has to look at the outcome to notice it.
TEST(CountWorkspaceTest, AddsNoSourceFileAndCountsNothing) {
  testing::TempDir dir;
  std::string path = dir.Write("all.dsw", kWorkspace);
  RecordingNotifier notifier;
  Strings sources;
  EXPECT_EQ(CountWorkspace(path, kWorkspaceLaunchMode, &sources, &notifier), 0);
  EXPECT_TRUE(sources.empty());
  EXPECT_TRUE(notifier.paths.empty());

  // Read afresh on every call: an unreadable workspace is reported each time.
  std::string missing = dir / "missing.dsw";
  CountOutcome outcome;
  EXPECT_EQ(CountWorkspace(missing, kWorkspaceLaunchMode, &sources, &notifier, &outcome), 0);
  EXPECT_EQ(CountWorkspace(missing, kWorkspaceLaunchMode, &sources, &notifier, &outcome), 0);
  EXPECT_EQ(outcome.failure, CountFailure::kCannotOpen);
  EXPECT_EQ(notifier.paths, (Strings{missing, missing}));
}

// Every output starts with a value of its own, so a write to any of them would show. A result
// below 1 from NextProjectResult means that it delivered nothing.
TEST(ProjectStepsTest, DeliverNothing) {
  Strings sources = {"a.c"};
  EXPECT_EQ(ReadProject("\".\\viewer\\Viewer.dsp", &sources), 0);
  EXPECT_EQ(sources, Strings{"a.c"});

  std::string path = "before";
  FileStatus status;
  status.m_size = 42;
  int32_t a = 5, b = 6;
  EXPECT_LT(NextProjectResult(&path, &status, &a, &b), 1);
  EXPECT_EQ(path, "before");
  EXPECT_EQ(status.m_size, 42);
  EXPECT_EQ(a, 5);
  EXPECT_EQ(b, 6);
}

}  // namespace
}  // namespace quorvix
