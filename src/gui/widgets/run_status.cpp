/*
 * Ties a cancel button and the Esc shortcut to one callback and switches both on and off together.
 * They start off; the owner calls Started() when work begins and Ended() however it finishes. The
 * callback only requests the stop, and the controls stay active until Ended() is called.
 */
#include "gui/widgets/run_status.h"

#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <utility>

#include "platform/ui_text.h"

namespace quorvix {
namespace {

using platform::UiText;

constexpr char kCancel[] = QT_TRANSLATE_NOOP("Quorvix", "中止");

}  // namespace

CRunStatus::CRunStatus(QMainWindow* window, const char* messageName, const char* cancelName,
                       std::function<void()> cancel)
    : QObject(window) {
  QStatusBar* bar = window->statusBar();
  m_message = new QLabel(bar);
  m_message->setObjectName(QString::fromLatin1(messageName));
  bar->addWidget(m_message, 1);
  m_cancelButton = new QPushButton(UiText(kCancel), bar);
  m_cancelButton->setObjectName(QString::fromLatin1(cancelName));
  m_cancelButton->hide();
  bar->addPermanentWidget(m_cancelButton);
  // The callback is copied here and moved into the second connection, so this order matters.
  connect(m_cancelButton, &QPushButton::clicked, this, cancel);
  m_escape = new QShortcut(QKeySequence(Qt::Key_Escape), window);
  m_escape->setContext(Qt::WindowShortcut);
  // An enabled shortcut would take Esc from the window's other uses while nothing runs.
  m_escape->setEnabled(false);
  connect(m_escape, &QShortcut::activated, this, std::move(cancel));
}

void CRunStatus::SetMessage(const QString& text) { m_message->setText(text); }

QString CRunStatus::Message() const { return m_message->text(); }

void CRunStatus::Started() {
  m_cancelButton->show();
  m_escape->setEnabled(true);
}

void CRunStatus::Ended() {
  m_cancelButton->hide();
  m_escape->setEnabled(false);
}

}  // namespace quorvix
