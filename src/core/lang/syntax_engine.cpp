#include "core/lang/syntax_engine.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <mutex>

#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__) && \
    !defined(QUORVIX_PORTABLE_MASKS)
#define QUORVIX_ENGINE_AVX2 1
#include <immintrin.h>
#endif

namespace quorvix {
namespace {

// The most bytes an event looks at past its own byte: the longest opener or
// closer, a raw string's delimiter, a long bracket's '=' run.
constexpr size_t kLookahead = 64;
constexpr size_t kMaxDelimiter = 16;  // R"delim(
constexpr size_t kMaxLevel = 16;      // [====[
constexpr size_t kMaxHashes = 7;      // r#######"
constexpr size_t kMaxQuotes = 16;     // """"..."
constexpr uint8_t kMaxHoles = 16;     // ${ `${ ... }` } nesting

// Bits [0, k) of a 64-bit mask, for k from 0 to 64.
constexpr std::array<uint64_t, 65> kBelow = [] {
  std::array<uint64_t, 65> below{};
  for (unsigned k = 0; k < 64; ++k) below[k] = (uint64_t{1} << k) - 1;
  below[64] = ~uint64_t{0};
  return below;
}();

// Bits [from, to) of a 64-bit mask. REQUIRES: from <= to <= 64.
inline uint64_t Range(unsigned from, unsigned to) { return kBelow[to] & ~kBelow[from]; }

inline bool IsBlank(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
inline char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }
inline bool IsWordByte(int c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// A set of ASCII bytes: as a plain table, and as the two 16-byte tables a
// vector lookup takes (indexed by a byte's low and high four bits; a byte
// is in the set when the two entries share a bit).
struct ByteSet {
  alignas(16) uint8_t lo[16] = {};
  alignas(16) uint8_t hi[16] = {};
  bool has[256] = {};

  void Add(char c) {
    const auto b = static_cast<uint8_t>(c);
    if (b >= 0x80) return;  // no trigger is outside ASCII
    has[b] = true;
    lo[b & 15] |= static_cast<uint8_t>(1u << (b >> 4));
    hi[b >> 4] = static_cast<uint8_t>(1u << (b >> 4));
  }
  void AddCased(char c, bool caseless) {
    Add(c);
    if (caseless) {
      Add(Lower(c));
      if (c >= 'a' && c <= 'z') Add(static_cast<char>(c - 32));
    }
  }
};

enum Kind : uint8_t { kCode, kLineComment, kBlock, kString, kDoc };

// The bytes before a raw string's prefix that keep it from being one, as
// the general walk reads them: a word's, but 'b' (br"...").
std::string_view WordBytesButB() {
  static const std::string bytes = [] {
    std::string out;
    for (int c = 1; c < 128; ++c)
      if (IsWordByte(c) && c != 'b') out += static_cast<char>(c);
    return out;
  }();
  return bytes;
}

}  // namespace

// ---------------------------------------------------------------------------
// The compiled description.

class CompiledLanguage {
 public:
  explicit CompiledLanguage(const Language& language) : m_language(language) {
    m_lineEnd.Add('\n');
    for (size_t i = 0; i < language.comments.size(); ++i) {
      const CommentForm& form = language.comments[i];
      ByteSet inside;
      m_blocks.push_back(inside);
      if (form.open.empty()) continue;
      AddCandidate(form.open[0], form.caseless, {true, static_cast<uint8_t>(i)});
      if (form.longBracket)
        inside.Add(']');
      else if (!form.close.empty())
        inside.Add(form.close[0]);
      if (form.nests) inside.AddCased(form.open[0], form.caseless);
      m_blocks.back() = inside;
    }
    for (size_t i = 0; i < language.strings.size(); ++i) {
      const StringForm& form = language.strings[i];
      ByteSet inside;
      m_strings.push_back(inside);
      if (form.open.empty()) continue;
      AddCandidate(form.open[0], false, {false, static_cast<uint8_t>(i)});
      switch (form.raw) {
        case Raw::kDelimiter:
          inside.Add(')');
          break;
        case Raw::kLongBracket:
          inside.Add(']');
          break;
        case Raw::kHashes:
        case Raw::kQuoteRun:
          inside.Add('"');
          break;
        case Raw::kNone:
          if (!form.close.empty()) inside.Add(form.close[0]);
      }
      if (form.escape != 0) inside.Add(form.escape);
      if (form.holes) inside.Add('$');
      if (!form.multiline) inside.Add('\n');
      m_strings.back() = inside;
    }
    if (language.codeEscape != 0) m_code.Add(language.codeEscape);
    if (language.bracesQuote) {
      m_code.Add('{');
      m_code.Add('}');
    }
    BuildQuick();
    BuildPlain();
    m_hole = m_code;
    m_hole.Add('{');
    m_hole.Add('}');
  }

  struct Candidate {
    bool comment;
    uint8_t index;
  };

  const Language& language() const { return m_language; }
  const std::vector<Candidate>& CandidatesFor(uint8_t b) const { return m_candidates[b & 127]; }
  const ByteSet& code() const { return m_code; }
  const ByteSet& hole() const { return m_hole; }
  const ByteSet& lineEnd() const { return m_lineEnd; }
  const ByteSet& block(uint8_t form) const { return m_blocks[form]; }
  const ByteSet& string(uint8_t form) const { return m_strings[form]; }

  // The openers the run loop takes itself, without the general rules: for
  // a byte whose every candidate is a comment or string with no word, case,
  // long bracket, code word or raw rule, the candidates in order.
  struct QuickOpener {
    Kind kind;  // kLineComment, kBlock or kString
    uint8_t form;
    uint8_t openLength;
    Place place;  // a comment's
    uint8_t column;
    char notFollowedBy;
    bool doc;  // a docstring's opener
    uint8_t prefixLength;
    char prefix[2];  // a string's
    uint8_t closeLength;
    uint32_t openWord, openMask;  // the opener as the 4 bytes it starts, and which count
    char open[4];
    char close[8];  // the closer it sets, padded with zeros
  };
  struct Quick {
    bool on = false;
    uint8_t count = 0;
    QuickOpener openers[3];
  };
  const Quick& quick(uint8_t b) const { return m_quick[b & 127]; }
  // A block comment form whose closer the run loop may take itself (it
  // neither nests nor needs a line's start).
  bool QuickBlock(uint8_t form) const { return m_quickBlock[form]; }
  // The opener that nests inside a block comment, or empty.
  std::string_view NestedOpen(uint8_t form) const { return m_nestedOpen[form]; }
  bool Doubled(uint8_t form) const { return m_language.strings[form].doubled; }
  bool Holes(uint8_t form) const { return m_language.strings[form].holes; }
  // A string the run loop may settle in one step when it closes on its
  // line within the chunk: a one-byte closer that is not its escape, not
  // doubled, no holes.
  bool Skippable(uint8_t form) const { return m_skippable[form]; }
  const CommentForm& comment(uint8_t form) const { return m_language.comments[form]; }
  // Whether a rule looks at a line's last byte that is not blank (a comment
  // that opens only at a command's start); the run loop keeps it only then.
  bool WantsLastNonBlank() const { return m_wantsLast; }
  // Whether a rule looks at where a line's first byte that is not blank
  // stands (a docstring after its prefix letters).
  bool WantsFirstNonBlank() const { return m_wantsFirst; }
  char Escape(uint8_t form) const { return m_language.strings[form].escape; }

  // The walk by masks (RunPlainMasks, BuildMasks says which descriptions).
  // Its markers are up to kMaskLength bytes (a level-0 long bracket's
  // opener "--[["); it reads kPlainAhead bytes past a chunk.
  static constexpr size_t kMaskLength = 4;
  static constexpr size_t kPlainAhead = kMaskLength + 1;
  static constexpr size_t kPlainSlots = 16;
  static constexpr size_t kPlainForms = 10;
  // A slot is a byte looked for k bytes on (k < kPlainAhead) from each byte
  // of a chunk; slot 0 is every byte.
  struct PlainPattern {
    uint8_t length = 0;
    uint8_t slot[kMaskLength] = {};  // the pattern's bytes, slot 0 past its end
  };
  struct PlainForm {
    Kind kind;                       // kLineComment, kBlock or kString
    PlainPattern open, close;
    Place place = Place::kAnywhere;  // kAnywhere, kAfter or kNotAfter
    bool string = false;             // its bytes make their line B (else it is a comment)
    uint8_t endLength = 0;           // the bytes of its end: a line feed's or the closer's
    // The rules that apply, as masks of all or no bits.
    uint64_t closeMask = 0;     // it has a closer
    uint64_t escapeMask = 0;    // a byte escapes the next
    uint64_t lineEndsMask = 0;  // a line feed ends it (and is its last byte)
    // The bytes of a string's prefix, which lead its opener here; the slot
    // of the byte its opener must not be followed by.
    uint8_t prefixLength = 0;
    uint8_t followSlot = 0;  // 0: none
    // Where the masks walk hands the text to the general walk: an opener
    // that takes more than masks know (a long bracket of a level, a raw
    // string's hashes), or, inside the region, bytes that need a rule of
    // their own (a nested opener, a doubled closer).
    bool hard = false;   // the opener is such a place in code; the form has no region
    PlainPattern stop;   // inside the region; length 0: none
    uint8_t general = 0;  // the description's comment or string it stands for
    uint8_t closeLength = 0;
    char closeText[kMaskLength] = {};  // its closer, as the general walk keeps it
  };
  struct Plain {
    // The regions are found by masks (RunPlainMasks, BuildMasks says which
    // descriptions), with the general walk's help where `hybrid`.
    bool on = false;
    char escapeByte = 0;  // the strings' escape, or the one in code, or 0
    uint8_t escapeSlot = 0;
    bool codeEscape = false;  // the escape byte takes the next one in code as well
    bool places = false;      // a comment opens only after, or not after, some bytes
    ByteSet placeSet;         // those bytes: one set for every such comment
    bool filters = false;     // places, a code escape or a byte an opener must not be followed by
    // Some openers or bytes in a region hand the text to the general walk,
    // and it hands back when what is open is a region of these forms.
    bool hybrid = false;
    static constexpr uint8_t kNoForm = 0xFF;
    uint8_t commentForm[kPlainForms] = {}, stringForm[kPlainForms] = {};  // kNoForm: none
    uint8_t lineForm = kNoForm;  // a form of a comment that ends with its line
    uint8_t slotCount = 1, formCount = 0;
    char byte[kPlainSlots] = {};
    uint8_t ahead[kPlainSlots] = {};
    PlainForm forms[kPlainForms];  // comments, then strings: the order openers are tried in

    // The slot of byte c looked for `ahead` bytes on, added if new; -1
    // when the slots are all taken.
    int Slot(char c, size_t ahead) {
      for (uint8_t k = 1; k < slotCount; ++k)
        if (byte[k] == c && this->ahead[k] == ahead) return k;
      if (slotCount == kPlainSlots) return -1;
      byte[slotCount] = c;
      this->ahead[slotCount] = static_cast<uint8_t>(ahead);
      return slotCount++;
    }
  };
  const Plain& plain() const { return m_plain; }

 private:
  static constexpr uint64_t All(bool on) { return on ? ~uint64_t{0} : 0; }

  // The walk by masks where it reads the description; else the general
  // walk alone.
  void BuildPlain() {
    if (!BuildMasks()) m_plain = Plain();
  }

