/*
 * Checks how the result list is divided into pages and drawn, on PDF printers for whole jobs and
 * on images where pixels matter. BeginPrinting reads the list, prepares fonts and layout and
 * returns the number of pages; PrintPage then draws one page, and EndPrinting releases the fonts
 * but leaves the layout readable. PrintDocument runs that sequence for a whole job. Because the
 * rows per page depend on fonts and resolution, the tests take them from the layout and derive the
 * expected page counts.
 */
#include "gui/widgets/list_printer.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <memory>
#include <string>
#include <vector>

#include "gui/widgets/font_substitution.h"
#include "gui/widgets/list_view_ex.h"
#include "gui/widgets/result_list_model.h"
#include "support/temp_dir.h"

namespace quorvix {
namespace {

// Both carry full alpha because pixel() on an RGB32 image returns it, so whole values can be
// compared.
constexpr QRgb kWhite = 0xffffffff;
constexpr QRgb kBlack = 0xff000000;

RowTexts MakeRow(const std::string& name) {
  return {name, "1024", "2007.04.21 15:07:17", "5", "3", "1", "33.3 ", "20.0 "};
}

std::unique_ptr<QPrinter> PdfPrinter(const std::string& path, int dpi) {
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer->setOutputFormat(QPrinter::PdfFormat);
  printer->setResolution(dpi);
  printer->setPageSize(QPageSize(QPageSize::A4));
  printer->setOutputFileName(QString::fromStdString(path));
  return printer;
}

// The number of page objects in a PDF file ("/Type /Page", not "/Pages").
int PdfPageCount(const std::string& bytes) {
  const std::string key = "/Type /Page";
  int count = 0;
  // Advances by one from each match. "/Type /Pages" also contains the key, so the character after
  // it decides whether it counts.
  for (size_t at = bytes.find(key); at != std::string::npos; at = bytes.find(key, at + 1)) {
    if (at + key.size() >= bytes.size() || bytes[at + key.size()] != 's') ++count;
  }
  return count;
}

// A white page at 300 dpi: 1400 x 1800 pixels.
QImage Canvas() {
  QImage image(1400, 1800, QImage::Format_RGB32);
  // 300 dpi is 300 / 0.0254, about 11811 dots per metre. Fonts and line heights follow from this
  // resolution.
  image.setDotsPerMeterX(11811);
  image.setDotsPerMeterY(11811);
  image.fill(Qt::white);
  return image;
}

// The rightmost x in [left, right) x [top, bottom) that is not white, or -1.
int InkRight(const QImage& image, int left, int top, int right, int bottom) {
  // Scans from the right and stops at the first column with ink. The limits are half-open, so
  // right and bottom themselves are not examined.
  for (int x = right - 1; x >= left; --x) {
    for (int y = top; y < bottom; ++y) {
      if (image.pixel(x, y) != kWhite) return x;
    }
  }
  return -1;
}

class ListPrinterTest : public ::testing::Test {
 protected:
  // The font substitutions are installed before the list is created, so it can resolve its font
  // through them. The column width table is shared by the whole process and is reset on both sides
  // of a test.
  void SetUp() override {
    InstallFontSubstitutions();
    ResetColumnWidthTable();
    list = std::make_unique<CListViewEx>();
    printer.SetListCtrl(list.get());
    printer.SetTitle(QStringLiteral("Result list"));
  }
  void TearDown() override { ResetColumnWidthTable(); }

  void AddRows(int count, const std::string& name = "/src/file.c") {
    list->Rows().AppendRows(std::vector<RowTexts>(static_cast<size_t>(count), MakeRow(name)));
  }

  // Page `page` drawn on a fresh canvas.
  QImage Render(int page) {
    // Needs a BeginPrinting call with a canvas of the same size beforehand, as the layout and
    // fonts come from there.
    QImage image = Canvas();
    QPainter painter(&image);
    printer.PrintPage(painter, page);
    return image;
  }

