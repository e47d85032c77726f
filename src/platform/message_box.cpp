/*
 * ShowMessage, AskOkCancel and ShowFileError all go through ShowMessageBox, so its one check of
 * g_hook covers every box. With a hook installed, Answer records the box and takes the next queued
 * answer; without one, a QMessageBox runs modally. The newest hook is in g_hook and each keeps the
 * one before it, so hooks must be destroyed in the reverse order of their construction.
 */
#include "platform/message_box.h"

#include <QApplication>
#include <QMessageBox>

#include "platform/app_identity.h"

namespace quorvix::platform {
namespace {

MessageBoxHook* g_hook = nullptr;

}  // namespace

MessageAnswer ShowMessageBox(const QString& text, MessageButtons buttons, MessageIcon icon,
                             QWidget* parent) {
  if (g_hook) return g_hook->Answer({text, buttons, icon});
  QMessageBox box(icon == MessageIcon::kStop ? QMessageBox::Critical : QMessageBox::Warning,
                  QString::fromUtf8(kAppTitle), text,
                  buttons == MessageButtons::kOkCancel ? QMessageBox::Ok | QMessageBox::Cancel
                                                       : QMessageBox::Ok,
                  parent ? parent : QApplication::activeWindow());
  box.setDefaultButton(QMessageBox::Ok);
  // Set for both kinds of box, so that Esc makes exec() return a button the next line can map:
  // Cancel becomes kCancel, and the lone OK becomes kOk.
  box.setEscapeButton(buttons == MessageButtons::kOkCancel ? QMessageBox::Cancel : QMessageBox::Ok);
  return box.exec() == QMessageBox::Ok ? MessageAnswer::kOk : MessageAnswer::kCancel;
}

void ShowMessage(const QString& text, QWidget* parent) {
  ShowMessageBox(text, MessageButtons::kOk, MessageIcon::kExclamation, parent);
}

bool AskOkCancel(const QString& text, QWidget* parent) {
  return ShowMessageBox(text, MessageButtons::kOkCancel, MessageIcon::kExclamation, parent) ==
         MessageAnswer::kOk;
}

void ShowFileError(const QString& text, QWidget* parent) {
  ShowMessageBox(text, MessageButtons::kOk, MessageIcon::kStop, parent);
}

MessageBoxHook::MessageBoxHook(std::function<void(const QString&)> onFailure)
    : m_onFailure(std::move(onFailure)), m_previous(g_hook) {
  g_hook = this;
}

MessageBoxHook::~MessageBoxHook() {
  // The outer hook is back before the report, so a box shown from m_onFailure does not come to
  // this one.
  g_hook = m_previous;
  if (!m_answers.empty() && m_onFailure)
    m_onFailure(QStringLiteral("%1 expected message box(es) never appeared").arg(m_answers.size()));
}

void MessageBoxHook::Expect(MessageAnswer answer) { m_answers.push_back(answer); }

void MessageBoxHook::ExpectOk(int count) {
  // A count of zero or less queues nothing.
  for (int i = 0; i < count; ++i) m_answers.push_back(MessageAnswer::kOk);
}

QStringList MessageBoxHook::texts() const {
  QStringList result;
  for (const ShownMessage& message : m_shown) result << message.text;
  return result;
}

MessageAnswer MessageBoxHook::Answer(const ShownMessage& message) {
  // Comes first, so texts() and shown() include boxes that had no answer queued.
  m_shown.push_back(message);
  if (m_answers.empty()) {
    if (m_onFailure) m_onFailure(QStringLiteral("unexpected message box: ") + message.text);
    // The safe answer: Cancel where there is one.
    return message.buttons == MessageButtons::kOkCancel ? MessageAnswer::kCancel
                                                        : MessageAnswer::kOk;
  }
  MessageAnswer answer = m_answers.front();
  m_answers.pop_front();
  // The unfitting answer has already left the queue, so it is not carried over to the next box.
  // The caller gets kOk, the only answer a box with OK alone can give.
  if (answer == MessageAnswer::kCancel && message.buttons == MessageButtons::kOk) {
    if (m_onFailure)
      m_onFailure(QStringLiteral("Cancel queued for a box with OK only: ") + message.text);
    return MessageAnswer::kOk;
  }
  return answer;
}

}  // namespace quorvix::platform