  // Whether the description can be walked by masks (RunPlainMasks); if so
  // m_plain holds it. Openers and closers of up to kMaskLength bytes (a
  // string's prefix leads its opener), no single-line string whose closer
  // has more than a byte; comments that open only after (or not after) a
  // blank or one set of bytes, or not before some byte; one escape byte, in
  // strings or in code, that no marker holds. Where a rule needs more, the
  // walk hands the text to the general walk and takes it back (hybrid): at
  // a long bracket of a level above 0, a raw string with hashes or a
  // delimiter, a run of quotes; inside a region at a nested opener or a
  // doubled closer.
  bool BuildMasks() {
    const Language& l = m_language;
    Plain& plain = m_plain;
    if (l.bracesQuote || l.codeEscapeTakesBackslash) return false;
    char escape = l.codeEscape;
    for (const StringForm& t : l.strings) {
      if (t.escape == 0) continue;
      if (escape != 0 && t.escape != escape) return false;
      escape = t.escape;
    }
    std::memset(plain.commentForm, Plain::kNoForm, sizeof plain.commentForm);
    std::memset(plain.stringForm, Plain::kNoForm, sizeof plain.stringForm);
    const auto slot = [&](char c, size_t ahead) { return plain.Slot(c, ahead); };
    // A marker of ASCII bytes that are not blank, and not the escape.
    const auto marker = [&](std::string_view text, PlainPattern* out) {
      if (text.empty() || text.size() > kMaskLength) return false;
      out->length = static_cast<uint8_t>(text.size());
      for (size_t k = 0; k < text.size(); ++k) {
        const auto b = static_cast<uint8_t>(text[k]);
        if (b == 0 || b >= 0x80 || IsBlank(b) || text[k] == escape) return false;
        const int at = slot(text[k], k);
        if (at < 0) return false;
        out->slot[k] = static_cast<uint8_t>(at);
      }
      return true;
    };
    const auto add = [&]() -> PlainForm* {
      return plain.formCount == kPlainForms ? nullptr : &plain.forms[plain.formCount++];
    };
    // A place in code that hands over: its first kMaskLength bytes are
    // enough, since handing over is never wrong, only slower.
    const auto hard = [&](std::string_view text, const PlainForm& like) {
      PlainForm* form = add();
      if (form == nullptr || !marker(text.substr(0, kMaskLength), &form->open)) return false;
      form->hard = true;
      form->kind = like.kind;
      form->place = like.place;
      form->followSlot = 0;
      form->prefixLength = like.prefixLength;
      return true;
    };
    const auto closeAs = [](PlainForm* form, std::string_view close) {
      form->closeLength = static_cast<uint8_t>(close.size());
      if (!close.empty()) std::memcpy(form->closeText, close.data(), close.size());
    };
    std::string_view placeSet;
    bool haveSet = false;
    const auto place = [&](Place where, std::string_view set, PlainForm* form) {
      form->place = where;
      if (where == Place::kAnywhere) return true;
      if ((where != Place::kAfter && where != Place::kNotAfter) || (haveSet && set != placeSet))
        return false;
      haveSet = plain.places = true;
      placeSet = set;
      return true;
    };
    for (size_t i = 0; i < l.comments.size(); ++i) {
      const CommentForm& c = l.comments[i];
      const bool block = !c.close.empty() || c.longBracket;
      if (c.word || c.caseless || c.closeAtLineStart || !c.codeWords.empty() ||
          (c.longBracket && (c.nests || c.notFollowedBy != 0)))
        return false;
      PlainForm* form = add();
      if (form == nullptr) return false;
      form->general = static_cast<uint8_t>(i);
      if (!place(c.place, c.set, form)) return false;
      std::string open(c.open);
      if (c.longBracket) open += "[[";  // level 0 here; the others hand over
      const std::string_view close = c.longBracket ? std::string_view("]]") : c.close;
      if (!marker(open, &form->open) || (block && !marker(close, &form->close))) return false;
      if (c.notFollowedBy != 0) {
        const auto b = static_cast<uint8_t>(c.notFollowedBy);
        const int at =
            b < 0x80 && !IsBlank(b) && b != 0 && c.open.size() < kPlainAhead
                ? slot(c.notFollowedBy, c.open.size())
                : -1;
        if (at < 0) return false;
        form->followSlot = static_cast<uint8_t>(at);
      }
      if (c.nests && !marker(c.open, &form->stop)) return false;
      form->kind = block ? kBlock : kLineComment;
      form->closeMask = All(block);
      form->lineEndsMask = All(!block);
      form->endLength = static_cast<uint8_t>(block ? close.size() : 1);
      closeAs(form, close);
      plain.commentForm[i] = static_cast<uint8_t>(plain.formCount - 1);
      if (!block) plain.lineForm = static_cast<uint8_t>(plain.formCount - 1);
      if (c.longBracket && !hard(std::string(c.open) + "[=", *form)) return false;
    }
    for (size_t i = 0; i < l.strings.size(); ++i) {
      const StringForm& t = l.strings[i];
      // Holes are common where they are known (a template string's ${...}):
      // handing each to the general walk is slower than its walk alone.
      if (t.docstring || t.holes || t.open.empty() || (!t.multiline && t.close.size() != 1))
        return false;
      PlainForm like;
      like.kind = kString;
      like.prefixLength = static_cast<uint8_t>(t.prefix.size());
      // A prefix, and a raw string's hashes, are read before the opener
      // whatever they stood in: a closer's byte counts, and no masks see that.
      const auto closerHolds = [&](char b) {
        for (const CommentForm& c : l.comments)
          if (c.close.find(b) != std::string_view::npos) return true;
        for (const StringForm& other : l.strings)
          if (other.close.find(b) != std::string_view::npos) return true;
        return false;
      };
      if (t.raw == Raw::kHashes && closerHolds('#')) return false;
      for (char b : t.prefix)
        if (closerHolds(b)) return false;
      // A string that opens only as the general walk reads it.
      if (t.raw == Raw::kDelimiter || t.raw == Raw::kQuoteRun ||
          (t.raw == Raw::kHashes && t.prefix.empty())) {
        std::string open(t.raw == Raw::kHashes ? std::string_view("#") : t.prefix);
        open += t.open;
        if (!hard(t.raw == Raw::kQuoteRun ? std::string(3, '"') : open, like)) return false;
        continue;
      }
      std::string open(t.prefix);
      std::string_view close = t.close;
      if (t.raw == Raw::kLongBracket) {
        open = "[[";
        close = "]]";
        if (!t.multiline) return false;  // a line feed would end it before a closer of two bytes
      } else if (t.raw == Raw::kHashes) {
        // r"..." here; r#"..."# hands over. The prefix counts only after a
        // byte that is no letter, digit or '_' (but 'b': br"...").
        open += t.open;
        if (!place(Place::kNotAfter, WordBytesButB(), &like)) return false;
      } else {
        open += t.open;
      }
      // Where another opener may take this one's byte first, with its
      // prefix before it: such text hands over.
      if (!t.prefix.empty()) {
        const auto startsWith = [](std::string_view text, char c) {
          return !text.empty() && text[0] == c;
        };
        for (const CommentForm& c : l.comments) {
          for (char b : t.prefix)
            if (startsWith(c.open, b)) return false;
          if (startsWith(c.open, t.open[0]) && !hard(std::string(t.prefix) + std::string(c.open), like))
            return false;
        }
        for (size_t j = 0; j < l.strings.size(); ++j) {
          const StringForm& other = l.strings[j];
          for (char b : t.prefix)
            if (startsWith(other.open, b)) return false;
          if (j >= i || !startsWith(other.open, t.open[0])) continue;
          if (!other.prefix.empty()) {
            // Its prefix before the same byte: the two meet only where one
            // prefix ends with the other.
            const std::string_view a = t.prefix, b = other.prefix;
            if (a.size() >= b.size() ? a.substr(a.size() - b.size()) == b
                                     : b.substr(b.size() - a.size()) == a)
              return false;
            continue;
          }
          const std::string first = other.raw == Raw::kQuoteRun ? std::string(3, '"')
                                    : other.raw == Raw::kLongBracket ? std::string("[")
                                                                     : std::string(other.open);
          if (!hard(std::string(t.prefix) + first, like)) return false;
        }
      }
      PlainForm* form = add();
      if (form == nullptr) return false;
      *form = like;
      form->general = static_cast<uint8_t>(i);
      if (!marker(open, &form->open) || !marker(close, &form->close)) return false;
      if (t.doubled) {
        // Read as a string that closes and opens again, where nothing else
        // may open at its second quote; else a doubled closer hands over.
        bool reopens =
            t.close == t.open && t.close.size() == 1 && t.prefix.empty() && t.raw == Raw::kNone;
        for (const CommentForm& c : l.comments)
          reopens = reopens && c.open.find(t.close[0]) == std::string_view::npos;
        for (size_t j = 0; j < l.strings.size(); ++j)
          reopens = reopens && (j == i || l.strings[j].open.find(t.close[0]) == std::string_view::npos);
        if (!reopens && (t.close.size() != 1 || !marker(std::string(2, t.close[0]), &form->stop)))
          return false;
      }
      form->kind = kString;
      form->string = true;
      form->closeMask = All(true);
      form->lineEndsMask = All(!t.multiline);
      form->endLength = static_cast<uint8_t>(close.size());
      form->escapeMask = All(t.escape != 0);
      closeAs(form, close);
      plain.stringForm[i] = static_cast<uint8_t>(plain.formCount - 1);
      if (t.raw == Raw::kLongBracket && !hard("[=", like)) return false;
      if (t.raw == Raw::kHashes && !hard(std::string(t.prefix) + "#", like)) return false;
    }
    if (plain.formCount == 0) return false;
    for (unsigned f = 0; f < plain.formCount; ++f)
      plain.hybrid = plain.hybrid || plain.forms[f].hard || plain.forms[f].stop.length != 0;
    // The general walk the text is handed to keeps no line's first or last
    // byte for the masks walk to give it.
    if (plain.hybrid && (WantsLastNonBlank() || WantsFirstNonBlank())) return false;
    // Nor does a place taken by code's escape hand over.
    if (plain.hybrid && l.codeEscape != 0) return false;
    if (escape != 0) {
      const int at = slot(escape, 0);
      if (at < 0) return false;
      plain.escapeSlot = static_cast<uint8_t>(at);
    }
    for (char b : placeSet) plain.placeSet.Add(b);
    plain.escapeByte = escape;
    plain.codeEscape = l.codeEscape != 0;
    plain.filters = plain.places || plain.codeEscape;
    for (unsigned f = 0; f < plain.formCount; ++f)
      plain.filters = plain.filters || plain.forms[f].followSlot != 0;
    plain.on = true;
    return true;
  }

  void AddCandidate(char first, bool caseless, Candidate candidate) {
    m_code.AddCased(first, caseless);
    const auto add = [&](char c) {
      const auto b = static_cast<uint8_t>(c);
      if (b < 128) m_candidates[b].push_back(candidate);
    };
    add(first);
    if (caseless && Lower(first) != first) add(Lower(first));
    if (caseless && first >= 'a' && first <= 'z') add(static_cast<char>(first - 32));
  }

