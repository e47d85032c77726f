// The About box (caption "ﾊﾞｰｼﾞｮﾝ情報"): a picture of the program, the
// version line "Quorvix Proffesional Version 4.1", "www(&W)", which opens
// the maker's web page, and "閉じる(&C)", the default button, which closes
// the box (Esc and the close box close it too).
//
// The web page address is a setting: section "Settings", entry "WebPage" of
// the user's store, kDefaultWebPage when the entry is absent. It is read
// when "www(&W)" is clicked and opened through the platform's shell opening,
// which opens http and https addresses only; a refused address or a failure
// of the desktop shows nothing, as the box ignores the result.
#pragma once

#include <QDialog>
#include <QPixmap>
#include <QString>
#include <string_view>

class QLabel;
class QPushButton;

namespace quorvix {

inline constexpr std::string_view kEntryWebPage = "WebPage";  // in section "Settings"
inline constexpr std::string_view kDefaultWebPage = "https://quorvix.example/";

class CAboutDlg : public QDialog {
  Q_OBJECT

 public:
  // objectNames of the controls.
  static constexpr char kPictureName[] = "picture";
  static constexpr char kVersionName[] = "versionText";
  static constexpr char kWebButtonName[] = "webButton";  // "www(&W)"
  static constexpr char kCloseButtonName[] = "closeButton";

  explicit CAboutDlg(QWidget* parent = nullptr);
  ~CAboutDlg() override;

  // The version line the box shows.
  static QString VersionText();
  // The picture of the box: 301 by 178 pixels, drawn by the program.
  static QPixmap Picture();

  // "www(&W)": opens the address stored in the settings (kDefaultWebPage
  // when none is stored). The result is not reported.
  void OnWebPage();

 private:
  QString m_strVersion;
  QLabel* m_version = nullptr;
};

}  // namespace quorvix
