#include "platform/print_preview_dlg.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QToolBar>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/fail_test.h"
#include "platform/modal_dialog.h"
#include "platform/preview_page_view.h"
#include "platform/print_dialog.h"
#include "support/temp_dir.h"

namespace quorvix::platform {
namespace {

using testing::FailTest;

// A long document (327 pages upright, 460 across) that records what the
// preview asks of it.
struct CountingDocument {
  int layouts = 0;
  QSize pageSize;
  int dpiY = 0;
  std::vector<int> drawn;

  PreviewPages Pages() {
    return {[this](QPaintDevice& device, QSize size) {
              ++layouts;
              pageSize = size;
              dpiY = device.logicalDpiY();
              return size.width() > size.height() ? 460 : 327;
            },
            [this](QPainter& painter, int page) {
              drawn.push_back(page);
              painter.drawText(QPoint(100, 100), QString::number(page));
            }};
  }
  // Whether every page drawn since the last call is in [first, last]; forgets them.
  bool DrewOnly(int first, int last) {
    const bool within = !drawn.empty() && std::all_of(drawn.begin(), drawn.end(), [&](int page) {
      return page >= first && page <= last;
    });
    drawn.clear();
    return within;
  }
};

std::unique_ptr<QPrinter> PdfPrinter() {
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer->setOutputFormat(QPrinter::PdfFormat);
  printer->setPageSize(QPageSize(QPageSize::A4));
  printer->setPageOrientation(QPageLayout::Portrait);
  return printer;
}

class PrintPreviewDialogTest : public ::testing::Test {
 protected:
  PrintPreviewDialogTest()
      : printer(PdfPrinter()), dialog(printer.get(), document.Pages(), true, nullptr) {
    dialog.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  }

  // Draws the view as the screen would and returns what the page field shows.
  std::string Paint() {
    QCoreApplication::processEvents();
    dialog.pageView()->viewport()->grab();
    return (dialog.findChild<QLineEdit*>(PrintPreviewDialog::kPageNumber)->text() +
            dialog.findChild<QLabel*>(PrintPreviewDialog::kPageCount)->text())
        .toStdString();
  }
  QAction* Action(const char* name) {
    QAction* action = dialog.findChild<QAction*>(name);
    EXPECT_NE(action, nullptr) << name;
    return action;
  }
  void Trigger(const char* name) {
    QAction* action = Action(name);
    ASSERT_TRUE(action->isEnabled()) << name;
    action->trigger();
  }

  CountingDocument document;
  std::unique_ptr<QPrinter> printer;
  PrintPreviewDialog dialog;
};

TEST_F(PrintPreviewDialogTest, OpensDrawingOnlyThePagesInViewLaidOutOnThePrinter) {
  EXPECT_EQ(Paint(), "1 / 327 ");
  EXPECT_TRUE(document.DrewOnly(1, 2));
  EXPECT_EQ(document.layouts, 1);
  EXPECT_EQ(document.pageSize, printer->pageRect(QPrinter::DevicePixel).size().toSize());
  EXPECT_EQ(document.dpiY, printer->logicalDpiY());
  EXPECT_FALSE(Action(PrintPreviewDialog::kFirstPage)->isEnabled());

  Trigger(PrintPreviewDialog::kFitPage);
  Paint();
  EXPECT_TRUE(document.DrewOnly(1, 2));
}

TEST_F(PrintPreviewDialogTest, NavigationDrawsThePageShown) {
  Paint();
  document.drawn.clear();
  Trigger(PrintPreviewDialog::kNextPage);
  EXPECT_EQ(Paint(), "2 / 327 ");
  EXPECT_TRUE(document.DrewOnly(2, 3));
  Trigger(PrintPreviewDialog::kLastPage);
  EXPECT_EQ(Paint(), "327 / 327 ");
  EXPECT_TRUE(document.DrewOnly(326, 327));
  EXPECT_FALSE(Action(PrintPreviewDialog::kNextPage)->isEnabled());
  Trigger(PrintPreviewDialog::kPreviousPage);
  EXPECT_EQ(Paint(), "326 / 327 ");
  Trigger(PrintPreviewDialog::kFirstPage);
  EXPECT_EQ(Paint(), "1 / 327 ");

  // A page number typed in the field goes to that page.
  auto* field = dialog.findChild<QLineEdit*>(PrintPreviewDialog::kPageNumber);
  field->setFocus();
  field->selectAll();
  QTest::keyClicks(field, "200");
  QTest::keyClick(field, Qt::Key_Return);
  document.drawn.clear();
  EXPECT_EQ(Paint(), "200 / 327 ");
  EXPECT_TRUE(document.DrewOnly(200, 201));

  // Leaving the field untouched leaves the view where it was scrolled to.
  QScrollBar* bar = dialog.pageView()->verticalScrollBar();
  bar->setValue(bar->value() + 50);
  const int scrolled = bar->value();
  emit field->editingFinished();
  EXPECT_EQ(bar->value(), scrolled);
  EXPECT_EQ(Paint(), "200 / 327 ");
}

// A number typed past either end goes to that end, and the field shows the
// page shown; leaving the field without Enter puts the page shown back.
TEST_F(PrintPreviewDialogTest, ThePageFieldKeepsToThePagesThere) {
  auto* field = dialog.findChild<QLineEdit*>(PrintPreviewDialog::kPageNumber);
  const auto type = [&](const char* keys) {
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, keys);
  };
  const struct {
    const char* typed;
    const char* shown;
  } cases[] = {{"99999", "327 / 327 "}, {"0", "1 / 327 "}, {"12", "12 / 327 "}, {"", "12 / 327 "}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    type(c.typed);
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(Paint(), c.shown);
    EXPECT_EQ(dialog.currentPage(), std::stoi(c.shown));
  }

