#include "gui/frame/frame_resources.h"

#include <QtGlobal>
#include <map>

#include "platform/command_ids.h"

namespace quorvix {

using namespace platform;

const std::vector<MenuResource>& MainMenuResource() {
  static const std::vector<MenuResource> menus = {
      {"ﾌｧｲﾙ(&F)",
       {{kCmdFileOpen, "開く(&O)...\tCtrl+O"},
        {0, nullptr},
        {kCmdOpenList, "一覧を開く(&N)..."},
        {kCmdOpenListRecount, "一覧を開く・再計算あり(&R)..."},
        {kCmdSaveList, "表示一覧を保存(&S)..."},
        {kCmdSaveCsv, "表示一覧をCSVで保存(&V)..."},
        {0, nullptr},
        {kCmdPrintList, "印刷(&P)..."},
        {kCmdPrintPreview, "印刷プレビュー(&V)"},
        {0, nullptr},
        {kCmdRecentFile1, "最新のﾌｧｲﾙ"},
        {kCmdRecentFile2, ""},
        {kCmdRecentFile3, ""},
        {kCmdRecentFile4, ""},
        {0, nullptr},
        {kCmdExit, "ｱﾌﾟﾘｹｰｼｮﾝの終了(&X)"}}},
      {"ﾌﾟﾛｼﾞｪｸﾄ(&L)",
       {{kCmdProjectVisualCpp, "Visual C++ (&C)..."},
        {kCmdProjectBorlandCpp, "Borland C++(&L)..."},
        {kCmdProjectVisualBasic, "VisualBasic (&B)..."},
        {kCmdProjectDelphi, "Delphi (&D)..."}}},
      {"解析対象(&T)",
       {{kCmdLangCFamily, "C/C++/C#/Java のみ(&C)"},
        {kCmdLangObjectPascal, "ObjectPascal のみ(&O)"},
        {kCmdLangVbScript, "VBScript のみ(&V)"},
        {kCmdLangAuto, "拡張子で自動判別(&A)"}}},
      {"表示(&V)",
       {{kCmdExtSettings, "詳細設定(&E)..."},
        {kCmdExcludeSettings, QT_TRANSLATE_NOOP("CMainFrame", "除外設定(&X)...")},
        {0, nullptr},
        {kCmdRecount, "表示ﾌｧｲﾙを再ｶｳﾝﾄ(&R)"},
        {kCmdTotal, "選択項目のﾄｰﾀﾙ計算(&C)..."},
        {0, nullptr},
        {kCmdClear, "表示項目を消去(&D)"},
        {kCmdSelectAll, "全選択/選択解除(&R)"},
        {0, nullptr},
        {kCmdCopyToClipboard, "選択項目をｸﾘｯﾌﾟﾎﾞｰﾄﾞへ(&B)"},
        {0, nullptr},
        {kCmdViewToolBar, "ﾂｰﾙ ﾊﾞｰ(&T)"},
        {kCmdViewStatusBar, "ｽﾃｰﾀｽ ﾊﾞｰ(&S)"}}},
      {"ﾍﾙﾌﾟ(&H)", {{kCmdAbout, "ﾊﾞｰｼﾞｮﾝ情報 (&A)..."}}},
  };
  return menus;
}

const std::array<int, 16>& ToolbarResource() {
  static constexpr std::array<int, 16> kSlots = {kCmdExtSettings,
                                                 0,
                                                 kCmdFileOpen,
                                                 0,
                                                 kCmdTotal,
                                                 kCmdClear,
                                                 kCmdSelectAll,
                                                 0,
                                                 kCmdRecount,
                                                 0,
                                                 kCmdOpenListRecount,
                                                 kCmdOpenList,
                                                 kCmdSaveList,
                                                 kCmdSaveCsv,
                                                 0,
                                                 kCmdPrintList};
  return kSlots;
}

const std::vector<AcceleratorResource>& AcceleratorResources() {
  static const std::vector<AcceleratorResource> accelerators = {
      {kCmdTotal, QKeySequence(Qt::CTRL | Qt::Key_C)},
      {kCmdClear, QKeySequence(Qt::CTRL | Qt::Key_D)},
      {kCmdExtSettings, QKeySequence(Qt::CTRL | Qt::Key_E)},
      {kCmdFileOpen, QKeySequence(Qt::CTRL | Qt::Key_O)},
      {kCmdSelectAll, QKeySequence(Qt::CTRL | Qt::Key_R)},
  };
  return accelerators;
}

QString CommandPromptAndTip(int id) {
  static const std::map<int, const char*> strings = {
      {kCmdSaveList, "表示一覧を保存します\n表示一覧を保存します"},
      {kCmdPrintList, "表示一覧を印刷\n表示一覧を印刷"},
      {kCmdPrintPreview, "印刷される表示一覧をﾌﾟﾚﾋﾞｭｰ\n印刷プレビュー"},
      {kCmdCopyToClipboard, "選択項目をｸﾘｯﾌﾟﾎﾞｰﾄﾞへ\n選択項目をｸﾘｯﾌﾟﾎﾞｰﾄﾞへ"},
      {kCmdRecount, "表示ﾌｧｲﾙ一覧を再ｶｳﾝﾄ\n表示ﾌｧｲﾙ一覧を再ｶｳﾝﾄ"},
      {kCmdOpenListRecount,
       "以前保存した一覧を開き、最新のｽﾃｯﾌﾟ数を再計算します\n"
       "以前保存した一覧情報を開き、最新のｽﾃｯﾌﾟ数を再計算します"},
      {kCmdSaveCsv, "表示一覧をCSV形式で出力\n表示一覧をCSV形式で出力"},
      {kCmdLangCFamily, "解析対象をC/C++/C#/Javaに限定\n解析対象をC/C++/C#/Javaに限定"},
      {kCmdLangObjectPascal, "解析対象をObjectPascalに限定\n解析対象をObjectPascalに限定"},
      {kCmdLangVbScript, "解析対象をVBScriptに限定\n解析対象をVBScriptに限定"},
      {kCmdLangAuto,
       "解析対象を登録されている拡張子で判別する\n解析対象を登録されている拡張子で判別する"},
      {kCmdOpenList, "以前保存した一覧を開きます\n以前保存した一覧情報を開きます"},
      {kCmdExtSettings, "詳細設定\n詳細設定"},
      {kCmdExcludeSettings,
       QT_TRANSLATE_NOOP("CMainFrame", "フォルダを開くときに除外するファイルを設定\n除外設定")},
      {kCmdFileOpen, "測定対象 （ｿｰｽﾌｧｲﾙ） を開く\n測定対象 （ｿｰｽﾌｧｲﾙ） を開く"},
      {kCmdTotal, "選択されたファイルのトータル計算\n選択されたファイルのトータル計算"},
      {kCmdSelectAll, "全選択/選択解除\n全選択/選択解除"},
      {kCmdClear, "表示項目を消去\n表示項目を消去"},
      {kCmdAbout, "ﾌﾟﾛｸﾞﾗﾑのﾊﾞｰｼﾞｮﾝ,著作権を表示\nﾊﾞｰｼﾞｮﾝ情報"},
      {kCmdExit, "ｱﾌﾟﾘｹｰｼｮﾝを終了し、ﾌｧｲﾙの保存を指示\n終了"},
      {kCmdViewToolBar, "ﾂｰﾙ ﾊﾞｰの表示/非表示\nﾂｰﾙ ﾊﾞｰの表示/非表示"},
      {kCmdViewStatusBar, "ｽﾃｰﾀｽ ﾊﾞｰの表示/非表示\nｽﾃｰﾀｽ ﾊﾞｰの表示/非表示"},
  };
  auto it = strings.find(id);
  return it == strings.end() ? QString() : QString::fromUtf8(it->second);
}

}  // namespace quorvix
