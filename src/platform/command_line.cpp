/*
 * Turns the argument list into one CommandLineInfo in a single pass from left to right. Switches
 * set its fields and the other arguments fill in the names; a value's place depends on the shell
 * command set so far, so the order of the arguments matters. After the pass the arguments are
 * joined and tested as one text for the workspace switch, because its blanks may be spread over
 * several arguments.
 */
#include "platform/command_line.h"

namespace quorvix::platform {
namespace {

bool EqualsAsciiNoCase(QStringView a, QStringView b) {
  if (a.size() != b.size()) return false;
  for (qsizetype i = 0; i < a.size(); ++i) {
    char16_t x = a[i].unicode(), y = b[i].unicode();
    if (x >= u'A' && x <= u'Z') x = static_cast<char16_t>(x - u'A' + u'a');
    if (y >= u'A' && y <= u'Z') y = static_cast<char16_t>(y - u'A' + u'a');
    if (x != y) return false;
  }
  return true;
}

bool IsSwitchName(QStringView name) {
  for (QStringView known :
       {u"p", u"pt", u"dde", u"Unregister", u"Unregserver", u"Embedding", u"Automation"})
    if (EqualsAsciiNoCase(name, known)) return true;
  // Compares just the first four characters, because the workspace switch, its blanks and its path
  // can arrive as one argument. ParseSwitch matches no such name and ignores it, so the path does
  // not become the file to open.
  return name.size() >= 4 && EqualsAsciiNoCase(name.left(4), u"VC50");
}

// "-" always starts a switch. "/" starts one only before a switch name (or
// the workspace switch): otherwise the argument is an absolute path.
bool IsSwitch(const QString& argument) {
  if (argument.startsWith('-')) return true;
  return argument.startsWith('/') && IsSwitchName(QStringView(argument).mid(1));
}

void ParseSwitch(QStringView name, CommandLineInfo& info) {
  if (EqualsAsciiNoCase(name, u"p")) {
    info.shellCommand = ShellCommand::kFilePrint;
  } else if (EqualsAsciiNoCase(name, u"pt")) {
    info.shellCommand = ShellCommand::kFilePrintTo;
  } else if (EqualsAsciiNoCase(name, u"dde")) {
    info.shellCommand = ShellCommand::kFileDde;
  } else if (EqualsAsciiNoCase(name, u"Unregister") || EqualsAsciiNoCase(name, u"Unregserver")) {
    info.shellCommand = ShellCommand::kAppUnregister;
  } else if (EqualsAsciiNoCase(name, u"Embedding")) {
    info.runEmbedded = true;
  } else if (EqualsAsciiNoCase(name, u"Automation")) {
    info.runAutomated = true;
  }
}

void ParseValue(const QString& value, CommandLineInfo& info) {
  if (info.fileName.isEmpty()) {
    info.fileName = value;
  } else if (info.shellCommand == ShellCommand::kFilePrintTo) {
    // With "a.cpp /pt lp drv port" the values lp, drv and port fill the three fields in turn, and
    // a further value is dropped. A second value read before "pt" goes to moreFileNames, as the
    // shell command is not yet kFilePrintTo.
    if (info.printerName.isEmpty()) {
      info.printerName = value;
    } else if (info.driverName.isEmpty()) {
      info.driverName = value;
    } else if (info.portName.isEmpty()) {
      info.portName = value;
    }
  } else {
    info.moreFileNames << value;
  }
}

}  // namespace

CommandLineInfo ParseCommandLine(const QStringList& arguments) {
  CommandLineInfo info;
  for (const QString& argument : arguments) {
    if (IsSwitch(argument)) {
      ParseSwitch(QStringView(argument).mid(1), info);
    } else if (!argument.isEmpty()) {
      ParseValue(argument, info);
    }
  }
  // A print, DDE or unregister switch keeps its command even when a file is named.
  if (info.shellCommand == ShellCommand::kFileNew && !info.fileName.isEmpty())
    info.shellCommand = ShellCommand::kFileOpen;
  info.workspaceLaunch = ParseWorkspaceSwitch(RawCommandText(arguments), &info.workspacePath);
  return info;
}

QString RawCommandText(const QStringList& arguments) { return arguments.join(' '); }

bool ParseWorkspaceSwitch(const QString& rawText, QString* workspacePath) {
  static constexpr char16_t kSwitch[] = u"/VC50     ";  // five blanks
  // Must equal the length of kSwitch without its terminator, as EqualsAsciiNoCase fails on unequal
  // sizes.
  constexpr qsizetype kLength = 10;
  if (rawText.size() < kLength || !EqualsAsciiNoCase(QStringView(rawText).left(kLength), kSwitch))
    return false;
  // The eleventh character is skipped as a whole, also when it takes two
  // UTF-16 units, so the path never starts with half a character.
  qsizetype start = kLength + 1;
  if (rawText.size() > kLength + 1 && rawText[kLength].isHighSurrogate() &&
      rawText[kLength + 1].isLowSurrogate())
    ++start;
  *workspacePath = rawText.size() > start ? rawText.mid(start) : QString();
  return true;
}

}  // namespace quorvix::platform
