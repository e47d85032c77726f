// Running the program's own dialogs modally (the extension settings, the
// About box, the totals). Tests install a ModalDialogHook: the dialog is
// then not shown; the hook's queued handler gets it, may work its controls
// as the user would, and gives the result the dialog ends with.
#pragma once

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>

class QDialog;

namespace quorvix::platform {

// Runs `dialog` modally and returns its result (QDialog::Accepted or
// Rejected, or whatever done() was given).
int RunModalDialog(QDialog& dialog);

// While alive, replaces the modal run of every dialog; hooks nest like
// MessageBoxHook.
class ModalDialogHook {
 public:
  // Works the dialog and returns its result.
  using Handler = std::function<int(QDialog& dialog)>;

  // `onFailure` is told when a dialog appears with no queued handler, and
  // at destruction when queued handlers were never used.
  explicit ModalDialogHook(std::function<void(const QString&)> onFailure);
  ~ModalDialogHook();
  ModalDialogHook(const ModalDialogHook&) = delete;
  ModalDialogHook& operator=(const ModalDialogHook&) = delete;

  // Queues the handler of the next dialog.
  void Expect(Handler handler);
  // Queues a handler that closes the next dialog with Esc's result
  // (Rejected), touching nothing.
  void ExpectReject();

  // The window titles of the dialogs that appeared, in order.
  const QStringList& titles() const { return m_titles; }
  size_t pending() const { return m_handlers.size(); }

  int Run(QDialog& dialog);

 private:
  std::function<void(const QString&)> m_onFailure;
  std::deque<Handler> m_handlers;
  QStringList m_titles;
  ModalDialogHook* m_previous;
};

}  // namespace quorvix::platform