  void BuildQuick() {
    for (size_t b = 0; b < 128; ++b) {
      Quick& quick = m_quick[b];
      const std::vector<Candidate>& candidates = m_candidates[b];
      quick.on = !candidates.empty() && candidates.size() <= 3 &&
                 static_cast<char>(b) != m_language.codeEscape &&
                 !(m_language.bracesQuote && (b == '{' || b == '}'));
      for (const Candidate& candidate : candidates) {
        if (!quick.on) break;
        QuickOpener& opener = quick.openers[quick.count++];
        opener.form = candidate.index;
        std::string_view open, close;
        if (candidate.comment) {
          const CommentForm& form = m_language.comments[candidate.index];
          quick.on = !form.word && !form.caseless && !form.longBracket && form.codeWords.empty();
          opener.kind = form.close.empty() ? kLineComment : kBlock;
          opener.prefixLength = 0;
          opener.place = form.place;
          opener.column = form.column;
          opener.notFollowedBy = form.notFollowedBy;
          opener.doc = false;
          open = form.open;
          close = form.close;
        } else {
          const StringForm& form = m_language.strings[candidate.index];
          quick.on = form.raw == Raw::kNone && form.prefix.size() <= sizeof opener.prefix &&
                     !m_language.bracesQuote;
          opener.kind = kString;
          opener.place = Place::kAnywhere;
          opener.column = 0;
          opener.notFollowedBy = 0;
          opener.doc = form.docstring;
          opener.prefixLength = static_cast<uint8_t>(form.prefix.size());
          if (quick.on && !form.prefix.empty())
            std::memcpy(opener.prefix, form.prefix.data(), form.prefix.size());
          open = form.open;
          close = form.close;
        }
        quick.on = quick.on && open.size() <= sizeof opener.open && close.size() <= 8;
        if (quick.on) {
          opener.openLength = static_cast<uint8_t>(open.size());
          char word[4] = {}, mask[4] = {};
          if (!open.empty()) {
            std::memcpy(opener.open, open.data(), open.size());
            std::memcpy(word, open.data(), open.size());
          }
          std::memset(mask, 0xFF, open.size());
          std::memcpy(&opener.openWord, word, 4);
          std::memcpy(&opener.openMask, mask, 4);
          opener.closeLength = static_cast<uint8_t>(close.size());
          std::memset(opener.close, 0, sizeof opener.close);
          if (!close.empty()) std::memcpy(opener.close, close.data(), close.size());
        }
      }
    }
    for (const CommentForm& form : m_language.comments) {
      // The closer is compared as set when the comment opened; a nested
      // opener only where no place or case rule applies to it.
      const bool plainNest = form.place == Place::kAnywhere && !form.caseless;
      m_quickBlock.push_back(!form.closeAtLineStart && (!form.nests || plainNest));
      m_nestedOpen.push_back(form.nests ? form.open : std::string_view());
      m_wantsLast = m_wantsLast || form.place == Place::kCommandStart;
    }
    for (const StringForm& form : m_language.strings) {
      m_wantsFirst = m_wantsFirst || (form.docstring && !form.docPrefixes.empty());
      m_skippable.push_back(form.raw == Raw::kNone && form.close.size() == 1 && !form.doubled &&
                            !form.holes && form.escape != form.close[0]);
    }
  }

  Language m_language;
  Plain m_plain;
  Quick m_quick[128];
  std::vector<bool> m_quickBlock;
  std::vector<std::string_view> m_nestedOpen;
  std::vector<bool> m_skippable;
  bool m_wantsLast = false;
  bool m_wantsFirst = false;
  std::vector<Candidate> m_candidates[128];
  ByteSet m_code, m_hole, m_lineEnd;
  std::vector<ByteSet> m_blocks;   // by comment form (line comments' go unused)
  std::vector<ByteSet> m_strings;  // by string form
};

std::shared_ptr<const CompiledLanguage> CompileLanguage(const Language& language) {
  return std::make_shared<const CompiledLanguage>(language);
}

const CompiledLanguage& CompiledLanguageAt(size_t index) {
  static const std::vector<std::shared_ptr<const CompiledLanguage>> compiled = [] {
    std::vector<std::shared_ptr<const CompiledLanguage>> all;
    for (const Language& language : Languages()) all.push_back(CompileLanguage(language));
    return all;
  }();
  return *compiled.at(index);
}

// ---------------------------------------------------------------------------
// The counting state.

struct SyntaxEngine::State {
  Kind kind = kCode;
  uint8_t form = 0;          // the comment or string form open
  uint32_t depth = 0;        // levels of a nesting comment
  uint8_t closerLength = 0;  // the open comment's or string's closer
  char closer[kMaxDelimiter + 8] = {};
  bool escapedLineEnd = false;  // a single-line string goes on past this line's end
  struct Hole {
    uint8_t form;     // the template string the hole is in
    uint32_t braces;  // '{' open inside the hole
    uint8_t closerLength;
    char closer[kMaxDelimiter + 8];  // the string's closer, for when the hole ends
  };
  uint8_t holes = 0;
  Hole hole[kMaxHoles] = {};
  uint32_t braces = 0;  // brace groups open in code (Language::bracesQuote)

  // The current line.
  bool lineCode = false;     // a code byte or part of a string: B
  bool lineComment = false;  // part of a comment
  bool lineAny = false;      // a byte that is not blank, of any kind
  bool lineBytes = false;    // any byte at all: a last line without a line feed counts
  char lastNonBlank = 0;
  uint64_t lineStart = 0;  // the offset of the line's first byte in the file
  // Where the first byte that is not blank of a line stood when it was in
  // code, and whether the line was B before it; kept only when the
  // language wants it (below lineStart: not on the current line).
  uint64_t lineFirst = ~uint64_t{0};
  bool codeAtFirst = false;
  // A docstring's lines wait for its closer's line to say what they are.
  uint32_t docLines = 0;   // lines ended inside it
  bool docClosed = false;  // it closed on the current line

  uint32_t lines = 0, effective = 0, comment = 0;
  std::vector<LineClass>* classes = nullptr;  // every line's class, when asked

  // The bytes at the next chunk's start that an opener or closer ending a
  // chunk took, and where they stood (RunPlain).
  uint8_t skip = 0;
  Kind skipRegion = kCode;
  uint8_t escaped = 0;  // the next byte is taken by an escape before it (RunPlainMasks)
  uint8_t maskForm = 0;  // the masks walk's form open (its number, not the description's)
  bool general = false;  // a hybrid description's text is with the general walk

  uint64_t offset = 0;  // the offset in the file of the buffer being read
  char prev[16] = {};   // the bytes before that buffer, prev[0] the last

  void Lines(LineClass c, uint32_t n) {
    lines += n;
    if (c == LineClass::kEffective)
      effective += n;
    else if (c == LineClass::kComment)
      comment += n;
    if (classes != nullptr) classes->insert(classes->end(), n, c);
  }

  // The current line ends; the next one starts inside what is open.
  [[gnu::always_inline]] void EndLine(bool nextComment, bool nextCode) {
    if (docClosed || classes != nullptr) [[unlikely]] {
      EndLineSlowly();
    } else {
      ++lines;
      effective += lineCode;
      comment += !lineCode & lineComment;
    }
    lineCode = nextCode;
    lineComment = nextComment;
    lineAny = lineBytes = false;  // lastNonBlank is read only while lineAny holds
  }

  // A line that ends a docstring, or a line whose class is asked for.
  [[gnu::noinline]] void EndLineSlowly() {
    if (docClosed) {
      Lines(lineCode ? LineClass::kEffective : LineClass::kComment, docLines + 1);
      docClosed = false;
      docLines = 0;
    } else {
      Lines(lineCode      ? LineClass::kEffective
            : lineComment ? LineClass::kComment
                          : LineClass::kBlank,
            1);
    }
  }

