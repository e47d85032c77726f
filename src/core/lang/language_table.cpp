// The languages, as data. Each entry says what the engine needs and no
// more; `unsupported` names the forms a count of that language does not
// know, so a user can judge a count (doc/languages.md says the same).
#include <algorithm>

#include "core/lang/language.h"

// Each entry names only the fields it sets; the rest keep their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace quorvix {
namespace {

// The pieces most languages share.
CommentForm Line(std::string_view open) { return CommentForm{.open = open}; }
// A non-empty closer is what lets the comment run over line ends; Line() leaves it empty, so its
// comment stops with the line. With nests false the first closer ends the comment, however many
// openers came before it.
CommentForm Block(std::string_view open, std::string_view close, bool nests = false) {
  return CommentForm{.open = open, .close = close, .nests = nests};
}
// The same bytes open and close the string. Left single-line, a string that is never closed costs
// at most the rest of its line; with multiline it runs to the end of the file, so the flag is set
// where the language's plain strings may span lines.
StringForm Quoted(std::string_view quote, char escape, bool multiline = false) {
  return StringForm{.open = quote, .close = quote, .escape = escape, .multiline = multiline};
}
// No escape byte is set here, so a backslash is ordinary text: 'C:\' closes at its second quote,
// while 'it''s' stays one string because the pair in the middle stands for one quote.
StringForm Doubled(std::string_view quote, bool multiline = false) {
  return StringForm{.open = quote, .close = quote, .doubled = true, .multiline = multiline};
}
// Must be listed before the one-quote form of the same byte. Forms are tried in order, and a
// one-quote form tried first would take the first two of three quotes as an empty string and the
// third as a new opener.
StringForm Triple(std::string_view quotes, char escape, bool docstring = false) {
  return StringForm{
      .open = quotes, .close = quotes, .escape = escape, .multiline = true, .docstring = docstring};
}

// The forms keep views of the text passed in, so the helpers must be given literals or other text
// that outlives the table. CommentForm also holds a vector, so these constants may be built during
// static initialisation; MakeLanguages copies them, hence Languages() must not be called first
// from another file's static initialiser.
const CommentForm kSlashSlash = Line("//");
const CommentForm kSlashStar = Block("/*", "*/");
// With nesting, two openers need two closers. Under the plain form above, the text between the
// first and the second closer would be read as code.
const CommentForm kSlashStarNested = Block("/*", "*/", true);
const CommentForm kHash = Line("#");

// Order carries meaning at two levels. Among the entries, the first one that matches an extension
// or file name takes the file, so an entry may not move past another that shares one (both
// objective-c and matlab list "m"). Within an entry, comments are tried before strings and each
// list from its front, so a longer opener stands before a shorter one that begins it.
std::vector<Language> MakeLanguages() {
  // These end with their line, the Lines variants below go on over line ends. Choosing the wrong
  // one for a language either cuts a long string short or lets one stray quote swallow the lines
  // after it.
  const StringForm dq = Quoted("\"", '\\'), sq = Quoted("'", '\\');
  const StringForm dqLines = Quoted("\"", '\\', true), sqLines = Quoted("'", '\\', true);
  // Text inside the back quotes is string on every line, blank lines too; holes makes the engine
  // read what stands in ${ ... } as code again.
  const StringForm template_{
      .open = "`", .close = "`", .escape = '\\', .multiline = true, .holes = true};
  // Column 0 comes from the field's default. The opener here is a placeholder: the perl entry
  // copies this form once for each directive and puts the real opener in.
  const CommentForm pod{.open = "=", .close = "=cut", .place = Place::kColumn};
  // A docstring may carry a string prefix: r, u, b, f, rb, br, fr, rf in
  // either case.
  const auto pyDoc = [](std::string_view quotes) {
    // The docstring flag alone covers a bare opener. Without the prefix letters, r""" at the start
    // of a line would have code before its quotes and count as a string. After x = the same
    // literal is a string either way, since the opener is no longer the line's first token.
    StringForm form = Triple(quotes, '\\', true);
    form.docPrefixes = "rRuUbBfF";
    return form;
  };
  std::vector<Language> l;

  // The C family and its neighbours.
  l.push_back({.id = "c",
               .name = "C",
               .extensions = {"c", "h"},
               .comments = {kSlashSlash, kSlashStar},
               .strings = {dq, sq},
               .unsupported = "preprocessor lines are code like any other"});
  // The raw form must come before dq, because both open at the same quote and differ just in the R
  // before it. In R"(a"b)" the raw form closes at the parenthesis and quote; dq would close after
  // a and read b as code.
  l.push_back(
      {.id = "cpp",
       .name = "C++",
       .extensions = {"cpp", "cc", "cxx", "c++", "hpp", "hh", "hxx", "h++", "inl", "ipp", "tcc",
                      "ixx", "cppm", "cu", "cuh"},
       .comments = {kSlashSlash, kSlashStar},
       .strings =
           {{.prefix = "R", .open = "\"", .close = "\"", .multiline = true, .raw = Raw::kDelimiter},
            dq,
            sq},
       .unsupported = "digit separators (1'000) read as a character literal to the "
                      "line's end"});
  // This entry precedes matlab, so by the first-match rule it is the one that takes the extension
  // "m".
  l.push_back({.id = "objective-c",
               .name = "Objective-C",
               .extensions = {"m"},
               .comments = {kSlashSlash, kSlashStar},
               .strings = {dq, sq}});
  l.push_back({.id = "objective-cpp",
               .name = "Objective-C++",
               .extensions = {"mm"},
               .comments = {kSlashSlash, kSlashStar},
               .strings = {dq, sq}});
  // The text block is not marked as a docstring, so it counts as string even when it stands alone
  // on its line.
  l.push_back({.id = "java",
               .name = "Java",
               .extensions = {"java"},
               .comments = {kSlashSlash, kSlashStar},
               .strings = {Triple("\"\"\"", '\\'), dq, sq}});
  // A prefix is matched against the bytes right before the quote. That is why @$" needs a form of
  // its own, while $@" is covered by the plain @ form. Both leave the escape unset: in @"C:\" the
  // backslash is text and the second quote closes, where dq would skip that quote. The quote run
  // comes first so that three quotes are not read as an empty string and an opener.
  l.push_back(
      {.id = "csharp",
       .name = "C#",
       .extensions = {"cs", "csx"},
       .comments = {kSlashSlash, kSlashStar},
       .strings =
           {{.open = "\"\"\"", .close = "\"\"\"", .multiline = true, .raw = Raw::kQuoteRun},
            {.prefix = "@$", .open = "\"", .close = "\"", .doubled = true, .multiline = true},
            {.prefix = "@", .open = "\"", .close = "\"", .doubled = true, .multiline = true},
            dq,
            sq},
       .unsupported = "strings inside the holes of interpolated strings ($\"{f(\"x\")}\")"});
  l.push_back({.id = "javascript",
               .name = "JavaScript",
               .extensions = {"js", "mjs", "cjs", "jsx"},
               .interpreters = {"node", "nodejs"},
               .comments = {kSlashSlash, kSlashStar},
               .strings = {template_, dq, sq},
               .unsupported = "regular-expression literals; quotes in JSX text"});
  l.push_back({.id = "typescript",
               .name = "TypeScript",
               .extensions = {"ts", "mts", "cts", "tsx"},
               .interpreters = {"ts-node", "deno"},
               .comments = {kSlashSlash, kSlashStar},
               .strings = {template_, dq, sq},
               .unsupported = "regular-expression literals; quotes in TSX text"});
  // The back-quoted form has no escape, so a backslash before the closing back quote does not keep
  // the string open.
  l.push_back({.id = "go",
               .name = "Go",
               .extensions = {"go"},
               .comments = {kSlashSlash, kSlashStar},
               .strings = {{.open = "`", .close = "`", .multiline = true}, dq, sq}});
  // The raw form closes on as many hashes as it opened with: r##"a"#b"## goes past the quote with
  // one hash and ends at the quote with two. The single-quote form is kept to one line, so a
  // lifetime cannot affect the lines below it.
  l.push_back(
      {.id = "rust",
       .name = "Rust",
       .extensions = {"rs"},
       .comments = {kSlashSlash, kSlashStarNested},
       .strings =
           {{.prefix = "r", .open = "\"", .close = "\"", .multiline = true, .raw = Raw::kHashes},
            dqLines,
            sq},
       .unsupported = "a lifetime ('a) reads as a character literal to its line's end"});
  // Spelled out instead of using Triple() because this literal takes no escape: a backslash before
  // the three closing quotes is text, and the string ends there.
  l.push_back({.id = "kotlin",
               .name = "Kotlin",
               .extensions = {"kt", "kts"},
               .comments = {kSlashSlash, kSlashStarNested},
               .strings = {{.open = "\"\"\"", .close = "\"\"\"", .multiline = true}, dq, sq},
               .unsupported = "strings inside ${...} holes"});
  // With no prefix the hashes themselves begin the literal, so in #"a"b"# the inner quote is text.
  // The three-quote form does take an escape here, unlike the one of kotlin.
  l.push_back({.id = "swift",
               .name = "Swift",
               .extensions = {"swift"},
               .comments = {kSlashSlash, kSlashStarNested},
               .strings = {{.open = "\"", .close = "\"", .multiline = true, .raw = Raw::kHashes},
                           Triple("\"\"\"", '\\'),
                           dq},
               .unsupported = "strings inside \\(...) holes"});
  l.push_back({.id = "scala",
               .name = "Scala",
               .extensions = {"scala", "sc"},
               .comments = {kSlashSlash, kSlashStarNested},
               .strings = {{.open = "\"\"\"", .close = "\"\"\"", .multiline = true}, dq, sq},
               .unsupported = "symbol literals ('sym) read as a character literal"});
  // Both three-quote forms stand before the one-quote forms, for either quote byte.
  l.push_back({.id = "dart",
               .name = "Dart",
               .extensions = {"dart"},
               .comments = {kSlashSlash, kSlashStarNested},
               .strings = {Triple("\"\"\"", '\\'), Triple("'''", '\\'), dq, sq},
               .unsupported = "strings inside ${...} holes"});
  l.push_back({.id = "groovy",
               .name = "Groovy",
               .extensions = {"groovy", "gradle", "gvy", "gy", "gsh"},
               .fileNames = {"Jenkinsfile"},
               .interpreters = {"groovy"},
               .comments = {kSlashSlash, kSlashStar},
               .strings = {Triple("\"\"\"", '\\'), Triple("'''", '\\'), dq, sq},
               .unsupported = "slashy strings (/.../, $/.../$)"});

  // Scripting languages.
  l.push_back({.id = "python",
               .name = "Python",
               .extensions = {"py", "pyw", "pyi"},
               .fileNames = {"SConstruct", "SConscript"},
               .interpreters = {"python", "python2", "python3"},
               .comments = {kHash},
               .strings = {pyDoc("\"\"\""), pyDoc("'''"), dq, sq},
               .unsupported = "strings inside f-string holes"});
  // The block comment opens in column 0, and its closer counts just at a line's start, so =end in
  // the middle of a sentence does not close it. The code escape matters more here than for
  // single-line strings: the quote of $" would otherwise open a string that runs on over the
  // following lines.
  l.push_back(
      {.id = "ruby",
       .name = "Ruby",
       .extensions = {"rb", "rake", "gemspec", "ru", "rbw"},
       .fileNames = {"Rakefile", "Gemfile", "Vagrantfile", "Podfile", "Guardfile"},
       .interpreters = {"ruby"},
       .comments =
           {{.open = "=begin", .close = "=end", .place = Place::kColumn, .closeAtLineStart = true},
            kHash},
       .strings = {dqLines, sqLines, Quoted("`", '\\', true)},
       .codeEscape = '$',  // $' $" $` are variables, not strings
       .unsupported = "here-documents; %q, %Q, %w literals; regular expressions"});
  // An attribute such as #[Pure] is code, so the hash opens no comment when a bracket follows it.
  l.push_back({.id = "php",
               .name = "PHP",
               .extensions = {"php", "php3", "php4", "php5", "phtml"},
               .interpreters = {"php"},
               .comments = {kSlashSlash, {.open = "#", .notFollowedBy = '['}, kSlashStar},
               .strings = {dqLines, sqLines, Quoted("`", '\\', true)},
               .unsupported = "here- and now-documents; HTML outside <?php ... ?> counts as code"});
  {
    // Built as a named object because its comment list is filled by the loop below; the strings
    // and the rest are set here as in the other entries.
    Language perl{.id = "perl",
                  .name = "Perl",
                  .extensions = {"pl", "pm", "t", "pod", "psgi"},
                  .interpreters = {"perl"},
                  .strings = {dqLines, sqLines},
                  .unsupported =
                      "here-documents; q, qq, qw quotes; regular expressions, s/// "
                      "and tr///; __END__ and __DATA__ sections count as code"};
    // No opener sets word, so =head also matches =head1 and =head2. Any of these directives starts
    // a block that runs to =cut.
    for (std::string_view open : {"=pod", "=head", "=over", "=item", "=back", "=begin", "=end",
                                  "=for", "=encoding", "=cut"}) {
      // A copy for each directive: the closer, the column rule and column 0 come from pod, which
      // itself stays unchanged.
      CommentForm form = pod;
      form.open = open;
      // Keeps =cut inside a line of the documentation from ending the block early.
      form.closeAtLineStart = true;
      perl.comments.push_back(form);
    }
    // Works beside the code escape set next. In $#list either of them keeps the hash from opening
    // a comment. In $$# the escape is spent on the second $, and it is this place rule that still
    // holds the hash back.
    perl.comments.push_back({.open = "#", .place = Place::kNotAfter, .set = "$"});
    perl.codeEscape = '$';  // $' $" $` $# are variables, not strings or comments
    // The entry is moved into the table, so nothing may read perl after this line.
    l.push_back(std::move(perl));
  }
  // The long form has to be tried before the plain one: as a line comment, --[[ would end with its
  // line and the body below would count as code. The closer must carry as many equals signs as the
  // opener, so --[==[ a ]] b ]==] ends at the last bracket pair. The string form follows the same
  // rule.
  l.push_back(
      {.id = "lua",
       .name = "Lua",
       .extensions = {"lua"},
       .interpreters = {"lua", "luajit"},
       .comments = {{.open = "--", .longBracket = true}, Line("--")},
       .strings = {
           {.open = "[", .close = "]", .multiline = true, .raw = Raw::kLongBracket}, dq, sq}});
  l.push_back({.id = "r",
               .name = "R",
               .extensions = {"r"},
               .interpreters = {"Rscript"},
               .comments = {kHash},
               .strings = {dqLines, sqLines},
               .unsupported = "raw strings (r\"(...)\")"});
  // The block opener is tried before the bare hash, which would take it as a line comment. Three
  // quotes that begin a line are a docstring and so comment; after x = they are a string.
  l.push_back({.id = "julia",
               .name = "Julia",
               .extensions = {"jl"},
               .interpreters = {"julia"},
               .comments = {Block("#=", "=#", true), kHash},
               .strings = {Triple("\"\"\"", '\\', true), dqLines},
               .unsupported = "character literals ('a'); strings inside $(...) holes"});
  // A hash opens a comment just where a word can begin: the ones in a#b, $# and ${#a} are code,
  // the one right after a semicolon is not. The $' form precedes the plain single quote because it
  // alone has an escape: $'it\'s' is one string, where the plain form would close at the middle
  // quote. Outside strings the code escape makes \" and \' open nothing.
  l.push_back(
      {.id = "shell",
       .name = "Shell",
       .extensions = {"sh", "bash", "zsh", "ksh", "bats"},
       .fileNames = {".bashrc", ".bash_profile", ".profile", ".zshrc", ".zprofile"},
       .interpreters = {"sh", "bash", "zsh", "ksh", "dash", "ash", "mksh"},
       .comments = {{.open = "#", .place = Place::kAfter, .set = ";&|()<>"}},
       .strings = {{.prefix = "$", .open = "'", .close = "'", .escape = '\\', .multiline = true},
                   dqLines,
                   {.open = "'", .close = "'", .multiline = true}},
       .codeEscape = '\\',
       .unsupported = "here-documents; quotes inside $(...) within a string"});
  // The here-string forms close on two bytes, so lone quotes inside them are text. The
  // double-quoted form has both ways to hold a quote: in "a`"b""c" the back quote skips the first
  // inner quote and the doubling covers the next two, so the string ends at the last one.
  l.push_back(
      {.id = "powershell",
       .name = "PowerShell",
       .extensions = {"ps1", "psm1", "psd1"},
       .interpreters = {"pwsh", "powershell"},
       .comments = {Block("<#", "#>"), kHash},
       .strings = {{.open = "@\"", .close = "\"@", .escape = '`', .multiline = true},
                   {.open = "@'", .close = "'@", .multiline = true},
                   {.open = "\"", .close = "\"", .escape = '`', .doubled = true, .multiline = true},
                   Doubled("'", true)},
       .codeEscape = '`'});
  // The word rule keeps a command such as remove.exe from reading as a remark. @rem needs its own
  // form because the line-start rule allows nothing but blanks and tabs before rem. A double colon
  // needs no blank after it, so ::text is a comment.
  l.push_back(
      {.id = "batch",
       .name = "Windows batch",
       .extensions = {"bat", "cmd"},
       .comments = {{.open = "@rem", .place = Place::kLineStart, .word = true, .caseless = true},
                    {.open = "rem", .place = Place::kLineStart, .word = true, .caseless = true},
                    {.open = "::", .place = Place::kLineStart}},
       .strings = {{.open = "\"", .close = "\""}}});
  // A hash is a comment where a command may begin, so the one in "set a #b" is code. Since braces
  // quote, a lone double quote inside a brace group opens no string and cannot swallow the lines
  // after it.
  l.push_back({.id = "tcl",
               .name = "Tcl",
               .extensions = {"tcl", "tk", "itcl"},
               .interpreters = {"tclsh", "wish"},
               .comments = {{.open = "#", .place = Place::kCommandStart, .set = ";{"}},
               .strings = {dqLines},
               .codeEscape = '\\',
               .bracesQuote = true,
               .unsupported = "braces inside comments and inside [...] within quotes are not "
                              "counted; a \" that does not start a word opens a string"});

  // Databases and the Basic family.
  l.push_back(
      {.id = "sql",
       .name = "SQL",
       .extensions = {"sql", "pls", "plsql", "pks", "pkb", "pck", "psql", "tsql", "ddl"},
       .comments = {Line("--"), Block("/*", "*/", true)},
       .strings = {Doubled("'", true), Doubled("\"", true)},
       .unsupported = "dollar quoting ($$...$$) reads its body as SQL; MySQL's # comments"});
  // The remark word may also follow a colon, which separates statements on one line. It must be a
  // whole word in any case: "x = 1: REM note" has a remark, "remark = 1" has none.
  l.push_back({.id = "vbscript",
               .name = "VBScript",
               .extensions = {"vbs"},
               .comments = {Line("'"),
                            {.open = "rem",
                             .place = Place::kCommandStart,
                             .set = ":",
                             .word = true,
                             .caseless = true}},
               .strings = {Doubled("\"")}});
  l.push_back({.id = "visual-basic",
               .name = "Visual Basic",
               .extensions = {"vb", "bas", "cls", "frm", "ctl"},
               .comments = {Line("'"),
                            {.open = "rem",
                             .place = Place::kCommandStart,
                             .set = ":",
                             .word = true,
                             .caseless = true}},
               .strings = {Doubled("\"")}});
  // Columns count from 0 here, so 6 is the place COBOL calls column 7; the text of unsupported
  // counts from 1. A star or slash there makes the whole line a comment, even though bytes stand
  // before it.
  l.push_back({.id = "cobol",
               .name = "COBOL",
               .extensions = {"cob", "cbl", "cpy", "cobol"},
               .comments = {{.open = "*", .place = Place::kColumn, .column = 6},
                            {.open = "/", .place = Place::kColumn, .column = 6},
                            Line("*>")},
               .strings = {Doubled("\""), Doubled("'")},
               .unsupported = "literals continued on the next line (a '-' in column 7)"});
  {
    Language fixed{.id = "fortran-fixed",
                   .name = "Fortran (fixed form)",
                   .extensions = {"f", "for", "ftn", "f77", "fpp"},
                   .strings = {Doubled("'"), Doubled("\"")},
                   .unsupported = "continued literals"};
    // In fixed form, statements start further right, so a C in the first column marks a comment
    // line. The same letter in any other column is code, which is why these are column forms and
    // not Line().
    for (std::string_view open : {"C", "c", "*", "!"})
      fixed.comments.push_back({.open = open, .place = Place::kColumn, .column = 0});
    // Covers a comment that follows code on its line, which the column forms above do not reach.
    fixed.comments.push_back(Line("!"));
    l.push_back(std::move(fixed));
  }
  // Kept apart from the fixed form because a line here may begin with a statement: "call f" in
  // column 0 is code, where the entry above would take it as comment.
  l.push_back({.id = "fortran",
               .name = "Fortran (free form)",
               .extensions = {"f90", "f95", "f03", "f08", "f18"},
               .comments = {Line("!")},
               .strings = {Doubled("'"), Doubled("\"")},
               .unsupported = "literals continued with &"});

  // Functional languages.
  l.push_back({.id = "haskell",
               .name = "Haskell",
               .extensions = {"hs"},
               .interpreters = {"runhaskell", "runghc"},
               .comments = {Block("{-", "-}", true), Line("--")},
               .strings = {dq},
               .unsupported = "operators that begin with -- (-->); character literals"});
  // There is no line comment form. Comments nest, so an inner pair must be closed before the outer
  // one can end.
  l.push_back({.id = "ocaml",
               .name = "OCaml",
               .extensions = {"ml", "mli"},
               .interpreters = {"ocaml"},
               .comments = {Block("(*", "*)", true)},
               .strings = {dqLines},
               .unsupported = "strings inside comments; {|...|} strings; character literals"});
  // (*) is the multiplication operator as a function. Without notFollowedBy it would open a
  // comment, and one left open runs to the end of the file. The @ form precedes dqLines because a
  // backslash is ordinary in it: @"C:\" closes at its second quote.
  l.push_back(
      {.id = "fsharp",
       .name = "F#",
       .extensions = {"fs", "fsi", "fsx"},
       .comments = {kSlashSlash,
                    {.open = "(*", .close = "*)", .nests = true, .notFollowedBy = ')'}},
       .strings = {{.open = "\"\"\"", .close = "\"\"\"", .multiline = true},
                   {.prefix = "@", .open = "\"", .close = "\"", .doubled = true, .multiline = true},
                   dqLines},
       .unsupported = "character literals"});
  // In the character literal $\" the dollar takes the backslash and the backslash takes the quote.
  // With the code escape alone, the quote would be left over and open a multi-line string. $% is
  // likewise a character and no comment.
  l.push_back({.id = "erlang",
               .name = "Erlang",
               .extensions = {"erl", "hrl"},
               .interpreters = {"escript"},
               .comments = {Line("%")},
               .strings = {dqLines, sq},
               .codeEscape = '$',
               .codeEscapeTakesBackslash = true});
  // The question mark plays the part of Erlang's dollar. Three-quoted text is not marked as a
  // docstring, so documentation written that way counts as string.
  l.push_back({.id = "elixir",
               .name = "Elixir",
               .extensions = {"ex", "exs"},
               .interpreters = {"elixir"},
               .comments = {kHash},
               .strings = {Triple("\"\"\"", '\\'), Triple("'''", '\\'), dqLines, sqLines},
               .codeEscape = '?',
               .codeEscapeTakesBackslash = true,
               .unsupported = "sigils (~r/.../, ~s(...))"});
  // The backslash begins a character literal, so in \" and \; the second byte opens neither a
  // string nor a comment.
  l.push_back({.id = "clojure",
               .name = "Clojure",
               .extensions = {"clj", "cljs", "cljc", "edn"},
               .comments = {Line(";")},
               .strings = {dqLines},
               .codeEscape = '\\',
               .unsupported = "#_ and (comment ...) forms count as code"});
  // The code escape serves literals such as #\" and #\; whose last byte would otherwise open a
  // string or a comment.
  l.push_back({.id = "common-lisp",
               .name = "Common Lisp",
               .extensions = {"lisp", "lsp", "cl", "asd"},
               .interpreters = {"sbcl", "clisp"},
               .comments = {Block("#|", "|#", true), Line(";")},
               .strings = {dqLines},
               .codeEscape = '\\'});
  l.push_back({.id = "scheme",
               .name = "Scheme",
               .extensions = {"scm", "ss", "sld", "sls", "rkt"},
               .interpreters = {"guile", "racket"},
               .comments = {Block("#|", "|#", true), Line(";")},
               .strings = {dqLines},
               .codeEscape = '\\',
               .unsupported = "#; datum comments count as code"});

  // Assembly, builds and configuration.
  l.push_back({.id = "assembly",
               .name = "Assembly (; comments)",
               .extensions = {"asm", "nasm"},
               .comments = {Line(";")},
               .strings = {{.open = "\"", .close = "\""}, {.open = "'", .close = "'"}}});
  // At a line's start, #include and # define are code. The word must end there, so #includes is a
  // comment, and so is a hash that follows an instruction, whatever word comes after it. The list
  // is data: a directive missing from it would count as comment.
  l.push_back(
      {.id = "gnu-assembly",
       .name = "Assembly (# comments)",
       .extensions = {"s"},
       .comments = {kSlashStar,
                    kSlashSlash,
                    {.open = "#",
                     .codeWords = {"include", "include_next", "define", "undef", "if", "ifdef",
                                   "ifndef", "elif", "elifdef", "elifndef", "else", "endif",
                                   "error", "warning", "pragma", "line", "ident"}}},
       .strings = {dq},
       .unsupported = "a # comment line of a plain .s file that begins with a preprocessor "
                      "word (# if ..., #else) reads as code"});
  // No string forms: quotes in recipes are ordinary bytes, so an apostrophe swallows nothing and a
  // hash inside quotes opens a comment. The escape keeps \# as code.
  l.push_back({.id = "make",
               .name = "Makefile",
               .extensions = {"mk", "mak", "make"},
               .fileNames = {"Makefile", "makefile", "GNUmakefile"},
               .interpreters = {"make"},
               .comments = {kHash},
               .codeEscape = '\\'});
  // As for lua, the bracket comment is tried before the line comment; otherwise #[[ would end with
  // its line.
  l.push_back({.id = "cmake",
               .name = "CMake",
               .extensions = {"cmake"},
               .fileNames = {"CMakeLists.txt"},
               .comments = {{.open = "#", .longBracket = true}, kHash},
               .strings = {{.open = "[", .close = "]", .multiline = true, .raw = Raw::kLongBracket},
                           dqLines}});
  // A hash further along an instruction is part of its arguments, so it counts as a comment just
  // at the line's start.
  l.push_back({.id = "dockerfile",
               .name = "Dockerfile",
               .extensions = {"dockerfile"},
               .fileNames = {"Dockerfile", "dockerfile", "Containerfile"},
               .comments = {{.open = "#", .place = Place::kLineStart}}});
  // The set is empty, so a hash opens a comment after a blank, a tab or at the line's start: "a
  // #b" has one, "a#b" has none.
  l.push_back({.id = "yaml",
               .name = "YAML",
               .extensions = {"yaml", "yml"},
               .comments = {{.open = "#", .place = Place::kAfter}},
               .unsupported = "quoted scalars: a # inside quotes after a blank starts a comment"});
  // The forms in single quotes take no escape, those in double quotes do. For both, three quotes
  // are tried before one.
  l.push_back({.id = "toml",
               .name = "TOML",
               .extensions = {"toml"},
               .comments = {kHash},
               .strings = {Triple("\"\"\"", '\\'),
                           {.open = "'''", .close = "'''", .multiline = true},
                           dq,
                           {.open = "'", .close = "'"}}});
  // Restricted to the line's start so that a value holding a semicolon or a hash, as in key=a;b,
  // stays code.
  l.push_back({.id = "ini",
               .name = "INI",
               .extensions = {"ini", "cfg"},
               .comments = {{.open = ";", .place = Place::kLineStart},
                            {.open = "#", .place = Place::kLineStart}}});
  // The markup entries have no strings, since quotes and apostrophes are common in running text
  // and would hide a comment opener after them.
  const CommentForm markup = Block("<!--", "-->");
  // The entries copy this view, not the text. They may outlive the local because the literal it
  // points at lasts as long as the program.
  const std::string_view markupUnsupported =
      "the comments and strings of embedded scripts and styles; CDATA sections";
  l.push_back({.id = "xml",
               .name = "XML",
               .extensions = {"xml", "xsd", "xsl", "xslt", "xaml", "plist", "wsdl", "svg"},
               .comments = {markup},
               .unsupported = "CDATA sections"});
  l.push_back({.id = "html",
               .name = "HTML",
               .extensions = {"html", "htm", "xhtml"},
               .comments = {markup},
               .unsupported = markupUnsupported});
  l.push_back({.id = "vue",
               .name = "Vue",
               .extensions = {"vue"},
               .comments = {markup},
               .unsupported = markupUnsupported});
  l.push_back({.id = "svelte",
               .name = "Svelte",
               .extensions = {"svelte"},
               .comments = {markup},
               .unsupported = markupUnsupported});
  // There is no double-slash form, so the slashes of url(//host/a.png) do not turn the rest of the
  // line into comment; scss and less below do have that form.
  l.push_back({.id = "css",
               .name = "CSS",
               .extensions = {"css"},
               .comments = {kSlashStar},
               .strings = {dq, sq}});
  l.push_back({.id = "scss",
               .name = "SCSS",
               .extensions = {"scss"},
               .comments = {kSlashSlash, kSlashStar},
               .strings = {dq, sq}});
  l.push_back({.id = "less",
               .name = "Less",
               .extensions = {"less"},
               .comments = {kSlashSlash, kSlashStar},
               .strings = {dq, sq}});
  l.push_back({.id = "protobuf",
               .name = "Protocol Buffers",
               .extensions = {"proto"},
               .comments = {kSlashSlash, kSlashStar},
               .strings = {dq, sq}});
  // Descriptions in three quotes count as string, as the docstring flag is not set.
  l.push_back({.id = "graphql",
               .name = "GraphQL",
               .extensions = {"graphql", "gql"},
               .comments = {kHash},
               .strings = {Triple("\"\"\"", '\\'), dq}});

  // Systems and hardware languages.
  l.push_back({.id = "zig",
               .name = "Zig",
               .extensions = {"zig"},
               .comments = {kSlashSlash},
               .strings = {{.open = "\\\\"}, dq, sq}});
  // Longest opener first: the bare hash would take either block opener as a line comment and leave
  // the lines below it as code.
  l.push_back({.id = "nim",
               .name = "Nim",
               .extensions = {"nim", "nims", "nimble"},
               .comments = {Block("##[", "]##", true), Block("#[", "]#", true), kHash},
               .strings = {{.open = "\"\"\"", .close = "\"\"\"", .multiline = true}, dq, sq}});
  l.push_back({.id = "ada",
               .name = "Ada",
               .extensions = {"adb", "ads", "ada"},
               .comments = {Line("--")},
               .strings = {Doubled("\"")},
               .unsupported = "character literals ('x')"});
  l.push_back({.id = "vhdl",
               .name = "VHDL",
               .extensions = {"vhd", "vhdl"},
               .comments = {Line("--"), kSlashStar},
               .strings = {Doubled("\"")},
               .unsupported = "character literals ('0')"});
  // The single quote is no string here because it belongs to sized numbers: in 8'hFF it would open
  // a string to the line's end and hide a comment after it.
  l.push_back({.id = "verilog",
               .name = "Verilog",
               .extensions = {"v", "vh"},
               .comments = {kSlashSlash, kSlashStar},
               .strings = {dq}});
  l.push_back({.id = "systemverilog",
               .name = "SystemVerilog",
               .extensions = {"sv", "svh"},
               .comments = {kSlashSlash, kSlashStar},
               .strings = {dq}});
  // The block forms need to stand first on their line. In "x = 1; %{ note" the block form is
  // refused and Line("%") takes the rest of that line, so the lines below are still code. The
  // block forms must stay ahead of the one-byte openers that begin them.
  l.push_back({.id = "matlab",
               .name = "MATLAB/Octave",
               .extensions = {"m"},
               .interpreters = {"octave"},
               .comments = {{.open = "%{",
                             .close = "%}",
                             .nests = true,
                             .place = Place::kLineStart,
                             .closeAtLineStart = true},
                            {.open = "#{",
                             .close = "#}",
                             .nests = true,
                             .place = Place::kLineStart,
                             .closeAtLineStart = true},
                            Line("%"),
                            kHash},
               .strings = {Doubled("\"")},
               .unsupported = "single-quoted strings ('...', one with the transpose operator)"});
  return l;
}

// Passing both ends of both ranges makes a difference in length a mismatch, so "c" does not equal
// "cpp" and neither view is read past its end.
bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    // Moves A to Z up by 32 ('P' is 80, 'p' is 112) and leaves other bytes alone, so the result
    // does not depend on the locale and bytes above 127 must match exactly.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    return lower(x) == lower(y);
  });
}

}  // namespace

// Built at the first call and kept until the program ends; the language makes that first call safe
// from several threads. The table is const and never grows afterwards, so pointers and references
// to its entries stay valid.
const std::vector<Language>& Languages() {
  static const std::vector<Language> languages = MakeLanguages();
  return languages;
}

// Compares ids, not shown names: "CPP" finds C++, but "C++" does not. No entry has an empty id, so
// an empty argument gives null.
const Language* FindLanguage(std::string_view id) {
  // Bound by reference on purpose: the address returned must be that of the entry in the table,
  // not of a copy that ends with the loop. The caller does not own it.
  for (const Language& language : Languages())
    if (SameIgnoringAsciiCase(language.id, id)) return &language;
  return nullptr;
}

}  // namespace quorvix
