/*
 * Builds the modal-style box that shows a totals text with buttons to copy it or close. The
 * constructor keeps the text as given and shows a copy without carriage returns; the clipboard
 * button asks ClipboardText for the same stripped form at the moment of the click. The CSV button
 * is created disabled and has no handler connected.
 */
#include "gui/frame/total_dlg.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/widgets/dialog_units.h"
#include "platform/ui_text.h"

namespace quorvix {

CTotalDlg::CTotalDlg(const QString& totals, QWidget* parent)
    : QDialog(parent), m_strTotals(totals) {
  setObjectName(QStringLiteral("totalDlg"));
  setWindowTitle(platform::UiText(QT_TRANSLATE_NOOP("Quorvix", "詳細")));
  // CustomizeWindowHint drops the default title-bar parts, so just the hints listed here appear.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setFont(DialogFont());
  // Read back after setFont, because the minimum sizes below are converted from dialog units with
  // this font.
  const QFont dialogFont = font();

  // Each line ends in a line feed and a carriage return; the label breaks
  // at the line feed and has no use for the carriage return.
  QString shown = totals;
  shown.remove(QChar(u'\r'));
  auto* text = new QLabel(shown, this);
  text->setObjectName(QString::fromLatin1(kTotalsTextName));
  text->setTextFormat(Qt::PlainText);
  text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  text->setTextInteractionFlags(Qt::TextSelectableByMouse);
  text->setMinimumSize(DialogUnitsToPixels(dialogFont, 164, 60));

  auto* clipboard =
      new QPushButton(platform::UiText(QT_TRANSLATE_NOOP("Quorvix", "ｸﾘｯｸﾎﾞｰﾄﾞへ(&S)")), this);
  clipboard->setObjectName(QString::fromLatin1(kClipboardButtonName));
  connect(clipboard, &QPushButton::clicked, this,
          [this] { QGuiApplication::clipboard()->setText(ClipboardText()); });
  clipboard->setMinimumSize(DialogUnitsToPixels(dialogFont, 50, 14));
  auto* csv =
      new QPushButton(platform::UiText(QT_TRANSLATE_NOOP("Quorvix", "CSV出力(&S)...")), this);
  csv->setObjectName(QString::fromLatin1(kCsvButtonName));
  csv->setEnabled(false);
  csv->setMinimumSize(DialogUnitsToPixels(dialogFont, 55, 14));
  auto* close = new QPushButton(platform::UiText(QT_TRANSLATE_NOOP("Quorvix", "閉じる(&C)")), this);
  close->setObjectName(QString::fromLatin1(kCloseButtonName));
  close->setDefault(true);
  close->setMinimumSize(DialogUnitsToPixels(dialogFont, 50, 14));
  connect(close, &QPushButton::clicked, this, &QDialog::accept);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(clipboard);
  buttons->addWidget(csv);
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text);
  layout->addLayout(buttons);
  // Push buttons in a dialog are auto-default, so a focused one takes Enter; focus here keeps
  // Enter on closing.
  close->setFocus();
}

CTotalDlg::~CTotalDlg() = default;

QString CTotalDlg::ClipboardText() const {
  // remove() edits in place, so it works on a copy and m_strTotals keeps its carriage returns.
  QString text = m_strTotals;
  return text.remove(QChar(u'\r'));
}

}  // namespace quorvix