  void Mark(char last) {
    lineAny = lineBytes = true;
    lastNonBlank = last;
  }
};

namespace {

using State = SyntaxEngine::State;

// Reading around the byte an event is at.
struct Cursor {
  const char* buf;
  size_t n;
  const State& s;
  int At(size_t q) const { return q < n ? static_cast<uint8_t>(buf[q]) : -1; }
  // The byte k before q (k >= 1), from the buffer or the bytes before it; 0
  // before the file's start.
  int Before(size_t q, size_t k) const {
    if (q >= k) return static_cast<uint8_t>(buf[q - k]);
    const size_t back = k - q - 1;
    return back < sizeof s.prev ? static_cast<uint8_t>(s.prev[back]) : 0;
  }
  bool Matches(size_t q, std::string_view text, bool caseless = false) const {
    for (size_t k = 0; k < text.size(); ++k) {
      const int c = At(q + k);
      if (c < 0) return false;
      if (caseless ? Lower(static_cast<char>(c)) != Lower(text[k])
                   : c != static_cast<uint8_t>(text[k]))
        return false;
    }
    return true;
  }
};

const ByteSet& SetFor(const State& s, const CompiledLanguage& l) {
  switch (s.kind) {
    case kCode:
      return s.holes != 0 ? l.hole() : l.code();
    case kLineComment:
      return l.lineEnd();
    case kBlock:
      return l.block(s.form);
    case kString:
    case kDoc:
      return l.string(s.form);
  }
  return l.code();
}

void SetCloser(State& s, std::string_view closer) {
  s.closerLength = static_cast<uint8_t>(std::min(closer.size(), sizeof s.closer));
  if (s.closerLength != 0) std::memcpy(s.closer, closer.data(), s.closerLength);
}

// "[", "=" * level, "[" at q: the length, or 0; *level gets the '=' count.
size_t LongBracketAt(const Cursor& c, size_t q, size_t* level) {
  if (c.At(q) != '[') return 0;
  size_t k = 1;
  while (c.At(q + k) == '=' && k <= kMaxLevel) ++k;
  if (c.At(q + k) != '[') return 0;
  *level = k - 1;
  return k + 1;
}

void SetLongBracketCloser(State& s, size_t level) {
  s.closerLength = static_cast<uint8_t>(level + 2);
  s.closer[0] = ']';
  std::memset(s.closer + 1, '=', level);
  s.closer[level + 1] = ']';
}

// A comment opener of `form` at p: its length, or 0 when there is none.
size_t CommentOpensAt(State& s, const CommentForm& form, const Cursor& c, size_t p) {
  switch (form.place) {
    case Place::kAnywhere:
      break;
    case Place::kLineStart:
      if (s.lineAny) return 0;
      break;
    case Place::kCommandStart:
      if (s.lineAny && form.set.find(s.lastNonBlank) == std::string_view::npos) return 0;
      break;
    case Place::kAfter: {
      const int before = c.Before(p, 1);
      if (s.offset + p != 0 && !IsBlank(before) &&
          form.set.find(static_cast<char>(before)) == std::string_view::npos)
        return 0;
      break;
    }
    case Place::kNotAfter:
      if (s.offset + p != 0 &&
          form.set.find(static_cast<char>(c.Before(p, 1))) != std::string_view::npos)
        return 0;
      break;
    case Place::kColumn:
      if (s.offset + p - s.lineStart != form.column) return 0;
      break;
  }
  if (!c.Matches(p, form.open, form.caseless)) return 0;
  size_t length = form.open.size();
  if (!form.codeWords.empty() && !s.lineAny) {
    size_t q = p + length;
    for (size_t blanks = 0; blanks < 8 && (c.At(q) == ' ' || c.At(q) == '\t'); ++blanks) ++q;
    for (std::string_view word : form.codeWords)
      if (c.Matches(q, word) && !IsWordByte(c.At(q + word.size()))) return 0;
  }
  const int next = c.At(p + length);
  if (form.notFollowedBy != 0 && next == static_cast<uint8_t>(form.notFollowedBy)) return 0;
  if (form.word && next >= 0 && !IsBlank(next)) return 0;
  if (form.longBracket) {
    size_t level = 0;
    const size_t bracket = LongBracketAt(c, p + length, &level);
    if (bracket == 0) return 0;
    SetLongBracketCloser(s, level);
    return length + bracket;
  }
  SetCloser(s, form.close);
  return length;
}

// A string opener of `form` at p: its length, or 0. Sets the closer.
size_t StringOpensAt(State& s, const StringForm& form, const Cursor& c, size_t p) {
  if (form.raw != Raw::kHashes && !form.prefix.empty()) {
    for (size_t k = 1; k <= form.prefix.size(); ++k)
      if (c.Before(p, k) != static_cast<uint8_t>(form.prefix[form.prefix.size() - k])) return 0;
  }
  switch (form.raw) {
    case Raw::kNone:
      if (!c.Matches(p, form.open)) return 0;
      SetCloser(s, form.close);
      return form.open.size();
    case Raw::kDelimiter: {
      // R"delim( ... )delim"
      if (c.At(p) != '"') return 0;
      size_t k = 1;
      for (; k <= kMaxDelimiter + 1; ++k) {
        const int b = c.At(p + k);
        if (b == '(') break;
        if (b < 0 || IsBlank(b) || b == ')' || b == '\\' || b == '"' || k > kMaxDelimiter) return 0;
      }
      s.closer[0] = ')';
      for (size_t i = 1; i < k; ++i) s.closer[i] = static_cast<char>(c.At(p + i));
      s.closer[k] = '"';
      s.closerLength = static_cast<uint8_t>(k + 1);
      return k + 1;
    }
    case Raw::kHashes: {
      // r#"..."# (a prefix, any number of '#') or #"..."# (at least one).
      if (c.At(p) != '"') return 0;
      size_t hashes = 0;
      while (hashes < kMaxHashes && c.Before(p, hashes + 1) == '#') ++hashes;
      if (form.prefix.empty()) {
        if (hashes == 0) return 0;
      } else {
        for (size_t k = 1; k <= form.prefix.size(); ++k)
          if (c.Before(p, hashes + k) != static_cast<uint8_t>(form.prefix[form.prefix.size() - k]))
            return 0;
        const int before = c.Before(p, hashes + form.prefix.size() + 1);
        if (IsWordByte(before) && before != 'b') return 0;  // br"..." is raw too
      }
      s.closer[0] = '"';
      std::memset(s.closer + 1, '#', hashes);
      s.closerLength = static_cast<uint8_t>(hashes + 1);
      return 1;
    }
    case Raw::kLongBracket: {
      size_t level = 0;
      const size_t length = LongBracketAt(c, p, &level);
      if (length == 0) return 0;
      SetLongBracketCloser(s, level);
      return length;
    }
    case Raw::kQuoteRun: {
      size_t quotes = 0;
      while (quotes <= kMaxQuotes && c.At(p + quotes) == '"') ++quotes;
      if (quotes < 3 || quotes > kMaxQuotes) return 0;
      std::memset(s.closer, '"', quotes);
      s.closerLength = static_cast<uint8_t>(quotes);
      return quotes;
    }
  }
  return 0;
}

// The bytes of an event, handled one rule at a time: returns where reading
// goes on (p itself when only the state changed, as at a line feed that
// ends a line comment: the line's end is then settled in code).
// Whether the line holds nothing before p but one or two of `prefixes`, the
// first of them read in code.
bool OnlyPrefixBefore(const State& s, std::string_view prefixes, const Cursor& c, size_t p) {
  const uint64_t at = s.offset + p;
  if (prefixes.empty() || s.lineFirst < s.lineStart || s.lineFirst >= at || at - s.lineFirst > 2)
    return false;
  for (size_t k = 1; k <= at - s.lineFirst; ++k)
    if (prefixes.find(static_cast<char>(c.Before(p, k))) == std::string_view::npos) return false;
  return true;
}

size_t CodeEvent(State& s, const CompiledLanguage& l, const Cursor& c, size_t p) {
  const char b = c.buf[p];
  if (s.holes != 0 && (b == '{' || b == '}')) {
    State::Hole& hole = s.hole[s.holes - 1];
    s.Mark(b);
    s.lineCode = true;
    if (b == '{') {
      ++hole.braces;
    } else if (hole.braces != 0) {
      --hole.braces;
    } else {  // the hole ends: back into its template string
      s.kind = kString;
      s.form = hole.form;
      SetCloser(s, std::string_view(hole.closer, hole.closerLength));
      --s.holes;
    }
    return p + 1;
  }
  const Language& language = l.language();
  for (const CompiledLanguage::Candidate& candidate : l.CandidatesFor(static_cast<uint8_t>(b))) {
    if (candidate.comment) {
      const CommentForm& form = language.comments[candidate.index];
      const size_t length = CommentOpensAt(s, form, c, p);
      if (length == 0) continue;
      if (form.place == Place::kColumn) s.lineCode = false;  // the whole line is comment
      s.lineComment = true;
      s.Mark(c.buf[p + length - 1]);
      if (form.close.empty() && !form.longBracket) {
        s.kind = kLineComment;
      } else {
        s.kind = kBlock;
        s.form = candidate.index;
        s.depth = 1;
      }
      return p + length;
    }
    if (language.bracesQuote && s.braces != 0) continue;  // a quote inside braces is a byte
    const StringForm& form = language.strings[candidate.index];
    const size_t length = StringOpensAt(s, form, c, p);
    if (length == 0) continue;
    if (form.docstring && !s.docClosed && !s.lineAny) {
      s.kind = kDoc;
    } else if (form.docstring && !s.docClosed && OnlyPrefixBefore(s, form.docPrefixes, c, p)) {
      s.kind = kDoc;
      s.lineCode = s.codeAtFirst;  // the prefix letters belong to the docstring
    } else {
      s.kind = kString;
      s.lineCode = true;
    }
    s.form = candidate.index;
    s.escapedLineEnd = false;
    s.Mark(c.buf[p + length - 1]);
    return p + length;
  }
  s.Mark(b);
  s.lineCode = true;
  if (language.bracesQuote) {
    if (b == '{') ++s.braces;
    if (b == '}' && s.braces != 0) --s.braces;
  }
  if (b == language.codeEscape && language.codeEscape != 0) {
    const auto ordinary = [&](size_t q) {  // a byte an escape may take: no line's end
      const int next = c.At(q);
      return !(next < 0 || next == '\n' || (next == '\r' && c.At(q + 1) == '\n'));
    };
    if (!ordinary(p + 1)) return p + 1;
    if (language.codeEscapeTakesBackslash && c.At(p + 1) == '\\' && ordinary(p + 2)) return p + 3;
    return p + 2;
  }
  return p + 1;
}

size_t BlockEvent(State& s, const CompiledLanguage& l, const Cursor& c, size_t p) {
  const CommentForm& form = l.language().comments[s.form];
  s.lineBytes = true;
  if (c.Matches(p, std::string_view(s.closer, s.closerLength)) &&
      (!form.closeAtLineStart || !s.lineAny)) {
    const size_t length = s.closerLength;
    s.Mark(s.closer[length - 1]);
    if (--s.depth == 0) s.kind = form.closeAtLineStart ? kLineComment : kCode;
    return p + length;
  }
  if (form.nests && (form.place != Place::kLineStart || !s.lineAny) &&
      c.Matches(p, form.open, form.caseless)) {
    ++s.depth;
    s.Mark(form.open.back());
    return p + form.open.size();
  }
  s.Mark(c.buf[p]);
  return p + 1;
}

size_t StringEvent(State& s, const CompiledLanguage& l, const Cursor& c, size_t p) {
  const StringForm& form = l.language().strings[s.form];
  const char b = c.buf[p];
  if (b == '\n') {  // a single-line string at its line's end
    if (s.escapedLineEnd) {
      s.escapedLineEnd = false;
      s.EndLine(false, true);
      s.lineStart = s.offset + p + 1;
      return p + 1;
    }
    s.kind = kCode;  // left open: it ends with its line
    return p;
  }
  s.Mark(b);
  if (form.escape != 0 && b == form.escape) {
    const int next = c.At(p + 1);
    if (next < 0) return p + 1;
    if (next == '\n' || (next == '\r' && c.At(p + 2) == '\n')) {
      if (!form.multiline) s.escapedLineEnd = true;
      return next == '\n' ? p + 1 : p + 2;
    }
    return p + 2;
  }
  if (form.holes && b == '$' && c.At(p + 1) == '{' && s.holes < kMaxHoles) {
    State::Hole& hole = s.hole[s.holes++];
    hole.form = s.form;
    hole.braces = 0;
    hole.closerLength = s.closerLength;
    std::memcpy(hole.closer, s.closer, s.closerLength);
    s.kind = kCode;
    return p + 2;
  }
  const std::string_view closer(s.closer, s.closerLength);
  if (!closer.empty() && c.Matches(p, closer)) {
    if (form.doubled && c.Matches(p + closer.size(), closer)) return p + 2 * closer.size();
    if (s.kind == kDoc) s.docClosed = true;
    s.kind = kCode;
    return p + closer.size();
  }
  return p + 1;
}

size_t Dispatch(State& s, const CompiledLanguage& l, const Cursor& c, size_t p) {
  switch (s.kind) {
    case kCode:
      return CodeEvent(s, l, c, p);
    case kLineComment:  // the line feed that ends it
      s.kind = kCode;
      return p;
    case kBlock:
      return BlockEvent(s, l, c, p);
    case kString:
    case kDoc:
      return StringEvent(s, l, c, p);
  }
  return p + 1;
}

// An event, and what the bytes it took tell about their line: whether one
// is not blank, and which was the last such (an escape's next byte, a
// closer's last).
size_t Event(State& s, const CompiledLanguage& l, const Cursor& c, size_t p) {
  if (s.kind == kCode && !s.lineAny) {
    s.lineFirst = s.offset + p;
    s.codeAtFirst = s.lineCode;
  }
  const size_t after = Dispatch(s, l, c, p);
  for (size_t q = after; q > p; --q) {
    const char b = c.buf[q - 1];
    if (b == '\n') break;  // a line ended inside the event: its bytes are done
    s.lineBytes = true;
    if (!IsBlank(static_cast<uint8_t>(b))) {
      s.lineAny = true;
      s.lastNonBlank = b;
      break;
    }
  }
  return after;
}

// Settles the bytes [i, e) of a chunk, none of which changes the state:
// their lines end and the current line learns what they hold.
template <bool kWantLast, bool kWantFirst>
[[gnu::always_inline]] inline void Settle(State& s, const char* chunk, unsigned i, unsigned e,
                                          uint64_t lf, uint64_t nb, uint64_t base) {
  const uint64_t range = Range(i, e);
  const uint64_t lfs = lf & range;
  const uint64_t nbs = nb & range;
  unsigned start = i;
  bool codeBefore = s.lineCode;  // the current line's B before these bytes
  // Bytes in a comment make their line part of it; in a string, B.
  if (e > i) {
    if (s.kind == kBlock || s.kind == kLineComment) s.lineComment = true;
    if (s.kind == kString) s.lineCode = true;
  }
  switch (s.kind) {
    case kCode:
      if (lfs != 0) {
        const auto first = static_cast<unsigned>(std::countr_zero(lfs));
        if ((nbs & kBelow[first]) != 0) s.lineCode = s.lineAny = true;
        s.EndLine(false, false);
        // The lines that start and end inside: B when a byte that is not
        // blank stands in them, else blank.
        const uint64_t rest = lfs & (lfs - 1);
        if (rest != 0) {
          if (s.classes == nullptr) [[likely]] {
            // A byte that is not blank, carried up through the blanks
            // above it, lands on the line feed that ends its line.
            const uint64_t blanks = range & ~nb & ~lf;
            const uint64_t above = nbs << 1;
            const uint64_t landed = ((blanks + (above & blanks)) | above) & rest;
            s.lines += static_cast<uint32_t>(std::popcount(rest));
            s.effective += static_cast<uint32_t>(std::popcount(landed));
          } else {
            unsigned from = first + 1;
            for (uint64_t ends = rest; ends != 0; ends &= ends - 1) {
              const auto at = static_cast<unsigned>(std::countr_zero(ends));
              s.lineCode = (nbs & Range(from, at)) != 0;
              s.EndLine(false, false);
              from = at + 1;
            }
          }
        }
        start = 64u - static_cast<unsigned>(std::countl_zero(lfs));
        s.lineStart = base + start;
        codeBefore = false;
      }
      if ((nbs & ~kBelow[start]) != 0) s.lineCode = true;
      break;
    case kBlock:
    case kString:
    case kDoc:
      if (lfs != 0) {
        const auto count = static_cast<uint32_t>(std::popcount(lfs));
        if (s.kind == kDoc) {
          s.docLines += count;
          s.lineAny = s.lineBytes = false;
          s.lastNonBlank = 0;
        } else {
          const bool comment = s.kind == kBlock;
          s.EndLine(comment, !comment);
          if (count > 1) s.Lines(comment ? LineClass::kComment : LineClass::kEffective, count - 1);
        }
        start = 64u - static_cast<unsigned>(std::countl_zero(lfs));
        s.lineStart = base + start;
      }
      break;
    case kLineComment:
      break;  // a line feed ends it: never inside [i, e)
  }
  const uint64_t tail = nbs & ~kBelow[start];
  if (tail != 0) {
    if constexpr (kWantFirst) {
      if (s.kind == kCode && !s.lineAny) {
        s.lineFirst = base + static_cast<unsigned>(std::countr_zero(tail));
        s.codeAtFirst = codeBefore;
      }
    }
    s.lineAny = true;
    if constexpr (kWantLast) s.lastNonBlank = chunk[63 - std::countl_zero(tail)];
  }
  if (e > start) s.lineBytes = true;
}

// The classes of 64 bytes: line feeds, bytes that are not blank (blank,
// tab, CR, LF), and the bytes of `set`.
inline void ClassifyBytes(const char* p, uint64_t* lf, uint64_t* nb) {
  uint64_t l = 0, b = 0;
  for (unsigned i = 0; i < 64; ++i) {
    const char c = p[i];
    l |= static_cast<uint64_t>(c == '\n') << i;
    b |= static_cast<uint64_t>(!IsBlank(static_cast<uint8_t>(c))) << i;
  }
  *lf = l;
  *nb = b;
}

inline uint64_t EqualBytes(const char* p, char c) {
  uint64_t t = 0;
  for (unsigned i = 0; i < 64; ++i) t |= static_cast<uint64_t>(p[i] == c) << i;
  return t;
}

inline uint64_t LookupBytes(const char* p, const ByteSet& set) {
  uint64_t t = 0;
  for (unsigned i = 0; i < 64; ++i)
    t |= static_cast<uint64_t>(set.has[static_cast<uint8_t>(p[i])]) << i;
  return t;
}

#ifdef QUORVIX_ENGINE_AVX2
__attribute__((target("avx2"))) inline uint64_t Join(__m256i low, __m256i high) {
  return static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_epi8(low))) |
         static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_epi8(high))) << 32;
}

