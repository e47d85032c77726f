#include "gui/widgets/run_status.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>

namespace quorvix {
namespace {

// 中止 shows only while a run lasts; it and Esc (from any widget of the
// window) stop the run then, and Esc does nothing before or after.
TEST(CRunStatusTest, CancelAndEscStopOnlyARunningRun) {
  QMainWindow window;
  auto* field = new QLineEdit(&window);
  window.setCentralWidget(field);
  int cancels = 0;
  auto* status = new CRunStatus(&window, "message", "cancel", [&] { ++cancels; });
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  auto* button = window.findChild<QPushButton*>("cancel");
  ASSERT_NE(button, nullptr);
  field->setFocus();

  QTest::keyClick(field, Qt::Key_Escape);
  EXPECT_EQ(cancels, 0);
  EXPECT_FALSE(button->isVisible());

  status->Started();
  status->SetMessage(QStringLiteral("running"));
  EXPECT_TRUE(button->isVisible());
  EXPECT_EQ(window.findChild<QLabel*>("message")->text(), QStringLiteral("running"));
  QTest::keyClick(field, Qt::Key_Escape);
  EXPECT_EQ(cancels, 1);
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(cancels, 2);

  status->Ended();
  EXPECT_FALSE(button->isVisible());
  QTest::keyClick(field, Qt::Key_Escape);
  EXPECT_EQ(cancels, 2);
}

}  // namespace
}  // namespace quorvix
