/*
 * RunModalDialog either executes the dialog or, with a hook installed, passes it to the oldest
 * queued handler, whose return value becomes the result. Hooks stack through g_hook and m_previous
 * and must be destroyed newest first.
 */
#include "platform/modal_dialog.h"

#include <QDialog>

namespace quorvix::platform {
namespace {

ModalDialogHook* g_hook = nullptr;

}  // namespace

int RunModalDialog(QDialog& dialog) {
  if (g_hook) return g_hook->Run(dialog);
  return dialog.exec();
}

ModalDialogHook::ModalDialogHook(std::function<void(const QString&)> onFailure)
    : m_onFailure(std::move(onFailure)), m_previous(g_hook) {
  g_hook = this;
}

ModalDialogHook::~ModalDialogHook() {
  g_hook = m_previous;
  if (!m_handlers.empty() && m_onFailure)
    m_onFailure(QStringLiteral("%1 expected dialog(s) never appeared").arg(m_handlers.size()));
}

void ModalDialogHook::Expect(Handler handler) { m_handlers.push_back(std::move(handler)); }

void ModalDialogHook::ExpectReject() {
  Expect([](QDialog&) { return static_cast<int>(QDialog::Rejected); });
}

int ModalDialogHook::Run(QDialog& dialog) {
  m_titles.push_back(dialog.windowTitle());
  if (m_handlers.empty()) {
    if (m_onFailure) m_onFailure(QStringLiteral("unexpected dialog: ") + dialog.windowTitle());
    return QDialog::Rejected;
  }
  // Taken off the queue before it runs, so a handler that opens a second dialog gets the next
  // handler for it, not itself again.
  Handler handler = std::move(m_handlers.front());
  m_handlers.pop_front();
  return handler(dialog);
}

}  // namespace quorvix::platform
