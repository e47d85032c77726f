/*
 * Moves one HistorySetup between the profile, the dialog's controls and the form the core takes.
 * LoadHistorySetup() fills a setup whose defaults survive bad stored values, the constructor
 * copies it into the controls, and Setup() reads it back at any time. accept() and
 * UpdateEnabling() both work from Setup(), so they judge the same trimmed values the caller gets.
 * The kChoices table ties the combo box, the stored number and PointChoice together by position.
 */
#include "gui/history/history_setup_dlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>
#include <string>

#include "core/frame/profile.h"
#include "core/frame/settings_names.h"
#include "platform/file_dialog.h"
#include "platform/message_box.h"
#include "platform/ui_text.h"

namespace quorvix {

using platform::UiText;

namespace {

constexpr char kTitle[] = QT_TRANSLATE_NOOP("Quorvix", "推移グラフ");
constexpr char kRepositoryLabel[] = QT_TRANSLATE_NOOP("Quorvix", "リポジトリ(&R):");
constexpr char kRangeLabel[] = QT_TRANSLATE_NOOP("Quorvix", "範囲(&A):");
constexpr char kRangeHint[] =
    QT_TRANSLATE_NOOP("Quorvix", "範囲は、リビジョン1つか「旧..新」。空欄は HEAD までのすべて。");
constexpr char kPointsLabel[] = QT_TRANSLATE_NOOP("Quorvix", "計測点(&P):");
constexpr char kEveryLabel[] = QT_TRANSLATE_NOOP("Quorvix", "N(&N):");
constexpr char kBrowse[] = QT_TRANSLATE_NOOP("Quorvix", "参照...");
constexpr char kChooseFolder[] = QT_TRANSLATE_NOOP("Quorvix", "フォルダの選択");
constexpr char kNeedRepository[] =
    QT_TRANSLATE_NOOP("Quorvix", "リポジトリのフォルダを指定してください。");
constexpr char kNoSuchFolder[] = QT_TRANSLATE_NOOP("Quorvix", "フォルダが見つかりません。\n%1");

// The choices in the order the list shows them and the settings number them.
struct Choice {
  PointChoice choice;
  const char* text;
};
// The position in this table is both the combo box index and the number written to the profile, so
// moving or inserting an entry changes what already stored numbers mean. A stored 2 reads as
// kEveryNth.
constexpr Choice kChoices[] = {
    {PointChoice::kEveryCommit, QT_TRANSLATE_NOOP("Quorvix", "すべてのコミット")},
    {PointChoice::kTags, QT_TRANSLATE_NOOP("Quorvix", "タグの付いたコミット")},
    {PointChoice::kEveryNth, QT_TRANSLATE_NOOP("Quorvix", "N コミットごと")},
    {PointChoice::kByMonth, QT_TRANSLATE_NOOP("Quorvix", "月ごと（各月の最後のコミット）")},
    {PointChoice::kByWeek, QT_TRANSLATE_NOOP("Quorvix", "週ごと（各週の最後のコミット）")},
};
constexpr int kChoiceCount = static_cast<int>(std::size(kChoices));
// Shared by the spin box and the check on loading, so a loaded N fits the control without being
// clamped.
constexpr int kMaxEvery = 100000;

// Inverse of indexing kChoices. A choice missing from the table maps to 0, the first entry, so the
// result is a valid index in every case.
int ChoiceIndex(PointChoice choice) {
  for (int i = 0; i < kChoiceCount; ++i)
    if (kChoices[i].choice == choice) return i;
  return 0;
}

}  // namespace

// N counts only for kEveryNth; the other choices get 1 whatever the spin box held. With every =
// 10, kTags gives 1 and kEveryNth gives 10. An N below 1 is raised to 1.
PointSelection HistorySetup::Points() const {
  PointSelection points;
  points.choice = choice;
  points.every = choice == PointChoice::kEveryNth ? std::max(1, every) : 1;
  return points;
}

// Each number replaces its default only after passing its range check. A stored choice of 7 leaves
// kEveryCommit, and a stored N of 0 leaves 10. The two strings are taken as they are.
HistorySetup LoadHistorySetup(Profile& profile) {
  HistorySetup setup;
  setup.repository = QString::fromStdString(
      profile.GetProfileString(kSectionHistory, kEntryHistoryRepository, ""));
  setup.range =
      QString::fromStdString(profile.GetProfileString(kSectionHistory, kEntryHistoryRange, ""));
  const int32_t choice = profile.GetProfileInt(kSectionHistory, kEntryHistoryPoints, 0);
  if (choice >= 0 && choice < kChoiceCount) setup.choice = kChoices[choice].choice;
  const int32_t every = profile.GetProfileInt(kSectionHistory, kEntryHistoryEvery, setup.every);
  if (every >= 1 && every <= kMaxEvery) setup.every = every;
  return setup;
}

// Stores the choice as its table index, which LoadHistorySetup() turns back through the same
// table. N is written even when the choice does not use it, so it is there when kEveryNth is
// picked again.
void SaveHistorySetup(Profile& profile, const HistorySetup& setup) {
  profile.WriteProfileString(kSectionHistory, kEntryHistoryRepository,
                             setup.repository.toStdString());
  profile.WriteProfileString(kSectionHistory, kEntryHistoryRange, setup.range.toStdString());
  profile.WriteProfileInt(kSectionHistory, kEntryHistoryPoints, ChoiceIndex(setup.choice));
  profile.WriteProfileInt(kSectionHistory, kEntryHistoryEvery, setup.every);
}

CHistorySetupDlg::CHistorySetupDlg(const HistorySetup& setup, QWidget* parent) : QDialog(parent) {
  setWindowTitle(UiText(kTitle));
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;

  const auto label = [this](const char* text, QWidget* buddy) {
    auto* caption = new QLabel(UiText(text), this);
    // The buddy makes the letter after & in the caption move the focus to this control.
    caption->setBuddy(buddy);
    return caption;
  };

  m_repository = new QLineEdit(setup.repository, this);
  m_repository->setObjectName(QString::fromLatin1(kRepositoryName));
  m_repository->setMinimumWidth(320);
  auto* browse = new QPushButton(UiText(kBrowse), this);
  connect(browse, &QPushButton::clicked, this, [this] {
    const QString folder = platform::GetExistingFolderPath(this, UiText(kChooseFolder));
    // An empty result keeps the path already in the field.
    if (!folder.isEmpty()) m_repository->setText(folder);
  });
  grid->addWidget(label(kRepositoryLabel, m_repository), 0, 0);
  grid->addWidget(m_repository, 0, 1);
  grid->addWidget(browse, 0, 2);

  m_range = new QLineEdit(setup.range, this);
  m_range->setObjectName(QString::fromLatin1(kRangeName));
  grid->addWidget(label(kRangeLabel, m_range), 1, 0);
  grid->addWidget(m_range, 1, 1, 1, 2);
  grid->addWidget(new QLabel(UiText(kRangeHint), this), 2, 1, 1, 2);

  m_points = new QComboBox(this);
  m_points->setObjectName(QString::fromLatin1(kPointsName));
  // Items are added in table order, which is what lets currentIndex() index kChoices directly.
  for (const Choice& choice : kChoices) m_points->addItem(UiText(choice.text));
  m_points->setCurrentIndex(ChoiceIndex(setup.choice));
  grid->addWidget(label(kPointsLabel, m_points), 3, 0);
  grid->addWidget(m_points, 3, 1, 1, 2);

  m_every = new QSpinBox(this);
  m_every->setObjectName(QString::fromLatin1(kEveryName));
  // The range has to come before the value: setValue() clamps to the current range, and a new spin
  // box stops at 99, so a stored 500 would become 99.
  m_every->setRange(1, kMaxEvery);
  m_every->setValue(setup.every);
  grid->addWidget(label(kEveryLabel, m_every), 4, 0);
  grid->addWidget(m_every, 4, 1);
  layout->addLayout(grid);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &CHistorySetupDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CHistorySetupDlg::reject);
  layout->addWidget(buttons);

