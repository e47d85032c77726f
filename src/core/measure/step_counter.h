// CStepCounter: the line counters of Quorvix.
//
// A file is read as a text stream (CR LF is one line end, a lone CR is an
// ordinary byte, the byte 0x1A ends the file, a NUL ends the text of its
// line, the bytes after the last line feed form a line only when there is at
// least one) and every line becomes an effective step (it carries code), a
// comment line or a blank line. A, all steps, is one more than the number of
// lines; B counts effective steps, C comment lines. Source bytes are never
// decoded: the rules look at single bytes.
//
// Two syntaxes have counters of their own. The C family (C, C++, C#, Java)
// knows "//" and "/* */" comments and double- and single-quoted literals; a
// "//" comment whose line ends in a backslash goes on into the next line.
// ObjectPascal knows "//", "{ }" and "(* *)" comments and single-quoted
// strings. Every other language is counted by the syntax engine from its
// description (core/lang), by the rules every description follows.
//
// The counter is fed in blocks of any size and keeps only a handful of
// integers between them, so one object can count a file of any length with a
// fixed buffer; results do not depend on where the blocks are cut.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/measure/file_status.h"

namespace quorvix {

// Which rules count a file: one of the two counters of their own, or a
// language of the syntax table (LanguageSyntax). kByFirstLine stands for a
// file whose name says nothing: its #! line chooses the language when it
// is read (CStepCounter::Count with a SyntaxChooser).
// kCFamilyEscapes is the C-family counter with standard C escapes: inside a
// literal a backslash makes the next byte ordinary ('\'', "\""), an opt-in
// beside the documented rule that a backslash escapes nothing.
enum class Syntax : uint16_t {
  kCFamily = 0,
  kObjectPascal = 1,
  kByFirstLine = 2,
  kCFamilyEscapes = 3,
};

// The syntax of Languages()[index], and back.
inline constexpr uint16_t kFirstLanguageSyntax = 16;
inline constexpr Syntax LanguageSyntax(size_t index) {
  return static_cast<Syntax>(kFirstLanguageSyntax + index);
}
inline constexpr bool IsLanguageSyntax(Syntax syntax) {
  return static_cast<uint16_t>(syntax) >= kFirstLanguageSyntax;
}
inline constexpr size_t LanguageIndexOf(Syntax syntax) {
  return static_cast<size_t>(static_cast<uint16_t>(syntax) - kFirstLanguageSyntax);
}

class SyntaxChooser;  // core/lang/syntax_chooser.h
class SyntaxEngine;   // core/lang/syntax_engine.h

// A, B and C of one file.
struct StepCounts {
  int32_t nAll = 0;        // A: lines + 1
  int32_t nEffective = 0;  // B
  int32_t nComment = 0;    // C

  bool operator==(const StepCounts&) const = default;
};

// The class the counters give a line.
enum class LineClass : uint8_t { kBlank = 0, kEffective = 1, kComment = 2 };

// Receives the lines of a file one by one: the line's text as the reading
// rules give it (no line end; a CR before the LF dropped; nothing from a
// NUL on) and its class. `text` is valid during the call only.
class LineSink {
 public:
  virtual ~LineSink() = default;
  virtual void OnLine(std::string_view text, LineClass lineClass) = 0;
};

// Why a file could not be counted.
enum class CountFailure : uint8_t {
  kNone,
  kCannotOpen,  // missing, not a regular file, no right to read
  kReadError,   // opened, but reading failed part way
  kNoSyntax,    // its first line names no language that is measured: passed over
};

struct CountOutcome {
  CountFailure failure = CountFailure::kNone;
  int error = 0;  // the errno value behind a failure
};

class ReadBuffer;
class SourceFile;  // core/measure/source_file.h

class CStepCounter {
 public:
  CStepCounter();
  virtual ~CStepCounter();
  CStepCounter(const CStepCounter&) = delete;
  CStepCounter& operator=(const CStepCounter&) = delete;

  // Counts the file at strPath. On success returns 0 and writes *pStatus
  // (taken right after the file was opened), *pA, *pB and *pC. When the file
  // cannot be opened or read returns -1 and writes none of them; *pOutcome,
  // when given, says why. Reads through `buffer` when given (one per
  // thread, reused from file to file), else through a buffer of its own.
  float CountCFamily(std::string strPath, FileStatus* pStatus, int32_t* pA, int32_t* pB,
                     int32_t* pC, CountOutcome* pOutcome = nullptr, ReadBuffer* buffer = nullptr);
  float CountObjectPascal(std::string strPath, FileStatus* pStatus, int32_t* pA, int32_t* pB,
                          int32_t* pC, CountOutcome* pOutcome = nullptr,
                          ReadBuffer* buffer = nullptr);
  // Count takes any syntax. With Syntax::kByFirstLine the file's first
  // bytes choose it through `chooser` (none, or no language named: -1 with
  // CountFailure::kNoSyntax); CountedSyntax() then says which it was.
  float Count(Syntax syntax, const std::string& strPath, FileStatus* pStatus, StepCounts* pCounts,
              CountOutcome* pOutcome = nullptr, ReadBuffer* buffer = nullptr,
              const SyntaxChooser* chooser = nullptr);
  // Count after the opening: reads and counts `file`, which SourceFile::Open
  // has opened, to its end. The same result as Count on the file's path,
  // except that the status is the caller's to keep.
  float CountOpened(Syntax syntax, SourceFile& file, StepCounts* pCounts,
                    CountOutcome* pOutcome = nullptr, ReadBuffer* buffer = nullptr,
                    const SyntaxChooser* chooser = nullptr);
  Syntax CountedSyntax() const { return m_syntax; }

