/*
 * Puts an ExtSettingModel on screen and turns widget events into calls on it. Most handlers follow
 * one pattern: UpdateData(true) copies the edit text and selection into the model, the model acts,
 * and UpdateData(false) shows the result. Focus events, caught by an event filter, set the caption
 * of the toggle button and store the list on view before the combo can change. The caption is
 * state as well as label, since OnToggle() reads it to choose between adding and taking back.
 */
#include "gui/frame/ext_setting_dlg.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <string_view>

#include "gui/widgets/dialog_units.h"
#include "platform/message_box.h"
#include "platform/ui_text.h"

namespace quorvix {
namespace {

QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QLabel* MakeLabel(const char* text, const char* name, QWidget* parent) {
  auto* label = new QLabel(platform::UiText(text), parent);
  label->setObjectName(QString::fromLatin1(name));
  return label;
}

}  // namespace

CExtSettingDlg::CExtSettingDlg(ExtList& ext, ExtList& vbExt, ExtList& opExt, QWidget* parent)
    : QDialog(parent), m_model(ext, vbExt, opExt) {
  setObjectName(QStringLiteral("extSettingDlg"));
  setWindowTitle(
      platform::UiText(QT_TRANSLATE_NOOP("Quorvix", "計測対象のファイル拡張子を設定して下さい。")));
  // CustomizeWindowHint switches off the default window decorations, so just the title, system
  // menu and close box named here are asked for.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setFont(DialogFont());
  // The dialog font has to be set first, because BuildControls() converts dialog units to pixels
  // with font().
  BuildControls();

  // The combo starts on the C family and the list box shows its entries;
  // only then are the handlers connected, so the set-up stores nothing.
  m_cbTarget->setCurrentIndex(0);
  // Called directly, because the combo's change handler is not connected yet and would not load
  // the first list.
  LoadList(0);
  UpdateData(false);
  connect(m_cbTarget, &QComboBox::currentIndexChanged, this, &CExtSettingDlg::OnTargetChanged);
  connect(m_btnToggle, &QPushButton::clicked, this, &CExtSettingDlg::OnToggle);
  // Typing (not the dialog writing the text) turns the button to "＞＞".
  connect(m_editExt, &QLineEdit::textEdited, this,
          [this] { m_btnToggle->setText(ToQString(kAddCaption)); });
  // These three are the widgets that eventFilter() tells apart. The toggle button is left out on
  // purpose of its caption: moving the focus to the button must not change what the click will do.
  m_editExt->installEventFilter(this);
  m_lbExt->installEventFilter(this);
  m_cbTarget->installEventFilter(this);
  m_editExt->setFocus();
}

CExtSettingDlg::~CExtSettingDlg() = default;

void CExtSettingDlg::BuildControls() {
  const QFont dialogFont = font();
  auto units = [&dialogFont](int width, int height) {
    return DialogUnitsToPixels(dialogFont, width, height);
  };

  m_editExt = new QLineEdit(this);
  m_editExt->setObjectName(QString::fromLatin1(kExtEditName));
  // Only the width is fixed; the height stays what the font and style ask for.
  m_editExt->setMinimumWidth(units(50, 15).width());

  m_btnToggle = new QPushButton(ToQString(kAddCaption), this);
  m_btnToggle->setObjectName(QString::fromLatin1(kToggleButtonName));
  m_btnToggle->setMinimumSize(units(45, 15));

  m_lbExt = new QListWidget(this);
  m_lbExt->setObjectName(QString::fromLatin1(kExtListName));
  m_lbExt->setSelectionMode(QAbstractItemView::SingleSelection);
  m_lbExt->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Row numbers are used as indexes into the model's items, so the rows must stay in the model's
  // order.
  m_lbExt->setSortingEnabled(false);
  m_lbExt->setMinimumSize(units(80, 100));

  m_btnOk = new QPushButton(platform::UiText(QT_TRANSLATE_NOOP("Quorvix", "閉じる(&C)")), this);
  m_btnOk->setObjectName(QString::fromLatin1(kOkButtonName));
  m_btnOk->setDefault(true);
  m_btnOk->setMinimumSize(units(50, 14));
  connect(m_btnOk, &QPushButton::clicked, this, &CExtSettingDlg::accept);

  m_cbTarget = new QComboBox(this);
  m_cbTarget->setObjectName(QString::fromLatin1(kTargetComboName));
  m_cbTarget->setEditable(false);
  for (std::string_view name : kTargetNames) m_cbTarget->addItem(ToQString(name));
  m_cbTarget->setMinimumWidth(units(120, 12).width());

  // "言語／ツール：" and the combo above the group.
  auto* targetRow = new QHBoxLayout;
  targetRow->addWidget(
      MakeLabel(QT_TRANSLATE_NOOP("Quorvix", "言語／ツール："), "targetLabel", this));
  targetRow->addWidget(m_cbTarget);
  targetRow->addStretch();

  // Left in the group: the entry to add, the toggle button right of it, and
  // the note on "*" at the bottom; right: the list box under its label.
  auto* addRow = new QHBoxLayout;
  addRow->setSpacing(0);
  addRow->addWidget(m_editExt);
  addRow->addWidget(m_btnToggle);
  auto* left = new QVBoxLayout;
  left->addSpacing(units(0, 30).height());
  left->addWidget(
      MakeLabel(QT_TRANSLATE_NOOP("Quorvix", "測定対象に追加する拡張子："), "addLabel", this));
  left->addLayout(addRow);
  left->addStretch();
  left->addWidget(
      MakeLabel(QT_TRANSLATE_NOOP("Quorvix", "拡張子に * は指定できません。"), "noteLabel", this));
  auto* right = new QVBoxLayout;
  right->addWidget(
      MakeLabel(QT_TRANSLATE_NOOP("Quorvix", "測定対象の拡張子一覧："), "listLabel", this));
  right->addWidget(m_lbExt);
  auto* group = new QGroupBox(platform::UiText(QT_TRANSLATE_NOOP("Quorvix", "ターゲット")), this);
  group->setObjectName(QStringLiteral("targetGroup"));
  auto* groupLayout = new QHBoxLayout(group);
  groupLayout->addLayout(left);
  groupLayout->addLayout(right);

  auto* okRow = new QHBoxLayout;
  okRow->addStretch();
  okRow->addWidget(m_btnOk);
  okRow->addStretch();

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(targetRow);
  layout->addWidget(group);
  layout->addLayout(okRow);

  // The tab order: edit, toggle button, list box, close
  // button, combo. Labels and the group take no focus.
  setTabOrder(m_editExt, m_btnToggle);
  setTabOrder(m_btnToggle, m_lbExt);
  setTabOrder(m_lbExt, m_btnOk);
  setTabOrder(m_btnOk, m_cbTarget);
}

void CExtSettingDlg::LoadList(int nIndex) {
  m_model.LoadList(nIndex);
  UpdateData(false);
}

void CExtSettingDlg::StoreList(int nIndex) {
  // The selection and text are brought into the model first. The entries need no copying, since
  // the model already holds them.
  UpdateData(true);
  m_model.StoreList(nIndex);
}

void CExtSettingDlg::accept() {
  UpdateData(true);
  // Close() gets the combo's index because the list on view belongs to that choice. With any
  // notice the base accept() is not reached, so the dialog stays open for another try.
  const ExtNotice notice = m_model.Close(m_cbTarget->currentIndex());
  if (notice != ExtNotice::kNone) {
    platform::ShowMessage(platform::UiText(NoticeText(notice)), this);
    return;
  }
  QDialog::accept();
}

bool CExtSettingDlg::eventFilter(QObject* watched, QEvent* event) {
  // A focus coming back from the combo's own drop-down is no new focus.
  if (event->type() == QEvent::FocusIn &&
      static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
    if (watched == m_editExt)
      m_btnToggle->setText(ToQString(kAddCaption));
    else if (watched == m_lbExt)
      m_btnToggle->setText(ToQString(kTakeBackCaption));
    else if (watched == m_cbTarget)
      OnTargetFocus();
  }
  // The event is passed on, so the widget still handles its focus in the normal way after the
  // caption or list has been dealt with.
  return QDialog::eventFilter(watched, event);
}

void CExtSettingDlg::UpdateData(bool save) {
  ListBoxModel& listBox = m_model.ListBox();
  // Saving leaves the items alone: list rows cannot be edited in place, so the model's entries
  // remain the source.
  if (save) {
    m_model.Text() = m_editExt->text().toStdString();
    listBox.selected = SelectedRow();
    return;
  }
  // setText() does not emit textEdited, so showing the model's text leaves the button's caption as
  // it is.
  m_editExt->setText(QString::fromStdString(m_model.Text()));
  // Rows are rebuilt only when they differ. With two rows shown and three items in the model the
  // counts already differ; with equal counts the texts are compared until the first mismatch. An
  // unchanged list keeps its items and scroll position.
  bool same = static_cast<size_t>(m_lbExt->count()) == listBox.items.size();
  for (int row = 0; same && row < m_lbExt->count(); ++row)
    same = m_lbExt->item(row)->text() == QString::fromStdString(listBox.items[row]);
  if (!same) {
    m_lbExt->clear();
    for (const std::string& item : listBox.items) m_lbExt->addItem(QString::fromStdString(item));
  }
  // The range test also covers -1, the value for no selection, and an index past the last row.
  if (listBox.selected >= 0 && listBox.selected < m_lbExt->count())
    m_lbExt->setCurrentRow(listBox.selected);
  else
    m_lbExt->clearSelection();
}

void CExtSettingDlg::OnToggle() {
  UpdateData(true);
  // The caption decides, not the current focus, which a click may already have moved to the
  // button. After taking an entry back the caption stays "＜＜" until the edit field is focused or
  // typed in.
  if (m_btnToggle->text() == ToQString(kAddCaption)) {
    const ExtNotice notice = m_model.Add();
    if (notice != ExtNotice::kNone)
      platform::ShowMessage(platform::UiText(NoticeText(notice)), this);
  } else {
    m_model.TakeBack();
  }
  UpdateData(false);
}

void CExtSettingDlg::OnTargetFocus() {
  // The combo still has its old index here, so the working entries go to the list they came from.
  // Once the index has changed, that link is gone.
  StoreList(m_cbTarget->currentIndex());
  UpdateData(false);
}

void CExtSettingDlg::OnTargetChanged() {
  // Saves the typed text before LoadList(), which ends by writing the model's text back into the
  // edit field.
  UpdateData(true);
  LoadList(m_cbTarget->currentIndex());
}

int32_t CExtSettingDlg::SelectedRow() const {
  // Asks for the selection and not the current row, because clearSelection() can leave a current
  // row behind that is not selected.
  const QList<QListWidgetItem*> selected = m_lbExt->selectedItems();
  return selected.isEmpty() ? -1 : m_lbExt->row(selected.front());
}

}  // namespace quorvix
