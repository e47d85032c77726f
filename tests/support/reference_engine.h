// A plain reader of a language description for the tests and the fuzzer:
// the whole text in memory, one step at a time from the first byte to the
// last, with no masks, no blocks and nothing held back. The syntax engine
// must give the same counts and the same class for every line.
#pragma once

#include <deque>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "core/lang/language.h"
#include "core/measure/step_counter.h"

namespace quorvix::testing {

StepCounts ReferenceCount(const Language& language, std::string_view text,
                          std::vector<LineClass>* classes = nullptr);

// The description as text, for a failure's message.
std::string DescribeLanguage(const Language& language);

// A language made up from the pieces real descriptions use, and texts made
// of its own markers: what the engine and the reference are held to beyond
// the table.
struct MadeUpLanguage {
  std::deque<std::string> storage;  // the bytes the description's views point into
  Language language;
};

// Draws every choice from `next` (a source of bytes; 0 when it runs dry).
template <class Next>
MadeUpLanguage MakeUpLanguage(Next&& next);

// The language without the rules that need more than the bytes around a
// marker (words, cases, line places, prefixes, raw forms, holes,
// docstrings, escapes in code): nesting and doubled closers stay, which
// the engine's walk by masks hands to its general walk. Its views point
// where the language's do.
Language PlainRulesOnly(Language language);

// The plain rules without those a region's ends cannot be found by masks
// for (nesting, doubled closers, a single-line string with a closer of more
// than a byte, more than one escape byte, an escape byte inside a marker),
// and with some the plain rules lack that masks can read: a string's short
// prefix, an escape in code (the strings' own byte), places that look at
// the byte before (one set of bytes for all): the descriptions whose
// regions the engine finds by masks alone, where their markers allow.
Language MaskRulesOnly(Language language);

// The language without the rules the masks walk neither reads nor hands
// over for (words, cases, line places, docstrings, escapes in code), with
// one escape byte: the descriptions it reads with the general walk's help
// at raw strings, long brackets, nested openers and doubled closers (a
// description with holes is the general walk's).
Language HybridRulesOnly(Language language);

// A text of `pieces` pieces: the language's markers, line ends, blanks and
// bytes that matter to some rule.
template <class Next>
std::string MakeUpText(const Language& language, size_t pieces, Next&& next);

}  // namespace quorvix::testing

#include "support/reference_engine_inl.h"
