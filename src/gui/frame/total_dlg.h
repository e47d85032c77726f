// The totals dialog (caption "詳細"): the totals text of the selected rows,
// "閉じる(&C)" (the default button; Esc and the close box close it too),
// "ｸﾘｯｸﾎﾞｰﾄﾞへ(&S)", which puts the totals text on the clipboard as shown
// (one line each, ended by a line feed), and "CSV出力(&S)...", which stays
// greyed.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;

namespace quorvix {

class CTotalDlg : public QDialog {
  Q_OBJECT

 public:
  // objectNames of the controls.
  static constexpr char kTotalsTextName[] = "totalsText";
  static constexpr char kCloseButtonName[] = "closeButton";
  static constexpr char kCsvButtonName[] = "csvButton";
  static constexpr char kClipboardButtonName[] = "clipboardButton";

  // `totals` is the totals text (TotalsText), lines ended by "\n\r".
  explicit CTotalDlg(const QString& totals, QWidget* parent = nullptr);
  ~CTotalDlg() override;

  // The totals text exactly as given.
  const QString& totalsText() const { return m_strTotals; }
  // The text the clipboard button copies.
  QString ClipboardText() const;

 private:
  QString m_strTotals;
};

}  // namespace quorvix
