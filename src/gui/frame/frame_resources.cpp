/*
 * Keeps the main window's menus, toolbar, shortcuts and command strings as constant tables, linked
 * to each other by command id alone. The three table functions return references to function-local
 * statics, filled at the first call and valid until the program ends. Menu captions leave here as
 * Japanese source texts for the caller to translate, while CommandPromptAndTip() translates the
 * string it finds. No table is derived from another, so a new command must be entered in each one
 * where it should appear.
 */
#include "gui/frame/frame_resources.h"

#include <QtGlobal>
#include <map>

#include "platform/command_ids.h"
#include "platform/ui_text.h"

namespace quorvix {

using namespace platform;

// Menus and items stand in display order. A separator has id 0 and a null caption, so test the id
// before using the caption. The second to fourth recent-file items have empty captions, not null
// ones, and so are still commands.
const std::vector<MenuResource>& MainMenuResource() {
  // QT_TRANSLATE_NOOP only marks a literal for translation and leaves it as it is, which lets the
  // table hold plain char pointers. The caption is also the lookup key of its translation, so a
  // changed caption needs its translation entry changed too. Text after "\t" is a label and binds
  // no key: "Ctrl+O" and "Ctrl+Shift+O" here must agree with the entries for kCmdFileOpen and
  // kCmdOpenFolder in AcceleratorResources().
  static const std::vector<MenuResource> menus = {
      {QT_TRANSLATE_NOOP("Quorvix", "ﾌｧｲﾙ(&F)"),
       {{kCmdFileOpen, QT_TRANSLATE_NOOP("Quorvix", "開く(&O)...\tCtrl+O")},
        {kCmdOpenFolder, QT_TRANSLATE_NOOP("Quorvix", "フォルダを開く(&D)...\tCtrl+Shift+O")},
        {kCmdDiffCount, QT_TRANSLATE_NOOP("Quorvix", "差分計測(&I)...")},
        {kCmdHistoryChart, QT_TRANSLATE_NOOP("Quorvix", "推移グラフ(&H)...")},
        {0, nullptr},
        {kCmdOpenList, QT_TRANSLATE_NOOP("Quorvix", "一覧を開く(&N)...")},
        {kCmdOpenListRecount, QT_TRANSLATE_NOOP("Quorvix", "一覧を開く・再計算あり(&R)...")},
        {kCmdSaveList, QT_TRANSLATE_NOOP("Quorvix", "表示一覧を保存(&S)...")},
        {kCmdSaveCsv, QT_TRANSLATE_NOOP("Quorvix", "表示一覧をCSVで保存(&V)...")},
        {0, nullptr},
        {kCmdPrintList, QT_TRANSLATE_NOOP("Quorvix", "印刷(&P)...")},
        {kCmdPrintPreview, QT_TRANSLATE_NOOP("Quorvix", "印刷プレビュー(&W)")},
        {0, nullptr},
        {kCmdRecentFile1, QT_TRANSLATE_NOOP("Quorvix", "最新のﾌｧｲﾙ")},
        {kCmdRecentFile2, ""},
        {kCmdRecentFile3, ""},
        {kCmdRecentFile4, ""},
        {0, nullptr},
        {kCmdExit, QT_TRANSLATE_NOOP("Quorvix", "ｱﾌﾟﾘｹｰｼｮﾝの終了(&X)")}}},
      {QT_TRANSLATE_NOOP("Quorvix", "ﾌﾟﾛｼﾞｪｸﾄ(&L)"),
       {{kCmdProjectVisualCpp, QT_TRANSLATE_NOOP("Quorvix", "Visual C++ (&C)...")},
        {kCmdProjectBorlandCpp, QT_TRANSLATE_NOOP("Quorvix", "Borland C++(&L)...")},
        {kCmdProjectVisualBasic, QT_TRANSLATE_NOOP("Quorvix", "VisualBasic (&B)...")},
        {kCmdProjectDelphi, QT_TRANSLATE_NOOP("Quorvix", "Delphi (&D)...")}}},
      {QT_TRANSLATE_NOOP("Quorvix", "解析対象(&T)"),
       {{kCmdLangCFamily, QT_TRANSLATE_NOOP("Quorvix", "C/C++/C#/Java のみ(&C)")},
        {kCmdLangObjectPascal, QT_TRANSLATE_NOOP("Quorvix", "ObjectPascal のみ(&O)")},
        {kCmdLangVbScript, QT_TRANSLATE_NOOP("Quorvix", "VBScript のみ(&V)")},
        {kCmdLangAuto, QT_TRANSLATE_NOOP("Quorvix", "拡張子で自動判別(&A)")},
        {0, nullptr},
        {kCmdOtherLanguages, QT_TRANSLATE_NOOP("Quorvix", "その他の言語も計測する(&O)")},
        {kCmdLanguageList, QT_TRANSLATE_NOOP("Quorvix", "言語一覧(&G)...")},
        {kCmdCEscapes, QT_TRANSLATE_NOOP("Quorvix", "標準Cのエスケープ(&E)")}}},
      {QT_TRANSLATE_NOOP("Quorvix", "表示(&V)"),
       {{kCmdExtSettings, QT_TRANSLATE_NOOP("Quorvix", "詳細設定(&E)...")},
        {kCmdExcludeSettings, QT_TRANSLATE_NOOP("Quorvix", "除外設定(&X)...")},
        {0, nullptr},
        {kCmdRecount, QT_TRANSLATE_NOOP("Quorvix", "表示ﾌｧｲﾙを再ｶｳﾝﾄ(&R)")},
        {kCmdTotal, QT_TRANSLATE_NOOP("Quorvix", "選択項目のﾄｰﾀﾙ計算(&C)...")},
        {0, nullptr},
        {kCmdClear, QT_TRANSLATE_NOOP("Quorvix", "表示項目を消去(&D)")},
        {kCmdSelectAll, QT_TRANSLATE_NOOP("Quorvix", "全選択/選択解除(&R)")},
        {0, nullptr},
        {kCmdCopyToClipboard, QT_TRANSLATE_NOOP("Quorvix", "選択項目をｸﾘｯﾌﾟﾎﾞｰﾄﾞへ(&B)")},
        {0, nullptr},
        {kCmdViewToolBar, QT_TRANSLATE_NOOP("Quorvix", "ﾂｰﾙ ﾊﾞｰ(&T)")},
        {kCmdViewStatusBar, QT_TRANSLATE_NOOP("Quorvix", "ｽﾃｰﾀｽ ﾊﾞｰ(&S)")}}},
      {QT_TRANSLATE_NOOP("Quorvix", "ﾍﾙﾌﾟ(&H)"),
       {{kCmdAbout, QT_TRANSLATE_NOOP("Quorvix", "ﾊﾞｰｼﾞｮﾝ情報 (&A)...")}}},
  };
  // Each call returns the same object, and its captions are string literals, so references and
  // caption pointers may be kept.
  return menus;
}

// The 18 slots are 12 commands and 6 separators. Index 15 holds kCmdPrintList, index 16 the
// separator after it and index 17 kCmdDiffCount.
const std::array<int, kToolbarSlots>& ToolbarResource() {
  // The size and the list must change together. Too many ids do not compile, but too few do: the
  // array is filled up with zeros, which read as extra separators at the right end. With 17 ids,
  // for example, the last slot would be 0. Being constexpr, the table also needs ids that are
  // compile-time constants.
  static constexpr std::array<int, kToolbarSlots> kSlots = {kCmdExtSettings,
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
                                                 kCmdPrintList,
                                                 0,
                                                 kCmdDiffCount};
  return kSlots;
}

// Six commands have a key here, and each key stands for one command. Keep it so, because Qt treats
// a shortcut shared in the same context as ambiguous and does not simply run one of the two.
const std::vector<AcceleratorResource>& AcceleratorResources() {
  // Ctrl+C computes the total of the selection; kCmdCopyToClipboard has no key in this table. The
  // keys for kCmdTotal, kCmdClear, kCmdExtSettings and kCmdSelectAll are not written in their menu
  // captions, so a change here is not visible there.
  static const std::vector<AcceleratorResource> accelerators = {
      {kCmdTotal, QKeySequence(Qt::CTRL | Qt::Key_C)},
      {kCmdClear, QKeySequence(Qt::CTRL | Qt::Key_D)},
      {kCmdExtSettings, QKeySequence(Qt::CTRL | Qt::Key_E)},
      {kCmdFileOpen, QKeySequence(Qt::CTRL | Qt::Key_O)},
      {kCmdOpenFolder, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O)},
      {kCmdSelectAll, QKeySequence(Qt::CTRL | Qt::Key_R)},
  };
  return accelerators;
}