// Blank: ' ', '\t' (0x09), '\n' (0x0A), '\r' (0x0D). The control ones come
// from a table of the low four bits: a byte is one of them when it equals
// its entry. The other entries hold a value whose own low four bits differ
// from their index, so that no byte equals them.
__attribute__((target("avx2"))) inline __m256i BlankBytes(__m256i x) {
  const __m256i table =
      _mm256_setr_epi8(1, 0, 3, 2, 5, 4, 7, 6, 9, 0x09, 0x0A, 10, 13, 0x0D, 15, 14,  //
                       1, 0, 3, 2, 5, 4, 7, 6, 9, 0x09, 0x0A, 10, 13, 0x0D, 15, 14);
  const __m256i low = _mm256_and_si256(x, _mm256_set1_epi8(0x0F));
  const __m256i control = _mm256_cmpeq_epi8(_mm256_shuffle_epi8(table, low), x);
  return _mm256_or_si256(control, _mm256_cmpeq_epi8(x, _mm256_set1_epi8(' ')));
}

__attribute__((target("avx2"))) inline void ClassifyAvx2(const char* p, uint64_t* lf,
                                                         uint64_t* nb) {
  const __m256i x0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  const __m256i x1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
  const __m256i n = _mm256_set1_epi8('\n');
  *lf = Join(_mm256_cmpeq_epi8(x0, n), _mm256_cmpeq_epi8(x1, n));
  *nb = ~Join(BlankBytes(x0), BlankBytes(x1));
}

__attribute__((target("avx2"))) inline uint64_t EqualAvx2(const char* p, char c) {
  const __m256i x0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  const __m256i x1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
  const __m256i v = _mm256_set1_epi8(c);
  return Join(_mm256_cmpeq_epi8(x0, v), _mm256_cmpeq_epi8(x1, v));
}

// The bytes of x that are not in the set (lo, hi), as 0xFF bytes.
__attribute__((target("avx2"))) inline __m256i NotIn(__m256i x, __m256i lo, __m256i hi) {
  const __m256i mask = _mm256_set1_epi8(0x0F);
  const __m256i l = _mm256_shuffle_epi8(lo, _mm256_and_si256(x, mask));
  const __m256i h = _mm256_shuffle_epi8(hi, _mm256_and_si256(_mm256_srli_epi16(x, 4), mask));
  return _mm256_cmpeq_epi8(_mm256_and_si256(l, h), _mm256_setzero_si256());
}

__attribute__((target("avx2"))) inline uint64_t LookupAvx2(const char* p, const ByteSet& set) {
  const __m256i lo =
      _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(set.lo)));
  const __m256i hi =
      _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(set.hi)));
  const __m256i x0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  const __m256i x1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
  return ~Join(NotIn(x0, lo, hi), NotIn(x1, lo, hi));
}
#endif

inline bool InSet(std::string_view set, char c) { return set.find(c) != std::string_view::npos; }

// The masks of 64 bytes, with vectors or byte by byte.
template <bool kVectors>
[[gnu::always_inline]] inline void ClassifyChunk(const char* chunk, uint64_t* lf, uint64_t* nb) {
#ifdef QUORVIX_ENGINE_AVX2
  if constexpr (kVectors) return ClassifyAvx2(chunk, lf, nb);
#endif
  ClassifyBytes(chunk, lf, nb);
}
template <bool kVectors>
[[gnu::always_inline]] inline uint64_t LookupChunk(const char* chunk, const ByteSet& set) {
#ifdef QUORVIX_ENGINE_AVX2
  if constexpr (kVectors) return LookupAvx2(chunk, set);
#endif
  return LookupBytes(chunk, set);
}
template <bool kVectors>
[[gnu::always_inline]] inline uint64_t EqualChunk(const char* chunk, char c) {
#ifdef QUORVIX_ENGINE_AVX2
  if constexpr (kVectors) return EqualAvx2(chunk, c);
#endif
  return EqualBytes(chunk, c);
}

// Keeps the last bytes of buf[0, done): the next buffer may look back at them.
inline void KeepLastBytes(State& s, const char* buf, size_t done) {
  const size_t keep = std::min<size_t>(done, sizeof s.prev);
  if (keep < sizeof s.prev) std::memmove(s.prev + keep, s.prev, sizeof s.prev - keep);
  for (size_t k = 0; k < keep; ++k) s.prev[k] = buf[done - 1 - k];
  s.offset += done;
}

// Which bytes of a chunk, between two settlings, stood in code, in a
// string or in a comment. A line is B when one of its bytes that is not
// blank stood in code, or any of its bytes in a string; else C when any
// stood in a comment. The run loop only marks; the lines are settled once
// a chunk, or before a rule that reads the current line.
struct Regions {
  uint64_t code = 0, string = 0, comment = 0;
  uint64_t codeStart = 0;  // events that began in code (their first byte)
  bool doc = false;        // the bytes stood in a docstring (then nothing else did)

  [[gnu::always_inline]] void Add(Kind kind, uint64_t bytes) {
    switch (kind) {
      case kCode:
        code |= bytes;
        break;
      case kString:
        string |= bytes;
        break;
      case kLineComment:
      case kBlock:
        comment |= bytes;
        break;
      case kDoc:
        doc = doc || bytes != 0;
        break;
    }
  }
};

// Settles the bytes [a, b) of a chunk by their regions: their lines end and
// the current line learns what they hold. `base` is the chunk's offset.
template <bool kWantLast, bool kWantFirst>
[[gnu::always_inline]] inline void SettleRegions(State& s, const char* chunk, unsigned a,
                                                 unsigned b, uint64_t lf, uint64_t nb,
                                                 uint64_t base, const Regions& r) {
  if (a >= b) return;
  if (r.doc) {  // a docstring's lines wait for its closer: its own rule
    Settle<kWantLast, kWantFirst>(s, chunk, a, b, lf, nb, base);
    return;
  }
  const uint64_t range = Range(a, b);
  const uint64_t code = (nb & r.code) | r.string;  // the bytes that make a line B
  const uint64_t lfs = lf & range;
  unsigned start = a;
  bool codeBefore = s.lineCode;
  bool anyBefore = s.lineAny;
  if (lfs != 0) {
    if (s.docClosed || s.classes != nullptr) [[unlikely]] {
      unsigned from = a;
      for (uint64_t ends = lfs; ends != 0; ends &= ends - 1) {
        const auto at = static_cast<unsigned>(std::countr_zero(ends));
        const uint64_t line = Range(from, at + 1);
        s.lineCode = s.lineCode || (code & line) != 0;
        s.lineComment = s.lineComment || (r.comment & line) != 0;
        s.EndLine(false, false);
        from = at + 1;
      }
    } else {
      // A marked byte, carried up through the bytes of its line, lands on
      // the line feed that ends it; the line open before `a` starts at a.
      const uint64_t inLine = ~lf;
      const auto landed = [&](uint64_t marks, bool open) {
        const uint64_t starts = ((marks & inLine) << 1) | (uint64_t{open} << a);
        return (((inLine + (starts & inLine)) | starts | marks) & lfs);
      };
      const uint64_t codeLines = landed(code, s.lineCode);
      const uint64_t commentLines = landed(r.comment, s.lineComment) & ~codeLines;
      s.lines += static_cast<uint32_t>(std::popcount(lfs));
      s.effective += static_cast<uint32_t>(std::popcount(codeLines));
      s.comment += static_cast<uint32_t>(std::popcount(commentLines));
      s.lineCode = s.lineComment = s.lineAny = s.lineBytes = false;
    }
    start = 64u - static_cast<unsigned>(std::countl_zero(lfs));
    s.lineStart = base + start;
    codeBefore = anyBefore = false;
  }
  const uint64_t tail = range & ~kBelow[start];
  if (tail == 0) return;
  s.lineBytes = true;
  s.lineCode = s.lineCode || (code & tail) != 0;
  s.lineComment = s.lineComment || (r.comment & tail) != 0;
  const uint64_t bytes = nb & tail;
  if (bytes != 0) {
    if constexpr (kWantFirst) {
      const auto first = static_cast<unsigned>(std::countr_zero(bytes));
      if (!anyBefore && ((r.code | r.codeStart) >> first & 1) != 0) {
        s.lineFirst = base + first;
        s.codeAtFirst = codeBefore || (code & Range(start, first)) != 0;
      }
    }
    s.lineAny = true;
    if constexpr (kWantLast) s.lastNonBlank = chunk[63 - std::countl_zero(bytes)];
  }
}

