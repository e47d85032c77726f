/*
 * Checks how a command line is turned into a CommandLineInfo. ParseWorkspaceSwitch reads one raw
 * text by character position, while ParseCommandLine goes through the separate arguments for the
 * command, the flags and the file names, and also applies the workspace rule to the arguments
 * joined with blanks. The two readings are independent, so the same argument can count in both.
 * The larger sets of cases are tables run by a loop that prints the input when a row fails.
 */
#include "platform/command_line.h"

#include <gtest/gtest.h>

namespace quorvix::platform {
namespace {

// Both texts are UTF-8. The path is compared only in rows where isSwitch is true.
struct WorkspaceCase {
  const char* raw;
  bool isSwitch;
  const char* path;
};

TEST(WorkspaceSwitch, RawTextRule) {
  // Positions decide here: /VC50 and five blanks make ten characters, the eleventh is skipped
  // whatever it is, and the rest is the path. With six blanks the skipped character is the sixth
  // blank; with five it is the leading slash, which leaves w/app.dsw.
  const WorkspaceCase cases[] = {
      {"/VC50      /w/app.dsw", true, "/w/app.dsw"},  // six blanks
      {"/VC50     /w/app.dsw", true, "w/app.dsw"},    // five: the first character is lost
      {"/vc50      /w/app.dsw", true, "/w/app.dsw"},  // lower case
      {"/Vc50      x", true, "x"},
      {"/VC50 /w/app.dsw", false, ""},  // one blank
      {"/VC50    x/w", false, ""},      // four blanks
      {"/VC50     ", true, ""},         // exactly ten characters
      {"/VC50      ", true, ""},        // eleven
      {"/VC50", false, ""},
      {"", false, ""},
      {"-VC50      /w", false, ""},  // only the slash form
      {"/VC51      /w", false, ""},
      {"/VC50     \xF0\x9F\x98\x80/w", true, "/w"},  // a two-unit eleventh character
  };
  for (const WorkspaceCase& c : cases) {
    // A marker value, so that a rejected text is also shown to leave the output parameter
    // untouched.
    QString path = "unchanged";
    EXPECT_EQ(ParseWorkspaceSwitch(QString::fromUtf8(c.raw), &path), c.isSwitch) << c.raw;
    EXPECT_EQ(path, c.isSwitch ? QString::fromUtf8(c.path) : QString("unchanged")) << c.raw;
  }
}

TEST(WorkspaceSwitch, RawTextIsArgumentsJoinedWithOneBlank) {
  // The shell splits the blanks away: only a quoted switch keeps them.
  CommandLineInfo split = ParseCommandLine({"/VC50", "/w/app.dsw"});
  EXPECT_FALSE(split.workspaceLaunch);
  EXPECT_EQ(split.fileName, "/w/app.dsw");

  // The five blanks inside the quoted argument and the one added by joining make six, so the path
  // keeps its leading slash.
  CommandLineInfo quoted = ParseCommandLine({"/VC50     ", "/w/app.dsw"});
  EXPECT_TRUE(quoted.workspaceLaunch);
  EXPECT_EQ(quoted.workspacePath, "/w/app.dsw");
  EXPECT_EQ(quoted.fileName, "/w/app.dsw");  // also opened as the document

  CommandLineInfo one = ParseCommandLine({"/VC50      /w/app.dsw"});
  EXPECT_TRUE(one.workspaceLaunch);
  EXPECT_EQ(one.workspacePath, "/w/app.dsw");
  EXPECT_EQ(one.fileName, "");  // the whole argument is a switch
}

struct SwitchCase {
  QStringList arguments;
  ShellCommand command;
  const char* fileName;
  bool embedded;
  bool automated;
};

TEST(CommandLine, SwitchesAndFile) {
  // With no explicit command, a file name turns kFileNew into kFileOpen; /p and /pt keep their
  // command with or without a file. Switch names match in either case after a slash or a dash, and
  // the whole name must match, so -pp is unknown and skipped. A text such as /Unregister/x is a
  // file name although it begins like a switch.
  const SwitchCase cases[] = {
      {{}, ShellCommand::kFileNew, "", false, false},
      {{"a.cpp"}, ShellCommand::kFileOpen, "a.cpp", false, false},
      {{"a.cpp", "b.cpp"}, ShellCommand::kFileOpen, "a.cpp", false, false},
      {{"/p", "a.cpp"}, ShellCommand::kFilePrint, "a.cpp", false, false},
      {{"-P", "a.cpp"}, ShellCommand::kFilePrint, "a.cpp", false, false},
      {{"/PT", "a.cpp"}, ShellCommand::kFilePrintTo, "a.cpp", false, false},
      {{"/dde"}, ShellCommand::kFileDde, "", false, false},
      {{"-unregister"}, ShellCommand::kAppUnregister, "", false, false},
      {{"/UNREGSERVER"}, ShellCommand::kAppUnregister, "", false, false},
      {{"/Embedding"}, ShellCommand::kFileNew, "", true, false},
      {{"-automation"}, ShellCommand::kFileNew, "", false, true},
      {{"-x", "-", "a"}, ShellCommand::kFileOpen, "a", false, false},  // unknown switches
      {{"/home/me/a.cpp"}, ShellCommand::kFileOpen, "/home/me/a.cpp", false, false},  // a path
      {{"/p", "/P"}, ShellCommand::kFilePrint, "", false, false},
      {{"/Unregister/x"}, ShellCommand::kFileOpen, "/Unregister/x", false, false},
      {{"/"}, ShellCommand::kFileOpen, "/", false, false},
      {{"/VC50", "a"}, ShellCommand::kFileOpen, "a", false, false},
      {{"-pp", "a"}, ShellCommand::kFileOpen, "a", false, false},
      {{"-ＰＴ", "a"}, ShellCommand::kFileOpen, "a", false, false},  // full-width is not ASCII
      {{"", "a"}, ShellCommand::kFileOpen, "a", false, false},
  };
  for (const SwitchCase& c : cases) {
    CommandLineInfo info = ParseCommandLine(c.arguments);
    QString shown = c.arguments.join(' ');
    EXPECT_EQ(info.shellCommand, c.command) << shown.toStdString();
    EXPECT_EQ(info.fileName, QString::fromUtf8(c.fileName)) << shown.toStdString();
    EXPECT_EQ(info.runEmbedded, c.embedded) << shown.toStdString();
    EXPECT_EQ(info.runAutomated, c.automated) << shown.toStdString();
    EXPECT_FALSE(info.workspaceLaunch);
  }
}

TEST(CommandLine, PrintToTakesPrinterDriverAndPortAfterTheFile) {
  // After /pt the arguments that follow the file have fixed meanings by position. The fifth one,
  // extra, has no place and is dropped instead of being taken as a further file.
  CommandLineInfo info = ParseCommandLine({"/pt", "a.cpp", "lp0", "drv", "port", "extra"});
  EXPECT_EQ(info.fileName, "a.cpp");
  EXPECT_EQ(info.printerName, "lp0");
  EXPECT_EQ(info.driverName, "drv");
  EXPECT_EQ(info.portName, "port");
  EXPECT_TRUE(info.moreFileNames.isEmpty());
}

TEST(CommandLine, FurtherPathsAreOpenedAfterTheFirstInOrder) {
  // The unknown switch between the paths is skipped without ending the list, and /w/src counts as
  // a path despite its leading slash.
  CommandLineInfo info = ParseCommandLine({"a.cpp", "-x", "/w/src", "b.pas"});
  EXPECT_EQ(info.fileName, "a.cpp");
  EXPECT_EQ(info.moreFileNames, QStringList({"/w/src", "b.pas"}));
}

}  // namespace
}  // namespace quorvix::platform
