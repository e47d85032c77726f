<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja_JP">
<context>
    <name>Quorvix</name>
    <message>
        <source>ﾊﾞｰｼﾞｮﾝ情報</source>
        <translation>About Quorvix</translation>
    </message>
    <message>
        <source>閉じる(&amp;C)</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>ファイルにアクセスできません。</source>
        <translation>The file cannot be accessed.</translation>
    </message>
    <message>
        <source>保存した一覧ファイルを開く（再計算あり）</source>
        <translation>Open a Saved List (Count Again)</translation>
    </message>
    <message>
        <source>%1
ﾌｧｲﾙの読み込み中にｴﾗｰが発生しました。(%2)</source>
        <translation>%1
An error occurred while reading the file. (%2)</translation>
    </message>
    <message numerus="yes">
        <source>計測中: %1 ファイル  %2</source>
        <translation>
            <numerusform>Measuring: %1 file  %2</numerusform>
            <numerusform>Measuring: %1 files  %2</numerusform>
        </translation>
    </message>
    <message>
        <source>計測対象のファイル拡張子を設定して下さい。</source>
        <translation>Set the file extensions to measure.</translation>
    </message>
    <message>
        <source>言語／ツール：</source>
        <translation>Language / tool:</translation>
    </message>
    <message>
        <source>測定対象に追加する拡張子：</source>
        <translation>Extension to add:</translation>
    </message>
    <message>
        <source>拡張子に * は指定できません。</source>
        <translation>An extension cannot contain *.</translation>
    </message>
    <message>
        <source>測定対象の拡張子一覧：</source>
        <translation>Extensions measured:</translation>
    </message>
    <message>
        <source>ターゲット</source>
        <translation>Target</translation>
    </message>
    <message>
        <source>ﾌｧｲﾙ(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>開く(&amp;O)...	Ctrl+O</source>
        <translation>&amp;Open...	Ctrl+O</translation>
    </message>
    <message>
        <source>フォルダを開く(&amp;D)...	Ctrl+Shift+O</source>
        <translation>Open &amp;Folder...	Ctrl+Shift+O</translation>
    </message>
    <message>
        <source>一覧を開く(&amp;N)...</source>
        <translation>Ope&amp;n List...</translation>
    </message>
    <message>
        <source>一覧を開く・再計算あり(&amp;R)...</source>
        <translation>Open List and &amp;Recount...</translation>
    </message>
    <message>
        <source>表示一覧を保存(&amp;S)...</source>
        <translation>&amp;Save List...</translation>
    </message>
    <message>
        <source>表示一覧をCSVで保存(&amp;V)...</source>
        <translation>Export List as CS&amp;V...</translation>
    </message>
    <message>
        <source>印刷(&amp;P)...</source>
        <translation>&amp;Print...</translation>
    </message>
    <message>
        <source>印刷プレビュー(&amp;W)</source>
        <translation>Print Previe&amp;w</translation>
    </message>
    <message>
        <source>最新のﾌｧｲﾙ</source>
        <translation>Recent File</translation>
    </message>
    <message>
        <source>ｱﾌﾟﾘｹｰｼｮﾝの終了(&amp;X)</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>ﾌﾟﾛｼﾞｪｸﾄ(&amp;L)</source>
        <translation>Pro&amp;ject</translation>
    </message>
    <message>
        <source>Visual C++ (&amp;C)...</source>
        <translation>Visual &amp;C++...</translation>
    </message>
    <message>
        <source>Borland C++(&amp;L)...</source>
        <translation>Bor&amp;land C++...</translation>
    </message>
    <message>
        <source>VisualBasic (&amp;B)...</source>
        <translation>Visual&amp;Basic...</translation>
    </message>
    <message>
        <source>Delphi (&amp;D)...</source>
        <translation>&amp;Delphi...</translation>
    </message>
    <message>
        <source>解析対象(&amp;T)</source>
        <translation>&amp;Target</translation>
    </message>
    <message>
        <source>C/C++/C#/Java のみ(&amp;C)</source>
        <translation>&amp;C/C++/C#/Java Only</translation>
    </message>
    <message>
        <source>ObjectPascal のみ(&amp;O)</source>
        <translation>&amp;ObjectPascal Only</translation>
    </message>
    <message>
        <source>VBScript のみ(&amp;V)</source>
        <translation>&amp;VBScript Only</translation>
    </message>
    <message>
        <source>拡張子で自動判別(&amp;A)</source>
        <translation>&amp;Automatic by Extension</translation>
    </message>
    <message>
        <source>表示(&amp;V)</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>詳細設定(&amp;E)...</source>
        <translation>&amp;Extensions...</translation>
    </message>
    <message>
        <source>表示ﾌｧｲﾙを再ｶｳﾝﾄ(&amp;R)</source>
        <translation>&amp;Recount Listed Files</translation>
    </message>
    <message>
        <source>選択項目のﾄｰﾀﾙ計算(&amp;C)...</source>
        <translation>&amp;Totals of Selection...</translation>
    </message>
    <message>
        <source>表示項目を消去(&amp;D)</source>
        <translation>&amp;Delete All Rows</translation>
    </message>
    <message>
        <source>全選択/選択解除(&amp;R)</source>
        <translation>Select &amp;All/None</translation>
    </message>
    <message>
        <source>選択項目をｸﾘｯﾌﾟﾎﾞｰﾄﾞへ(&amp;B)</source>
        <translation>&amp;Copy Selection to Clipboard</translation>
    </message>
    <message>
        <source>ﾂｰﾙ ﾊﾞｰ(&amp;T)</source>
        <translation>Tool&amp;bar</translation>
    </message>
    <message>
        <source>ｽﾃｰﾀｽ ﾊﾞｰ(&amp;S)</source>
        <translation>&amp;Status Bar</translation>
    </message>
    <message>
        <source>ﾍﾙﾌﾟ(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>ﾊﾞｰｼﾞｮﾝ情報 (&amp;A)...</source>
        <translation>&amp;About Quorvix...</translation>
    </message>
    <message>
        <source>表示一覧を保存します
表示一覧を保存します</source>
        <translation>Saves the list
Save the list</translation>
    </message>
    <message>
        <source>表示一覧を印刷
表示一覧を印刷</source>
        <translation>Prints the list
Print the list</translation>
    </message>
    <message>
        <source>印刷される表示一覧をﾌﾟﾚﾋﾞｭｰ
印刷プレビュー</source>
        <translation>Shows the list as it will be printed
Print preview</translation>
    </message>
    <message>
        <source>選択項目をｸﾘｯﾌﾟﾎﾞｰﾄﾞへ
選択項目をｸﾘｯﾌﾟﾎﾞｰﾄﾞへ</source>
        <translation>Copies the selected rows to the clipboard
Copy selection to clipboard</translation>
    </message>
    <message>
        <source>表示ﾌｧｲﾙ一覧を再ｶｳﾝﾄ
表示ﾌｧｲﾙ一覧を再ｶｳﾝﾄ</source>
        <translation>Counts the listed files again
Recount listed files</translation>
    </message>
    <message>
        <source>以前保存した一覧を開き、最新のｽﾃｯﾌﾟ数を再計算します
以前保存した一覧情報を開き、最新のｽﾃｯﾌﾟ数を再計算します</source>
        <translation>Opens a saved list and counts its files again as they are now
Open a saved list and count its files again</translation>
    </message>
    <message>
        <source>表示一覧をCSV形式で出力
表示一覧をCSV形式で出力</source>
        <translation>Exports the list as CSV
Export the list as CSV</translation>
    </message>
    <message>
        <source>解析対象をC/C++/C#/Javaに限定
解析対象をC/C++/C#/Javaに限定</source>
        <translation>Measures C/C++/C#/Java files only
C/C++/C#/Java only</translation>
    </message>
    <message>
        <source>解析対象をObjectPascalに限定
解析対象をObjectPascalに限定</source>
        <translation>Measures ObjectPascal files only
ObjectPascal only</translation>
    </message>
    <message>
        <source>解析対象をVBScriptに限定
解析対象をVBScriptに限定</source>
        <translation>Measures VBScript files only
VBScript only</translation>
    </message>
    <message>
        <source>解析対象を登録されている拡張子で判別する
解析対象を登録されている拡張子で判別する</source>
        <translation>Chooses the syntax by the registered extensions
Automatic by extension</translation>
    </message>
    <message>
        <source>以前保存した一覧を開きます
以前保存した一覧情報を開きます</source>
        <translation>Opens a saved list
Open a saved list</translation>
    </message>
    <message>
        <source>詳細設定
詳細設定</source>
        <translation>Sets the extensions to measure
Extensions</translation>
    </message>
    <message>
        <source>測定対象 （ｿｰｽﾌｧｲﾙ） を開く
測定対象 （ｿｰｽﾌｧｲﾙ） を開く</source>
        <translation>Opens a source file to measure
Open a source file</translation>
    </message>
    <message>
        <source>フォルダを選んで、その中のファイルを測定します
フォルダを開く</source>
        <translation>Chooses a folder and measures the files in it
Open a folder</translation>
    </message>
    <message>
        <source>選択されたファイルのトータル計算
選択されたファイルのトータル計算</source>
        <translation>Totals the selected rows
Totals of selection</translation>
    </message>
    <message>
        <source>全選択/選択解除
全選択/選択解除</source>
        <translation>Selects every row, or none
Select all/none</translation>
    </message>
    <message>
        <source>表示項目を消去
表示項目を消去</source>
        <translation>Deletes every row
Delete all rows</translation>
    </message>
    <message>
        <source>ﾌﾟﾛｸﾞﾗﾑのﾊﾞｰｼﾞｮﾝ,著作権を表示
ﾊﾞｰｼﾞｮﾝ情報</source>
        <translation>Shows the program&apos;s version and copyright
About</translation>
    </message>
    <message>
        <source>ｱﾌﾟﾘｹｰｼｮﾝを終了し、ﾌｧｲﾙの保存を指示
終了</source>
        <translation>Ends the program
Exit</translation>
    </message>
    <message>
        <source>ﾂｰﾙ ﾊﾞｰの表示/非表示
ﾂｰﾙ ﾊﾞｰの表示/非表示</source>
        <translation>Shows or hides the toolbar
Toggle toolbar</translation>
    </message>
    <message>
        <source>ｽﾃｰﾀｽ ﾊﾞｰの表示/非表示
ｽﾃｰﾀｽ ﾊﾞｰの表示/非表示</source>
        <translation>Shows or hides the status bar
Toggle status bar</translation>
    </message>
    <message>
        <source>ﾚﾃﾞｨ</source>
        <translation>Ready</translation>
    </message>
    <message>
        <source>ｶﾅ</source>
        <translation>KANA</translation>
    </message>
    <message>
        <source>中止 (Esc)</source>
        <translation>Stop (Esc)</translation>
    </message>
    <message>
        <source>ﾂｰﾙ ﾊﾞｰ</source>
        <translation>Toolbar</translation>
    </message>
    <message>
        <source>開発中。</source>
        <translation>Not available yet.</translation>
    </message>
    <message>
        <source>次期バージョンをご期待ください。選択し直してください。</source>
        <translation>Coming in a later version. Please choose again.</translation>
    </message>
    <message>
        <source>表示項目すべて削除します。よろしいですか？</source>
        <translation>Delete every row of the list?</translation>
    </message>
    <message>
        <source>表示一覧を保存</source>
        <translation>Save List</translation>
    </message>
    <message>
        <source>保存した一覧ファイルを開く</source>
        <translation>Open a Saved List</translation>
    </message>
    <message>
        <source>表示一覧をCSV形式で保存</source>
        <translation>Export List as CSV</translation>
    </message>
    <message>
        <source>ファイルに書き込みできません。</source>
        <translation>The file cannot be written.</translation>
    </message>
    <message>
        <source>%1 へのｱｸｾｽ中にﾃﾞｨｽｸがいっぱいになりました。</source>
        <translation>The disk became full while writing %1.</translation>
    </message>
    <message>
        <source>%1 への書き込み中にｴﾗｰが発生しました。(%2)</source>
        <translation>An error occurred while writing %1. (%2)</translation>
    </message>
    <message>
        <source>一覧ファイル %1 を開けません。(%2)</source>
        <translation>The list file %1 cannot be opened. (%2)</translation>
    </message>
    <message numerus="yes">
        <source>一覧ファイル %1 は壊れています。読み込めた %2 件を表示しました。</source>
        <translation>
            <numerusform>The list file %1 is damaged. The %2 row read is shown.</numerusform>
            <numerusform>The list file %1 is damaged. The %2 rows read are shown.</numerusform>
        </translation>
    </message>
    <message>
        <source>印刷できませんでした。</source>
        <translation>Printing failed.</translation>
    </message>
    <message>
        <source>プリンタが見つかりません。</source>
        <translation>No printer was found.</translation>
    </message>
    <message>
        <source>ファイル名</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>ファイルサイズ</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>タイムスタンプ</source>
        <translation>Time stamp</translation>
    </message>
    <message>
        <source>全ステップ数=A</source>
        <translation>All lines=A</translation>
    </message>
    <message>
        <source>有効ステップ数=B</source>
        <translation>Code lines=B</translation>
    </message>
    <message>
        <source>コメント行数=C</source>
        <translation>Comment lines=C</translation>
    </message>
    <message>
        <source>コメント含有率(%)=C÷B</source>
        <translation>Comment ratio(%)=C÷B</translation>
    </message>
    <message>
        <source>コメント含有率(%)=C÷A</source>
        <translation>Comment ratio(%)=C÷A</translation>
    </message>
    <message>
        <source>ファイル数 計 = </source>
        <translation>Files total = </translation>
    </message>
    <message>
        <source>全ステップ数 計 = </source>
        <translation>All lines total = </translation>
    </message>
    <message>
        <source>有効ステップ数 計 = </source>
        <translation>Code lines total = </translation>
    </message>
    <message>
        <source>コメント行数 計 = </source>
        <translation>Comment lines total = </translation>
    </message>
    <message>
        <source>計測対象ファイルの拡張子を指定してください。</source>
        <translation>Please set the extensions of the files to measure.</translation>
    </message>
    <message>
        <source>同一拡張子は追加できません。</source>
        <translation>This extension is already in the list.</translation>
    </message>
    <message>
        <source>登録数１件以上必要です。</source>
        <translation>The list needs at least one extension.</translation>
    </message>
    <message>
        <source>プロジェクトワークスペースにアクセスできません。</source>
        <translation>The project workspace cannot be accessed.</translation>
    </message>
    <message>
        <source>詳細</source>
        <translation>Totals</translation>
    </message>
    <message>
        <source>ｸﾘｯｸﾎﾞｰﾄﾞへ(&amp;S)</source>
        <translation>Copy to Clip&amp;board</translation>
    </message>
    <message>
        <source>CSV出力(&amp;S)...</source>
        <translation>&amp;Export CSV...</translation>
    </message>
    <message>
        <source>%1
ﾌｧｲﾙを開くことができません。</source>
        <translation>%1
The file cannot be opened.</translation>
    </message>
    <message>
        <source>すべてのﾌｧｲﾙ (*)</source>
        <translation>All Files (*)</translation>
    </message>
    <message>
        <source>処理中にｴﾗｰが発生しました。</source>
        <translation>An error occurred.</translation>
    </message>
    <message>
        <source>フォルダを開く</source>
        <translation>Open Folder</translation>
    </message>
    <message>
        <source>印刷中</source>
        <translation>Printing</translation>
    </message>
    <message>
        <source>中止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>%1 ページを印刷中</source>
        <translation>Printing page %1</translation>
    </message>
    <message>
        <source>設定を保存できませんでした。
%1</source>
        <translation>The settings could not be saved.
%1</translation>
    </message>
    <message>
        <source>除外設定(&amp;X)...</source>
        <translation>E&amp;xclusions...</translation>
    </message>
    <message>
        <source>フォルダを開くときに除外するファイルを設定
除外設定</source>
        <translation>Choose the files to leave out when a folder is opened
Exclusions</translation>
    </message>
    <message numerus="yes">
        <source>一覧ファイル %1 の途中でメモリが足りなくなりました。読み込めた %2 件を表示しました。</source>
        <translation>
            <numerusform>Memory ran out while list file %1 was read. The %2 row read is shown.</numerusform>
            <numerusform>Memory ran out while list file %1 was read. The %2 rows read are shown.</numerusform>
        </translation>
    </message>
    <message>
        <source>除外設定</source>
        <translation>Exclusions</translation>
    </message>
    <message>
        <source>除外するパターン (.gitignore と同じ書式、1 行に 1 つ):</source>
        <translation>Patterns to leave out (the .gitignore syntax, one per line):</translation>
    </message>
    <message>
        <source>除外するフォルダ名 (1 行に 1 つ):</source>
        <translation>Folder names to leave out (one per line):</translation>
    </message>
    <message>
        <source>git が無視するファイルを除外する(&amp;G)</source>
        <translation>Leave out what &amp;git ignores</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>差分計測 - %1</source>
        <translation>Difference count - %1</translation>
    </message>
    <message>
        <source>差分一覧をCSVで保存(&amp;V)...</source>
        <translation>Export Differences as CS&amp;V...</translation>
    </message>
    <message>
        <source>差分一覧をCSV形式で保存</source>
        <translation>Export Differences as CSV</translation>
    </message>
    <message numerus="yes">
        <source>比較しています... %1 ファイル</source>
        <translation>
            <numerusform>Comparing... %1 file</numerusform>
            <numerusform>Comparing... %1 files</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>比較が終わりました。%1 ファイル</source>
        <translation>
            <numerusform>Comparison finished. %1 file</numerusform>
            <numerusform>Comparison finished. %1 files</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>比較を中止しました。%1 ファイル</source>
        <translation>
            <numerusform>Comparison stopped. %1 file</numerusform>
            <numerusform>Comparison stopped. %1 files</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>比べられなかったファイルが %1 件あります（読めない、またはバイナリ）:
%2</source>
        <translation>
            <numerusform>%1 file could not be compared (unreadable or binary):
%2</numerusform>
            <numerusform>%1 files could not be compared (unreadable or binary):
%2</numerusform>
        </translation>
    </message>
    <message>
        <source>(作業ツリー)</source>
        <translation>(work tree)</translation>
    </message>
    <message>
        <source>%1 を開けません。
%2</source>
        <translation>%1 cannot be opened.
%2</translation>
    </message>
    <message>
        <source>ファイルを保存できませんでした。
%1
%2</source>
        <translation>The file could not be saved.
%1
%2</translation>
    </message>
    <message>
        <source>差分計測</source>
        <translation>Difference Count</translation>
    </message>
    <message>
        <source>2つのフォルダを比べる(&amp;F)</source>
        <translation>Compare two &amp;folders</translation>
    </message>
    <message>
        <source>gitリポジトリの2つのリビジョンを比べる(&amp;G)</source>
        <translation>Compare two revisions of a &amp;git repository</translation>
    </message>
    <message>
        <source>旧フォルダ(&amp;O):</source>
        <translation>&amp;Old folder:</translation>
    </message>
    <message>
        <source>新フォルダ(&amp;N):</source>
        <translation>&amp;New folder:</translation>
    </message>
    <message>
        <source>リポジトリ(&amp;R):</source>
        <translation>&amp;Repository:</translation>
    </message>
    <message>
        <source>旧リビジョン(&amp;B):</source>
        <translation>Ol&amp;d revision:</translation>
    </message>
    <message>
        <source>新リビジョン(&amp;A):</source>
        <translation>Ne&amp;w revision:</translation>
    </message>
    <message>
        <source>リビジョンは、タグ・ブランチ・コミットなど。空欄は作業ツリー。</source>
        <translation>A revision is a tag, a branch, a commit and so on. Empty: the work tree.</translation>
    </message>
    <message>
        <source>行の中の空白とタブの違いを無視する(&amp;I)</source>
        <translation>&amp;Ignore changes in blanks and tabs inside a line</translation>
    </message>
    <message>
        <source>参照...</source>
        <translation>Browse...</translation>
    </message>
    <message>
        <source>フォルダの選択</source>
        <translation>Choose a Folder</translation>
    </message>
    <message>
        <source>比べる2つのフォルダを指定してください。</source>
        <translation>Please name the two folders to compare.</translation>
    </message>
    <message>
        <source>リポジトリと旧リビジョンを指定してください。</source>
        <translation>Please name the repository and the old revision.</translation>
    </message>
    <message>
        <source>差分計測(&amp;I)...</source>
        <translation>D&amp;ifference Count...</translation>
    </message>
    <message>
        <source>2つの版を比べて、追加・変更・削除されたステップ数を計測します
差分計測</source>
        <translation>Compares two versions and counts the lines added, changed and deleted
Difference count</translation>
    </message>
    <message>
        <source>状態</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>有効 追加</source>
        <translation>Code added</translation>
    </message>
    <message>
        <source>有効 変更</source>
        <translation>Code changed</translation>
    </message>
    <message>
        <source>有効 削除</source>
        <translation>Code deleted</translation>
    </message>
    <message>
        <source>有効 同一</source>
        <translation>Code unchanged</translation>
    </message>
    <message>
        <source>コメント 追加</source>
        <translation>Comment added</translation>
    </message>
    <message>
        <source>コメント 変更</source>
        <translation>Comment changed</translation>
    </message>
    <message>
        <source>コメント 削除</source>
        <translation>Comment deleted</translation>
    </message>
    <message>
        <source>コメント 同一</source>
        <translation>Comment unchanged</translation>
    </message>
    <message>
        <source>空行 追加</source>
        <translation>Blank added</translation>
    </message>
    <message>
        <source>空行 変更</source>
        <translation>Blank changed</translation>
    </message>
    <message>
        <source>空行 削除</source>
        <translation>Blank deleted</translation>
    </message>
    <message>
        <source>空行 同一</source>
        <translation>Blank unchanged</translation>
    </message>
    <message>
        <source>再分類</source>
        <translation>Reclassified</translation>
    </message>
    <message>
        <source>旧 A</source>
        <translation>Old A</translation>
    </message>
    <message>
        <source>旧 B</source>
        <translation>Old B</translation>
    </message>
    <message>
        <source>旧 C</source>
        <translation>Old C</translation>
    </message>
    <message>
        <source>新 A</source>
        <translation>New A</translation>
    </message>
    <message>
        <source>新 B</source>
        <translation>New B</translation>
    </message>
    <message>
        <source>新 C</source>
        <translation>New C</translation>
    </message>
    <message>
        <source>印刷プレビュー</source>
        <translation>Print Preview</translation>
    </message>
    <message>
        <source>先頭ページ</source>
        <translation>First Page</translation>
    </message>
    <message>
        <source>前ページ</source>
        <translation>Previous Page</translation>
    </message>
    <message>
        <source>次ページ</source>
        <translation>Next Page</translation>
    </message>
    <message>
        <source>最終ページ</source>
        <translation>Last Page</translation>
    </message>
    <message>
        <source>幅に合わせる</source>
        <translation>Fit Width</translation>
    </message>
    <message>
        <source>ページ全体</source>
        <translation>Fit Page</translation>
    </message>
    <message>
        <source>縮小</source>
        <translation>Zoom Out</translation>
    </message>
    <message>
        <source>拡大</source>
        <translation>Zoom In</translation>
    </message>
    <message>
        <source>縦</source>
        <translation>Portrait</translation>
    </message>
    <message>
        <source>横</source>
        <translation>Landscape</translation>
    </message>
    <message>
        <source>印刷...</source>
        <translation>Print...</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>その他の言語も計測する(&amp;O)</source>
        <translation>Measure Othe&amp;r Languages Too</translation>
    </message>
    <message>
        <source>言語一覧(&amp;G)...</source>
        <translation>Lan&amp;guage List...</translation>
    </message>
    <message>
        <source>拡張子の一覧にない言語も、言語一覧に従って計測します
その他の言語も計測する</source>
        <translation>Also measures the languages of the language list, beyond the extension lists
Measure other languages too</translation>
    </message>
    <message>
        <source>計測する言語とその拡張子を設定します
言語一覧</source>
        <translation>Chooses the languages to measure and their extensions
Language list</translation>
    </message>
    <message>
        <source>拡張子に「.」は使えません。「.」を付けずに、カンマで区切って入力してください。</source>
        <translation>An extension cannot contain “.”. Enter the extensions without dots, separated by commas.</translation>
    </message>
    <message>
        <source>拡張子を1つ以上入力してください。計測しない言語はチェックを外してください。</source>
        <translation>Enter at least one extension. To leave a language unmeasured, clear its check box.</translation>
    </message>
    <message>
        <source>言語一覧</source>
        <translation>Language List</translation>
    </message>
    <message>
        <source>言語</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>拡張子</source>
        <translation>Extensions</translation>
    </message>
    <message>
        <source>言語(&amp;L):</source>
        <translation>&amp;Languages:</translation>
    </message>
    <message>
        <source>拡張子はダブルクリックで変更できます（カンマ区切り、「.」なし）。同じ拡張子は、詳細設定の一覧、次にこの一覧で上にある言語が優先されます。</source>
        <translation>Double-click the extensions to change them (separated by commas, without dots). An extension claimed twice goes to the extension lists of the detailed settings first, then to the language higher up in this list.</translation>
    </message>
    <message>
        <source>すべて選択(&amp;A)</source>
        <translation>Check &amp;All</translation>
    </message>
    <message>
        <source>すべて解除(&amp;N)</source>
        <translation>Check &amp;None</translation>
    </message>
    <message>
        <source>既定に戻す(&amp;D)</source>
        <translation>&amp;Default Extensions</translation>
    </message>
    <message>
        <source>標準Cのエスケープ(&amp;E)</source>
        <translation>Standard C &amp;Escapes</translation>
    </message>
    <message>
        <source>C/C++/C#/Java のリテラル中の \ を標準Cのエスケープとして扱います
標準Cのエスケープ</source>
        <translation>Takes a \ inside C/C++/C#/Java literals as a standard C escape
Standard C Escapes</translation>
    </message>
    <message>
        <source>www(&amp;W)</source>
        <translation>&amp;www</translation>
    </message>
    <message>
        <source>ファイル数</source>
        <translation>Files</translation>
    </message>
    <message>
        <source>構文</source>
        <translation>Syntax</translation>
    </message>
    <message>
        <source>フォルダ</source>
        <translation>Folder</translation>
    </message>
    <message>
        <source>新規</source>
        <translation>added</translation>
    </message>
    <message>
        <source>削除</source>
        <translation>deleted</translation>
    </message>
    <message>
        <source>変更</source>
        <translation>changed</translation>
    </message>
    <message>
        <source>同一</source>
        <translation>unchanged</translation>
    </message>
    <message>
        <source>移動</source>
        <translation>renamed</translation>
    </message>
    <message>
        <source>有効 +</source>
        <translation>code +</translation>
    </message>
    <message>
        <source>コメント +</source>
        <translation>comment +</translation>
    </message>
    <message>
        <source>空行 +</source>
        <translation>blank +</translation>
    </message>
    <message>
        <source>計</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>（変更のあるファイルのみ）</source>
        <translation> (changed files only)</translation>
    </message>
    <message>
        <source>変更のあるファイルのみ表示(&amp;H)</source>
        <translation>S&amp;how changed files only</translation>
    </message>
    <message numerus="yes">
        <source>%1 ファイル（新規 %2 / 削除 %3 / 変更 %4 / 移動 %5 / 同一 %6）&#x3000;有効ステップ 追加 %7 変更 %8 削除 %9&#x3000;コメント行 追加 %10 変更 %11 削除 %12&#x3000;空行 追加 %13 変更 %14 削除 %15&#x3000;再分類 %16</source>
        <translation>
            <numerusform>%1 file (added %2 / deleted %3 / changed %4 / renamed %5 / unchanged %6)   Code lines: added %7 changed %8 deleted %9   Comment lines: added %10 changed %11 deleted %12   Blank lines: added %13 changed %14 deleted %15   Reclassified %16</numerusform>
            <numerusform>%1 files (added %2 / deleted %3 / changed %4 / renamed %5 / unchanged %6)   Code lines: added %7 changed %8 deleted %9   Comment lines: added %10 changed %11 deleted %12   Blank lines: added %13 changed %14 deleted %15   Reclassified %16</numerusform>
        </translation>
    </message>
    <message>
        <source>空行数</source>
        <translation>Blank lines</translation>
    </message>
    <message>
        <source>コミット</source>
        <translation>Commit</translation>
    </message>
    <message>
        <source>日時</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>件名</source>
        <translation>Subject</translation>
    </message>
    <message>
        <source>タグ</source>
        <translation>Tags</translation>
    </message>
    <message>
        <source>推移グラフ(&amp;H)...</source>
        <translation>&amp;History Chart...</translation>
    </message>
    <message>
        <source>gitリポジトリの履歴をたどり、ステップ数とコメント含有率の推移をグラフにします
推移グラフ</source>
        <translation>Follows a git repository&apos;s history and charts how its lines and comment ratio changed
History chart</translation>
    </message>
    <message>
        <source>計測点はまだありません</source>
        <translation>No points yet</translation>
    </message>
    <message>
        <source>%1（右軸）</source>
        <translation>%1 (right axis)</translation>
    </message>
    <message>
        <source>ステップ数</source>
        <translation>Lines</translation>
    </message>
    <message>
        <source>推移グラフ - %1</source>
        <translation>History chart - %1</translation>
    </message>
    <message>
        <source>グラフをPNGで保存(&amp;G)...</source>
        <translation>Save Chart as PN&amp;G...</translation>
    </message>
    <message>
        <source>グラフをSVGで保存(&amp;S)...</source>
        <translation>&amp;Save Chart as SVG...</translation>
    </message>
    <message>
        <source>計測点の一覧をCSVで保存(&amp;V)...</source>
        <translation>Export Points as CS&amp;V...</translation>
    </message>
    <message>
        <source>グラフをPNG形式で保存</source>
        <translation>Save Chart as PNG</translation>
    </message>
    <message>
        <source>グラフをSVG形式で保存</source>
        <translation>Save Chart as SVG</translation>
    </message>
    <message>
        <source>計測点の一覧をCSV形式で保存</source>
        <translation>Export Points as CSV</translation>
    </message>
    <message>
        <source>HEAD までのすべて</source>
        <translation>everything up to HEAD</translation>
    </message>
    <message>
        <source>履歴を読んでいます...</source>
        <translation>Reading the history...</translation>
    </message>
    <message>
        <source>計測しています... %1 / %2 点</source>
        <translation>Counting... %1 of %2 points</translation>
    </message>
    <message numerus="yes">
        <source>計測が終わりました。%1 点</source>
        <translation>
            <numerusform>Counting finished. %1 point</numerusform>
            <numerusform>Counting finished. %1 points</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>計測を中止しました。%1 点</source>
        <translation>
            <numerusform>Counting stopped. %1 point</numerusform>
            <numerusform>Counting stopped. %1 points</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>計測は途中で終わりました。%1 点</source>
        <translation>
            <numerusform>Counting ended early. %1 point</numerusform>
            <numerusform>Counting ended early. %1 points</numerusform>
        </translation>
    </message>
    <message>
        <source>gitリポジトリではありません。
%1</source>
        <translation>This is not a git repository.
%1</translation>
    </message>
    <message>
        <source>範囲に計測するコミットがありません。
%1</source>
        <translation>The range holds no commit to count.
%1</translation>
    </message>
    <message numerus="yes">
        <source>履歴は浅いクローンの境界で途切れています。境界より後の %1 点を表示します。
%2</source>
        <translation>
            <numerusform>The history is shallow: it ends at the clone&apos;s boundary. The %1 point after it is shown.
%2</numerusform>
            <numerusform>The history is shallow: it ends at the clone&apos;s boundary. The %1 points after it are shown.
%2</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>読めないオブジェクトがありました。それまでの %1 点を表示します。
%2</source>
        <translation>
            <numerusform>An object could not be read. The %1 point before it is shown.
%2</numerusform>
            <numerusform>An object could not be read. The %1 points before it are shown.
%2</numerusform>
        </translation>
    </message>
    <message>
        <source>グラフを描けませんでした。</source>
        <translation>The chart could not be drawn.</translation>
    </message>
    <message>
        <source>推移グラフ</source>
        <translation>History Chart</translation>
    </message>
    <message>
        <source>範囲(&amp;A):</source>
        <translation>R&amp;ange:</translation>
    </message>
    <message>
        <source>範囲は、リビジョン1つか「旧..新」。空欄は HEAD までのすべて。</source>
        <translation>A range is one revision or OLD..NEW. Empty: everything up to HEAD.</translation>
    </message>
    <message>
        <source>計測点(&amp;P):</source>
        <translation>&amp;Points:</translation>
    </message>
    <message>
        <source>N(&amp;N):</source>
        <translation>&amp;N:</translation>
    </message>
    <message>
        <source>リポジトリのフォルダを指定してください。</source>
        <translation>Please name the repository&apos;s folder.</translation>
    </message>
    <message>
        <source>すべてのコミット</source>
        <translation>Every commit</translation>
    </message>
    <message>
        <source>タグの付いたコミット</source>
        <translation>Tagged commits</translation>
    </message>
    <message>
        <source>N コミットごと</source>
        <translation>Every Nth commit</translation>
    </message>
    <message>
        <source>月ごと（各月の最後のコミット）</source>
        <translation>By month (the last commit of each month)</translation>
    </message>
    <message>
        <source>週ごと（各週の最後のコミット）</source>
        <translation>By week (the last commit of each week)</translation>
    </message>
    <message>
        <source>範囲または除外パターンが正しくありません。
%1</source>
        <translation>The range or an exclusion pattern is not valid.
%1</translation>
    </message>
    <message>
        <source>フォルダが見つかりません。
%1</source>
        <translation>The folder was not found.
%1</translation>
    </message>
</context>
</TS>
