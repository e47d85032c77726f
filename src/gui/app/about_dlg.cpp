/*
 * Builds the About box and draws its picture in code, so no image file is loaded for it. The
 * constructor creates the controls as children of the dialog, which deletes them with itself,
 * connects the two buttons, lays everything out and fills in the version label last. Picture and
 * VersionText are static and need no dialog, while OnWebPage looks up the address only when its
 * button is clicked.
 */
#include "gui/app/about_dlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <array>
#include <string>

#include "core/frame/settings_names.h"
#include "gui/frame/toolbar_icons.h"
#include "gui/widgets/dialog_units.h"
#include "platform/settings_profile.h"
#include "platform/shell_open.h"
#include "platform/ui_text.h"

namespace quorvix {

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("aboutDlg"));
  setWindowTitle(platform::UiText(QT_TRANSLATE_NOOP("Quorvix", "ﾊﾞｰｼﾞｮﾝ情報")));
  setWindowIcon(AppIcon());
  // CustomizeWindowHint drops the default title bar hints, so just the ones listed here are
  // requested.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  // Set before any button is sized, because the dialog units below are converted to pixels with
  // this font.
  setFont(DialogFont());
  const QFont dialogFont = font();

  auto* picture = new QLabel(this);
  picture->setObjectName(QString::fromLatin1(kPictureName));
  picture->setPixmap(Picture());
  picture->setAlignment(Qt::AlignCenter);

  m_version = new QLabel(this);
  m_version->setObjectName(QString::fromLatin1(kVersionName));

  auto* web = new QPushButton(platform::UiText(QT_TRANSLATE_NOOP("Quorvix", "www(&W)")), this);
  web->setObjectName(QString::fromLatin1(kWebButtonName));
  // Push buttons in a QDialog are auto-default, so this one would take over Enter while it has the
  // focus. Turning that off leaves Enter to the close button.
  web->setAutoDefault(false);
  web->setMinimumSize(DialogUnitsToPixels(dialogFont, 35, 14));
  connect(web, &QPushButton::clicked, this, &CAboutDlg::OnWebPage);

  auto* close = new QPushButton(platform::UiText(QT_TRANSLATE_NOOP("Quorvix", "閉じる(&C)")), this);
  close->setObjectName(QString::fromLatin1(kCloseButtonName));
  close->setDefault(true);
  close->setMinimumSize(DialogUnitsToPixels(dialogFont, 32, 14));
  connect(close, &QPushButton::clicked, this, &QDialog::accept);

  // The picture on top; under it the version line on the left and the two
  // buttons on the right, "www(&W)" before "閉じる(&C)".
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(m_version);
  bottom->addStretch();
  bottom->addWidget(web);
  bottom->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(picture);
  layout->addLayout(bottom);
  // Focus starts on the close button and Tab then moves to the web button, although that one
  // stands first on screen and was created first.
  setTabOrder(close, web);
  close->setFocus();

  // The version line is set here and written to its control, whatever the
  // control held before.
  m_strVersion = VersionText();
  m_version->setText(m_strVersion);
}

CAboutDlg::~CAboutDlg() = default;

QString CAboutDlg::VersionText() { return QStringLiteral("Quorvix Proffesional Version 4.1"); }

QPixmap CAboutDlg::Picture() {
  // The coordinates below are written for this size, so changing it means moving the bars and the
  // text too.
  constexpr int kWidth = 301;
  constexpr int kHeight = 178;
  QPixmap pixmap(kWidth, kHeight);
  pixmap.fill(Qt::white);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);

  QLinearGradient sky(0, 0, 0, kHeight);
  sky.setColorAt(0.0, QColor(0x1f, 0x3a, 0x5f));
  sky.setColorAt(1.0, QColor(0x3d, 0x6f, 0xa8));
  painter.fillRect(pixmap.rect(), sky);

  // A stylised bar chart of line counts rising to the right.
  constexpr std::array<int, 6> kBars = {34, 52, 45, 70, 88, 110};
  constexpr int kBaseline = 160;
  constexpr int kBarWidth = 22;
  const std::array<QColor, 2> colours = {QColor(0xf2, 0xa5, 0x41), QColor(0x8f, 0xd1, 0x7f)};
  for (size_t i = 0; i < kBars.size(); ++i) {
    // Bars stand 26 pixels apart: the last one starts at 140 + 5 * 26 = 270 and ends before 292,
    // just inside the axis, which runs to 293.
    const int x = 140 + static_cast<int>(i) * (kBarWidth + 4);
    // Heights are measured up from the baseline, as y grows downwards: the 110 pixel bar has its
    // top at 50.
    painter.fillRect(QRect(x, kBaseline - kBars[i], kBarWidth, kBars[i]), colours[i % 2]);
  }
  painter.setPen(QPen(Qt::white, 2));
  painter.drawLine(134, kBaseline, kWidth - 8, kBaseline);

  // The program's name and a line of "source code" on the left.
  QFont title(QStringLiteral("Sans Serif"));
  // Sized in pixels rather than points, so the text keeps its fit in the fixed picture at any
  // screen resolution.
  title.setPixelSize(30);
  title.setBold(true);
  painter.setFont(title);
  painter.setPen(Qt::white);
  painter.drawText(QRect(12, 18, 200, 40), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("Quorvix"));
  QFont mono(QStringLiteral("Monospace"));
  mono.setPixelSize(11);
  painter.setFont(mono);
  painter.setPen(QColor(0xd0, 0xe0, 0xf0));
  const std::array<const char*, 5> code = {"int main() {", "  // count", "  return 0;", "}",
                                           "/* steps */"};
  // The text baselines run from 82 to 82 + 4 * 16 = 146, which keeps the last line above the axis
  // at 160.
  for (size_t i = 0; i < code.size(); ++i)
    painter.drawText(16, 82 + static_cast<int>(i) * 16, QString::fromLatin1(code[i]));
  return pixmap;
}

void CAboutDlg::OnWebPage() {
  platform::SettingsProfile store;
  const std::string address =
      store.GetProfileString(kSectionSettings, kEntryWebPage, kDefaultWebPage);
  platform::OpenWebPage(QString::fromStdString(address));
}

}  // namespace quorvix