  // Counting bytes in memory: Begin, then Feed the file's bytes in order in
  // blocks of any size, then Finish. Begin resets everything, so an object
  // may count many files in turn.
  void Begin(Syntax syntax);
  void Feed(const char* data, size_t size);
  StepCounts Finish();

  // Counts `size` bytes as one whole file.
  StepCounts CountBytes(Syntax syntax, const char* data, size_t size);

  // Counts `size` bytes as one whole file, as CountBytes does, and hands
  // every line with its class to `sink`: the same decision line by line
  // that makes B and C, so the effective lines number B and the comment
  // lines C. Takes the bytes one at a time, for comparing versions; the
  // counting above never pays for it.
  StepCounts ClassifyLines(Syntax syntax, const char* data, size_t size, LineSink& sink);

  // How the counter classifies its input, 64 bytes at a time: byte by byte,
  // or with the SSE2, AVX2 or AVX-512BW vector instructions. All give the
  // same counts; a new counter uses the fastest the build and the processor
  // offer.
  enum class Vectors : uint8_t { kNone, kSse2, kAvx2, kAvx512 };
  static bool Supports(Vectors vectors);
  // Classifies with `vectors` from now on, even part way through a file (so
  // that tests and benchmarks reach every kind); false, and no change, when
  // the build or the processor lacks them.
  bool UseVectors(Vectors vectors);

 private:
  // What is open on the current line. Comments and literals exclude one
  // another (a quote inside a comment opens nothing, a comment marker inside a
  // literal opens nothing), so one value stands for the counting state's
  // flags: "//" comment, "/* */" or "(* *)" comment, "{ }" comment,
  // double-quoted literal (C family) or single-quoted string (ObjectPascal),
  // single-quoted literal (C family).
  enum Open : uint8_t { kNothing, kLineComment, kBlockComment, kBraceComment, kInString, kInChar };

  // The counting state of one file. Fed bytes are counted on a local copy,
  // which the compiler keeps in registers, and stored back afterwards.
  struct State {
    Open m_open = kNothing;
    unsigned char m_chPrev = 0;  // the byte before the current one on this line
    // Line counts wrap around like the 32-bit counters they are reported in.
    uint32_t m_nLineCount = 1;
    uint32_t m_nCommentCount = 0;
    uint32_t m_nEffectiveCount = 0;
    int64_t m_nCodeBytes = 0;  // may go below 0: "//", "/*" and "(*" take back their first byte
    int64_t m_nCommentBytes = 0;
    // Text-stream state carried from one block to the next.
    bool m_bEnded = false;          // 0x1A seen: nothing more is read
    bool m_bPendingCR = false;      // the block ended in a CR whose follower is not known yet
    bool m_bSkipToLineEnd = false;  // a NUL cut the current line's text short
    bool m_bLineHasBytes = false;   // the current line has at least one byte
    // Standard C escapes (Syntax::kCFamilyEscapes): inside a literal a
    // backslash makes the next byte of its line ordinary.
    bool m_bEscapes = false;
    bool m_bEscapeNext = false;  // the last byte was such a backslash

    bool CommentOpen() const { return m_open >= kLineComment && m_open <= kBraceComment; }
  };

  // The counting loops, one per syntax and way of classifying (step_counter.cpp).
  struct Kernels;
  using FeedFunction = void (*)(State& s, const char* data, size_t size);
  static FeedFunction PickFeed(Syntax syntax, Vectors vectors);
  static Vectors FastestVectors();

  template <Syntax S>
  static void Byte(State& s, unsigned char b);
  static void CFamilyByte(State& s, unsigned char b);
  static void PascalByte(State& s, unsigned char b);
  template <Syntax S>
  static void EndOfLine(State& s);
  template <Syntax S>
  static StepCounts ClassifyLinesOf(const char* data, size_t size, LineSink& sink,
                                    bool escapes = false);

  Syntax m_syntax = Syntax::kCFamily;
  Vectors m_vectors = FastestVectors();
  FeedFunction m_feed = PickFeed(Syntax::kCFamily, m_vectors);
  State m_state;
  std::unique_ptr<SyntaxEngine> m_engine;  // made when a language of the table is counted
};

}  // namespace quorvix
