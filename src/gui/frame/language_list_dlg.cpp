/*
 * Lets the user choose which further languages are counted and by which extensions, in a table
 * with one row per entry of Languages(). A row number is also the index into Languages() and
 * m_extensions, and everything here relies on that. m_extensions holds the working lists, while
 * the check marks live in the table itself. An edited cell is parsed, stored if valid and then
 * redrawn from m_extensions. accept() builds new settings from all this and replaces the caller's
 * in one assignment, so cancelling leaves them as they were.
 */
#include "gui/frame/language_list_dlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <set>
#include <string_view>
#include <utility>

#include "core/lang/language.h"
#include "gui/widgets/dialog_units.h"
#include "platform/message_box.h"
#include "platform/ui_text.h"

namespace quorvix {
namespace {

using platform::UiText;

// These are source texts, translated by UiText when shown. As static arrays they stay valid after
// ReadExtensions() hands out a pointer to one.
constexpr char kDotMessage[] = QT_TRANSLATE_NOOP(
    "Quorvix", "拡張子に「.」は使えません。「.」を付けずに、カンマで区切って入力してください。");
constexpr char kNoEntryMessage[] = QT_TRANSLATE_NOOP(
    "Quorvix", "拡張子を1つ以上入力してください。計測しない言語はチェックを外してください。");

QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Copies the built-in extensions into an ExtList, so that they can be compared with and assigned
// to a working list.
ExtList TableExtensions(const Language& language) {
  return ExtList(language.extensions.begin(), language.extensions.end());
}

QString JoinExtensions(const ExtList& list) {
  QStringList texts;
  for (const std::string& entry : list) texts << QString::fromStdString(entry);
  return texts.join(QStringLiteral(", "));
}

// The entries of an extensions cell's text, or an empty list with *problem
// set to the message that refuses it.
ExtList ReadExtensions(const QString& text, const char** problem) {
  // " h, ,hpp" gives "h" and "hpp": blanks are trimmed and empty pieces skipped. "c, .h" is
  // refused as a whole, without keeping "c". Case and repeated entries are left as typed.
  ExtList list;
  *problem = nullptr;
  for (const QString& piece : text.split(',')) {
    const QString entry = piece.trimmed();
    if (entry.isEmpty()) continue;
    // A dot can never be part of an extension: the name's last dot starts it.
    if (entry.contains('.')) {
      *problem = kDotMessage;
      return {};
    }
    list.push_back(entry.toStdString());
  }
  // Reached when the text is empty or holds only commas and blanks.
  if (list.empty()) *problem = kNoEntryMessage;
  return list;
}

}  // namespace

CLanguageListDlg::CLanguageListDlg(LanguageSettings& settings, QWidget* parent)
    : QDialog(parent), m_settings(settings) {
  setObjectName(QStringLiteral("languageListDlg"));
  setWindowTitle(UiText(QT_TRANSLATE_NOOP("Quorvix", "言語一覧")));
  setFont(DialogFont());
  BuildControls();

  const std::vector<Language>& languages = Languages();
  m_table->setRowCount(static_cast<int>(languages.size()));
  m_extensions.reserve(languages.size());
  for (size_t i = 0; i < languages.size(); ++i) {
    const Language& language = languages[i];
    const int row = static_cast<int>(i);
    auto* name = new QTableWidgetItem(ToQString(language.name));
    // Name and ID cells leave out ItemIsEditable, so a double click opens an editor in the
    // extensions column only.
    name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    name->setCheckState(settings.IsOn(language.id) ? Qt::Checked : Qt::Unchecked);
    m_table->setItem(row, kNameColumn, name);
    auto* id = new QTableWidgetItem(ToQString(language.id));
    id->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    m_table->setItem(row, kIdColumn, id);
    auto* extensions = new QTableWidgetItem;
    extensions->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
    m_table->setItem(row, kExtensionsColumn, extensions);
    // Must come before ShowExtensions(), which reads m_extensions at this row.
    m_extensions.push_back(settings.ExtensionsOf(language.id));
    ShowExtensions(row);
  }
  // Only now: filling the table is no edit.
  connect(m_table, &QTableWidget::itemChanged, this, &CLanguageListDlg::OnItemChanged);
}

void CLanguageListDlg::BuildControls() {
  const QFont dialogFont = font();
  auto units = [&dialogFont](int width, int height) {
    return DialogUnitsToPixels(dialogFont, width, height);
  };
  auto* layout = new QVBoxLayout(this);

  m_others =
      new QCheckBox(UiText(QT_TRANSLATE_NOOP("Quorvix", "その他の言語も計測する(&O)")), this);
  m_others->setObjectName(QString::fromLatin1(kOthersName));
  m_others->setChecked(m_settings.enabled);
  layout->addWidget(m_others);

  m_table = new QTableWidget(0, 3, this);
  m_table->setObjectName(QString::fromLatin1(kTableName));
  m_table->setHorizontalHeaderLabels({UiText(QT_TRANSLATE_NOOP("Quorvix", "言語")),
                                      UiText(QT_TRANSLATE_NOOP("Quorvix", "ID")),
                                      UiText(QT_TRANSLATE_NOOP("Quorvix", "拡張子"))});
  m_table->verticalHeader()->hide();
  m_table->verticalHeader()->setDefaultSectionSize(units(0, 11).height());
  m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
  m_table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::SelectedClicked);
  // Sorting would also break the match between row numbers and the indexes of Languages() and
  // m_extensions.
  m_table->setSortingEnabled(false);  // the table's order decides a shared extension
  m_table->setWordWrap(false);
  m_table->setColumnWidth(kNameColumn, units(100, 0).width());
  m_table->setColumnWidth(kIdColumn, units(70, 0).width());
  m_table->horizontalHeader()->setStretchLastSection(true);
  m_table->setMinimumSize(units(350, 180));

