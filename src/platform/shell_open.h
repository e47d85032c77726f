// Opening a file or a web page with the desktop's default application.
// Tests install a ShellOpenHook that records what would have been opened.
#pragma once

#include <QString>
#include <QStringList>

class QUrl;

namespace quorvix::platform {

// Opens the local file `path` with its default application. Returns false
// when the desktop reports failure (nothing is shown to the user).
bool OpenLocalFile(const QString& path);

// Opens the web page `address` in the default browser. Only http and https
// addresses are opened: the address comes from the settings store, and an
// address of another scheme could start any program. Returns false for a
// refused or unparsable address and when the desktop reports failure.
bool OpenWebPage(const QString& address);

// While alive, replaces the desktop; hooks nest.
class ShellOpenHook {
 public:
  ShellOpenHook();
  ~ShellOpenHook();
  ShellOpenHook(const ShellOpenHook&) = delete;
  ShellOpenHook& operator=(const ShellOpenHook&) = delete;

  // What the desktop answers from now on (true unless set).
  void SetResult(bool result) { m_result = result; }
  // Every file path and web address handed to the desktop, in order.
  const QStringList& opened() const { return m_opened; }

  bool Open(const QString& target);

 private:
  bool m_result = true;
  QStringList m_opened;
  ShellOpenHook* m_previous;
};

// True when `address` is one OpenWebPage would hand to the desktop.
bool IsOpenableWebAddress(const QString& address);

}  // namespace quorvix::platform
