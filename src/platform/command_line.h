// The program's command line: the standard switches, the file to open, and
// the workspace switch "/VC50".
//
// Switches start with "/" or "-"; their names are compared ignoring the
// case of ASCII letters. On Linux an absolute path starts with "/" too, so
// an argument is a "/" switch only when a switch name follows the slash
// (or "VC50", the workspace switch); "/home/me/a.cpp" is a path. Every
// argument that starts with "-" is a switch. The names: "p" (print the file), "pt" (print the file
// to the printer, driver and port that follow it), "dde", "Unregister" and "Unregserver" (remove
// the program's registration), "Embedding" and "Automation" (an automation start). Any other switch
// is ignored here. The first argument that is not a switch is the file to open; the ones after it
// (except the printer, driver and port of "pt") are opened after it, in order, as if the user had
// opened them one by one.
//
// The workspace switch is read from the raw command-line text, not from the
// arguments: when its first ten characters equal "/VC50" and five blanks
// (ASCII case ignored), the workspace path is the text from the twelfth
// character on; the eleventh is skipped whatever it is. On Linux there is
// no raw text: it is the arguments joined with single blanks. So
//   quorvix '/VC50      /home/me/ws/app.dsw'      (one argument)
// gives the workspace path "/home/me/ws/app.dsw", while the shell-split
//   quorvix /VC50 /home/me/ws/app.dsw
// is not the switch (one blank only).
#pragma once

#include <QString>
#include <QStringList>

namespace quorvix::platform {

enum class ShellCommand {
  kFileNew,        // no file named: start with the empty document
  kFileOpen,       // open `fileName`
  kFilePrint,      // "p"
  kFilePrintTo,    // "pt"
  kFileDde,        // "dde"
  kAppUnregister,  // "Unregister" or "Unregserver"
};

struct CommandLineInfo {
  ShellCommand shellCommand = ShellCommand::kFileNew;
  QString fileName;  // the first argument that is not a switch ("" if none)
  QStringList moreFileNames;  // the further ones, in order
  QString printerName, driverName, portName;  // after the file, with "pt"
  bool runEmbedded = false;                   // "Embedding"
  bool runAutomated = false;                  // "Automation"
  bool workspaceLaunch = false;
  QString workspacePath;

  bool isAutomationStart() const { return runEmbedded || runAutomated; }
};

// Parses `arguments`, which do not include the program's own name. A later
// "p", "pt", "dde" or unregister switch replaces an earlier one.
CommandLineInfo ParseCommandLine(const QStringList& arguments);

// The raw command-line text of `arguments`: joined with single blanks.
QString RawCommandText(const QStringList& arguments);

// The "/VC50" rule on `rawText`. True, with `*workspacePath` set, when the
// text is the switch; false, leaving `*workspacePath` alone, otherwise.
bool ParseWorkspaceSwitch(const QString& rawText, QString* workspacePath);

}  // namespace quorvix::platform