  auto* label = new QLabel(UiText(QT_TRANSLATE_NOOP("Quorvix", "言語(&L):")), this);
  // The buddy makes the label's mnemonic, Alt+L, move the focus to the table.
  label->setBuddy(m_table);
  layout->addWidget(label);
  layout->addWidget(m_table);

  auto* note = new QLabel(
      UiText(QT_TRANSLATE_NOOP("Quorvix",
                               "拡張子はダブルクリックで変更できます（カンマ区切り、「.」なし）。"
                               "同じ拡張子は、詳細設定の一覧、次にこの一覧で上にある言語が"
                               "優先されます。")),
      this);
  note->setObjectName(QStringLiteral("noteLabel"));
  note->setWordWrap(true);
  layout->addWidget(note);

  auto* row = new QHBoxLayout;
  auto addButton = [this, row, &units](const char* caption, const char* name) {
    auto* button = new QPushButton(UiText(caption), this);
    button->setObjectName(QString::fromLatin1(name));
    // Push buttons in a dialog are auto-default otherwise, and Enter could then press one of these
    // instead of OK.
    button->setAutoDefault(false);
    button->setMinimumSize(units(50, 14));
    row->addWidget(button);
    return button;
  };
  connect(addButton(QT_TRANSLATE_NOOP("Quorvix", "すべて選択(&A)"), kCheckAllName),
          &QPushButton::clicked, this, [this] { SetAllChecked(true); });
  connect(addButton(QT_TRANSLATE_NOOP("Quorvix", "すべて解除(&N)"), kCheckNoneName),
          &QPushButton::clicked, this, [this] { SetAllChecked(false); });
  connect(addButton(QT_TRANSLATE_NOOP("Quorvix", "既定に戻す(&D)"), kDefaultName),
          &QPushButton::clicked, this, &CLanguageListDlg::RestoreDefaults);
  row->addStretch();
  layout->addLayout(row);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(UiText(QT_TRANSLATE_NOOP("Quorvix", "OK")));
  buttons->button(QDialogButtonBox::Cancel)
      ->setText(UiText(QT_TRANSLATE_NOOP("Quorvix", "キャンセル")));
  connect(buttons, &QDialogButtonBox::accepted, this, &CLanguageListDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CLanguageListDlg::reject);
  layout->addWidget(buttons);
}

