// The language list dialog (解析対象(&T) → 言語一覧(&G)...): the languages
// of the syntax table and the user's choices about them.
//
// Above the list, the same switch as the menu's "その他の言語も計測する(&O)".
// The list shows every language of Languages() in the table's order (the
// order in which a shared extension is decided): its name with a check box
// (measured or not), its id and its extensions as they are in force,
// comma-separated without dots. An extensions cell is edited in place; the
// text is read as entries separated by commas, blanks around an entry and
// empty pieces dropped. An entry with a dot, or a text without any entry,
// is refused with a message and the cell keeps what it had. Extensions
// that differ from the table's are shown in bold; "既定に戻す(&D)" gives the
// selected languages the table's extensions again.
//
// OK stores the switch, the check boxes and the extensions into the
// settings it was given; Cancel and Esc store nothing. Every control has an
// objectName so the main window's tests can work it.
#pragma once

#include <QDialog>
#include <QString>
#include <vector>

#include "core/frame/ext_list.h"
#include "core/lang/syntax_chooser.h"

class QCheckBox;
class QTableWidget;
class QTableWidgetItem;

namespace quorvix {

class CLanguageListDlg : public QDialog {
  Q_OBJECT

 public:
  static constexpr char kOthersName[] = "othersCheck";
  static constexpr char kTableName[] = "languageTable";
  static constexpr char kCheckAllName[] = "checkAllButton";
  static constexpr char kCheckNoneName[] = "checkNoneButton";
  static constexpr char kDefaultName[] = "defaultExtensionsButton";
  // The table's columns.
  enum Column : int { kNameColumn = 0, kIdColumn = 1, kExtensionsColumn = 2 };

  // Shows `settings`. REQUIRES: `settings` outlives the dialog.
  explicit CLanguageListDlg(LanguageSettings& settings, QWidget* parent = nullptr);

  // OK: stores the controls into the settings and ends with Accepted. While
  // a refused entry's message waits to be shown, it shows it instead and the
  // dialog stays open.
  void accept() override;

 private:
  void BuildControls();
  void OnItemChanged(QTableWidgetItem* item);
  // Shows the extensions of `row` (text and weight) without reacting to it.
  void ShowExtensions(int row);
  void SetAllChecked(bool checked);
  void RestoreDefaults();
  void ShowPendingNotice();

  LanguageSettings& m_settings;
  std::vector<ExtList> m_extensions;  // per row: the extensions as edited
  QCheckBox* m_others = nullptr;
  QTableWidget* m_table = nullptr;
  // A refusal to be told once the cell's editor has closed (a message box
  // while the editor commits would reach the editor again).
  QString m_pendingNotice;
};

}  // namespace quorvix
