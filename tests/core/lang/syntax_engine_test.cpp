// The syntax engine against a table of tricky cases per language, each with
// the A, B and C a reader of that language would give; the same counts with
// and without vectors and wherever the blocks are cut.
#include "core/lang/syntax_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/lang/language.h"

namespace quorvix {
namespace {

// One row of the table: the id of the language to look up, the source text to count, the three
// counts expected and a label. The rows are plain brace lists, so the order of the fields must
// stay as it is, or each row below would change its meaning. The label is printed only when an
// expectation fails.
struct Case {
  const char* language;
  // Each row builds this from a literal without giving a length, so the text would end at the
  // first NUL byte.
  std::string text;
  // A is one more than the number of lines, so an empty text gives 1 and "x" gives 2. Blank lines
  // outside strings and comments add to A alone, which makes A - 1 - B - C their number: for
  // "x\r\n\r\n# c\r\n" that is 4 - 1 - 1 - 1 = 1.
  int32_t a, b, c;
  const char* what;
};

// Turns an id into the compiled form through the position of its entry in the language table.
const CompiledLanguage& Compiled(std::string_view id) {
  const Language* language = FindLanguage(id);
  EXPECT_NE(language, nullptr) << id;
  // The subtraction gives an index only because FindLanguage returns a pointer into the array
  // behind Languages(). Compiled languages are reached by that same index, so both tables must
  // keep the same order.
  return CompiledLanguageAt(static_cast<size_t>(language - Languages().data()));
}

// Counts a text handed over in one call, with a new engine each time so that no state passes from
// one case to the next. The class of each line is collected because Classify takes a place for it,
// then dropped; only the counts go back to the caller.
StepCounts CountWhole(std::string_view id, const std::string& text, bool vectors = true) {
  SyntaxEngine engine;
  engine.UseVectors(vectors);
  std::vector<LineClass> classes;
  return engine.Classify(Compiled(id), text.data(), text.size(), &classes);
}

// Lines: B = code or string, C = comment only, _ = blank.
const std::vector<Case>& Cases() {
  // Built once, at the first call, and then shared by the tests that walk it. Many rows differ in
  // a single detail to pin down one rule. A Python triple-quoted string that opens its line is a
  // comment, blank lines included, so the docstring row gives C = 3 for three lines. The same kind
  // of string after "x = " gives B = 3 and C = 0. Code after the closer, or no closer at all, also
  // turns the would-be docstring into code, so its lines cannot be settled before its end is
  // known.
  static const std::vector<Case> cases = {
      // The line rules every language shares.
      {"python", "", 1, 0, 0, "an empty file has no line"},
      {"python", "x\n", 2, 1, 0, "nothing after the last line feed is a line"},
      {"python", "x", 2, 1, 0, "a last line without a line feed is a line"},
      {"python", "x\r\n\r\n# c\r\n", 4, 1, 1, "CR LF ends a line; a lone CR is blank"},
      {"python", "\f\n\v\n", 3, 2, 0, "form feed and vertical tab are code"},
      {"python", "x = 1 \r y\n", 2, 1, 0, "a CR inside a line is an ordinary byte"},
      // Python: docstrings, strings holding markers.
      {"python", "\"\"\"doc\n\nmore\"\"\"\nx = 1\n", 5, 1, 3,
       "a docstring is comment, blank lines too"},
      {"python", "def f():\n    '''doc'''  # note\n", 3, 1, 1, "a closer followed by a comment"},
      {"python", "x = \"\"\"a\n\nb\"\"\"\n", 4, 3, 0, "a triple-quoted string after code is B"},
      {"python", "\"\"\"a\"\"\" + x\n", 2, 1, 0, "code after the closer makes it a string"},
      {"python", "\"\"\"never closed\n\nx\n", 4, 3, 0, "an unclosed docstring is a string"},
      {"python", "s = '# no'\nt = \"a\\\"#\"\n", 3, 2, 0, "# inside strings, escaped quote"},
      {"python", "s = 'open\n# c\n", 3, 1, 1, "a single-line string left open ends with its line"},
      {"python", "s = 'a\\\nb'\n", 3, 2, 0, "a backslash before the line end goes on"},
      // Python: a docstring's string prefix keeps it a docstring.
      {"python", "r\"\"\"doc\n\nmore\"\"\"\nx = 1\n", 5, 1, 3, "r\"\"\" standing alone"},
      {"python",
       "def f():\n    u'''a'''\n    B\"\"\"b\"\"\"\n    rb'''c'''\n    Br'''d'''\n"
       "    F\"\"\"e\"\"\"  # n\n",
       7, 1, 5, "u, B, rb, Br, F"},
      {"python", "x = r\"\"\"a\n\"\"\"\n", 3, 2, 0, "a prefixed string after code is B"},
      {"python", "rbu'''a'''\nab\"\"\"b\"\"\"\n", 3, 2, 0,
       "three letters, or letters that are no prefix: code"},
      {"python", "r\"\"\"a\"\"\" + x\n", 2, 1, 0, "code after the closer: a string"},
      {"python", "f'''never closed\n", 2, 1, 0, "an unclosed prefixed docstring is a string"},
      // C family as a table entry: escapes, line comments, blocks.
      {"c", "a = '\\'';  // c\n/* x */\n", 3, 1, 1, "an escaped quote in a character literal"},
      {"c", "s = \"/* no */\";\n/* a\n\n b */ x;\n", 5, 2, 2, "a block holding a blank line"},
      {"c", "/* open\n\nforever\n", 4, 0, 3, "an unclosed block runs to the end"},
      {"c", "x; /* a */ y; // b\n", 2, 1, 0, "code around comments is code"},
      {"cpp", "s = R\"x(a\n\" // )\" no\n)x\";\n// c\n", 5, 3, 1, "a raw string with a delimiter"},
      {"cpp", "s = R\"(\n/* )\";\n", 3, 2, 0, "a comment opener inside a raw string"},
      // Nesting.
      {"rust", "/* a /* b */ still */ x;\n", 2, 1, 0, "Rust comments nest"},
      {"rust", "/* a /* b */\nstill\n*/\n", 4, 0, 3, "a nested comment stays open"},
      {"c", "/* a /* b */ x;\n", 2, 1, 0, "C comments do not nest"},
      {"rust", "let s = r#\"a \" // \"#;\n// c\n", 3, 1, 1, "a raw string with hashes"},
      {"rust", "let s = \"a\nb\";\n", 3, 2, 0, "Rust strings span lines"},
      {"swift", "let s = #\"a\"b\"#\n// c\n", 3, 1, 1, "an extended delimiter"},
      {"haskell", "{- a {- b -} c -}\nx = 1 -- c\n", 3, 1, 1, "Haskell comments nest"},
      {"ocaml", "(* a (* b *) *)\nlet x = 1\n", 3, 1, 1, "OCaml comments nest"},
      {"fsharp", "let f = (*)\n(* c *)\n", 3, 1, 1, "(*) is an operator"},
      // C#: verbatim and raw strings.
      {"csharp", "var s = @\"a\\\";\n// c\n", 3, 1, 1,
       "a verbatim string: the backslash escapes nothing"},
      {"csharp", "var s = @\"a\"\"b\n// in\";\n", 3, 2, 0, "a doubled quote in a verbatim string"},
      {"csharp", "var s = \"\"\"\n  /* \"\" */\n  \"\"\";\n", 4, 3, 0,
       "a raw string of three quotes"},
      // JavaScript: templates and their holes.
      {"javascript", "a = `x\n// in\n`;\n", 4, 3, 0, "a template spans lines"},
      {"javascript", "a = `x ${\n  // c\n  y } z`;\n", 4, 2, 1, "a comment inside a hole"},
      {"javascript", "a = `${ `inner` } // still`;\n// c\n", 3, 1, 1, "a template inside a hole"},
      {"typescript", "let s: string = 'it\\'s'; // c\n", 2, 1, 0, "an escaped quote"},
      // Go.
      {"go", "s := `a\n// b\n`\n", 4, 3, 0, "a raw string spans lines"},
      {"go", "r := '\"' // c\n// d\n", 3, 1, 1, "a quote in a rune"},
      // Shell.
      {"shell", "#!/bin/sh\necho a#b ${#x} $# # c\n# d\n", 4, 1, 2, "# only after a blank"},
      {"shell", "echo \"a\n# in\"\n", 3, 2, 0, "double quotes span lines"},
      {"shell", "echo \\# x\necho 'a\\'\n# c\n", 4, 2, 1,
       "escapes outside and none in single quotes"},
      {"shell", "echo $'it\\'s' # c\n", 2, 1, 0, "$'...' escapes"},
      // Batch and Basic: REM as a word.
      {"batch", "@REM a\nrem\nremark x\n:: c\necho \"REM\"\n", 6, 2, 3,
       "REM as a word, not a prefix"},
      {"batch", "echo x & rem no\n", 2, 1, 0, "rem after a command is an argument"},
      {"vbscript", "x = \"it''s\" ' c\nRem c\nx = 1 : REM c\n", 4, 2, 1, "' and REM"},
      {"vbscript", "s = \"a\"\"'b\"\n", 2, 1, 0, "a doubled quote holds a '"},
      {"visual-basic", "Dim x ' c\nRemove()\n' only\n", 4, 2, 1, "Remove is not REM"},
      // SQL.
      {"sql", "SELECT '--x' FROM t; -- c\n/* a /* b */ c */\n", 3, 1, 1, "SQL comments nest"},
      {"sql", "SELECT 'it''s\n-- in'\n", 3, 2, 0, "a doubled quote and a string over lines"},
      // Fixed columns.
      {"cobol", "000100* comment\n000200 MOVE A TO B.\n      / page\n      *> float\n", 5, 1, 3,
       "column 7"},
      {"cobol", "       DISPLAY \"*\".\n000300*\n", 3, 1, 1, "a * elsewhere is code"},
      {"fortran-fixed", "C comment\nc comment\n* c\n      CALL X\n      X = 1 ! c\n", 6, 2, 3,
       "column 1"},
      {"fortran-fixed", "      PRINT *, 'C'\n", 2, 1, 0, "a C outside column 1"},
      {"fortran", "x = 'it''s' ! c\n! only\n", 3, 1, 1, "free form"},
      // Long brackets.
      {"lua", "--[[ a\nb ]] x = 1\n--[==[ ]] ]==]\n-- c\n", 5, 1, 3, "long comments"},
      {"lua", "s = [[\n-- in\n]]\n", 4, 3, 0, "a long string"},
      {"cmake", "#[[ block\n]]\nset(x \"#\")\n# c\n", 5, 1, 3, "bracket comments"},
      // Line-start forms.
      {"ruby", "=begin\nx\n=end\nputs 1 # c\n", 5, 1, 3, "=begin ... =end"},
      {"ruby", "x = 1\n =begin\n", 3, 2, 0, "=begin must start its line"},
      {"perl", "my $n = $#a; # c\n=pod\n\ntext\n=cut\nprint 1;\n", 7, 2, 4, "POD and $#"},
      {"dockerfile", "# c\nRUN echo a # not\n", 3, 1, 1, "# at a line's start only"},
      {"ini", "; c\nkey=a;b\n  # c\n", 4, 1, 2, "; and # at a line's start"},
      {"tcl", "# c\nset x 1 ;# c\nputs \"#\"\n", 4, 2, 1, "# at a command's start"},
      {"tcl", "proc q {} {\n  regsub {\"} $s {} s\n  # c\n}\n# d\n", 6, 3, 2,
       "a quote inside braces opens no string"},
      {"tcl", "set a {x {\"} y}\n# c\nputs \"{\n# s\"\n", 5, 3, 1,
       "braces nest; a brace inside quotes is a byte"},
      {"tcl", "set a \\{\nputs \"x\n# s\"\n", 4, 3, 0, "an escaped brace opens no group"},
      {"matlab", "%{\nblock\n%}\nx = 1; % c\n", 5, 1, 3, "%{ ... %}"},
      {"yaml", "a: b # c\nurl: http://x#y\n# d\n", 4, 2, 1, "# after a blank"},
      // Markup.
      {"html", "<p>don't</p>\n<!-- a\n\nb -->\n", 5, 1, 3, "quotes in text are text"},
      {"xml", "<a/><!-- c --><b/>\n", 2, 1, 0, "a comment between elements"},
      // Others with their own forms.
      {"php", "#[Attr]\n# c\n$x = '#'; // c\n", 4, 2, 1, "#[ is an attribute"},
      {"powershell", "<# a\nb #>\n$s = \"a`\"#\" # c\n", 4, 1, 2,
       "block comments, backtick escape"},
      {"zig", "const s =\n    \\\\ a // in\n    \\\\ b\n;\n// c\n", 6, 4, 1,
       "multi-line string lines"},
      {"nim", "#[ a #[ b ]# ]#\nx = 1 # c\n", 3, 1, 1, "Nim comments nest"},
      {"nim", "##[\nDoc text.\n]##\nlet x = 1\n", 5, 1, 3, "documentation blocks"},
      {"ruby", "x = $'\n# c\n", 3, 1, 1, "$' is a variable"},
      {"perl", "x();\n=back\n\n=cut\ny();\n", 6, 2, 3, "POD from =back"},
      {"perl", "local $\" = ',';\n# c\n", 3, 1, 1, "$\" is a variable"},
      {"julia", "#= a #= b =# =#\n\"\"\"doc\"\"\"\nf(x) = 1\n", 4, 1, 2, "nested, docstring"},
      {"erlang", "X = $\", % c\n% d\n", 3, 1, 1, "$\" is a character"},
      {"erlang", "X = $\\\".\n% c\n", 3, 1, 1, "$\\\" is a character too"},
      {"elixir", "x = ?\\\"\n# c\n", 3, 1, 1, "?\\\" is a character"},
      {"clojure", "(str \\\" \"a\") ; c\n", 2, 1, 0, "\\\" is a character"},
      {"common-lisp", "#| a #| b |# |#\n(x) ; c\n", 3, 1, 1, "#| |# nests"},
      {"elixir", "x = ?# # c\n@doc \"\"\"\ntext\n\"\"\"\n", 5, 4, 0,
       "?# and @doc strings are code"},
      {"kotlin", "val s = \"\"\"a\n/* b\"\"\" /* c */\n", 3, 2, 0, "a raw string then a comment"},
      {"assembly", "mov ax, ';' ; c\n; d\n", 3, 1, 1, "; in a quoted character"},
      {"gnu-assembly", "/* a */ mov %eax, %ebx # c\n# d\n", 3, 1, 1, "# and /* */"},
      {"gnu-assembly", "#include <asm/unistd.h>\n  # define X 1\n#\tifdef X // c\n#endif\n#if(X)\n",
       6, 5, 0, "preprocessor lines are code"},
      {"gnu-assembly", "# includes\n#APP\n# 1 \"a.c\"\nmov %eax, %ebx #define\n# c\n", 6, 1, 4,
       "# before other words, or after code, is a comment"},
      {"make", "a: b # c\n\t# d\nx = \\# e\n", 4, 2, 1, "\\# escapes"},
      {"toml", "s = '''a\n# b'''\n# c\n", 4, 2, 1, "a literal multi-line string"},
      {"graphql", "\"\"\"\ndesc\n\"\"\"\ntype A { x: Int } # c\n", 5, 4, 0,
       "block strings are code"},
  };
  return cases;
}

// Runs with vectors on, the default of CountWhole. This is the test that holds the engine to the
// numbers in the table; the next one only compares ways of running it with each other.
TEST(SyntaxEngineTest, TrickyCasesCountAsTheLanguageReadsThem) {
  for (const Case& c : Cases()) {
    const StepCounts counts = CountWhole(c.language, c.text);
    // The parentheses around the braced value are needed: without them the preprocessor would take
    // its commas as separators between macro arguments.
    EXPECT_EQ(counts, (StepCounts{c.a, c.b, c.c}))
        << c.language << ": " << c.what << "\n  got A=" << counts.nAll << " B=" << counts.nEffective
        << " C=" << counts.nComment;
  }
}

// Counts each text three ways: whole with vectors, whole without them, and in small random pieces.
// The first result is the yardstick, so a wrong count that all three share would show up only in
// the table test above.
TEST(SyntaxEngineTest, VectorsAndBlockCutsChangeNothing) {
  // A fixed seed makes the cuts the same in every run, so a failure can be repeated. Adding or
  // moving a case shifts the random numbers used for the cases after it.
  std::mt19937 random(21);
  for (const Case& c : Cases()) {
    // The case, padded so that its bytes fall across chunk edges.
    for (size_t shift : {0u, 1u, 31u, 63u}) {
      // The padding puts the case at offset 1, 2, 32 or 64. It is a line of its own, ended by a
      // line feed, so the case still begins in column 1; forms that depend on the column, such as
      // the * in column 7 of COBOL or =begin in Ruby, keep their meaning. The extra line also
      // raises A by one, which is why the results are compared with whole and not with the numbers
      // in the table.
      const std::string text = std::string(shift, ' ') + "\n" + c.text;
      const StepCounts whole = CountWhole(c.language, text);
      EXPECT_EQ(CountWhole(c.language, text, false), whole) << c.language << ": " << c.what;
      SyntaxEngine engine;
      // Begin, any number of Feed calls and one Finish do in steps what Classify does in one call.
      // Feeding starts only after the language is set.
      engine.Begin(Compiled(c.language));
      // The step is taken inside the body because its length is drawn anew each time round.
      for (size_t at = 0; at < text.size();) {
        // Pieces are 1 to 9 bytes long, and the last is cut to what remains. Cuts this small can
        // fall between CR and LF, inside a """ or after a backslash, so the engine has to carry
        // its state from one Feed to the next. The explicit size_t lets min take two operands
        // whose types may differ.
        const size_t piece = std::min<size_t>(text.size() - at, 1 + random() % 9);
        engine.Feed(text.data() + at, piece);
        at += piece;
      }
      // The counts are complete only here, since a last line without a line feed and a string or
      // docstring left open are settled by the end of the input.
      EXPECT_EQ(engine.Finish(), whole) << c.language << ": " << c.what << " in pieces";
    }
  }
}

// Ties the list of line classes to the totals, so that a caller who shows each line's class and
// one who shows the sums agree.
TEST(SyntaxEngineTest, ClassesAddUpToTheCounts) {
  for (const Case& c : Cases()) {
    SyntaxEngine engine;
    std::vector<LineClass> classes;
    const StepCounts counts =
        engine.Classify(Compiled(c.language), c.text.data(), c.text.size(), &classes);
    // There is one class for each line, while nAll is one higher than the number of lines; the
    // empty text gives nAll = 1 and an empty list.
    EXPECT_EQ(classes.size(), static_cast<size_t>(counts.nAll - 1)) << c.what;
    EXPECT_EQ(std::count(classes.begin(), classes.end(), LineClass::kEffective), counts.nEffective)
        << c.what;
    EXPECT_EQ(std::count(classes.begin(), classes.end(), LineClass::kComment), counts.nComment)
        << c.what;
  }
}

// Feeds a docstring of 100002 lines in 14 blocks. Whether those lines are comment or code stays
// open until the closer and the rest of its line have been read, so the engine has to keep the
// undecided count across the blocks.
TEST(SyntaxEngineTest, LongFilesCountWithAFixedBuffer) {
  // A docstring and a block comment, each over many blocks of input.
  std::string text = "\"\"\"\n";
  // Each line is 9 bytes, and 65536 is no multiple of 9, so the block edges fall at changing
  // places within the lines. The first block ends after the "doc" of a line.
  for (int i = 0; i < 100000; ++i) text += "doc line\n";
  text += "\"\"\"\nx = 1\n";
  SyntaxEngine engine;
  engine.Begin(Compiled("python"));
  // The whole text is 900014 bytes, so the last block is shorter than the others and min keeps it
  // within the text.
  for (size_t at = 0; at < text.size(); at += 65536)
    engine.Feed(text.data() + at, std::min<size_t>(65536, text.size() - at));
  // The comment lines are the 100000 in the middle plus the two that hold the quotes. With the one
  // code line that makes 100003 lines, and A is one more.
  EXPECT_EQ(engine.Finish(), (StepCounts{100004, 1, 100002}));
}

// Checks the table itself, entry by entry, without running the engine.
TEST(LanguageTableTest, EveryLanguageIsWholeAndNamedOnce) {
  std::set<std::string_view> ids;
  for (const Language& language : Languages()) {
    // The second member of the result is false when the id was already in the set, which is how a
    // duplicate shows.
    EXPECT_TRUE(ids.insert(language.id).second) << language.id;
    EXPECT_FALSE(language.name.empty()) << language.id;
    // A language needs at least one way to be recognised from a file: an extension or a whole file
    // name. Either list may be empty, but not both.
    EXPECT_FALSE(language.extensions.empty() && language.fileNames.empty()) << language.id;
    // Extensions are stored without their dot. The test for emptiness comes first so that the
    // first character is read only when there is one.
    for (std::string_view extension : language.extensions)
      EXPECT_TRUE(!extension.empty() && extension[0] != '.') << language.id;
    // Compares addresses, not contents: the lookup has to return the table's own entry, since
    // Compiled above works out an index from that pointer.
    EXPECT_EQ(FindLanguage(language.id), &language);
  }
  // A lower bound, so adding languages does not break the test.
  EXPECT_GE(Languages().size(), 55u);
  // Ids are found whatever their case, and an unknown id gives a null pointer.
  EXPECT_NE(FindLanguage("PYTHON"), nullptr);
  EXPECT_EQ(FindLanguage("no-such"), nullptr);
}

}  // namespace
}  // namespace quorvix