  testing::TempDir dir;
  // Held by pointer so that a test can destroy the list while the printer still refers to it.
  std::unique_ptr<CListViewEx> list;
  CListPrinter printer;
};

TEST_F(ListPrinterTest, BeginPrintingSizesFontsForThePrinterAndReadsTheList) {
  QFont listFont = list->font();
  // Two attributes are set to tell them apart: the print fonts drop the italic but keep the
  // underline.
  listFont.setItalic(true);
  listFont.setUnderline(true);
  list->setFont(listFont);
  list->horizontalHeader()->moveSection(0, 7);  // column 1 shown last
  AddRows(3);

  const auto pdf = PdfPrinter(dir / "fonts.pdf", 600);
  EXPECT_EQ(printer.BeginPrinting(*pdf), 1);
  struct Expected {
    PrintFontRole role;
    int pixelSize;
    bool bold;
  };
  // At 600 dpi, 100 pixels are 12 points, 75 are 9, and 83 are 10 (83.3 rounded down).
  for (const Expected& e :
       {Expected{PrintFontRole::kTitle, 100, true}, Expected{PrintFontRole::kFooter, 83, false},
        Expected{PrintFontRole::kHeading, 75, true}, Expected{PrintFontRole::kRow, 83, false}}) {
    SCOPED_TRACE(static_cast<int>(e.role));
    const QFont* font = printer.Font(e.role);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->pixelSize(), e.pixelSize);
    EXPECT_EQ(font->weight(), e.bold ? QFont::Bold : QFont::Normal);
    EXPECT_FALSE(font->italic());
    EXPECT_TRUE(font->underline());  // copied from the list's font
    EXPECT_EQ(font->family(), UiFontFamily());
  }

  const PrintLayout& layout = printer.Layout();
  const QSize page = pdf->pageRect(QPrinter::DevicePixel).size().toSize();
  EXPECT_EQ(layout.page, (Rect{0, 0, page.width(), page.height()}));
  EXPECT_EQ(layout.rowCount, 3);
  // Section 0 was moved to the last place, so the printed order follows what the header shows and
  // not the model.
  EXPECT_EQ(layout.columnOrder, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 0}));

  printer.EndPrinting();
  EXPECT_EQ(printer.Font(PrintFontRole::kRow), nullptr);
  // EndPrinting has dropped the fonts only; the page count and the layout last until this call.
  printer.ResetLayout();
  EXPECT_EQ(printer.PageCount(), 0);
  EXPECT_EQ(printer.Layout().page, Rect{});
}