  // Connected only now because filling the combo box changes its index from -1 to 0, and the slot
  // reads all four controls through Setup(), m_every among them. The direct call below sets the
  // first state, which no signal has reported.
  connect(m_points, &QComboBox::currentIndexChanged, this, &CHistorySetupDlg::UpdateEnabling);
  UpdateEnabling();
}

CHistorySetupDlg::~CHistorySetupDlg() = default;

HistorySetup CHistorySetupDlg::Setup() const {
  HistorySetup setup;
  setup.repository = m_repository->text().trimmed();
  setup.range = m_range->text().trimmed();
  const int index = m_points->currentIndex();
  // A combo box without a current item reports -1, which falls back to the first choice instead of
  // indexing outside the table.
  setup.choice = kChoices[index >= 0 && index < kChoiceCount ? index : 0].choice;
  setup.every = m_every->value();
  return setup;
}

// Both failures return before QDialog::accept(), so the dialog stays open with its input intact.
// The empty case is tested first because an empty path is no directory either and would get the
// message with a blank folder name.
void CHistorySetupDlg::accept() {
  const HistorySetup setup = Setup();
  if (setup.repository.isEmpty()) {
    platform::ShowMessage(UiText(kNeedRepository), this);
    return;
  }
  // A relative path is resolved against the process's current directory.
  if (!QFileInfo(setup.repository).isDir()) {
    platform::ShowMessage(UiText(kNoSuchFolder).arg(setup.repository), this);
    return;
  }
  QDialog::accept();
}

void CHistorySetupDlg::UpdateEnabling() {
  // Disabling keeps the number, so switching to another choice and back restores the N that was
  // entered.
  m_every->setEnabled(Setup().choice == PointChoice::kEveryNth);
}

}  // namespace quorvix
