// The one message box of the program: caption "Quorvix", the text as given,
// OK or OK/Cancel, the exclamation icon (the stop icon for file errors).
//
// Tests install a MessageBoxHook: no box is then shown, the answers come
// from the hook's queue and every text shown is recorded.
#pragma once

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

class QWidget;

namespace quorvix::platform {

enum class MessageButtons { kOk, kOkCancel };
enum class MessageIcon { kExclamation, kStop };
enum class MessageAnswer { kOk, kCancel };

// Shown (after a line break and the cause) when an error escapes a command.
inline constexpr char kCommandFailedText[] =
    QT_TRANSLATE_NOOP("Quorvix", "処理中にｴﾗｰが発生しました。");

// Shows the message box modally over `parent` (or the active window when
// null) and returns the button chosen. Closing the box with Esc or the
// window's close button answers kCancel for OK/Cancel and kOk for OK.
MessageAnswer ShowMessageBox(const QString& text, MessageButtons buttons = MessageButtons::kOk,
                             MessageIcon icon = MessageIcon::kExclamation,
                             QWidget* parent = nullptr);

// The exclamation box with OK only.
void ShowMessage(const QString& text, QWidget* parent = nullptr);
// The exclamation box with OK and Cancel; true for OK.
bool AskOkCancel(const QString& text, QWidget* parent = nullptr);
// The stop-icon box with OK only, for file errors.
void ShowFileError(const QString& text, QWidget* parent = nullptr);

struct ShownMessage {
  QString text;
  MessageButtons buttons;
  MessageIcon icon;
};

// While alive, replaces every message box. Hooks nest: the newest one
// answers, and the one before it comes back when it dies.
class MessageBoxHook {
 public:
  // `onFailure` is told (with a description) when a box appears that no
  // queued answer is left for, when a queued answer does not fit the box's
  // buttons, and, at destruction, when queued answers were never used.
  // Tests pass a function that fails the test.
  explicit MessageBoxHook(std::function<void(const QString&)> onFailure);
  ~MessageBoxHook();
  MessageBoxHook(const MessageBoxHook&) = delete;
  MessageBoxHook& operator=(const MessageBoxHook&) = delete;

  // Queues the answer to the next box that appears.
  void Expect(MessageAnswer answer = MessageAnswer::kOk);
  // Queues `count` OK answers.
  void ExpectOk(int count = 1);

  const std::vector<ShownMessage>& shown() const { return m_shown; }
  QStringList texts() const;
  size_t pending() const { return m_answers.size(); }
  void Clear() { m_shown.clear(); }

  // Used by ShowMessageBox: records the box and returns its answer.
  MessageAnswer Answer(const ShownMessage& message);

 private:
  std::function<void(const QString&)> m_onFailure;
  std::deque<MessageAnswer> m_answers;
  std::vector<ShownMessage> m_shown;
  MessageBoxHook* m_previous;
};

}  // namespace quorvix::platform
