/*
 * Renders the toolbar pictures and the application icon off screen and judges them by size and by
 * single pixels, with no stored reference images. The parameterised tests and the pairwise
 * comparison share one table of command ids, and small helpers turn the rendered pictures into one
 * pixel format before they are compared. The last test changes the palette of the whole
 * application and has to put it back, as later tests in the process would otherwise draw with its
 * colours.
 */
#include "gui/frame/toolbar_icons.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <QPainter>
#include <QPixmap>
#include <cstddef>
#include <cstdlib>
#include <iterator>
#include <string>

#include "platform/command_ids.h"

namespace quorvix {
namespace {

// A new toolbar button is covered once its id is added here. An id must not appear twice: it would
// equal itself in the pairwise comparison and repeat a test name.
constexpr int kButtonIds[] = {
    platform::kCmdExtSettings,     platform::kCmdFileOpen,  platform::kCmdTotal,
    platform::kCmdClear,           platform::kCmdSelectAll, platform::kCmdRecount,
    platform::kCmdOpenListRecount, platform::kCmdOpenList,  platform::kCmdSaveList,
    platform::kCmdSaveCsv,         platform::kCmdPrintList,
};

// Image equality also depends on the pixel format, so both sides of a comparison go through this
// conversion.
QImage Argb(const QImage& image) { return image.convertToFormat(QImage::Format_ARGB32); }

// Any alpha above 0 counts as visible. An image without pixels gives false, so an icon that failed
// to render does not pass.
bool HasVisiblePixel(const QImage& image) {
  const QImage argb = Argb(image);
  for (int y = 0; y < argb.height(); ++y)
    for (int x = 0; x < argb.width(); ++x)
      if (qAlpha(argb.pixel(x, y)) != 0) return true;
  return false;
}

// The ratio is fixed at 1.0 so that the result does not vary with the screen the tests run on.
QImage ToolbarImage(int id, QIcon::Mode mode = QIcon::Normal) {
  return Argb(ToolbarIcon(id).pixmap(kToolbarImageSize, 1.0, mode).toImage());
}

class ToolbarIconTest : public ::testing::TestWithParam<int> {};

TEST_P(ToolbarIconTest, RendersSharpAtEachDevicePixelRatio) {
  const QIcon icon = ToolbarIcon(GetParam());
  ASSERT_FALSE(icon.isNull());
  const struct {
    qreal ratio;
    QSize device_size;
  } cases[] = {{1.0, QSize(16, 15)}, {2.0, QSize(32, 30)}, {3.0, QSize(48, 45)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ratio);
    const QPixmap pixmap = icon.pixmap(kToolbarImageSize, c.ratio);
    EXPECT_EQ(pixmap.size(), c.device_size);
    // The larger pixmap must still report the logical size: 32 by 30 pixels at ratio 2 is 16 by
    // 15.
    EXPECT_EQ(pixmap.deviceIndependentSize(), QSizeF(kToolbarImageSize));
    EXPECT_TRUE(HasVisiblePixel(pixmap.toImage()));
  }
}

TEST_P(ToolbarIconTest, DisabledImageIsGreyedCopy) {
  const QImage normal = ToolbarImage(GetParam());
  const QImage disabled = ToolbarImage(GetParam(), QIcon::Disabled);
  // This must stop the test on a mismatch, because the loop reads both images at the same
  // coordinates.
  ASSERT_EQ(disabled.size(), normal.size());
  EXPECT_NE(disabled, normal);
  EXPECT_TRUE(HasVisiblePixel(disabled));
  for (int y = 0; y < disabled.height(); ++y) {
    for (int x = 0; x < disabled.width(); ++x) {
      const QRgb pixel = disabled.pixel(x, y);
      // Same shape, no colour, never more opaque than the normal image.
      EXPECT_EQ(qAlpha(pixel) == 0, qAlpha(normal.pixel(x, y)) == 0) << x << "," << y;
      EXPECT_LE(qAlpha(pixel), qAlpha(normal.pixel(x, y))) << x << "," << y;
      EXPECT_TRUE(qRed(pixel) == qGreen(pixel) && qGreen(pixel) == qBlue(pixel)) << x << "," << y;
    }
  }
}

// QIcon::paint draws the vectors straight onto the target; the result must
// match the pixmap the icon renders for the same device size.
TEST_P(ToolbarIconTest, PaintMatchesPixmap) {
  const QIcon icon = ToolbarIcon(GetParam());
  const QSize size(32, 30);
  QImage painted(size, QImage::Format_ARGB32_Premultiplied);
  painted.fill(Qt::transparent);
  {
    // The painter lives in its own block so that it has finished with the image before the image
    // is read.
    QPainter painter(&painted);
    icon.paint(&painter, QRect(QPoint(0, 0), size));
  }
  EXPECT_EQ(Argb(painted), Argb(icon.pixmap(size, 1.0).toImage()));
}

INSTANTIATE_TEST_SUITE_P(Buttons, ToolbarIconTest, ::testing::ValuesIn(kButtonIds),
                         [](const ::testing::TestParamInfo<int>& info) {
                           // The command name becomes part of the test name, so it must be unique
                           // and made of letters, digits and underscores.
                           return std::string(platform::CommandName(info.param));
                         });

TEST(ToolbarIconsTest, EachButtonHasItsOwnPicture) {
  for (std::size_t i = 0; i < std::size(kButtonIds); ++i) {
    // Starting at i + 1 compares each pair once and no picture with itself: 11 ids give 55 pairs.
    for (std::size_t j = i + 1; j < std::size(kButtonIds); ++j) {
      EXPECT_NE(ToolbarImage(kButtonIds[i]), ToolbarImage(kButtonIds[j]))
          << kButtonIds[i] << " vs " << kButtonIds[j];
    }
  }
}

TEST(ToolbarIconsTest, CommandsWithoutButtonHaveNoIcon) {
  // Besides real commands without a picture, 0 and -1 check that an id outside the table gives a
  // null icon too.
  for (int id : {platform::kCmdExit, platform::kCmdAbout, platform::kCmdPrint, 0, -1}) {
    EXPECT_TRUE(ToolbarIcon(id).isNull()) << id;
  }
}

TEST(AppIconTest, RendersSquareAtSmallAndLargeSizes) {
  for (int side : {16, 256}) {
    SCOPED_TRACE(side);
    const QImage image = Argb(AppIcon().pixmap(QSize(side, side), 1.0).toImage());
    ASSERT_EQ(image.size(), QSize(side, side));
    EXPECT_EQ(qAlpha(image.pixel(side / 2, side / 2)), 255);
  }
}

TEST(AppIconTest, PaintKeepsTheIconSquareAndCentred) {
  QImage image(64, 32, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    QPainter painter(&image);
    // The largest square in 64 by 32 has side 32 and, centred, starts at (64 - 32) / 2 = 16.
    // Columns 16 to 47 hold the icon, and the strips of 16 on both sides stay empty.
    PaintAppIcon(painter, QRectF(0, 0, 64, 32));
  }
  EXPECT_TRUE(HasVisiblePixel(image.copy(16, 0, 32, 32)));
  EXPECT_FALSE(HasVisiblePixel(image.copy(0, 0, 16, 32)));
  EXPECT_FALSE(HasVisiblePixel(image.copy(48, 0, 16, 32)));
}

}  // namespace
}  // namespace quorvix

