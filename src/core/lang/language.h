// The languages Quorvix counts beside the C family and ObjectPascal: one
// description per language, as data (language_table.cpp), read by one
// engine (syntax_engine.h), which alone knows how a description is applied.
//
// A description names the language, the files that are written in it, and
// the lexical pieces that decide a line's class: its comments and its
// string literals. How a line is classed, for every language alike:
// - A is one more than the lines read: a last line without a line feed is a
//   line; nothing after a final line feed is. CR LF is one line break; a
//   lone CR is an ordinary byte.
// - B: the line has a byte outside comments that is not a blank, tab or CR,
//   or some part of it lies inside a string literal (a blank line inside a
//   multi-line string is B). C: not B, and some part of it lies inside a
//   comment (a blank line inside a block comment is C). Else it is blank.
// - A single-line string left open ends at its line's end; an escape byte
//   skips exactly one byte (before a line break, the string goes on into the
//   next line). A comment or multi-line string left open runs to the end of
//   the file.
// - A docstring (a triple-quoted string whose opener is the first token of
//   its line, after at most its prefix letters, and whose closer is
//   followed only by blanks or a comment) is comment; one never closed is a
//   string.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace quorvix {

// Where a comment opener counts as one.
enum class Place : uint8_t {
  kAnywhere,      // wherever code may stand
  kLineStart,     // only blanks and tabs before it on its line
  kCommandStart,  // at a line's start, or after one of `set` (and blanks)
  kAfter,         // right after a blank, a tab, a line's start or one of `set`
  kNotAfter,      // anywhere but right after one of `set`
  kColumn,        // in byte column `column` (0 the first): the whole line is comment
};

struct CommentForm {
  std::string_view open;
  std::string_view close;  // empty: the comment ends with its line
  bool nests = false;      // the opener inside the comment opens one more level
  Place place = Place::kAnywhere;
  std::string_view set = {};  // the bytes kCommandStart, kAfter and kNotAfter look at
  uint8_t column = 0;         // kColumn
  bool word = false;          // the opener is a word: a blank, tab or line end follows it
  bool caseless = false;      // the opener's letters match in either case
  bool longBracket = false;   // the opener goes on with [=*[, the closer is ]=*] of as many '='
  bool closeAtLineStart =
      false;               // the closer counts only at a line's start; its line stays comment
  char notFollowedBy = 0;  // the opener is none when this byte follows it ("#[", "(*)")
  // At a line's start (only blanks and tabs before it), the opener followed
  // by at most 8 blanks or tabs and one of these words, and then by a byte
  // that is no letter, digit or '_' (or the line's end), is code: the
  // preprocessor lines (#include, # define) of assembly read by the C
  // preprocessor.
  std::vector<std::string_view> codeWords = {};
};

// How a string's closer is found when it is not the fixed `close`.
enum class Raw : uint8_t {
  kNone,
  kDelimiter,    // R"delim( ... )delim": up to 16 bytes of delimiter before '('
  kHashes,       // r#"..."# (after the prefix) or #"..."#: as many '#' close as opened
  kLongBracket,  // [=*[ ... ]=*]
  kQuoteRun,     // three or more quotes open, as many close
};

struct StringForm {
  std::string_view prefix;  // bytes right before the opener that make this form ("@", "R", "r")
  std::string_view open;
  std::string_view close;  // empty: the string ends with its line (Zig's \\ lines)
  char escape = 0;         // the byte that makes the next byte ordinary ('\\', '`'); 0 none
  bool doubled = false;    // the closer written twice stands for itself ('it''s')
  bool multiline = false;  // may span lines; else it ends with its line
  bool docstring = false;  // standing alone as a statement, it is comment
  // Letters that may stand right before a docstring's opener as its prefix
  // (one or two of them: r, rb, U), the line holding nothing else before
  // them: the docstring is still comment (Python's r"""...""").
  std::string_view docPrefixes = {};
  Raw raw = Raw::kNone;
  bool holes = false;  // ${ ... } holds code (JavaScript template literals)
};

struct Language {
  std::string_view id;                       // the name on the command line and in JSON ("python")
  std::string_view name;                     // the name shown ("Python")
  std::vector<std::string_view> extensions;  // without the dot, lower case
  std::vector<std::string_view> fileNames;   // exact names ("Makefile")
  std::vector<std::string_view> interpreters;  // named by a #! line ("python3")
  std::vector<CommentForm> comments;           // tried in this order
  std::vector<StringForm> strings;             // tried in this order, after the comments
  char codeEscape = 0;  // outside strings, this byte makes the next one ordinary (shell '\\')
  // After the code escape, a backslash takes one byte more with it: the
  // character literal $\" of Erlang, ?\" of Elixir.
  bool codeEscapeTakesBackslash = false;
  // Braces quote (Tcl): in code, a '{' or '}' that opens nothing nests or
  // unnests a brace group, and inside one no string opens (a '"' there is
  // an ordinary byte). Comments still open inside.
  bool bracesQuote = false;
  std::string_view unsupported;  // forms not known, for the language list ("here-documents")
};

// Every language, in a fixed order: the first whose extension or file name
// matches a file takes it.
const std::vector<Language>& Languages();

// The language whose id is `id` (ASCII case ignored), or null.
const Language* FindLanguage(std::string_view id);

}  // namespace quorvix