TEST_F(ListPrinterTest, PrintDocumentPrintsThePagesOfTheRangeAndTheCopies) {
  // The rows a page holds: as many row lines as fit under the column titles.
  {
    AddRows(1);
    const auto pdf = PdfPrinter(dir / "probe.pdf", 300);
    ASSERT_EQ(printer.BeginPrinting(*pdf), 1);
    printer.EndPrinting();
  }
  // A copy, since the jobs below compute the printer's layout again.
  const PrintLayout probe = printer.Layout();
  const int perPage = probe.rowsPerPage;
  ASSERT_GT(perPage, 10);
  // The column titles take one row line, so perPage rows need perPage + 1 lines. Those must fit
  // into the body, and one line more must not.
  EXPECT_LE(probe.body.top + (perPage + 1) * probe.rowHeight, probe.body.bottom);
  EXPECT_GT(probe.body.top + (perPage + 2) * probe.rowHeight, probe.body.bottom);

  struct Case {
    const char* name;
    int fullPages;  // rows = fullPages * perPage + extraRows
    int extraRows;
    int from, to;
    int copies;
    int pages;  // printed, one copy
  };
  // From and to of 0 mean all pages. With 2 * perPage + 1 rows there are three pages, so the range
  // 3 to 9 is cut to page 3 and prints one.
  const Case cases[] = {
      {"one row", 0, 1, 0, 0, 1, 1},
      {"one full page", 1, 0, 0, 0, 1, 1},
      {"one row more", 1, 1, 0, 0, 1, 2},
      {"pages 2 to 3 of 3", 2, 1, 2, 3, 1, 2},
      {"range cut to the last page", 2, 1, 3, 9, 1, 1},
      {"two copies", 1, 1, 0, 0, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    list->Rows().Clear();
    AddRows(c.fullPages * perPage + c.extraRows);
    const std::string path = dir / (std::string(c.name) + ".pdf");
    const auto pdf = PdfPrinter(path, 300);
    pdf->setFromTo(c.from, c.to);
    pdf->setCopyCount(c.copies);
    // A printer that makes copies itself receives the pages once; otherwise the job has to repeat
    // them, and the file holds pages times copies.
    const int copiesMadeHere = pdf->supportsMultipleCopies() ? 1 : c.copies;
    ASSERT_TRUE(printer.PrintDocument(*pdf));
    EXPECT_EQ(printer.Layout().rowsPerPage, perPage);
    EXPECT_EQ(PdfPageCount(testing::ReadWholeFile(path)), c.pages * copiesMadeHere);
    EXPECT_EQ(printer.Font(PrintFontRole::kRow), nullptr);  // the job has ended
  }

  // A list of 200 rows fills whole pages and ends on a partial one.
  list->Rows().Clear();
  AddRows(200);
  const std::string path = dir / "200 rows.pdf";
  ASSERT_TRUE(printer.PrintDocument(*PdfPrinter(path, 300)));
  // Rounds up: with 60 rows a page, for example, (200 + 59) / 60 gives 4, three full pages and one
  // of 20 rows.
  const int pages = (200 + perPage - 1) / perPage;
  EXPECT_GE(pages, 2);
  EXPECT_EQ(printer.PageCount(), pages);
  EXPECT_EQ(PdfPageCount(testing::ReadWholeFile(path)), pages);
}

// The sheets go out in the printer's page order (reverse order asked for in
// the print dialog), copies included; a job cancelled part-way leaves no
// output file behind.
TEST_F(ListPrinterTest, PageOrderIsHonouredAndACancelledJobLeavesNoFile) {
  AddRows(200);
  std::vector<int> sheets;
  // Called once for each sheet. The third argument is the page number, and returning true lets the
  // job go on.
  const auto record = [&sheets](int, int, int page) {
    sheets.push_back(page);
    return true;
  };
  {
    const std::string path = dir / "forward.pdf";
    const auto pdf = PdfPrinter(path, 300);
    ASSERT_EQ(printer.PrintDocument(*pdf, record), CListPrinter::Outcome::kPrinted);
  }
  const int pages = printer.PageCount();
  // With fewer than three pages, the cancelled job below would have little left to stop.
  ASSERT_GE(pages, 3);
  std::vector<int> forward(static_cast<size_t>(pages));
  for (int i = 0; i < pages; ++i) forward[static_cast<size_t>(i)] = i + 1;
  EXPECT_EQ(sheets, forward);

  sheets.clear();
  const std::string reversedPath = dir / "reversed.pdf";
  const auto reversed = PdfPrinter(reversedPath, 300);
  reversed->setPageOrder(QPrinter::LastPageFirst);
  ASSERT_EQ(printer.PrintDocument(*reversed, record), CListPrinter::Outcome::kPrinted);
  EXPECT_EQ(sheets, std::vector<int>(forward.rbegin(), forward.rend()));
  EXPECT_EQ(PdfPageCount(testing::ReadWholeFile(reversedPath)), pages);

  const std::string cancelledPath = dir / "cancelled.pdf";
  int told = 0;
  EXPECT_EQ(printer.PrintDocument(*PdfPrinter(cancelledPath, 300),
                                  [&told](int sheet, int total, int) {
                                    ++told;
                                    EXPECT_GE(total, 3);
                                    // Sheet 1 passes and sheet 2 is refused, so the callback has
                                    // run twice and is not asked about sheet 3.
                                    return sheet < 2;  // stop before the second sheet
                                  }),
            CListPrinter::Outcome::kCancelled);
  EXPECT_EQ(told, 2);
  EXPECT_FALSE(QFile::exists(QString::fromStdString(cancelledPath)));
  EXPECT_EQ(printer.Font(PrintFontRole::kRow), nullptr);  // the job has ended
}

TEST_F(ListPrinterTest, PrintDocumentWithNothingToPrintOrNoOutput) {
  {
    SCOPED_TRACE("an empty list");
    const auto pdf = PdfPrinter(dir / "empty.pdf", 300);
    // Nothing to print is a success, not a failure, and must not leave an empty file.
    EXPECT_TRUE(printer.PrintDocument(*pdf));
    EXPECT_EQ(printer.PageCount(), 0);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(dir / "empty.pdf")));
  }
  AddRows(3);
  {
    SCOPED_TRACE("a range beyond the last page");
    const auto pdf = PdfPrinter(dir / "beyond.pdf", 300);
    // Three rows fill only page 1, so a range starting at 2 selects nothing; that too is a success
    // without a file.
    pdf->setFromTo(2, 5);
    EXPECT_TRUE(printer.PrintDocument(*pdf));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(dir / "beyond.pdf")));
  }
  {
    SCOPED_TRACE("an output file that cannot be written");
    const auto pdf = PdfPrinter(dir / "missing/folder/list.pdf", 300);
    // A job that cannot start returns false and must still release its fonts.
    EXPECT_FALSE(printer.PrintDocument(*pdf));
    EXPECT_EQ(printer.Font(PrintFontRole::kRow), nullptr);
  }
}

