// The numeric command identifiers of the program and a readable name for
// each. The numbers are the program's own and stay fixed: menus, toolbar,
// accelerators and tests name commands by them.
#pragma once

#include <string_view>

namespace quorvix::platform {

// File menu and start-up.
inline constexpr int kCmdExtSettings = 57600;  // extension settings; new document at start-up
inline constexpr int kCmdFileOpen = 57601;
inline constexpr int kCmdOpenList = 32798;
inline constexpr int kCmdOpenListRecount = 32785;
inline constexpr int kCmdSaveList = 32775;
inline constexpr int kCmdSaveCsv = 32786;
inline constexpr int kCmdPrintList = 32782;
inline constexpr int kCmdPrint = 57608;         // print from the preview's toolbar
inline constexpr int kCmdPrintPreview = 57609;  // File menu "印刷プレビュー(&W)"
inline constexpr int kCmdOpenFolder = 33001;    // File menu "フォルダを開く(&D)..."
inline constexpr int kCmdDiffCount = 33201;     // File menu "差分計測(&I)...": two versions compared
inline constexpr int kCmdHistoryChart = 33202;  // File menu "推移グラフ(&H)...": counts through history
inline constexpr int kCmdRecentFile1 = 57616;   // also the placeholder of the empty list
inline constexpr int kCmdRecentFile2 = 57617;
inline constexpr int kCmdRecentFile3 = 57618;
inline constexpr int kCmdRecentFile4 = 57619;
inline constexpr int kCmdExit = 57665;

// Project menu: items that nothing handles.
inline constexpr int kCmdProjectVisualCpp = 32776;
inline constexpr int kCmdProjectBorlandCpp = 32788;
inline constexpr int kCmdProjectVisualBasic = 32777;
inline constexpr int kCmdProjectDelphi = 32778;
inline constexpr int kCmdProjectSelect = 57637;  // no menu item, button or key

// Analysis-target menu.
inline constexpr int kCmdLangCFamily = 32789;
inline constexpr int kCmdLangObjectPascal = 32790;
inline constexpr int kCmdLangVbScript = 32791;
inline constexpr int kCmdLangAuto = 32792;
// After a separator at the menu's end: the other languages of the syntax table.
inline constexpr int kCmdOtherLanguages = 33301;  // その他の言語も計測する(&O)
inline constexpr int kCmdLanguageList = 33302;    // 言語一覧(&G)...
inline constexpr int kCmdCEscapes = 33303;        // 標準Cのエスケープ(&E)

// View menu.
inline constexpr int kCmdRecount = 32784;
inline constexpr int kCmdTotal = 57603;
inline constexpr int kCmdClear = 57635;
inline constexpr int kCmdSelectAll = 57634;
inline constexpr int kCmdCopyToClipboard = 32783;
inline constexpr int kCmdViewToolBar = 59392;
inline constexpr int kCmdViewStatusBar = 59393;
inline constexpr int kCmdExcludeSettings = 33101;  // 除外設定(&X)...: what a walk leaves out

// Help menu.
inline constexpr int kCmdAbout = 57664;

// Status-bar indicator panes.
inline constexpr int kIndicatorKana = 59142;
inline constexpr int kIndicatorCaps = 59137;
inline constexpr int kIndicatorNum = 59138;
inline constexpr int kIndicatorScroll = 59139;

inline constexpr int kRecentFileCount = 4;

// The readable name of command `id` ("fileOpen" for 57601), or "" when
// `id` is not one of the program's commands.
std::string_view CommandName(int id);

// The identifier named `name`, or 0 when no command has that name.
int CommandIdByName(std::string_view name);

}  // namespace quorvix::platform
