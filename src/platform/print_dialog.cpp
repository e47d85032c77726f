#include "platform/print_dialog.h"

#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace quorvix::platform {
namespace {

PrintDialogHook* g_hook = nullptr;

}  // namespace

bool RunPrintDialog(QPrinter* printer, QWidget* parent) {
  if (g_hook) return g_hook->AnswerDialog();
  QPrintDialog dialog(printer, parent);
  return dialog.exec() == QDialog::Accepted;
}

void RunPrintPreview(QPrinter* printer, const std::function<void(QPrinter*)>& paint,
                     QWidget* parent) {
  if (g_hook) {
    g_hook->CountPreview();
    paint(printer);
    return;
  }
  QPrintPreviewDialog preview(printer, parent);
  QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                   [&paint](QPrinter* target) { paint(target); });
  preview.exec();
}

PrintDialogHook::PrintDialogHook(std::function<void(const QString&)> onFailure)
    : m_onFailure(std::move(onFailure)), m_previous(g_hook) {
  g_hook = this;
}

PrintDialogHook::~PrintDialogHook() {
  g_hook = m_previous;
  if (!m_answers.empty() && m_onFailure)
    m_onFailure(QStringLiteral("%1 expected print dialog(s) never appeared").arg(m_answers.size()));
}

void PrintDialogHook::Expect(bool accept) { m_answers.push_back(accept); }

bool PrintDialogHook::AnswerDialog() {
  ++m_dialogs;
  if (m_answers.empty()) {
    if (m_onFailure) m_onFailure(QStringLiteral("unexpected print dialog"));
    return false;
  }
  bool answer = m_answers.front();
  m_answers.pop_front();
  return answer;
}

}  // namespace quorvix::platform