TEST_F(ListPrinterTest, RulesAndTextsStayInsideTheirRectangles) {
  // File names far wider than the page: the first column is cut at the body's
  // right edge.
  AddRows(4, "/" + std::string(200, 'W'));
  QImage canvas = Canvas();
  ASSERT_EQ(printer.BeginPrinting(canvas, canvas.size()), 1);
  const PrintLayout& layout = printer.Layout();
  // The name column alone is wider than the page, so its right edge is clamped to the body's. The
  // pixel checks below rely on it.
  ASSERT_EQ(layout.cells[0].right, layout.body.right);
  const QImage image = Render(1);

  const int left = layout.printable.left;
  const int right = layout.printable.right;
  const int hT = layout.titleLineHeight;
  // The header's rule starts one and a half title lines below the header's top, the footer's half
  // a line below the footer's top. Each is 5 pixels thick and covers left up to, but not
  // including, right.
  for (const int top : {layout.header.top + 3 * hT / 2, layout.footer.top + hT / 2}) {
    SCOPED_TRACE(top);
    for (int y = top; y < top + 5; ++y) {
      EXPECT_EQ(image.pixel(left, y), kBlack);
      EXPECT_EQ(image.pixel(right - 1, y), kBlack);
      EXPECT_EQ(image.pixel(left - 1, y), kWhite);
      EXPECT_EQ(image.pixel(right, y), kWhite);
    }
    EXPECT_EQ(image.pixel(right - 1, top - 1), kWhite);
    EXPECT_EQ(image.pixel(right - 1, top + 5), kWhite);
  }

  // The rows reach the body's right edge and nothing passes it.
  EXPECT_GT(InkRight(image, right - 40, layout.body.top, right, layout.body.bottom), right - 40);
  EXPECT_EQ(InkRight(image, right, 0, image.width(), image.height()), -1);
}