// The events the run loop takes itself, reading no line state: an opener in
// code with no rule but the byte before it, a string's closer or escape, a
// block comment's closer or nested opener, a line comment's end. *region
// gets where the event's bytes [p, *after) stood. False: not one of these,
// and nothing has changed. Bytes up to n may be read.
[[gnu::always_inline]] inline bool FastEvent(State& s, const CompiledLanguage& l, const char* buf,
                                             size_t n, size_t p, size_t* after, Kind* region) {
  const char b = buf[p];
  switch (s.kind) {
    case kLineComment:  // its line feed, read next in code
      s.kind = kCode;
      *after = p;
      *region = kCode;
      return true;
    case kDoc:
      return false;
    case kString: {
      *region = kString;
      const char escape = l.Escape(s.form);
      if (escape != 0 && b == escape) {
        if (p + 1 >= n || buf[p + 1] == '\n' || buf[p + 1] == '\r') return false;
        *after = p + 2;
        return true;
      }
      const size_t length = s.closerLength;
      if (length == 0 || b != s.closer[0] || l.Holes(s.form)) return false;
      if (length != 1 && (p + length > n || std::memcmp(buf + p, s.closer, length) != 0)) {
        *after = p + 1;  // a byte like the closer's first
        return true;
      }
      size_t end = p + length;
      if (l.Doubled(s.form) && end + length <= n &&
          (length == 1 ? buf[end] == b : std::memcmp(buf + end, s.closer, length) == 0))
        end += length;  // the closer written twice stands for itself
      else
        s.kind = kCode;
      *after = end;
      return true;
    }
    case kBlock: {
      const size_t length = s.closerLength;
      if (!l.QuickBlock(s.form) || length == 0) return false;
      *region = kBlock;
      if (b == s.closer[0] && p + length <= n &&
          (length == 2 ? buf[p + 1] == s.closer[1] : std::memcmp(buf + p, s.closer, length) == 0)) {
        if (--s.depth == 0) s.kind = kCode;
        *after = p + length;
        return true;
      }
      const std::string_view open = l.NestedOpen(s.form);
      if (!open.empty() && b == open[0] && p + open.size() <= n &&
          std::memcmp(buf + p, open.data(), open.size()) == 0) {
        ++s.depth;
        *after = p + open.size();
        return true;
      }
      *after = p + 1;
      return true;
    }
    case kCode: {
      if (s.holes != 0 || static_cast<uint8_t>(b) >= 128) return false;
      const CompiledLanguage::Quick& quick = l.quick(static_cast<uint8_t>(b));
      if (!quick.on) return false;
      for (uint8_t k = 0; k < quick.count; ++k) {
        const CompiledLanguage::QuickOpener& opener = quick.openers[k];
        if (opener.openLength > 1) {
          if (p + 4 <= n) {
            uint32_t word;
            std::memcpy(&word, buf + p, 4);
            if ((word & opener.openMask) != opener.openWord) continue;
          } else {
            if (p + opener.openLength > n) continue;
            if (std::memcmp(buf + p, opener.open, opener.openLength) != 0) continue;
          }
        }
        switch (opener.place) {  // where the opener counts (CommentOpensAt)
          case Place::kAnywhere:
            break;
          case Place::kLineStart:
          case Place::kCommandStart:
          case Place::kColumn:
            return false;  // the line's own state decides
          case Place::kAfter:
            if (p == 0) return false;
            if (!IsBlank(static_cast<uint8_t>(buf[p - 1])) &&
                !InSet(l.comment(opener.form).set, buf[p - 1]))
              continue;
            break;
          case Place::kNotAfter:
            if (p == 0) return false;
            if (InSet(l.comment(opener.form).set, buf[p - 1])) continue;
            break;
        }
        if (opener.notFollowedBy != 0 && p + opener.openLength < n &&
            buf[p + opener.openLength] == opener.notFollowedBy)
          continue;
        if (opener.prefixLength != 0) {
          if (p < opener.prefixLength) return false;  // the bytes before the buffer
          if (std::memcmp(buf + p - opener.prefixLength, opener.prefix, opener.prefixLength) != 0)
            continue;
        }
        if (opener.doc) return false;  // a docstring or not: the line's state decides
        *after = p + opener.openLength;
        if (opener.kind == kString) {
          s.kind = kString;
          s.form = opener.form;
          s.escapedLineEnd = false;
          std::memcpy(s.closer, opener.close, sizeof opener.close);
          s.closerLength = opener.closeLength;
          *region = kString;
        } else {
          s.kind = opener.kind;
          *region = kBlock;
          if (opener.kind == kBlock) {
            s.form = opener.form;
            s.depth = 1;
            std::memcpy(s.closer, opener.close, sizeof opener.close);
            s.closerLength = opener.closeLength;
          }
        }
        return true;
      }
      *after = p + 1;  // none opens here: a code byte
      *region = kCode;
      return true;
    }
  }
  return false;
}

// Reads buf[0, n) and returns how far it got: all of it when `final`, else
// up to the first event too close to the end to be decided.
template <bool kVectors, bool kWantLast, bool kWantFirst>
[[gnu::always_inline]] inline size_t Run(State& s, const CompiledLanguage& l, const char* buf,
                                         size_t n, bool final) {
  const Cursor cursor{buf, n, s};
  alignas(64) char padded[64];
  size_t pos = 0;
  size_t done = n;
  while (pos < n) {
    const size_t length = std::min<size_t>(64, n - pos);
    const char* chunk = buf + pos;
    if (length < 64) {  // never read past the input: blanks pad the last chunk
      std::memcpy(padded, chunk, length);
      std::memset(padded + length, ' ', 64 - length);
      chunk = padded;
    }
    uint64_t lf, nb;
    ClassifyChunk<kVectors>(chunk, &lf, &nb);
    // The chunk's bytes of the last two sets looked up: the state mostly
    // goes back and forth between code and one string or comment.
    const ByteSet* sets[2] = {nullptr, nullptr};
    uint64_t found[2] = {0, 0};
    const auto lookup = [&](const ByteSet* wanted) {
      if (wanted == sets[0]) return found[0];
      if (wanted == sets[1]) {
        std::swap(sets[0], sets[1]);
        std::swap(found[0], found[1]);
        return found[0];
      }
      sets[1] = sets[0];
      found[1] = found[0];
      sets[0] = wanted;
      found[0] = LookupChunk<kVectors>(chunk, *wanted);
      return found[0];
    };
    const uint64_t base = s.offset + pos;
    const ByteSet* set = &SetFor(s, l);
    uint64_t trig = lookup(set);
    if (trig == 0 && length == 64) {  // the common chunk: nothing in it changes the state
      Settle<kWantLast, kWantFirst>(s, chunk, 0, 64, lf, nb, base);
      pos += 64;
      continue;
    }
    const auto end = static_cast<unsigned>(length);
    const size_t limit = pos + length;
    Regions regions;
    unsigned from = 0;   // where the marked bytes start
    unsigned upTo = end;  // where they end
    unsigned i = 0;
    size_t next = limit;
    // Bytes of an event past the chunk's end: of the line the chunk ends in.
    size_t overFrom = 0, overTo = 0;
    Kind overRegion = kCode;
    for (;;) {
      const uint64_t t = trig & ~kBelow[i];
      const unsigned e = t != 0 ? static_cast<unsigned>(std::countr_zero(t)) : end;
      regions.Add(s.kind, Range(i, e));
      if (t == 0) break;
      const size_t p = pos + e;
      if (!final && p + kLookahead > n) {
        done = p;
        next = n;
        upTo = e;
        break;
      }
      size_t after;
      Kind region;
      const Kind before = s.kind;
      if (FastEvent(s, l, buf, n, p, &after, &region)) {
        if constexpr (kWantFirst)
          if (before == kCode) regions.codeStart |= uint64_t{1} << e;
        if (after > limit) {
          overFrom = limit;
          overTo = after;
          overRegion = region;
        }
        regions.Add(region, Range(e, static_cast<unsigned>(std::min(after, limit) - pos)));
      } else {
        // A rule that reads the current line: settle it first.
        SettleRegions<kWantLast, kWantFirst>(s, chunk, from, e, lf, nb, base, regions);
        regions = Regions();
        // The event's first byte stands in what is open.
        if (before == kBlock || before == kLineComment) s.lineComment = true;
        if (before == kString) s.lineCode = true;
        after = Event(s, l, cursor, p);
        from = static_cast<unsigned>(std::min(after, limit) - pos);
      }
      if (s.kind == kLineComment && after < limit) {
        // A line comment whose line ends inside these bytes: to its line
        // feed in one step, which is then read in code.
        const auto at0 = static_cast<unsigned>(after - pos);
        const uint64_t ends = lf & ~kBelow[at0];
        if (ends != 0) {
          const auto at = static_cast<unsigned>(std::countr_zero(ends));
          regions.comment |= Range(at0, at);
          s.kind = kCode;
          after = pos + at;
        }
      }
      if (s.kind == kString && after < limit && l.Skippable(s.form)) {
        // A string that closes on its line inside these bytes: settled in
        // one step, its escapes and its closer found with masks.
        const auto equal = [&](char c) { return EqualChunk<kVectors>(chunk, c); };
        const auto at0 = static_cast<unsigned>(after - pos);
        const uint64_t inside = ~kBelow[at0];
        uint64_t escapes = l.Escape(s.form) == 0 ? 0 : equal(l.Escape(s.form)) & inside;
        uint64_t escaped = 0;
        bool plain = true;
        while (escapes != 0) {
          const auto at = static_cast<unsigned>(std::countr_zero(escapes));
          if (at >= 63 || chunk[at + 1] == '\n' || chunk[at + 1] == '\r') {
            plain = false;  // its byte is in the next chunk, or a line's end
            break;
          }
          escaped |= uint64_t{2} << at;
          escapes &= ~(uint64_t{3} << at);
        }
        const uint64_t closers = equal(s.closer[0]) & inside & ~escaped & kBelow[end];
        if (plain && closers != 0) {
          const auto close = static_cast<unsigned>(std::countr_zero(closers));
          if ((lf & inside & kBelow[close]) == 0) {
            s.kind = kCode;
            regions.string |= Range(at0, close + 1);
            after = pos + close + 1;
          }
        }
      }
      if (after >= limit) {
        next = after;
        break;
      }
      i = static_cast<unsigned>(after - pos);
      const ByteSet* now = &SetFor(s, l);
      if (now != set) {
        set = now;
        trig = lookup(set);
      }
    }
    SettleRegions<kWantLast, kWantFirst>(s, chunk, from, upTo, lf, nb, base, regions);
    for (size_t q = overFrom; q < overTo; ++q) {  // no line feed: an event's own bytes
      const auto c = static_cast<uint8_t>(buf[q]);
      s.lineBytes = true;
      if (overRegion == kString) s.lineCode = true;
      if (overRegion == kBlock) s.lineComment = true;
      if (!IsBlank(c)) {
        if (overRegion == kCode) s.lineCode = true;
        s.lineAny = true;
        if constexpr (kWantLast) s.lastNonBlank = static_cast<char>(c);
      }
    }
    if (done != n) break;
    pos = next;
  }
  KeepLastBytes(s, buf, done);
  return done;
}

// The walk by masks' chunk at buf[pos], with the kPlainAhead bytes after it
// readable: never read past the input, blanks pad its end into `padded`.
// Null when the walk is to stop here and wait for more of the input.
[[gnu::always_inline]] inline const char* PlainChunk(
    const char* buf, size_t n, size_t pos, bool final,
    char (&padded)[64 + CompiledLanguage::kPlainAhead]) {
  if (pos + sizeof padded <= n) return buf + pos;
  if (!final) return nullptr;
  std::memcpy(padded, buf + pos, n - pos);
  std::memset(padded + (n - pos), ' ', sizeof padded - (n - pos));
  return padded;
}

