// The extension settings dialog (title "計測対象のファイル拡張子を設定して下さい。"):
// the user edits the application's three extension lists in place.
//
// A combo box chooses the list, a list box shows its entries, and an edit
// field with one toggle button adds the typed entry ("＞＞") or takes the
// selected entry back into the edit field ("＜＜"). The button shows "＞＞"
// when the edit field gets the focus or the user types in it, and "＜＜"
// when the list box gets the focus; it acts by the caption it shows.
//
// The list box is a working copy. An application list changes only when
// the list on view is stored: when the combo gets the focus (before the user
// can change its selection; the new selection then loads its list) and on
// "閉じる(&C)" (or Enter). "閉じる(&C)" is refused with "登録数１件以上必要です。"
// when the list on view is empty after that store. Esc and the close box end
// the dialog at once and store nothing: changes to the list on view are
// lost, while lists stored before (by a switch of the combo, or by a refused
// close) stay as stored.
//
// The rules themselves live in ExtSettingModel; this class shows them.
// Every control has an objectName (see the constants below) so the main
// window and tests can find it.
#pragma once

#include <QDialog>

#include "core/frame/ext_list.h"
#include "core/frame/ext_setting_model.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace quorvix {

class CExtSettingDlg : public QDialog {
  Q_OBJECT

 public:
  // objectNames of the controls.
  static constexpr char kTargetComboName[] = "targetCombo";  // the list choice
  static constexpr char kExtListName[] = "extList";          // the list box
  static constexpr char kExtEditName[] = "extEdit";          // the edit field
  static constexpr char kToggleButtonName[] = "toggleButton";
  static constexpr char kOkButtonName[] = "okButton";  // "閉じる(&C)", the default

  // Builds the dialog on the application's lists (C family, VBScript,
  // ObjectPascal): the combo shows "C/C++/C#/Java", the list box its
  // entries, the edit field is empty and will have the focus, the button
  // shows "＞＞". Both callers pass no parent.
  // REQUIRES: the three lists outlive the dialog.
  CExtSettingDlg(ExtList& ext, ExtList& vbExt, ExtList& opExt, QWidget* parent = nullptr);
  ~CExtSettingDlg() override;

  // Empties the list box, then shows the entries of list nIndex (0, 1, 2 as
  // in kTargetNames) in order; another index leaves the list box empty.
  void LoadList(int nIndex);
  // Replaces list nIndex by the entries of the list box, first to last;
  // another index changes no list.
  void StoreList(int nIndex);

  // "閉じる(&C)" and Enter: stores the list on view; when it is empty, shows
  // "登録数１件以上必要です。" and the dialog stays open (its application list
  // has been emptied); otherwise the dialog ends with Accepted.
  void accept() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  // With save, copies the edit text and the list-box selection into the
  // model; otherwise shows the model's text, entries and selection.
  void UpdateData(bool save);
  void OnToggle();
  void OnTargetFocus();
  void OnTargetChanged();
  int32_t SelectedRow() const;

  ExtSettingModel m_model;
  QComboBox* m_cbTarget = nullptr;
  QListWidget* m_lbExt = nullptr;
  QLineEdit* m_editExt = nullptr;
  QPushButton* m_btnToggle = nullptr;
  QPushButton* m_btnOk = nullptr;
};

}  // namespace quorvix
