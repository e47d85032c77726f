// quorvix-render-icons FOLDER: draws the application icon (PaintAppIcon)
// into FOLDER in the hicolor icon-theme layout: <n>x<n>/apps/quorvix.png for
// every size a desktop asks for, and scalable/apps/quorvix.svg. The icons
// under res/icons/hicolor are made with it (scripts/make-icons.sh), so the
// desktop, the window and the About box all show the same drawing.
//
// Every file is written whole or not at all: a failed run leaves the icons
// that were there before.
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QSvgGenerator>
#include <cstdio>

#include "gui/frame/toolbar_icons.h"

namespace {

// The sizes of the fixed-size icons (the usual hicolor sizes, from the
// smallest menu entry to a large launcher tile).
constexpr int kPngSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// The size the SVG declares; it scales to any other.
constexpr int kSvgSize = 256;

// Opens a QSaveFile for `path` after making its folder. Prints why and
// returns false when that fails.
bool Open(const QString& path, QSaveFile& file) {
  if (!QDir().mkpath(QFileInfo(path).path())) {
    std::fprintf(stderr, "quorvix-render-icons: cannot create the folder of %s\n",
                 qPrintable(QDir::toNativeSeparators(path)));
    return false;
  }
  file.setFileName(path);
  if (!file.open(QIODevice::WriteOnly)) {
    std::fprintf(stderr, "quorvix-render-icons: cannot write %s: %s\n",
                 qPrintable(QDir::toNativeSeparators(path)), qPrintable(file.errorString()));
    return false;
  }
  return true;
}

bool Commit(QSaveFile& file) {
  if (file.commit()) return true;
  std::fprintf(stderr, "quorvix-render-icons: cannot write %s: %s\n",
               qPrintable(QDir::toNativeSeparators(file.fileName())),
               qPrintable(file.errorString()));
  return false;
}

bool WritePng(const QString& path, int side) {
  QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    QPainter painter(&image);
    quorvix::PaintAppIcon(painter, QRectF(0, 0, side, side));
  }
  QSaveFile file;
  if (!Open(path, file)) return false;
  if (!image.convertToFormat(QImage::Format_ARGB32).save(&file, "PNG")) {
    std::fprintf(stderr, "quorvix-render-icons: cannot encode %s\n",
                 qPrintable(QDir::toNativeSeparators(path)));
    file.cancelWriting();
    return false;
  }
  return Commit(file);
}

bool WriteSvg(const QString& path) {
  QSaveFile file;
  if (!Open(path, file)) return false;
  QSvgGenerator svg;
  svg.setOutputDevice(&file);
  svg.setSize(QSize(kSvgSize, kSvgSize));
  svg.setViewBox(QRect(0, 0, kSvgSize, kSvgSize));
  svg.setResolution(96);  // so that renderers at the usual 96 dpi read 256 pixels
  svg.setTitle(QStringLiteral("Quorvix"));
  svg.setDescription(QStringLiteral("The Quorvix application icon"));
  {
    QPainter painter;
    if (!painter.begin(&svg)) {
      std::fprintf(stderr, "quorvix-render-icons: cannot draw %s\n",
                   qPrintable(QDir::toNativeSeparators(path)));
      file.cancelWriting();
      return false;
    }
    quorvix::PaintAppIcon(painter, QRectF(0, 0, kSvgSize, kSvgSize));
  }
  return Commit(file);
}

}  // namespace

int main(int argc, char** argv) {
  // Drawing needs no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication qtApp(argc, argv);
  const QStringList arguments = QCoreApplication::arguments();
  if (arguments.size() != 2 || arguments[1].isEmpty()) {
    std::fprintf(stderr,
                 "usage: quorvix-render-icons FOLDER\n"
                 "writes FOLDER/<n>x<n>/apps/quorvix.png and "
                 "FOLDER/scalable/apps/quorvix.svg\n");
    return 2;
  }
  const QDir folder(arguments[1]);
  bool ok = true;
  for (int side : kPngSizes)
    ok = WritePng(folder.filePath(QStringLiteral("%1x%1/apps/quorvix.png").arg(side)), side) && ok;
  ok = WriteSvg(folder.filePath(QStringLiteral("scalable/apps/quorvix.svg"))) && ok;
  return ok ? 0 : 1;
}