TEST_F(ListPrinterTest, APageBeforeTheListIsNumberedAndCountedInEveryFooter) {
  AddRows(4);
  printer.SetPagesBefore(1);
  QImage canvas = Canvas();
  // The page before is left out of the returned count; it only shifts the numbers in the footer.
  ASSERT_EQ(printer.BeginPrinting(canvas, canvas.size()), 1);  // the list's own pages
  const PrintLayout& layout = printer.Layout();
  const QRect footer(layout.footer.left, layout.footer.top,
                     layout.footer.right - layout.footer.left,
                     layout.footer.bottom - layout.footer.top);
  // PrintFooter takes the number within the whole printout, while PrintPage in Render() takes the
  // list's own. With one page before, list page 1 matches footer 2.
  const auto footerOnly = [&](int page) {
    QImage image = Canvas();
    QPainter painter(&image);
    printer.PrintFooter(painter, page);
    return image;
  };

  // The page before: its footer alone, rule and text, nothing above it.
  const QImage before = footerOnly(1);
  EXPECT_EQ(before.pixel(layout.printable.left, layout.footer.top + layout.titleLineHeight / 2),
            kBlack);
  EXPECT_EQ(InkRight(before, 0, 0, before.width(), layout.footer.top), -1);
  // QRect::right() is the last column inside, so 1 is added to get the exclusive limit InkRight
  // expects.
  EXPECT_NE(InkRight(before, footer.left(), layout.footer.bottom - layout.footerLineHeight,
                     footer.right() + 1, layout.footer.bottom),
            -1);

  // The list's page reads "Page 2 of 2", as the footer of page 2 does, not
  // "Page 1 of 2" as the page before.
  const QImage listPage = Render(1);
  EXPECT_EQ(listPage.copy(footer), footerOnly(2).copy(footer));
  EXPECT_NE(listPage.copy(footer), before.copy(footer));

  // Without pages before, the list's first page is the printout's first.
  printer.SetPagesBefore(0);
  // No new BeginPrinting is needed: the number of pages before is read when the footer is drawn.
  EXPECT_EQ(Render(1).copy(footer), footerOnly(1).copy(footer));
}

TEST_F(ListPrinterTest, AnAmpersandIsPrintedAsItself) {
  // If the ampersand were taken as a shortcut mark, "a&b" would print as wide as "ab", and "a&&b"
  // would lose one of its two.
  for (const char* name : {"a&b", "ab", "a&&b"}) list->Rows().AppendRow(MakeRow(name));
  QImage canvas = Canvas();
  ASSERT_EQ(printer.BeginPrinting(canvas, canvas.size()), 1);
  const PrintLayout& layout = printer.Layout();
  const QImage image = Render(1);

  std::vector<int> inkRight;
  for (int row = 0; row < 3; ++row) {
    const Rect cell = RowCell(layout, row, 0);
    inkRight.push_back(InkRight(image, cell.left, cell.top, cell.right, cell.bottom));
  }
  // Measured for the canvas, so the width is in the same 300 dpi pixels as the ink.
  const int ampersand =
      QFontMetrics(*printer.Font(PrintFontRole::kRow), &canvas).horizontalAdvance('&');
  ASSERT_GT(ampersand, 4);
  EXPECT_GT(inkRight[0], inkRight[1] + ampersand / 2);  // "a&b" is wider than "ab"
  EXPECT_GT(inkRight[2], inkRight[0] + ampersand / 2);  // "&&" stays two characters
}

TEST_F(ListPrinterTest, CellTextsAreReadWhenThePageIsDrawn) {
  AddRows(10);
  QImage canvas = Canvas();
  ASSERT_EQ(printer.BeginPrinting(canvas, canvas.size()), 1);
  const PrintLayout& layout = printer.Layout();
  // Skips the line of column titles at the top of the body, which is drawn whether or not there
  // are rows.
  const int rowsTop = layout.body.top + layout.rowHeight;
  const auto rowsInk = [&](const QImage& image) {
    return InkRight(image, layout.body.left, rowsTop, layout.body.right, layout.body.bottom);
  };
  ASSERT_NE(rowsInk(Render(1)), -1);

  // The layout still counts ten rows from BeginPrinting, but the texts are fetched while drawing,
  // so rows that have gone come out blank.
  list->Rows().Clear();
  EXPECT_EQ(rowsInk(Render(1)), -1);
  // The printer was given a plain pointer to the list, so it has to notice the destruction itself
  // and draw the page without rows.
  list.reset();  // the list itself gone
  const QImage image = Render(1);
  EXPECT_EQ(rowsInk(image), -1);
  EXPECT_NE(InkRight(image, 0, 0, image.width(), rowsTop), -1);  // header and titles still drawn
}

}  // namespace
}  // namespace quorvix
