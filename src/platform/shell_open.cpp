/*
 * Hands a local file or an http/https address to the desktop, or to the newest live hook, once the
 * path is known to be non-empty or the address to be openable.
 */
#include "platform/shell_open.h"

#include <QDesktopServices>
#include <QUrl>

namespace quorvix::platform {
namespace {

ShellOpenHook* g_hook = nullptr;

}  // namespace

bool OpenLocalFile(const QString& path) {
  if (path.isEmpty()) return false;
  if (g_hook) return g_hook->Open(path);
  return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool IsOpenableWebAddress(const QString& address) {
  QUrl url(address, QUrl::StrictMode);
  if (!url.isValid() || url.host().isEmpty()) return false;
  QString scheme = url.scheme().toLower();
  return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

bool OpenWebPage(const QString& address) {
  if (!IsOpenableWebAddress(address)) return false;
  if (g_hook) return g_hook->Open(address);
  return QDesktopServices::openUrl(QUrl(address, QUrl::StrictMode));
}

ShellOpenHook::ShellOpenHook() : m_previous(g_hook) { g_hook = this; }

// Puts back the hook that was active at construction, so nested hooks have to be destroyed in
// reverse order.
ShellOpenHook::~ShellOpenHook() { g_hook = m_previous; }

bool ShellOpenHook::Open(const QString& target) {
  m_opened << target;
  return m_result;
}

}  // namespace quorvix::platform
