/*
 * Runs the print dialog, the preview and the dialog-free printer setup, each asking first whether
 * a hook is installed. With a hook, it decides the outcome and nothing is shown; without one, Qt's
 * dialog, the preview dialog or Qt's printer list does. Hooks form a stack through the shared
 * g_hook pointer, so they must be destroyed in the reverse order of their creation.
 */
#include "platform/print_dialog.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/modal_dialog.h"
#include "platform/print_preview_dlg.h"

namespace quorvix::platform {
namespace {

PrintDialogHook* g_hook = nullptr;

// Needs g_hook set. With no file path the printer keeps its output settings.
void PrintToHookFile(QPrinter* printer) {
  if (g_hook->printFile().isEmpty()) return;
  printer->setOutputFormat(QPrinter::PdfFormat);
  printer->setOutputFileName(g_hook->printFile());
}

}  // namespace

bool RunPrintDialog(QPrinter* printer, QWidget* parent) {
  if (g_hook) {
    const bool accepted = g_hook->AnswerDialog();
    if (accepted) PrintToHookFile(printer);
    return accepted;
  }
  QPrintDialog dialog(printer, parent);
  return dialog.exec() == QDialog::Accepted;
}

void RunPrintPreview(QPrinter* printer, const PreviewPages& pages, QWidget* parent,
                     const std::function<void()>& onPrintButton) {
  if (g_hook) {
    g_hook->CountPreview();
    PrintToHookFile(printer);
    DrawPagesOnPrinter(*printer, pages);
    // Comes after the drawing and before the print button, so onPrintButton finds the printer as
    // changed here.
    if (g_hook->previewChoice()) g_hook->previewChoice()(printer);
    if (g_hook->pressPrint() && onPrintButton) onPrintButton();
    return;
  }
  bool printPressed = false;
  {
    PrintPreviewDialog preview(printer, pages, static_cast<bool>(onPrintButton), parent);
    RunModalDialog(preview);
    printPressed = preview.printPressed();
  }
  // The preview is destroyed by now. Its print button exists only when onPrintButton is set, so
  // the call needs no test.
  if (printPressed) onPrintButton();
}

bool PrepareDirectPrinter(QPrinter* printer, const QString& printerName) {
  if (g_hook) {
    g_hook->RecordPrinterName(printerName);
    if (g_hook->printFile().isEmpty()) return false;
    PrintToHookFile(printer);
    return true;
  }
  const QPrinterInfo info = printerName.isEmpty() ? QPrinterInfo::defaultPrinter()
                                                  : QPrinterInfo::printerInfo(printerName);
  if (info.isNull()) return false;
  printer->setPrinterName(info.printerName());
  return printer->isValid();
}

PrintDialogHook::PrintDialogHook(std::function<void(const QString&)> onFailure)
    : m_onFailure(std::move(onFailure)), m_previous(g_hook) {
  g_hook = this;
}

PrintDialogHook::~PrintDialogHook() {
  // Restored before reporting, so a dialog run from m_onFailure meets the outer hook.
  g_hook = m_previous;
  if (!m_answers.empty() && m_onFailure)
    m_onFailure(QStringLiteral("%1 expected print dialog(s) never appeared").arg(m_answers.size()));
}

void PrintDialogHook::Expect(bool accept) { m_answers.push_back(accept); }

bool PrintDialogHook::AnswerDialog() {
  ++m_dialogs;
  // An unexpected dialog still counts as shown and is answered as cancelled.
  if (m_answers.empty()) {
    if (m_onFailure) m_onFailure(QStringLiteral("unexpected print dialog"));
    return false;
  }
  bool answer = m_answers.front();
  m_answers.pop_front();
  return answer;
}

}  // namespace quorvix::platform
