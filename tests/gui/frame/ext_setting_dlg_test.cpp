#include "gui/frame/ext_setting_dlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "platform/fail_test.h"
#include "platform/message_box.h"

namespace quorvix {
namespace {

const QString kAdd = QStringLiteral("＞＞");
const QString kTakeBack = QStringLiteral("＜＜");

// Runs the real dialog modally on three small lists; `steps` drives it from
// inside its event loop as the user would.
class CExtSettingDlgTest : public ::testing::Test {
 protected:
  // Returns the dialog's result. A dialog the steps leave open fails the
  // test and is cancelled, so a fault never hangs the run.
  int Run(const std::function<void()>& steps) {
    CExtSettingDlg dlg(ext, vbExt, opExt);
    dialog = &dlg;
    edit = dlg.findChild<QLineEdit*>(CExtSettingDlg::kExtEditName);
    list = dlg.findChild<QListWidget*>(CExtSettingDlg::kExtListName);
    combo = dlg.findChild<QComboBox*>(CExtSettingDlg::kTargetComboName);
    toggle = dlg.findChild<QPushButton*>(CExtSettingDlg::kToggleButtonName);
    ok = dlg.findChild<QPushButton*>(CExtSettingDlg::kOkButtonName);
    EXPECT_TRUE(edit && list && combo && toggle && ok);
    QTimer::singleShot(0, &dlg, [&] {
      if (!QTest::qWaitForWindowActive(&dlg)) ADD_FAILURE() << "the dialog never became active";
      steps();
      if (dlg.isVisible()) {
        ADD_FAILURE() << "the steps left the dialog open";
        dlg.reject();
      }
    });
    const int result = dlg.exec();
    dialog = nullptr;
    return result;
  }

  void Click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }
  void ClickItem(int row) {
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(row)).center());
  }
  // Clicks into the edit field and types `text` over what it holds.
  void Type(const QString& text) {
    Click(edit);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, text);
  }
  // The combo gets the focus (as by Tab) and the down arrow selects the next list.
  void NextTarget() {
    combo->setFocus(Qt::TabFocusReason);
    QTest::keyClick(combo, Qt::Key_Down);
  }
  QStringList Items() const {
    QStringList items;
    for (int row = 0; row < list->count(); ++row) items << list->item(row)->text();
    return items;
  }

  ExtList ext = {"c", "cpp", "h"};
  ExtList vbExt = {"vbs"};
  ExtList opExt = {"pas"};
  platform::MessageBoxHook messages{testing::FailTest()};
  CExtSettingDlg* dialog = nullptr;
  QLineEdit* edit = nullptr;
  QListWidget* list = nullptr;
  QComboBox* combo = nullptr;
  QPushButton* toggle = nullptr;
  QPushButton* ok = nullptr;
};

TEST_F(CExtSettingDlgTest, OpensOnTheCFamilyWithTheEditFocused) {
  Run([&] {
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("計測対象のファイル拡張子を設定して下さい。"));
    ASSERT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->itemText(0), QStringLiteral("C/C++/C#/Java"));
    EXPECT_EQ(combo->itemText(1), QStringLiteral("VB Script"));
    EXPECT_EQ(combo->itemText(2), QStringLiteral("Object PASCAL"));
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(Items(), (QStringList{"c", "cpp", "h"}));
    EXPECT_TRUE(edit->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), edit);
    EXPECT_EQ(toggle->text(), kAdd);
    EXPECT_EQ(ok->text(), QStringLiteral("閉じる(&C)"));
    EXPECT_TRUE(ok->isDefault());
    QStringList labels;
    for (const QLabel* label : dialog->findChildren<QLabel*>()) labels << label->text();
    for (const char* text : {"言語／ツール：", "測定対象に追加する拡張子：",
                             "測定対象の拡張子一覧：", "拡張子に * は指定できません。"})
      EXPECT_TRUE(labels.contains(QString::fromUtf8(text))) << text;
    // The hidden controls of the original layout are left out.
    EXPECT_TRUE(dialog->findChildren<QCheckBox*>().isEmpty());
    QTest::keyClick(dialog, Qt::Key_Escape);
  });
}

