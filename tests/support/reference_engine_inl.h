// The made-up languages and texts of reference_engine.h.
#pragma once

#include <array>

namespace quorvix::testing {

// Fields take their draws from `next` in a fixed order, and some draws happen only when an earlier
// one allows them, so adding, dropping or moving a draw changes the language the same bytes give.
// A dry source, giving only 0, yields no comment forms, no string forms, a backslash as codeEscape
// and bracesQuote set.
template <class Next>
MadeUpLanguage MakeUpLanguage(Next&& next) {
  MadeUpLanguage made;
  // Stores the bytes and returns a view of them. push_back on a deque leaves existing elements
  // where they are, so earlier views stay valid; a growing vector would move its strings, and with
  // them the short texts held inside the objects.
  auto keep = [&](std::string text) -> std::string_view {
    made.storage.push_back(std::move(text));
    return made.storage.back();
  };
  auto pick = [&](auto const& options) { return options[next() % options.size()]; };
  // The array sizes here are written by hand: with an entry too few, the last pointers would be
  // null and `keep` would build a string from one.
  static constexpr std::array<const char*, 12> kLineOpeners = {
      "//", "#", "--", ";", "'", "%", "rem", "::", "!", "*>", "@rem", "C"};
  static constexpr std::array<std::pair<const char*, const char*>, 9> kBlocks = {
      {{"/*", "*/"},
       {"(*", "*)"},
       {"{-", "-}"},
       {"<!--", "-->"},
       {"#|", "|#"},
       {"=begin", "=end"},
       {"<#", "#>"},
       {"#[", "]#"},
       {"%{", "%}"}}};
  static constexpr std::array<const char*, 7> kQuotes = {"\"",  "'",   "`",   "\"\"\"",
                                                         "'''", "@\"", "\\\\"};
  static constexpr std::array<const char*, 5> kSets = {"", "$", ";&|", ":", "@;{"};
  Language& l = made.language;
  l.id = "made-up";
  l.name = "Made up";
  l.extensions = {"mu"};
  const unsigned comments = next() % 5;
  for (unsigned i = 0; i < comments; ++i) {
    CommentForm form;
    const unsigned kind = next() % 3;
    if (kind == 0) {
      form.open = keep(pick(kLineOpeners));
    } else {
      const auto& block = pick(kBlocks);
      form.open = keep(block.first);
      form.close = keep(block.second);
      form.nests = next() % 2 == 0;
      // A third of the kind 2 draws drop the closer for a long bracket; the emptied close also
      // keeps closeAtLineStart false below.
      if (kind == 2 && next() % 3 == 0) {
        form.close = {};
        form.longBracket = true;
      }
    }
    const unsigned place = next() % 8;
    // Draws 0 to 5 are cast straight to Place, so reordering its values changes the outcome; 6 and
    // 7 both give kAnywhere.
    form.place = place < 6 ? static_cast<Place>(place) : Place::kAnywhere;
    form.set = keep(pick(kSets));
    form.column = static_cast<uint8_t>(next() % 8);
    form.word = next() % 4 == 0;
    form.caseless = next() % 4 == 0;
    form.closeAtLineStart = !form.close.empty() && next() % 4 == 0;
    form.notFollowedBy = next() % 4 == 0 ? ')' : 0;
    if (next() % 4 == 0) form.codeWords = {"if", "ab", "x"};
    l.comments.push_back(form);
  }
  const unsigned strings = next() % 5;
  for (unsigned i = 0; i < strings; ++i) {
    StringForm form;
    const unsigned raw = next() % 8;
    // Draws 5 to 7 all become kNone, so ordinary strings come up more often than any one raw form.
    form.raw = raw < 5 ? static_cast<Raw>(raw) : Raw::kNone;
    switch (form.raw) {
      case Raw::kNone: {
        std::string quote = pick(kQuotes);
        form.open = keep(quote);
        // One in six ordinary strings gets no closer. An `@"` string closes with a bare quote, the
        // others with their opener.
        form.close = next() % 6 == 0 ? std::string_view() : keep(quote == "@\"" ? "\"" : quote);
        break;
      }
      case Raw::kDelimiter:
        form.prefix = keep("R");
        form.open = keep("\"");
        form.close = keep("\"");
        break;
      case Raw::kHashes:
        form.prefix = keep(next() % 2 == 0 ? "r" : "");
        form.open = keep("\"");
        form.close = keep("\"");
        break;
      case Raw::kLongBracket:
        form.open = keep("[");
        form.close = keep("]");
        break;
      case Raw::kQuoteRun:
        form.open = keep("\"\"\"");
        form.close = keep("\"\"\"");
        break;
    }
    if (form.raw == Raw::kNone && next() % 4 == 0) form.prefix = keep(next() % 2 ? "@" : "$");
    const unsigned escape = next() % 4;
    form.escape = escape == 0 ? '\\' : escape == 1 ? '`' : 0;
    form.doubled = next() % 3 == 0;
    form.multiline = next() % 2 == 0;
    form.docstring = form.multiline && next() % 3 == 0;
    form.holes = form.multiline && next() % 3 == 0;
    if (form.docstring && next() % 2 == 0) form.docPrefixes = keep(next() % 2 ? "rR" : "xab");
    l.strings.push_back(form);
  }
  const unsigned escape = next() % 6;
  l.codeEscape = escape == 0 ? '\\' : escape == 1 ? '$' : 0;
  l.codeEscapeTakesBackslash = l.codeEscape == '$' && next() % 2 == 0;
  l.bracesQuote = next() % 4 == 0;
  return made;
}

template <class Next>
std::string MakeUpText(const Language& language, size_t pieces, Next&& next) {
  static constexpr std::array<const char*, 26> kBytes = {
      "\n", "\n", "\n", "\r\n", "\r", " ", "  ", "\t", "x", "ab", "\\", "$",  "{",
      "}",  "[",  "[=", "]",    "=",  "#", "R",  "r",  "@", "(",  ")",  "\f", "000000"};
  std::vector<std::string_view> markers;
  for (const CommentForm& form : language.comments) {
    markers.push_back(form.open);
    if (!form.close.empty()) markers.push_back(form.close);
    for (std::string_view word : form.codeWords) markers.push_back(word);
  }
  for (const StringForm& form : language.strings) {
    markers.push_back(form.open);
    if (!form.close.empty()) markers.push_back(form.close);
    if (!form.prefix.empty()) markers.push_back(form.prefix);
  }
  std::string text;
  for (size_t i = 0; i < pieces; ++i) {
    // One draw decides both the kind of piece and which one: a multiple of 3 picks a marker, if
    // there are any, and other values index kBytes. With four markers, 9 gives marker 3, while 28
    // gives kBytes[2], a line end.
    const unsigned choice = next();
    if (!markers.empty() && choice % 3 == 0)
      text += markers[(choice / 3) % markers.size()];
    else
      text += kBytes[choice % kBytes.size()];
  }
  return text;
}

}  // namespace quorvix::testing