  type("300");
  dialog.pageView()->setFocus();
  EXPECT_EQ(Paint(), "12 / 327 ");
  EXPECT_EQ(dialog.currentPage(), 12);
}

// The dialog opens as wide as its bar, so every button is on the bar and
// none in its overflow menu.
TEST_F(PrintPreviewDialogTest, OpensWideEnoughForItsWholeBar) {
  Paint();
  const QToolBar* bar = dialog.findChild<QToolBar*>();
  ASSERT_NE(bar, nullptr);
  ASSERT_LE(bar->sizeHint().width(), dialog.screen()->availableGeometry().width());
  EXPECT_GE(bar->width(), bar->sizeHint().width());
  for (QAction* action : bar->actions()) {
    const QWidget* widget = bar->widgetForAction(action);
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(widget->isVisible()) << action->text().toStdString();
  }
}

// Paging through the whole document keeps only a few page images.
TEST_F(PrintPreviewDialogTest, KeepsFewPagesWhilePagingThrough) {
  Trigger(PrintPreviewDialog::kFitPage);
  for (int page = 1; page < 327; ++page) {
    Paint();
    Trigger(PrintPreviewDialog::kNextPage);
  }
  EXPECT_EQ(Paint(), "327 / 327 ");
  const PreviewPageView* view = dialog.pageView();
  EXPECT_LE(view->keptPageCount(), PreviewPageView::kKeptPages + 2);
  EXPECT_NE(view->KeptImage(327), nullptr);
  EXPECT_EQ(view->KeptImage(1), nullptr);
}

TEST_F(PrintPreviewDialogTest, OrientationChangesThePrinterAndLaysOutAgain) {
  Paint();
  Trigger(PrintPreviewDialog::kLandscape);
  EXPECT_EQ(printer->pageLayout().orientation(), QPageLayout::Landscape);
  EXPECT_EQ(document.layouts, 2);
  EXPECT_GT(document.pageSize.width(), document.pageSize.height());
  EXPECT_EQ(Paint(), "1 / 460 ");
  EXPECT_TRUE(document.DrewOnly(1, 2));
  EXPECT_TRUE(Action(PrintPreviewDialog::kLandscape)->isChecked());

  Trigger(PrintPreviewDialog::kLastPage);
  Trigger(PrintPreviewDialog::kPortrait);
  EXPECT_EQ(printer->pageLayout().orientation(), QPageLayout::Portrait);
  EXPECT_EQ(Paint(), "327 / 327 ");  // the page shown is cut to the new count
  EXPECT_TRUE(document.DrewOnly(326, 327));
}

TEST_F(PrintPreviewDialogTest, ZoomChangesTheScaleWithinItsRange) {
  Paint();
  PreviewPageView* view = dialog.pageView();
  const double fitWidth = view->scale();
  EXPECT_DOUBLE_EQ(fitWidth, view->FitWidthScale());
  Trigger(PrintPreviewDialog::kZoomIn);
  EXPECT_GT(view->scale(), fitWidth);
  for (int i = 0; i < 40; ++i) Action(PrintPreviewDialog::kZoomIn)->trigger();
  EXPECT_DOUBLE_EQ(view->scale(), 4 * view->ActualSizeScale());
  for (int i = 0; i < 60; ++i) Action(PrintPreviewDialog::kZoomOut)->trigger();
  EXPECT_DOUBLE_EQ(view->scale(), 0.1 * view->ActualSizeScale());
  Trigger(PrintPreviewDialog::kFitPage);
  EXPECT_DOUBLE_EQ(view->scale(), view->FitPageScale());
  EXPECT_LE(view->scale(), fitWidth);
  Paint();
  EXPECT_TRUE(document.DrewOnly(1, 327));

  // Zooming keeps the page shown, wherever the scroll range ends.
  Trigger(PrintPreviewDialog::kFitWidth);
  view->ShowPage(300);
  for (const char* zoom :
       {PrintPreviewDialog::kZoomOut, PrintPreviewDialog::kZoomOut, PrintPreviewDialog::kZoomIn,
        PrintPreviewDialog::kFitWidth, PrintPreviewDialog::kFitPage}) {
    Trigger(zoom);
    EXPECT_EQ(Paint(), "300 / 327 ") << zoom;
  }
}

// A text drawn in the preview is as wide, at the preview's scale, as it
// measured on the printer when the page was laid out.
TEST(PrintPreviewDialog, TextWidthsAreThePrinters) {
  const auto printer = PdfPrinter();
  QFont font;
  font.setPixelSize(120);
  const QString text = QStringLiteral("HHHHHHHHHHHHHHHHHHHH");
  int width = 0;
  const PreviewPages pages{[&](QPaintDevice& device, QSize) {
                             width = QFontMetrics(font, &device).horizontalAdvance(text);
                             return 1;
                           },
                           [&](QPainter& painter, int) {
                             painter.fillRect(QRect(0, 0, width, 150), Qt::black);
                             painter.setFont(font);
                             painter.drawText(QPoint(0, 400), text);
                           }};
  PrintPreviewDialog dialog(printer.get(), pages, false, nullptr);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  dialog.pageView()->viewport()->grab();
  const QImage* image = dialog.pageView()->KeptImage(1);
  ASSERT_NE(image, nullptr);
  // The rightmost dark pixel of the bar's rows and of the text's rows.
  const double scale = dialog.pageView()->scale() * image->devicePixelRatio();
  const QPoint origin = printer->pageRect(QPrinter::DevicePixel).topLeft().toPoint() * scale;
  const auto rightmost = [&](int fromY, int toY) {
    int right = -1;
    for (int y = int(fromY * scale); y < int(toY * scale); ++y)
      for (int x = 0; x < image->width(); ++x)
        if (qGray(image->pixel(x, origin.y() + y)) < 128) right = std::max(right, x);
    return right - origin.x();
  };
  const int bar = rightmost(10, 140);
  const int drawn = rightmost(200, 400);
  ASSERT_GT(bar, 100);
  EXPECT_NEAR(drawn, bar, bar * 0.02) << "the text's width in the preview differs";
}

TEST(RunPrintPreview, ThePrintButtonClosesThePreviewThenPrints) {
  const auto printer = PdfPrinter();
  CountingDocument document;
  ModalDialogHook dialogs(FailTest());
  int printed = 0;
  bool hadPrintButton = false;
  dialogs.Expect([&](QDialog& dialog) {
    QAction* print = dialog.findChild<QAction*>(PrintPreviewDialog::kPrint);
    hadPrintButton = print != nullptr;
    if (print) print->trigger();
    EXPECT_EQ(printed, 0);  // not while the preview is up
    return dialog.result();
  });
  RunPrintPreview(printer.get(), document.Pages(), nullptr, [&] { ++printed; });
  EXPECT_TRUE(hadPrintButton);
  EXPECT_EQ(printed, 1);
  EXPECT_EQ(dialogs.titles(), QStringList{"印刷プレビュー"});

  // Without a print function there is no print button.
  dialogs.Expect([&](QDialog& dialog) {
    hadPrintButton = dialog.findChild<QAction*>(PrintPreviewDialog::kPrint) != nullptr;
    return static_cast<int>(QDialog::Rejected);
  });
  RunPrintPreview(printer.get(), document.Pages(), nullptr);
  EXPECT_FALSE(hadPrintButton);
  EXPECT_TRUE(document.drawn.empty());  // never shown, never drawn
}

// Under the test hook the preview draws every page once onto the printer,
// then does what the hook says the user does.
TEST(RunPrintPreview, UnderTheHookDrawsEveryPageOnceOntoThePrinter) {
  testing::TempDir folder;
  const auto printer = PdfPrinter();
  int pages = 3;
  std::vector<int> drawn;
  const PreviewPages document{[&](QPaintDevice&, QSize) { return pages; },
                              [&](QPainter& painter, int page) {
                                drawn.push_back(page);
                                painter.drawText(QPoint(100, 100), QString::number(page));
                              }};
  PrintDialogHook hook(FailTest());
  const std::string pdf = folder / "preview.pdf";
  hook.SetPrintFile(QString::fromStdString(pdf));
  hook.ChooseInPreview([](QPrinter* p) { p->setPageOrientation(QPageLayout::Landscape); });
  hook.PressPrintInPreview();
  int printed = 0;
  RunPrintPreview(printer.get(), document, nullptr, [&] { ++printed; });
  EXPECT_EQ(drawn, (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(std::filesystem::exists(pdf));
  EXPECT_EQ(printer->pageLayout().orientation(), QPageLayout::Landscape);
  EXPECT_EQ(printed, 1);
  EXPECT_EQ(hook.previewsShown(), 1);

  // An empty document sends nothing to the printer.
  ASSERT_TRUE(std::filesystem::remove(pdf));
  pages = 0;
  RunPrintPreview(printer.get(), document, nullptr, [&] { ++printed; });
  EXPECT_FALSE(std::filesystem::exists(pdf));
  EXPECT_EQ(printed, 2);
}

}  // namespace
}  // namespace quorvix::platform