TEST_F(CExtSettingDlgTest, AddsRefusesDuplicatesAndEnterClosesWithoutAdding) {
  const int result = Run([&] {
    Type("java");
    Click(toggle);
    EXPECT_EQ(Items(), (QStringList{"c", "cpp", "h", "java"}));
    EXPECT_TRUE(edit->text().isEmpty());
    EXPECT_EQ(ext, (ExtList{"c", "cpp", "h"})) << "the lists change only on a store";

    messages.ExpectOk();
    Type("CPP");
    Click(toggle);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("同一拡張子は追加できません。")});
    EXPECT_EQ(Items(), (QStringList{"c", "cpp", "h", "java"}));
    EXPECT_TRUE(edit->text().isEmpty());

    // An empty edit adds nothing; an entry is kept as typed.
    Click(toggle);
    Type(".Hpp *");
    Click(toggle);
    EXPECT_EQ(Items(), (QStringList{"c", "cpp", "h", "java", ".Hpp *"}));

    // Enter closes through "閉じる(&C)"; the typed text is not added.
    Type("xyz");
    QTest::keyClick(edit, Qt::Key_Return);
  });
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_EQ(ext, (ExtList{"c", "cpp", "h", "java", ".Hpp *"}));
  EXPECT_EQ(vbExt, ExtList{"vbs"});
  EXPECT_EQ(opExt, ExtList{"pas"});
}

TEST_F(CExtSettingDlgTest, TakesTheSelectedEntryBackAndEscStoresNothing) {
  const int result = Run([&] {
    Type("typed");
    ClickItem(1);
    EXPECT_EQ(toggle->text(), kTakeBack);
    Click(toggle);
    EXPECT_EQ(edit->text(), QStringLiteral("cpp"));
    EXPECT_EQ(Items(), (QStringList{"c", "h"}));
    EXPECT_EQ(toggle->text(), kTakeBack) << "the caption follows the focus only";

    // Nothing selected: nothing changes.
    Click(toggle);
    EXPECT_EQ(edit->text(), QStringLiteral("cpp"));
    EXPECT_EQ(Items(), (QStringList{"c", "h"}));

    Click(edit);
    EXPECT_EQ(toggle->text(), kAdd);
    ClickItem(0);
    EXPECT_EQ(toggle->text(), kTakeBack);
    // Typing turns the button back to "＞＞" even while the text changes
    // without a new focus.
    QTest::keyClicks(edit, "x");
    EXPECT_EQ(toggle->text(), kAdd);
    QTest::keyClick(dialog, Qt::Key_Escape);
  });
  EXPECT_EQ(result, QDialog::Rejected);
  EXPECT_EQ(ext, (ExtList{"c", "cpp", "h"}));
}

TEST_F(CExtSettingDlgTest, CloseIsRefusedOnAnEmptyListWhichStaysEmptied) {
  const int result = Run([&] {
    for (int i = 0; i < 3; ++i) {
      ClickItem(0);
      Click(toggle);
    }
    EXPECT_EQ(list->count(), 0);
    messages.ExpectOk();
    Click(ok);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("登録数１件以上必要です。")});
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(ext.empty());
    QTest::keyClick(dialog, Qt::Key_Escape);
  });
  EXPECT_EQ(result, QDialog::Rejected);
  EXPECT_TRUE(ext.empty()) << "cancelling does not restore a stored list";
  EXPECT_EQ(vbExt, ExtList{"vbs"});
}

TEST_F(CExtSettingDlgTest, EscAfterAComboSwitchKeepsTheStoredListOnly) {
  const int result = Run([&] {
    NextTarget();
    EXPECT_EQ(combo->currentText(), QStringLiteral("VB Script"));
    EXPECT_EQ(Items(), QStringList{"vbs"});
    Type("wsf");
    Click(toggle);
    // The same extension may stand in another list.
    Type("c");
    Click(toggle);
    EXPECT_EQ(Items(), (QStringList{"vbs", "wsf", "c"}));

    NextTarget();
    EXPECT_EQ(combo->currentText(), QStringLiteral("Object PASCAL"));
    EXPECT_EQ(Items(), QStringList{"pas"});
    EXPECT_EQ(vbExt, (ExtList{"vbs", "wsf", "c"}));
    Type("dpr");
    Click(toggle);
    QTest::keyClick(dialog, Qt::Key_Escape);
  });
  EXPECT_EQ(result, QDialog::Rejected);
  EXPECT_EQ(ext, (ExtList{"c", "cpp", "h"}));
  EXPECT_EQ(vbExt, (ExtList{"vbs", "wsf", "c"}));
  EXPECT_EQ(opExt, ExtList{"pas"});
}

TEST_F(CExtSettingDlgTest, CloseStoresTheListOnViewOnlyAndAllowsOtherEmptyLists) {
  opExt.clear();
  const int result = Run([&] {
    NextTarget();
    ClickItem(0);
    Click(toggle);  // the VBScript list is now empty on view
    NextTarget();   // stored empty; the empty ObjectPascal list is on view
    Type("pas");
    Click(toggle);
    Click(ok);
  });
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_EQ(ext, (ExtList{"c", "cpp", "h"}));
  EXPECT_TRUE(vbExt.empty());
  EXPECT_EQ(opExt, ExtList{"pas"});
}

}  // namespace
}  // namespace quorvix