// Reads buf[0, n) by a description whose regions masks find
// (CompiledLanguage::Plain::on), kForms its number of forms. Per chunk,
// every form's openers and ends are worked out at once; then the walk
// steps from region to region without a branch that follows the text, but
// the one that ends the chunk: the form an opener opens is read from
// masks, not from compares. Returns how far it got: all of it when
// `final`, else the chunks that have after them the bytes a marker may
// reach into.
// kFilters: some opener counts only by the byte before or after it, or
// where code's escape leaves it free. kHybrid: some places hand the text
// to the general walk; the walk then stops there, settled up to it, with
// the general walk's state and s.general set. (The walk without them stays
// as lean as the descriptions that need none.)
// kForms 0: any number of forms, read from the description.
template <bool kVectors, unsigned kForms, bool kFilters, bool kHybrid>
[[gnu::always_inline]] inline size_t RunPlainMasks(State& s, const CompiledLanguage& l,
                                                   const char* buf, size_t n, bool final) {
  constexpr size_t kAhead = CompiledLanguage::kPlainAhead;
  constexpr unsigned kMost = kForms != 0 ? kForms : CompiledLanguage::kPlainForms;
  const unsigned count = kForms != 0 ? kForms : l.plain().formCount;
  const unsigned kNone = count;  // no form open: code
  // The bits of a form's number that its openers' masks say.
  constexpr unsigned kBits = kMost <= 1   ? 0
                             : kMost <= 2 ? 1
                             : kMost <= 4 ? 2
                             : kMost <= 8 ? 3
                                          : 4;
  constexpr uint64_t kEven = 0x5555555555555555;
  const CompiledLanguage::Plain& plain = l.plain();
  // By form; kNone stands for the bytes a closer took from the chunk
  // before, which end where its bytes do.
  uint8_t openLength[kMost + 1] = {}, endLength[kMost + 1] = {};
  unsigned strings = 0;  // the forms that are strings, as bits
  for (unsigned f = 0; f < count; ++f) {
    openLength[f] = plain.forms[f].open.length;
    endLength[f] = plain.forms[f].endLength;
    strings |= unsigned{plain.forms[f].string} << f;
  }
  // The slots and the forms' patterns, kept here: the state's stores may
  // not be taken to leave the description alone.
  const unsigned slotCount = plain.slotCount;
  char slotByte[CompiledLanguage::kPlainSlots];
  uint8_t slotAhead[CompiledLanguage::kPlainSlots];
  for (unsigned k = 0; k < CompiledLanguage::kPlainSlots; ++k) {
    slotByte[k] = plain.byte[k];
    slotAhead[k] = plain.ahead[k];
  }
  struct Masks {
    CompiledLanguage::PlainPattern open, close;
    uint64_t lineEnds, closes, escapes;
  } forms[kMost];
  struct Filters {  // read only where kFilters or kHybrid
    uint64_t after, notAfter;  // its opener counts only after, or not after, the place's bytes
    unsigned prefixLength, followSlot;
    CompiledLanguage::PlainPattern stop;
    bool hard;
  } filters[kMost];
  for (unsigned f = 0; f < count; ++f) {
    const CompiledLanguage::PlainForm& pf = plain.forms[f];
    forms[f] = {pf.open, pf.close, pf.lineEndsMask, pf.closeMask, pf.escapeMask};
    filters[f] = {-uint64_t{pf.place == Place::kAfter},
                  -uint64_t{pf.place == Place::kNotAfter},
                  pf.prefixLength,
                  pf.followSlot,
                  pf.stop,
                  pf.hard};
  }
  const bool escapes = plain.escapeByte != 0;
  const bool codeEscape = kFilters && plain.codeEscape;
  const bool places = kFilters && plain.places;
  const unsigned escapeSlot = plain.escapeSlot;
  alignas(64) char padded[64 + kAhead];
  unsigned open = s.kind == kCode ? kNone : s.maskForm;
  uint64_t escapedIn = s.escaped;
  unsigned skip = s.skip;  // the bytes at the chunk's start that a marker before took
  unsigned skipString = s.skipRegion == kString;
  uint64_t stringMask[kMost + 1];
  for (unsigned f = 0; f < count; ++f) stringMask[f] = -uint64_t{plain.forms[f].string};
  size_t pos = 0;
  while (pos < n) {
    const char* chunk = PlainChunk(buf, n, pos, final, padded);
    if (chunk == nullptr) break;
    const auto length = static_cast<unsigned>(std::min<size_t>(64, n - pos));
    uint64_t lf, nb;
    ClassifyChunk<kVectors>(chunk, &lf, &nb);
    Regions r;
    unsigned handOver = 64;  // where the general walk takes the text (kHybrid)
    unsigned handForm = kNone;
    {
      uint64_t m[CompiledLanguage::kPlainSlots];
      m[0] = ~uint64_t{0};
      for (unsigned k = 1; k < slotCount; ++k)
        m[k] = EqualChunk<kVectors>(chunk + slotAhead[k], slotByte[k]);
      // A pattern's matches, by its length: the branches go the same way in
      // every chunk of a file.
      const auto match = [&](const CompiledLanguage::PlainPattern& p) {
        uint64_t bytes = m[p.slot[0]];
        if (p.length > 1) bytes &= m[p.slot[1]];
        if (p.length > 2) bytes &= m[p.slot[2]];
        if (p.length > 3) bytes &= m[p.slot[3]];
        return bytes;
      };
      // The bytes an escape takes: after an odd run of escapes (a run starts
      // after a string's opener, which holds no escape byte, so it pairs up
      // as read from there); an escaped CR takes the LF after it as well.
      uint64_t escaped = 0;
      if (escapes) {
        const uint64_t runs = m[escapeSlot] & ~escapedIn;
        const uint64_t follows = (runs << 1) | escapedIn;
        uint64_t evenStarts;
        const bool carry = __builtin_add_overflow(runs & ~kEven & ~follows, runs, &evenStarts);
        escaped = (kEven ^ (evenStarts << 1)) & follows;
        const uint64_t afterEscaped = (escaped << 1) & lf;
        if (afterEscaped != 0) [[unlikely]]  // a line feed after an escaped CR
          escaped |= ((escaped & EqualChunk<kVectors>(chunk, '\r')) << 1) & lf;
        escapedIn = uint64_t{carry} |
                    ((escaped >> 63) & uint64_t{chunk[63] == '\r' && chunk[64] == '\n'});
      }
      // Where a comment with a place may open: after a blank, a line's or
      // the file's start or a byte of the set; or not after a byte of it.
      uint64_t after = ~uint64_t{0}, notAfter = ~uint64_t{0};
      if (places) {
        const uint64_t in = LookupChunk<kVectors>(chunk, plain.placeSet);
        const bool start = s.offset + pos == 0;
        const auto before = static_cast<uint8_t>(pos > 0 ? buf[pos - 1] : s.prev[0]);
        const bool beforeIn = plain.placeSet.has[before];
        after = ((~nb | in) << 1) | uint64_t{start || IsBlank(before) || beforeIn};
        notAfter = ~(in << 1) & ~uint64_t{!start && beforeIn};
      }
      // Each form's region ends at its closer's or line feed's first byte;
      // an opener is its form's where no form before it opens there. The
      // places that hand over: openers in code (hard), and, inside a
      // region, its stops, which end it here as far as masks go.
      uint64_t ends[kMost + 1], kinds[kBits + 1] = {}, openers = 0;
      uint64_t hard = 0, stops[kMost + 1] = {};
      ends[kNone] = ~uint64_t{0};
#pragma GCC unroll 16
      for (unsigned f = 0; f < count; ++f) {
        const Masks& pf = forms[f];
        const Filters& filter = filters[f];
        uint64_t end = pf.closes != 0 ? match(pf.close) : 0;
        if (pf.lineEnds != 0) end |= lf;
        if constexpr (kHybrid) {
          if (filter.stop.length != 0) {
            stops[f] = match(filter.stop);
            end |= stops[f];
          }
        }
        if (pf.escapes != 0) {
          end &= ~escaped;
          if constexpr (kHybrid) stops[f] &= ~escaped;
        }
        ends[f] = end;
        uint64_t opens = match(pf.open) & ~openers;
        if constexpr (kHybrid) opens &= ~hard;
        if constexpr (kFilters) {
          if (filter.after != 0) opens &= after;
          if (filter.notAfter != 0) opens &= notAfter;
          if (filter.followSlot != 0) opens &= ~m[filter.followSlot];
          // Code's escape takes an opener's first byte; never one after a
          // prefix, since no escape byte is a prefix's.
          if (codeEscape && filter.prefixLength == 0) opens &= ~escaped;
        }
        if constexpr (kHybrid) {
          if (filter.hard) {
            hard |= opens;
            continue;
          }
        }
        openers |= opens;
#pragma GCC unroll 4
        for (unsigned j = 0; j < kBits; ++j) kinds[j] |= opens & -uint64_t{(f >> j) & 1};
      }
      uint64_t ahead = 0;    // where code may open a region
      uint64_t started = 0;  // the openers of the regions that open here
      uint64_t inString = 0, inRegion = 0;
      uint64_t stopped = 0;  // the stops regions ended at
      // The region of form f whose first byte is the first of `start` and
      // whose own bytes start at `from` (a bit, 0 past the chunk). From one
      // region to the next by masks only, without a branch that follows
      // the text; with `start` 0 (no region) only `ahead` changes, to 0.
      const auto take = [&](unsigned f, uint64_t start, uint64_t from) {
        const uint64_t hit = ends[f] & -from;
        const uint64_t first = hit & -hit;
        if constexpr (kHybrid) stopped |= first & stops[f];
        const uint64_t end = first << endLength[f];  // 0 past the chunk or not here
        const uint64_t bytes = ~-end & start;
        inString |= bytes & stringMask[f];
        inRegion |= bytes;
        ahead = -end;
      };
      const auto formAt = [&](uint64_t bit) {  // the form of the opener at `bit`
        unsigned f = 0;
#pragma GCC unroll 4
        for (unsigned j = 0; j < kBits; ++j) f |= unsigned{(kinds[j] & bit) != 0} << j;
        return f;
      };
      // What the chunk before left: an open region, or a closer's bytes.
      stringMask[kNone] = -uint64_t{skipString};
      take(open, ~uint64_t{0}, uint64_t{1} << skip);
      // The regions that open here: the first unconditionally (most chunks
      // have no more), then the rest.
      const auto opens = [&] {
        const uint64_t next = openers & ahead;
        const uint64_t bit = next & -next;
        const unsigned f = formAt(bit);
        started |= bit;
        take(f, -bit, bit << openLength[f]);
      };
      opens();
      while ((openers & ahead) != 0) opens();
      if constexpr (kHybrid) {
        // The first place that hands over: the regions before it are as the
        // general walk reads them, those after it are not.
        const uint64_t places = (hard & ~inRegion) | stopped;
        if (places != 0) [[unlikely]] {
          handOver = static_cast<unsigned>(std::countr_zero(places));
          if ((stopped >> handOver & 1) != 0) {
            // Inside the region that opened last before it, or went on
            // from the chunk before.
            const uint64_t below = started & kBelow[handOver];
            handForm = below != 0 ? formAt(uint64_t{1} << (63 - std::countl_zero(below))) : open;
          }
        }
      }
      // The last region, the one that opened last or went on from the chunk
      // before: whether it is open at the chunk's end, and the bytes of the
      // next chunk its opener or closer takes.
      const auto top = static_cast<unsigned>(63 - std::countl_zero(started | 1));
      const uint64_t topBit = started & (uint64_t{1} << top);
      const unsigned any = -unsigned{started != 0};
      const unsigned f = (formAt(topBit) & any) | (open & ~any);
      const unsigned at = top & any;
      const uint64_t from = started != 0 ? topBit << openLength[f] : uint64_t{1} << skip;
      const uint64_t hit = ends[f] & -from;
      const unsigned closed = -unsigned{hit != 0};
      const unsigned opened = at + openLength[f];
      const unsigned past =
          opened + ((static_cast<unsigned>(std::countr_zero(hit)) + endLength[f] - opened) & closed);
      open = f + ((kNone - f) & closed);
      skip = (past - 64) & -unsigned{past > 64};
      skipString = (strings >> f) & 1;
      r.string = inString;
      r.comment = inRegion & ~inString;
      r.code = ~inRegion;
    }
    if constexpr (kHybrid) {
      if (handOver < 64) [[unlikely]] {
        // Settled up to the place; from it the general walk reads on, in
        // the region it stands in, or in code.
        SettleRegions<false, false>(s, chunk, 0, handOver, lf, nb, s.offset + pos, r);
        s.kind = kCode;
        if (handForm != kNone) {
          const CompiledLanguage::PlainForm& pf = plain.forms[handForm];
          s.kind = pf.kind;
          s.form = pf.general;
          s.depth = 1;
          s.escapedLineEnd = false;
          SetCloser(s, std::string_view(pf.closeText, pf.closeLength));
        }
        s.escaped = 0;
        s.skip = 0;
        s.general = true;
        pos += handOver;
        KeepLastBytes(s, buf, pos);
        return pos;
      }
    }
    const uint64_t inside = kBelow[length];
    r.code &= inside;
    r.string &= inside;
    r.comment &= inside;
    SettleRegions<false, false>(s, chunk, 0, length, lf, nb, s.offset + pos, r);
    pos += length;
  }
  s.kind = open == kNone ? kCode : plain.forms[open].kind;
  s.maskForm = static_cast<uint8_t>(open == kNone ? 0 : open);
  s.form = open == kNone ? 0 : plain.forms[open].general;
  s.depth = open == kNone ? 0 : 1;
  s.escaped = static_cast<uint8_t>(escapedIn);
  s.skip = static_cast<uint8_t>(skip);
  s.skipRegion = skipString != 0 ? kString : kBlock;
  KeepLastBytes(s, buf, pos);
  return pos;
}