// Covers the commands of the menus except the four recent files and the four project types, which
// get an empty string.
QString CommandPromptAndTip(int id) {
  // Each string needs exactly one "\n". For kCmdPrintPreview, "印刷される表示一覧をﾌﾟﾚﾋﾞｭｰ" is the prompt
  // and "印刷プレビュー" the tooltip. Literals split over several lines are joined by the compiler into
  // one source text, so prompt and tooltip are translated together and the translation must keep
  // the break. The map holds one entry per id and drops a duplicate silently.
  static const std::map<int, const char*> strings = {
      {kCmdSaveList, QT_TRANSLATE_NOOP("Quorvix", "表示一覧を保存します\n表示一覧を保存します")},
      {kCmdPrintList, QT_TRANSLATE_NOOP("Quorvix", "表示一覧を印刷\n表示一覧を印刷")},
      {kCmdPrintPreview,
       QT_TRANSLATE_NOOP("Quorvix", "印刷される表示一覧をﾌﾟﾚﾋﾞｭｰ\n印刷プレビュー")},
      {kCmdDiffCount,
       QT_TRANSLATE_NOOP("Quorvix", "2つの版を比べて、追加・変更・削除されたステップ数を計測します\n差分計測")},
      {kCmdHistoryChart,
       QT_TRANSLATE_NOOP("Quorvix",
                         "gitリポジトリの履歴をたどり、ステップ数とコメント含有率の推移をグラフにします\n"
                         "推移グラフ")},
      {kCmdCopyToClipboard,
       QT_TRANSLATE_NOOP("Quorvix", "選択項目をｸﾘｯﾌﾟﾎﾞｰﾄﾞへ\n選択項目をｸﾘｯﾌﾟﾎﾞｰﾄﾞへ")},
      {kCmdRecount, QT_TRANSLATE_NOOP("Quorvix", "表示ﾌｧｲﾙ一覧を再ｶｳﾝﾄ\n表示ﾌｧｲﾙ一覧を再ｶｳﾝﾄ")},
      {kCmdOpenListRecount,
       QT_TRANSLATE_NOOP("Quorvix",
                         "以前保存した一覧を開き、最新のｽﾃｯﾌﾟ数を再計算します\n"
                         "以前保存した一覧情報を開き、最新のｽﾃｯﾌﾟ数を再計算します")},
      {kCmdSaveCsv,
       QT_TRANSLATE_NOOP("Quorvix", "表示一覧をCSV形式で出力\n表示一覧をCSV形式で出力")},
      {kCmdLangCFamily,
       QT_TRANSLATE_NOOP("Quorvix",
                         "解析対象をC/C++/C#/Javaに限定\n解析対象をC/C++/C#/Javaに限定")},
      {kCmdLangObjectPascal,
       QT_TRANSLATE_NOOP("Quorvix", "解析対象をObjectPascalに限定\n解析対象をObjectPascalに限定")},
      {kCmdLangVbScript,
       QT_TRANSLATE_NOOP("Quorvix", "解析対象をVBScriptに限定\n解析対象をVBScriptに限定")},
      {kCmdLangAuto,
       QT_TRANSLATE_NOOP(
           "Quorvix",
           "解析対象を登録されている拡張子で判別する\n解析対象を登録されている拡張子で判別する")},
      {kCmdOtherLanguages,
       QT_TRANSLATE_NOOP("Quorvix",
                         "拡張子の一覧にない言語も、言語一覧に従って計測します\n"
                         "その他の言語も計測する")},
      {kCmdLanguageList,
       QT_TRANSLATE_NOOP("Quorvix", "計測する言語とその拡張子を設定します\n言語一覧")},
      {kCmdCEscapes,
       QT_TRANSLATE_NOOP("Quorvix",
                         "C/C++/C#/Java のリテラル中の \\ を標準Cのエスケープとして扱います\n"
                         "標準Cのエスケープ")},
      {kCmdOpenList,
       QT_TRANSLATE_NOOP("Quorvix", "以前保存した一覧を開きます\n以前保存した一覧情報を開きます")},
      {kCmdExtSettings, QT_TRANSLATE_NOOP("Quorvix", "詳細設定\n詳細設定")},
      {kCmdExcludeSettings,
       QT_TRANSLATE_NOOP("Quorvix", "フォルダを開くときに除外するファイルを設定\n除外設定")},
      {kCmdFileOpen,
       QT_TRANSLATE_NOOP("Quorvix", "測定対象 （ｿｰｽﾌｧｲﾙ） を開く\n測定対象 （ｿｰｽﾌｧｲﾙ） を開く")},
      {kCmdOpenFolder,
       QT_TRANSLATE_NOOP("Quorvix",
                         "フォルダを選んで、その中のファイルを測定します\nフォルダを開く")},
      {kCmdTotal,
       QT_TRANSLATE_NOOP("Quorvix",
                         "選択されたファイルのトータル計算\n選択されたファイルのトータル計算")},
      {kCmdSelectAll, QT_TRANSLATE_NOOP("Quorvix", "全選択/選択解除\n全選択/選択解除")},
      {kCmdClear, QT_TRANSLATE_NOOP("Quorvix", "表示項目を消去\n表示項目を消去")},
      {kCmdAbout, QT_TRANSLATE_NOOP("Quorvix", "ﾌﾟﾛｸﾞﾗﾑのﾊﾞｰｼﾞｮﾝ,著作権を表示\nﾊﾞｰｼﾞｮﾝ情報")},
      {kCmdExit, QT_TRANSLATE_NOOP("Quorvix", "ｱﾌﾟﾘｹｰｼｮﾝを終了し、ﾌｧｲﾙの保存を指示\n終了")},
      {kCmdViewToolBar, QT_TRANSLATE_NOOP("Quorvix", "ﾂｰﾙ ﾊﾞｰの表示/非表示\nﾂｰﾙ ﾊﾞｰの表示/非表示")},
      {kCmdViewStatusBar,
       QT_TRANSLATE_NOOP("Quorvix", "ｽﾃｰﾀｽ ﾊﾞｰの表示/非表示\nｽﾃｰﾀｽ ﾊﾞｰの表示/非表示")},
  };
  auto it = strings.find(id);
  // An unknown id, such as a separator's 0, is no error and adds nothing to the map. A found text
  // is translated at each lookup, since the table stores only the source text.
  return it == strings.end() ? QString() : UiText(it->second);
}

}  // namespace quorvix