namespace quorvix {
namespace {

// The gear and the sigma take the desktop's text colour: on a dark theme
// (light text) they are drawn light, so they stay visible.
TEST(ToolbarIconsTest, BarePicturesFollowThePalettesTextColour) {
  const QPalette saved = QGuiApplication::palette();
  for (const QColor& text : {QColor(Qt::white), QColor(Qt::black)}) {
    QPalette palette = saved;
    palette.setColor(QPalette::WindowText, text);
    QGuiApplication::setPalette(palette);
    for (int id : {platform::kCmdExtSettings, platform::kCmdTotal}) {
      const QImage image = ToolbarIcon(id).pixmap(QSize(32, 30)).toImage();
      int inked = 0;
      int near = 0;
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
          const QRgb pixel = image.pixel(x, y);
          // Soft edge pixels are passed over, so only nearly opaque ones are judged for colour.
          if (qAlpha(pixel) < 250) continue;
          ++inked;
          // Near means within 40 grey levels of the text: above 215 for white, below 40 for black.
          if (std::abs(qGray(pixel) - qGray(text.rgb())) < 40) ++near;
        }
      // Without this an empty picture would pass the next check with 0 equal to 0.
      EXPECT_GT(inked, 20) << id;
      EXPECT_EQ(near, inked) << id << " on text " << text.name().toStdString();
    }
  }
  QGuiApplication::setPalette(saved);
}

}  // namespace
}  // namespace quorvix
