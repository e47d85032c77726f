// The print preview of the list, opened as the user opens it: a long list
// opens drawing only the pages in view, laid out as it prints.
#include <QPrinter>
#include <QScreen>
#include <QTest>
#include <QToolBar>

#include "gui/frame/quorvix_view.h"
#include "gui/support/app_fixture.h"
#include "platform/preview_page_view.h"
#include "platform/print_preview_dlg.h"
#include "platform/trigger_action.h"

namespace quorvix::testing {
namespace {

using namespace platform;

class QuorvixViewPreviewTest : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    WriteUsualSettings();
    ASSERT_TRUE(Start());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Frame()));
  }
};

// The preview opens as wide as its bar in either language, so every button
// is on the bar, none in its overflow menu (on a screen too narrow for the
// bar, as wide as the screen).
class PreviewWidthTest : public AppFixture {};

TEST_F(PreviewWidthTest, ThePreviewOpensAsWideAsItsBar) {
  for (const char* language : {"ja", "en"}) {
    SCOPED_TRACE(language);
    WriteSettings(QByteArray("[Settings]\nLanguage=") + language +
                  "\n[Target]\next=\"c,\"\n[Mode]\nlang=-1\n");
    ASSERT_TRUE(Start());
    Rows().AppendRows(
        {RowTexts{"/w/a.c", "1", "2007.04.21 15:07:17", "1", "1", "0", "0.0 ", "0.0 "}});
    Commands().UpdateAll();
    dialogs.Expect([&](QDialog& dialog) {
      dialog.show();
      EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
      const QToolBar* bar = dialog.findChild<QToolBar*>();
      const int screenWidth = dialog.screen()->availableGeometry().width();
      EXPECT_GE(dialog.width(), std::min(bar->sizeHint().width(), screenWidth));
      if (bar->sizeHint().width() <= screenWidth) {
        for (QAction* action : bar->actions())
          EXPECT_TRUE(bar->widgetForAction(action)->isVisible()) << action->text().toStdString();
      }
      return QDialog::Rejected;
    });
    TriggerAction(Commands(), "cmd57609");
    app->ExitInstance();
    app.reset();
  }
}

TEST_F(QuorvixViewPreviewTest, ALongListOpensWithOnlyThePagesInViewDrawn) {
  const RowTexts row{"/w/a.c", "1234", "2007.04.21 15:07:17", "1", "1", "0", "33.3 ", "20.0 "};
  Rows().AppendRows(std::vector<RowTexts>(10000, row));
  Commands().UpdateAll();
  int portraitPages = 0;
  dialogs.Expect([&](QDialog& shown) {
    auto& dialog = dynamic_cast<PrintPreviewDialog&>(shown);
    dialog.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    dialog.pageView()->viewport()->grab();
    // Laid out on the session's printer, as the printout is.
    portraitPages = dialog.pageCount();
    EXPECT_EQ(portraitPages, View().printer().PageCount());
    EXPECT_GT(portraitPages, 100);
    EXPECT_LE(dialog.pageView()->keptPageCount(), 2);
    EXPECT_NE(dialog.pageView()->KeptImage(1), nullptr);

    dialog.findChild<QAction*>(PrintPreviewDialog::kLandscape)->trigger();
    EXPECT_EQ(dialog.pageCount(), View().printer().PageCount());
    EXPECT_GT(dialog.pageCount(), portraitPages);  // fewer rows fit on a page across
    dialog.findChild<QAction*>(PrintPreviewDialog::kClose)->trigger();
    return dialog.result();
  });
  TriggerAction(Commands(), "cmd57609");
  EXPECT_EQ(dialogs.titles(), QStringList{"印刷プレビュー"});
  EXPECT_EQ(View().SessionPrinter().pageLayout().orientation(), QPageLayout::Landscape);
}

}  // namespace
}  // namespace quorvix::testing