void CLanguageListDlg::ShowExtensions(int row) {
  // setText() and setFont() both raise itemChanged. Unblocked, they would run OnItemChanged(),
  // which calls this method again. The table's model is a separate object and is not blocked, so
  // the view still repaints.
  const QSignalBlocker quiet(m_table);
  QTableWidgetItem* item = m_table->item(row, kExtensionsColumn);
  const ExtList& list = m_extensions[static_cast<size_t>(row)];
  item->setText(JoinExtensions(list));
  QFont weight = item->font();
  // Bold marks a list that differs from the built-in one, by the same comparison that accept()
  // uses to decide what to store.
  weight.setBold(list != TableExtensions(Languages()[static_cast<size_t>(row)]));
  item->setFont(weight);
}

void CLanguageListDlg::OnItemChanged(QTableWidgetItem* item) {
  // Ticking a check box raises this signal too, for the name column. Nothing is stored then,
  // because accept() reads the check marks from the table.
  if (item->column() != kExtensionsColumn) return;
  const int row = item->row();
  const char* problem = nullptr;
  ExtList list = ReadExtensions(item->text(), &problem);
  if (problem == nullptr) m_extensions[static_cast<size_t>(row)] = std::move(list);
  // Refused or not, the cell shows the list in force, in its usual form.
  ShowExtensions(row);
  if (problem != nullptr) {
    // The signal comes while the cell editor is still handing over its text, so the message waits
    // until control is back in the event loop. Until then the stored text tells accept() that an
    // entry was refused.
    m_pendingNotice = UiText(problem);
    QTimer::singleShot(0, this, &CLanguageListDlg::ShowPendingNotice);
  }
}

void CLanguageListDlg::ShowPendingNotice() {
  // A second refusal before the timer fires replaces the text and starts another timer; the later
  // call then finds nothing to show.
  if (m_pendingNotice.isEmpty()) return;
  // Cleared before the message opens, since a modal box runs its own event loop and this method
  // could be entered again.
  const QString text = std::exchange(m_pendingNotice, QString());
  platform::ShowMessage(text, this);
}

void CLanguageListDlg::SetAllChecked(bool checked) {
  // Changes the check marks in the table only; the extension lists and the m_others box keep their
  // state.
  for (int row = 0; row < m_table->rowCount(); ++row)
    m_table->item(row, kNameColumn)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void CLanguageListDlg::RestoreDefaults() {
  // Selected indexes come per cell, so a fully selected row appears three times; the set reduces
  // that to one.
  std::set<int> rows;
  for (const QModelIndex& index : m_table->selectionModel()->selectedIndexes())
    rows.insert(index.row());
  // With no selection the current row is used. If there is none either, currentRow() is -1 and
  // nothing is reset.
  if (rows.empty() && m_table->currentRow() >= 0) rows.insert(m_table->currentRow());
  for (int row : rows) {
    // Only the extensions return to the built-in list; the row's check mark stays.
    m_extensions[static_cast<size_t>(row)] = TableExtensions(Languages()[static_cast<size_t>(row)]);
    ShowExtensions(row);
  }
}

void CLanguageListDlg::accept() {
  // Clicking OK can end a cell edit and arrive here before the timer. The refusal is then shown
  // first and the dialog stays open; a further OK goes through with the list in force.
  if (!m_pendingNotice.isEmpty()) {
    ShowPendingNotice();
    return;
  }
  // Starting from a fresh object means that a language set back to its built-in list leaves no old
  // override behind.
  LanguageSettings settings;
  settings.enabled = m_others->isChecked();
  const std::vector<Language>& languages = Languages();
  for (size_t i = 0; i < languages.size(); ++i) {
    const std::string id(languages[i].id);
    const int row = static_cast<int>(i);
    // Only unchecked languages are recorded, so with every row checked the off set is empty.
    if (m_table->item(row, kNameColumn)->checkState() != Qt::Checked) settings.off.insert(id);
    // Only a list that differs from the table's is the user's.
    if (m_extensions[i] != TableExtensions(languages[i])) settings.extensions[id] = m_extensions[i];
  }
  m_settings = std::move(settings);
  QDialog::accept();
}

}  // namespace quorvix