// The walk by masks, one function each by width of vectors, number of forms
// (so that the loops over them unroll) and rules (bit 0: filters, bit 1:
// the general walk's help): each loop is laid out on its own.
using Walk = size_t (*)(State&, const CompiledLanguage&, const char*, size_t, bool);

#ifdef QUORVIX_ENGINE_AVX2
template <unsigned kForms, unsigned kWalk>
__attribute__((target("avx2,bmi,popcnt,lzcnt"), flatten, noinline)) size_t WalkAvx2(
    State& s, const CompiledLanguage& l, const char* buf, size_t n, bool final) {
  return RunPlainMasks<true, kForms, (kWalk & 1) != 0, (kWalk & 2) != 0>(s, l, buf, n, final);
}
#endif
template <unsigned kForms, unsigned kWalk>
__attribute__((flatten, noinline)) size_t WalkBytes(State& s, const CompiledLanguage& l,
                                                    const char* buf, size_t n, bool final) {
  return RunPlainMasks<false, kForms, (kWalk & 1) != 0, (kWalk & 2) != 0>(s, l, buf, n, final);
}

template <bool kVectors, unsigned kForms, unsigned kWalk>
constexpr Walk WalkOf() {
#ifdef QUORVIX_ENGINE_AVX2
  if constexpr (kVectors) return &WalkAvx2<kForms, kWalk>;
#endif
  return &WalkBytes<kForms, kWalk>;
}

// The walks compiled for their number of forms: those the table's
// descriptions take (forms, rules). Any other reads its number of forms
// from the description: the same walk, with loops that do not unroll.
template <bool kVectors>
Walk WalkFor(unsigned forms, unsigned rules) {
#define QUORVIX_WALK(f, r) \
  case (f) * 4 + (r):      \
    return WalkOf<kVectors, f, r>();
  if constexpr (kVectors) {
    switch (forms * 4 + rules) {
      QUORVIX_WALK(1, 0)
      QUORVIX_WALK(1, 1)
      QUORVIX_WALK(2, 0)
      QUORVIX_WALK(2, 1)
      QUORVIX_WALK(2, 2)
      QUORVIX_WALK(3, 0)
      QUORVIX_WALK(3, 2)
      QUORVIX_WALK(4, 0)
      QUORVIX_WALK(4, 1)
      QUORVIX_WALK(4, 2)
      QUORVIX_WALK(5, 0)
      QUORVIX_WALK(5, 2)
      QUORVIX_WALK(6, 0)
      QUORVIX_WALK(6, 1)
      QUORVIX_WALK(6, 2)
      QUORVIX_WALK(6, 3)
      QUORVIX_WALK(7, 2)
      QUORVIX_WALK(9, 2)
      default:
        break;
    }
  }
#undef QUORVIX_WALK
  switch (rules) {
    case 0:
      return WalkOf<kVectors, 0, 0>();
    case 1:
      return WalkOf<kVectors, 0, 1>();
    case 2:
      return WalkOf<kVectors, 0, 2>();
    default:
      return WalkOf<kVectors, 0, 3>();
  }
}

size_t RunPlainOn(bool vectors, State& s, const CompiledLanguage& l, const char* buf, size_t n,
                  bool final) {
  const CompiledLanguage::Plain& plain = l.plain();
  const unsigned rules = (plain.filters ? 1 : 0) | (plain.hybrid ? 2 : 0);
  const Walk walk = vectors ? WalkFor<true>(plain.formCount, rules)
                            : WalkFor<false>(plain.formCount, rules);
  return walk(s, l, buf, n, final);
}

// One run loop per shape of description: the line's last and first bytes
// that are not blank are kept only where a rule reads them.
#ifdef QUORVIX_ENGINE_AVX2
template <bool kWantLast, bool kWantFirst>
__attribute__((target("avx2,bmi,popcnt,lzcnt"), flatten)) size_t RunAvx2(
    State& s, const CompiledLanguage& l, const char* buf, size_t n, bool final) {
  return Run<true, kWantLast, kWantFirst>(s, l, buf, n, final);
}
#endif

template <bool kWantLast, bool kWantFirst>
size_t RunBytes(State& s, const CompiledLanguage& l, const char* buf, size_t n, bool final) {
  return Run<false, kWantLast, kWantFirst>(s, l, buf, n, final);
}

bool HaveAvx2() {
#ifdef QUORVIX_ENGINE_AVX2
  static const bool have = [] {
    __builtin_cpu_init();
    // Every processor with AVX2 has LZCNT as well.
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
           __builtin_cpu_supports("popcnt");
  }();
  return have;
#else
  return false;
#endif
}

}  // namespace

// ---------------------------------------------------------------------------
// Feeding.

SyntaxEngine::SyntaxEngine()
    : m_state(std::make_unique<State>()), m_vectors(HaveAvx2()) {}
SyntaxEngine::~SyntaxEngine() = default;

bool SyntaxEngine::VectorsAvailable() { return HaveAvx2(); }


namespace {
template <bool kWantLast, bool kWantFirst>
size_t RunShaped(bool vectors, State& s, const CompiledLanguage& l, const char* buf, size_t n,
                 bool final) {
#ifdef QUORVIX_ENGINE_AVX2
  if (vectors) return RunAvx2<kWantLast, kWantFirst>(s, l, buf, n, final);
#endif
  (void)vectors;
  return RunBytes<kWantLast, kWantFirst>(s, l, buf, n, final);
}

// Whether the masks walk can take a hybrid description's text back from
// the general walk: what is open is code, or a region of one of its forms
// as it opens it. If so the state is the masks walk's.
bool MasksTakeBack(State& s, const CompiledLanguage::Plain& plain) {
  using Plain = CompiledLanguage::Plain;
  if (s.holes != 0 || s.escapedLineEnd || s.docClosed || s.docLines != 0) return false;
  // In code, only after a blank or a line's end: an opener the masks walk
  // knows by bytes before the general walk's (a prefix, a raw string's
  // hashes) may stand right before, and it holds no blank.
  if (s.kind == kCode && s.offset != 0 && !IsBlank(static_cast<uint8_t>(s.prev[0]))) return false;
  uint8_t form = 0;
  switch (s.kind) {
    case kCode:
      break;
    case kLineComment:
      form = plain.lineForm;
      break;
    case kBlock:
      form = s.depth == 1 ? plain.commentForm[s.form] : Plain::kNoForm;
      break;
    case kString:
      form = plain.stringForm[s.form];
      break;
    case kDoc:
      return false;
  }
  if (form == Plain::kNoForm) return false;
  if (s.kind == kBlock || s.kind == kString) {
    const CompiledLanguage::PlainForm& pf = plain.forms[form];
    if (s.closerLength != pf.closeLength || std::memcmp(s.closer, pf.closeText, pf.closeLength) != 0)
      return false;  // a closer of another level
  }
  s.maskForm = form;
  s.escaped = 0;
  s.skip = 0;
  s.general = false;
  return true;
}

// The general walk reads a hybrid description's text in stretches of
// this many bytes, and then gives it back where the masks walk can go on.
constexpr size_t kGeneralStretch = 256;

size_t RunOn(bool vectors, State& s, const CompiledLanguage& l, const char* buf, size_t n,
             bool final) {
  const CompiledLanguage::Plain& plain = l.plain();
  if (plain.on && !plain.hybrid) return RunPlainOn(vectors, s, l, buf, n, final);
  if (plain.on) {
    size_t done = 0;
    for (;;) {
      if (!s.general) {
        done += RunPlainOn(vectors, s, l, buf + done, n - done, final);
        if (!s.general) return done;  // at the end, or waiting for more
        continue;                     // handed over
      }
      const size_t rest = n - done;
      size_t length = std::min(rest, kGeneralStretch);
      if (length < rest) {  // a stretch ends after a line feed, where the masks walk may go on
        size_t end = length;
        while (end > kGeneralStretch / 2 && buf[done + end - 1] != '\n') --end;
        if (end > kGeneralStretch / 2) length = end;
      }
      const size_t used =
          RunShaped<false, false>(vectors, s, l, buf + done, length, final && length == rest);
      done += used;
      if (used == 0 || done == n) return done;
      MasksTakeBack(s, plain);
    }
  }
  if (l.WantsLastNonBlank())
    return l.WantsFirstNonBlank() ? RunShaped<true, true>(vectors, s, l, buf, n, final)
                                  : RunShaped<true, false>(vectors, s, l, buf, n, final);
  return l.WantsFirstNonBlank() ? RunShaped<false, true>(vectors, s, l, buf, n, final)
                                : RunShaped<false, false>(vectors, s, l, buf, n, final);
}
}  // namespace

void SyntaxEngine::Begin(const CompiledLanguage& language) {
  m_language = &language;
  *m_state = State();
  m_carry.clear();
}

void SyntaxEngine::Feed(const char* data, size_t size) {
  State& s = *m_state;
  if (!m_carry.empty()) {
    // What was held back, with enough new bytes to decide it.
    const size_t held = m_carry.size();
    const size_t take = std::min(size, size_t{4096});
    m_carry.append(data, take);
    const size_t used = RunOn(m_vectors, s, *m_language, m_carry.data(), m_carry.size(), false);
    if (take == size || used < held) {
      m_carry.erase(0, used);
      if (take != size) m_carry.append(data + take, size - take);
      return;
    }
    m_carry.clear();
    data += used - held;
    size -= used - held;
  }
  const size_t used = RunOn(m_vectors, s, *m_language, data, size, false);
  m_carry.assign(data + used, size - used);
}

StepCounts SyntaxEngine::Finish() {
  State& s = *m_state;
  RunOn(m_vectors, s, *m_language, m_carry.data(), m_carry.size(), true);
  m_carry.clear();
  if (s.kind == kDoc) {  // a docstring never closed is a string
    s.Lines(LineClass::kEffective, s.docLines + (s.lineBytes ? 1 : 0));
    s.docLines = 0;
  } else if (s.lineBytes) {
    s.EndLine(false, false);
  }
  s.lineBytes = false;
  return StepCounts{static_cast<int32_t>(s.lines + 1), static_cast<int32_t>(s.effective),
                    static_cast<int32_t>(s.comment)};
}

StepCounts SyntaxEngine::Classify(const CompiledLanguage& language, const char* data, size_t size,
                                  std::vector<LineClass>* classes) {
  Begin(language);
  m_state->classes = classes;
  RunOn(m_vectors, *m_state, language, data, size, true);
  const StepCounts counts = Finish();
  m_state->classes = nullptr;
  return counts;
}

}  // namespace quorvix
