/*
 * Counts the lines of a text by a language's description, one step at a time, and derives simpler
 * descriptions from a full one. Each step looks at the current mode (code, line comment, block
 * comment, string or docstring), takes one or more bytes and returns where the next step starts.
 * Flags gathered along a line decide its class when its line feed is read, or at the end of the
 * text. A docstring's lines are held back until the line that closes it ends, since what else
 * stands there decides their class.
 */
#include "support/reference_engine.h"

#include <cstring>

namespace quorvix::testing {
namespace {

// CR counts as blank, so an otherwise empty line that ends in CR LF is still classed as blank.
bool Blank(unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
char Low(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }
bool Word(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The whole text in memory, read from the first byte to the last with
// nothing carried between blocks: what the engine must agree with.
class Reader {
 public:
  Reader(const Language& language, std::string_view text) : m_l(language), m_t(text) {}

  // Classes are appended to `classes` without clearing it first; null means that just the counts
  // are wanted.
  StepCounts Run(std::vector<LineClass>* classes) {
    m_classes = classes;
    size_t i = 0;
    while (i < m_t.size()) i = Step(i);
    // A docstring still open at the end makes all its held lines effective: `"""a`, line feed, `b`
    // gives m_docLines 1 plus the unfinished line, so 2.
    if (m_kind == kDoc) {
      Emit(LineClass::kEffective, m_docLines + (LineHasBytes(m_t.size()) ? 1 : 0));
    } else if (LineHasBytes(m_t.size())) {
      EndLine();
    }
    // The first count is one more than the number of lines emitted: empty text gives 1, while "a"
    // and "a\n" both give 2.
    return StepCounts{static_cast<int32_t>(m_lines + 1), static_cast<int32_t>(m_b),
                      static_cast<int32_t>(m_c)};
  }

 private:
  enum Kind { kCode, kLine, kBlock, kString, kDoc };

  // Past the end this gives -1, which equals no byte, so callers can look ahead without a bounds
  // check of their own.
  int At(size_t i) const { return i < m_t.size() ? static_cast<unsigned char>(m_t[i]) : -1; }
  // Before the start of the text this gives 0, which is neither blank, nor a word byte, nor '#'.
  int Before(size_t i, size_t k) const {
    return i >= k ? static_cast<unsigned char>(m_t[i - k]) : 0;
  }
  // An empty `s` matches anywhere inside the text, which is why the callers test m_closer for
  // empty first.
  bool Is(size_t i, std::string_view s, bool caseless = false) const {
    if (i + s.size() > m_t.size()) return false;
    for (size_t k = 0; k < s.size(); ++k)
      if (caseless ? Low(m_t[i + k]) != Low(s[k]) : m_t[i + k] != s[k]) return false;
    return true;
  }
  // first, middle, last (none when 0), as one closer.
  static std::string Wrapped(char first, std::string_view middle, char last) {
    std::string closer(1, first);
    closer.append(middle.data(), middle.size());
    if (last != 0) closer.push_back(last);
    return closer;
  }
  void SetCloser(std::string_view closer) {
    m_closer.clear();
    m_closer.append(closer.data(), closer.size());
  }
  // Tells an unfinished last line from the empty rest after a final line feed; blanks count as
  // bytes here.
  bool LineHasBytes(size_t i) const { return i > m_lineStart; }
  // Whether a byte that is not blank stands on the line before i; the last one.
  bool AnyBefore(size_t i, char* last = nullptr) const {
    for (size_t k = i; k > m_lineStart; --k)
      if (!Blank(static_cast<unsigned char>(m_t[k - 1]))) {
        if (last != nullptr) *last = m_t[k - 1];
        return true;
      }
    return false;
  }

  void Emit(LineClass c, uint32_t n) {
    m_lines += n;
    if (c == LineClass::kEffective) m_b += n;
    if (c == LineClass::kComment) m_c += n;
    if (m_classes != nullptr) m_classes->insert(m_classes->end(), n, c);
  }
  // Code outranks comment on a mixed line. With a docstring closed on this line, the held lines
  // take this line's class: after two held lines, a bare `"""` emits three comment lines, but
  // `""".strip()` emits three effective ones.
  void EndLine() {
    if (m_docClosed) {
      Emit(m_code ? LineClass::kEffective : LineClass::kComment, m_docLines + 1);
      m_docClosed = false;
      m_docLines = 0;
    } else {
      Emit(m_code ? LineClass::kEffective : m_comment ? LineClass::kComment : LineClass::kBlank, 1);
    }
  }
  // Must run after m_kind is settled: a line that starts inside a string is code even if it is
  // empty, and one that starts inside a block comment is a comment.
  void NewLine(size_t start) {
    m_lineStart = start;
    m_seen = false;
    m_code = m_kind == kString;
    m_comment = m_kind == kBlock;
  }

  // Opens a comment of form f at i: the length taken, or 0.
  size_t OpenComment(const CommentForm& f, size_t i) {
    char last = 0;
    switch (f.place) {
      case Place::kAnywhere:
        break;
      case Place::kLineStart:
        if (AnyBefore(i)) return 0;
        break;
      // The opener must be first on its line or have a byte of the set as the last one before it
      // that is not blank. With ';' in the set, `x ; #` opens at '#', and `x #` does not.
      case Place::kCommandStart:
        if (AnyBefore(i, &last) && f.set.find(last) == std::string_view::npos) return 0;
        break;
      // Looks at just the byte before, not past blanks; the start of the text and any blank, line
      // feeds included, also qualify.
      case Place::kAfter:
        if (i != 0 && !Blank(static_cast<unsigned char>(Before(i, 1))) &&
            f.set.find(static_cast<char>(Before(i, 1))) == std::string_view::npos)
          return 0;
        break;
      case Place::kNotAfter:
        if (i != 0 && f.set.find(static_cast<char>(Before(i, 1))) != std::string_view::npos)
          return 0;
        break;
      // The column counts bytes from 0 at the start of the line.
      case Place::kColumn:
        if (i - m_lineStart != f.column) return 0;
        break;
    }
    if (!Is(i, f.open, f.caseless)) return 0;
    size_t n = f.open.size();
    // An opener that is first on its line may really start code. With open "#" and the code word
    // "include", `#  include` is refused after two skipped blanks, while `# includes` stays a
    // comment because a word byte follows the match.
    if (!f.codeWords.empty() && !AnyBefore(i)) {
      size_t q = i + n;
      for (int blanks = 0; blanks < 8 && (At(q) == ' ' || At(q) == '\t'); ++blanks) ++q;
      for (std::string_view word : f.codeWords)
        if (Is(q, word) &&
            !(At(q + word.size()) >= 0 && Word(static_cast<unsigned char>(At(q + word.size())))))
          return 0;
    }
    if (f.notFollowedBy != 0 && At(i + n) == static_cast<unsigned char>(f.notFollowedBy)) return 0;
    // The opener must end at a blank or at the end of the text, so an opener `rem` does not match
    // in `remark`.
    if (f.word && At(i + n) >= 0 && !Blank(static_cast<unsigned char>(At(i + n)))) return 0;
    SetCloser(f.close);
    // The closer depends on the level read from the text. With open "--", `--[==[` has level 2,
    // takes 2 + 4 bytes and closes at `]==]`. Without a bracket the form is refused, and the next
    // one in the table gets its turn.
    if (f.longBracket) {
      size_t level = 0;
      const size_t bracket = LongBracket(i + n, &level);
      if (bracket == 0) return 0;
      SetCloser(Wrapped(']', std::string(level, '='), ']'));
      n += bracket;
    }
    return n;
  }

  // Reads '[', up to 16 '=' and '[' at i. Returns the length, or 0 with `level` left untouched.
  size_t LongBracket(size_t i, size_t* level) const {
    if (At(i) != '[') return 0;
    size_t k = 1;
    while (At(i + k) == '=' && k <= 16) ++k;
    if (At(i + k) != '[') return 0;
    *level = k - 1;
    return k + 1;
  }

  size_t OpenString(const StringForm& f, size_t i) {
    // The prefix has already been read as ordinary code, so it is checked backwards from the quote
    // and is not part of the returned length. The hashes form checks its own, since '#' bytes
    // stand between prefix and quote.
    if (f.raw != Raw::kHashes && !f.prefix.empty()) {
      if (i < f.prefix.size() || m_t.substr(i - f.prefix.size(), f.prefix.size()) != f.prefix)
        return 0;
    }
    switch (f.raw) {
      case Raw::kNone:
        if (!Is(i, f.open)) return 0;
        SetCloser(f.close);
        return f.open.size();
      // For `"ab(` the parenthesis is at i + 3, the closer becomes `)ab"` and 4 bytes are taken.
      // Over 16 bytes of delimiter, or a forbidden byte in it, refuses the form, so a later one
      // may still take the quote.
      case Raw::kDelimiter: {
        if (At(i) != '"') return 0;
        const size_t paren = m_t.find('(', i + 1);
        if (paren == std::string_view::npos || paren - i - 1 > 16) return 0;
        for (size_t k = i + 1; k < paren; ++k) {
          const unsigned char c = static_cast<unsigned char>(m_t[k]);
          if (Blank(c) || c == ')' || c == '\\' || c == '"') return 0;
        }
        SetCloser(Wrapped(')', m_t.substr(i + 1, paren - i - 1), '"'));
        return paren - i + 1;
      }
      // Hashes are counted backwards from the quote, 7 at most. With prefix "r", `br##"` closes at
      // `"##`; `r"` with no hash closes at `"`.
      case Raw::kHashes: {
        if (At(i) != '"') return 0;
        size_t hashes = 0;
        while (hashes < 7 && Before(i, hashes + 1) == '#') ++hashes;
        if (f.prefix.empty()) {
          if (hashes == 0) return 0;
        } else {
          const size_t at = i - hashes;
          if (at < f.prefix.size() || m_t.substr(at - f.prefix.size(), f.prefix.size()) != f.prefix)
            return 0;
          // The prefix must not be the tail of a longer word: `bar"` is refused for the 'a' before
          // its 'r'. A 'b' directly before is allowed, whatever precedes it.
          const int before = Before(at - f.prefix.size(), 1);
          if (Word(static_cast<unsigned char>(before)) && before != 'b') return 0;
        }
        SetCloser(Wrapped('"', std::string(hashes, '#'), 0));
        return 1;
      }
      case Raw::kLongBracket: {
        size_t level = 0;
        const size_t n = LongBracket(i, &level);
        if (n == 0) return 0;
        SetCloser(Wrapped(']', std::string(level, '='), ']'));
        return n;
      }
      // The whole run of 3 to 16 quotes is the opener and an equally long run the closer, so
      // `""""` needs four quotes to close. Two quotes are refused here and left to other forms.
      case Raw::kQuoteRun: {
        size_t q = 0;
        while (q <= 16 && At(i + q) == '"') ++q;
        if (q < 3 || q > 16) return 0;
        SetCloser(std::string(q, '"'));
        return q;
      }
    }
    return 0;
  }

  // One step from i: returns where the next starts.
  size_t Step(size_t i) {
    const unsigned char b = static_cast<unsigned char>(m_t[i]);
    // Taken before the byte is interpreted, so m_codeAtFirst still holds the flag as it was before
    // a string prefix set it.
    if (!m_seen && !Blank(b)) {  // the line's first byte that is not blank
      m_seen = true;
      m_firstAt = i;
      m_firstInCode = m_kind == kCode;
      m_codeAtFirst = m_code;
    }
    switch (m_kind) {
      case kCode:
        return CodeStep(i, b);
      case kLine:
        // The line feed is not consumed: the next step reads it as code, so the line ends in one
        // place and the next one starts in code mode.
        if (b == '\n') {
          m_kind = kCode;
          return i;
        }
        return i + 1;
      case kBlock:
        return BlockStep(i, b);
      case kString:
      case kDoc:
        return StringStep(i, b);
    }
    return i + 1;
  }

  size_t LineFeed(size_t i) {
    // Inside a docstring the line is held back instead of being emitted, as its class is not known
    // yet.
    if (m_kind == kDoc) {
      ++m_docLines;
    } else {
      EndLine();
    }
    NewLine(i + 1);
    return i + 1;
  }

  size_t CodeStep(size_t i, unsigned char b) {
    if (b == '\n') return LineFeed(i);
    // Inside a hole, braces are matched before comments and strings are tried. In `${a{b}c}` the
    // first '}' brings the count back to 0, and the second returns to the string with the form and
    // closer saved at the hole's start.
    if (!m_holes.empty() && (b == '{' || b == '}')) {
      m_code = true;
      Hole& hole = m_holes.back();
      if (b == '{') {
        ++hole.braces;
      } else if (hole.braces > 0) {
        --hole.braces;
      } else {
        m_kind = kString;
        m_form = hole.form;
        SetCloser(hole.closer);
        m_holes.pop_back();
      }
      return i + 1;
    }
    // Table order decides: the first form that accepts wins, and comments are tried before
    // strings.
    for (size_t f = 0; f < m_l.comments.size(); ++f) {
      const CommentForm& form = m_l.comments[f];
      if (form.open.empty()) continue;
      const char first = form.open[0];
      if (form.caseless ? Low(first) != Low(static_cast<char>(b)) : first != static_cast<char>(b))
        continue;
      const size_t n = OpenComment(form, i);
      if (n == 0) continue;
      // Bytes before the marker's column stop counting as code, so such a line is a comment line.
      if (form.place == Place::kColumn) m_code = false;
      m_comment = true;
      if (form.close.empty() && !form.longBracket) {
        m_kind = kLine;
      } else {
        m_kind = kBlock;
        m_form = f;
        m_depth = 1;
      }
      return i + n;
    }
    // Where braces quote, a quote inside them is an ordinary byte and opens nothing.
    for (size_t f = 0; f < m_l.strings.size() && !(m_l.bracesQuote && m_braces > 0); ++f) {
      const StringForm& form = m_l.strings[f];
      if (form.open.empty() || form.open[0] != static_cast<char>(b)) continue;
      const size_t n = OpenString(form, i);
      if (n == 0) continue;
      // A string that starts its line is a docstring, but not on a line where one has just closed:
      // that one is a plain string and makes the line code.
      if (form.docstring && !AnyBefore(i) && !m_docClosed) {
        m_kind = kDoc;
      } else if (form.docstring && !m_docClosed && OnlyPrefixBefore(form.docPrefixes, i)) {
        m_kind = kDoc;
        // Undoes the code flag set by the prefix letters: in `r"""` the 'r' was already read as
        // code.
        m_code = m_codeAtFirst;
      } else {
        m_kind = kString;
        m_code = true;
      }
      m_form = f;
      m_escapedEnd = false;
      return i + n;
    }
    if (!Blank(b)) m_code = true;
    if (m_l.bracesQuote && b == '{') ++m_braces;
    if (m_l.bracesQuote && b == '}' && m_braces > 0) --m_braces;
    // The escaped byte is skipped so that it cannot open a comment or string. With '?' as the
    // escape, `?"` takes 2 bytes and, where a backslash is taken too, `?\"` takes 3. A line end is
    // never skipped, or its line would go uncounted.
    if (m_l.codeEscape != 0 && b == static_cast<unsigned char>(m_l.codeEscape)) {
      const auto lineEnd = [&](size_t q) {
        const int next = At(q);
        return next < 0 || next == '\n' || (next == '\r' && At(q + 1) == '\n');
      };
      if (lineEnd(i + 1)) return i + 1;
      if (m_l.codeEscapeTakesBackslash && At(i + 1) == '\\' && !lineEnd(i + 2)) return i + 3;
      return i + 2;
    }
    return i + 1;
  }

  // The line holds nothing before i but one or two of `prefixes`, the first
  // of them read in code.
  bool OnlyPrefixBefore(std::string_view prefixes, size_t i) const {
    if (!m_seen || !m_firstInCode || m_firstAt >= i || i - m_firstAt > 2) return false;
    for (size_t k = m_firstAt; k < i; ++k)
      if (prefixes.find(m_t[k]) == std::string_view::npos) return false;
    return true;
  }

  size_t BlockStep(size_t i, unsigned char b) {
    if (b == '\n') return LineFeed(i);
    const CommentForm& form = m_l.comments[m_form];
    // The closer is tried before a nested opener, so a marker that is both closes. A form closed
    // at the line start leaves the rest of that line as a line comment.
    if (!m_closer.empty() && Is(i, m_closer) && (!form.closeAtLineStart || !AnyBefore(i))) {
      if (--m_depth == 0) m_kind = form.closeAtLineStart ? kLine : kCode;
      return i + m_closer.size();
    }
    if (form.nests && (form.place != Place::kLineStart || !AnyBefore(i)) &&
        Is(i, form.open, form.caseless)) {
      ++m_depth;
      return i + form.open.size();
    }
    return i + 1;
  }

  size_t StringStep(size_t i, unsigned char b) {
    const StringForm& form = m_l.strings[m_form];
    if (b == '\n') {
      if (form.multiline) return LineFeed(i);
      // An escaped line end carries a single-line string over one line feed; the flag is cleared
      // so that the next line needs its own escape.
      if (m_escapedEnd) {
        m_escapedEnd = false;
        return LineFeed(i);
      }
      // An unclosed single-line string ends with its line; the line feed stays for the code step
      // to read.
      m_kind = kCode;
      return i;
    }
    // Tried before the closer, so an escaped quote does not end the string. At a line end just the
    // escape, and a CR after it, is taken, leaving the line feed to be counted.
    if (form.escape != 0 && b == static_cast<unsigned char>(form.escape)) {
      const int next = At(i + 1);
      if (next < 0) return i + 1;
      if (next == '\n' || (next == '\r' && At(i + 2) == '\n')) {
        if (!form.multiline) m_escapedEnd = true;
        return next == '\n' ? i + 1 : i + 2;
      }
      return i + 2;
    }
    // The closer is saved because a string inside the hole overwrites m_closer. With 16 holes
    // open, a further `${` is plain string text.
    if (form.holes && b == '$' && At(i + 1) == '{' && m_holes.size() < 16) {
      m_holes.push_back(Hole{m_form, 0, m_closer});
      m_kind = kCode;
      return i + 2;
    }
    if (!m_closer.empty() && Is(i, m_closer)) {
      // A doubled closer stands for itself: in `'it''s'` both middle quotes are taken and the
      // string goes on.
      if (form.doubled && Is(i + m_closer.size(), m_closer)) return i + 2 * m_closer.size();
      if (m_kind == kDoc) m_docClosed = true;
      m_kind = kCode;
      return i + m_closer.size();
    }
    return i + 1;
  }

  // A reference, like the view below: both the description and the text must outlive the reader.
  const Language& m_l;
  std::string_view m_t;
  std::vector<LineClass>* m_classes = nullptr;
  Kind m_kind = kCode;
  // Indexes the comment forms in a block comment, but the string forms in a string or docstring.
  size_t m_form = 0;
  uint32_t m_depth = 0;
  std::string m_closer;
  bool m_escapedEnd = false;
  struct Hole {
    size_t form;
    uint32_t braces;
    std::string closer;
  };
  std::vector<Hole> m_holes;
  size_t m_lineStart = 0;
  bool m_seen = false;  // the line has a byte that is not blank: at m_firstAt
  size_t m_firstAt = 0;
  bool m_firstInCode = false, m_codeAtFirst = false;
  uint32_t m_braces = 0;
  bool m_code = false, m_comment = false;
  // Lines of the current docstring already ended but not yet emitted.
  uint32_t m_docLines = 0;
  bool m_docClosed = false;
  uint32_t m_lines = 0, m_b = 0, m_c = 0;
};

}  // namespace

// Gives one line for the language and one for each form. Code words show just as present, so
// descriptions that differ in those words alone read the same.
std::string DescribeLanguage(const Language& l) {
  std::string d = std::string(l.id) + ": escape '" +
                  (l.codeEscape ? std::string(1, l.codeEscape) : "") + "' takes backslash " +
                  std::to_string(l.codeEscapeTakesBackslash) + " braces quote " +
                  std::to_string(l.bracesQuote) + "\n";
  for (const CommentForm& f : l.comments)
    d += "  comment '" + std::string(f.open) + "' '" + std::string(f.close) + "' nests " +
         std::to_string(f.nests) + " place " + std::to_string(static_cast<int>(f.place)) +
         " set '" + std::string(f.set) + "' column " + std::to_string(f.column) + " word " +
         std::to_string(f.word) + " caseless " + std::to_string(f.caseless) + " long " +
         std::to_string(f.longBracket) + " closeAtLineStart " + std::to_string(f.closeAtLineStart) +
         " notFollowedBy '" + (f.notFollowedBy ? std::string(1, f.notFollowedBy) : "") + "'" +
         std::string(f.codeWords.empty() ? "" : " code words") + "\n";
  for (const StringForm& f : l.strings)
    d += "  string prefix '" + std::string(f.prefix) + "' '" + std::string(f.open) + "' '" +
         std::string(f.close) + "' escape '" + (f.escape ? std::string(1, f.escape) : "") +
         "' doubled " + std::to_string(f.doubled) + " multiline " + std::to_string(f.multiline) +
         " doc " + std::to_string(f.docstring) + " raw " + std::to_string(static_cast<int>(f.raw)) +
         " holes " + std::to_string(f.holes) + " doc prefixes '" + std::string(f.docPrefixes) +
         "'\n";
  return d;
}

StepCounts ReferenceCount(const Language& language, std::string_view text,
                          std::vector<LineClass>* classes) {
  return Reader(language, text).Run(classes);
}

Language PlainRulesOnly(Language language) {
  for (CommentForm& form : language.comments) {
    if (form.place != Place::kAfter && form.place != Place::kNotAfter)
      form.place = Place::kAnywhere;
    form.word = form.caseless = form.longBracket = form.closeAtLineStart = false;
    form.codeWords = {};
  }
  for (StringForm& form : language.strings) {
    form.raw = Raw::kNone;
    form.prefix = form.docPrefixes = {};
    form.docstring = form.holes = false;
    // Forms whose closer was worked out from the text may have none of their own; read as plain
    // strings they need a fixed one, as an empty closer never matches.
    if (form.close.empty()) form.close = form.open;
    form.doubled = form.doubled && form.close.size() == 1;
  }
  language.codeEscape = 0;
  language.bracesQuote = false;
  return language;
}

Language MaskRulesOnly(Language language) {
  // Saved first because PlainRulesOnly clears the prefixes and the code escape. It keeps the
  // strings' number and order, so index i still fits below.
  std::vector<std::string_view> prefixes;
  for (const StringForm& form : language.strings) prefixes.push_back(form.prefix);
  const char codeEscape = language.codeEscape;
  language = PlainRulesOnly(std::move(language));
  std::string_view set;  // one set of bytes for every comment with a place
  bool haveSet = false;
  for (CommentForm& form : language.comments) {
    form.nests = false;
    if (form.place == Place::kAnywhere) continue;
    // The first placed comment's set is given to all the others.
    if (!haveSet) set = form.set;
    haveSet = true;
    form.set = set;
  }
  char escape = 0;
  for (size_t i = 0; i < language.strings.size(); ++i) {
    StringForm& form = language.strings[i];
    form.doubled = false;
    if (form.close.size() > 1) form.multiline = true;
    // Prefix and opener together may have 3 bytes: "u8" with `"` is kept, "r" with `"""` is
    // dropped.
    if (prefixes[i].size() + form.open.size() <= 3) form.prefix = prefixes[i];
    // The first escape found replaces the later ones; forms without an escape stay without.
    if (escape == 0) escape = form.escape;
    if (form.escape != 0) form.escape = escape;
  }
  // An escape in code is the strings' own byte.
  if (codeEscape != 0) language.codeEscape = escape != 0 ? escape : codeEscape;
  const char any = escape != 0 ? escape : language.codeEscape;
  const auto holds = [&](std::string_view marker) {
    return any != 0 && marker.find(any) != std::string_view::npos;
  };
  bool inMarker = false;
  for (const CommentForm& form : language.comments)
    inMarker = inMarker || holds(form.open) || holds(form.close);
  for (const StringForm& form : language.strings)
    inMarker = inMarker || holds(form.prefix) || holds(form.open) || holds(form.close);
  // One marker holding the escape byte is enough to drop every escape, in strings and in code.
  if (inMarker) {
    for (StringForm& form : language.strings) form.escape = 0;
    language.codeEscape = 0;
  }
  return language;
}

// Starts from the full description, not the plain one, so raw forms, string prefixes, holes and
// doubled closers remain.
Language HybridRulesOnly(Language language) {
  for (CommentForm& form : language.comments) {
    if (form.place != Place::kAfter && form.place != Place::kNotAfter)
      form.place = Place::kAnywhere;
    form.word = form.caseless = form.closeAtLineStart = false;
    form.codeWords = {};
    if (form.longBracket) form.nests = false;
  }
  char escape = 0;
  for (StringForm& form : language.strings) {
    form.docstring = false;
    form.docPrefixes = {};
    if (form.close.empty()) form.close = form.open;
    if (form.raw == Raw::kLongBracket) form.multiline = true;
    if (escape == 0) escape = form.escape;
    if (form.escape != 0) form.escape = escape;
  }
  language.codeEscape = 0;
  language.bracesQuote = false;
  return language;
}

}  // namespace quorvix::testing
