// Feeds arbitrary bytes to the list-file reader. Whatever it reads must
// write and read back unchanged, reading in small pieces must give the same
// result as reading all at once, and every element must convert to a row
// and back without losing its texts and whole numbers.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/listfile/list_file_reader.h"
#include "core/listfile/list_file_writer.h"
#include "core/listfile/quor_element.h"

namespace {

using namespace quorvix;

// Aborting is what makes the fuzzer record the input as a failure. Unlike assert, the check stays
// active when NDEBUG is defined. The do-while wrapper makes the macro a single statement.
#define FUZZ_CHECK(condition)                                                            \
  do {                                                                                   \
    if (!(condition)) {                                                                  \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                      \
    }                                                                                    \
  } while (false)

// Delivers the bytes `piece` at a time.
class PieceSource final : public ByteSource {
 public:
  // `piece` must be at least 1, since a piece of 0 would look like the end of the data at once.
  PieceSource(std::string_view bytes, size_t piece) : rest_(bytes), piece_(piece) {}
  // Gives the smallest of the requested size, the piece size and what is left. The end shows as a
  // count of 0 with a true result; this source never reports a read error.
  bool Read(char* buffer, size_t size, size_t* count) override {
    *count = rest_.copy(buffer, std::min(size, piece_));
    rest_.remove_prefix(*count);
    return true;
  }

 private:
  // A view only, so the caller's bytes must outlive the source.
  std::string_view rest_;
  size_t piece_;
};

// Compares where and why reading stopped as well as the elements. The sizes are compared first,
// which keeps the index into `b` in range in the loop.
bool SameResult(const ListFileReadResult& a, const ListFileReadResult& b) {
  if (a.status != b.status || a.stop_offset != b.stop_offset || a.stop_entry != b.stop_entry ||
      a.stop_item != b.stop_item || a.claimed_count != b.claimed_count ||
      a.elements.size() != b.elements.size()) {
    return false;
  }
  for (size_t i = 0; i < a.elements.size(); ++i) {
    if (!SameElement(a.elements[i], b.elements[i])) return false;
  }
  return true;
}

std::string Write(const std::vector<CQuorElement>& elements) {
  std::string bytes;
  StringSink sink(&bytes);
  FUZZ_CHECK(WriteListFile(elements, &sink) == ListFileWriteStatus::kOk);
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const ListFileReadResult read = ReadListFile(bytes);

  FUZZ_CHECK(read.stop_offset <= size);
  // A damaged file may claim more entries than could be read, but the reader must never return
  // more than claimed.
  FUZZ_CHECK(read.elements.size() <= read.claimed_count);
  if (read.ok()) {
    FUZZ_CHECK(read.elements.size() == read.claimed_count);
  } else if (read.stop_entry == 0) {  // stopped in the entry count
    FUZZ_CHECK(read.claimed_count == 0 && read.elements.empty());
  } else {
    // Entries are numbered from 1 here, 0 being the count itself: after three complete elements,
    // the stop must be in entry 4.
    FUZZ_CHECK(read.stop_entry == read.elements.size() + 1);
  }
  FUZZ_CHECK(!ListFileStopText(read).empty());

  // The first byte sets the piece size, 1 to 7, and remains part of the data: 13 gives 1 + 13 % 7
  // = 7. Empty input has no first byte to look at.
  PieceSource pieces(bytes, size == 0 ? 1 : 1 + data[0] % 7);
  FUZZ_CHECK(SameResult(ReadListFile(&pieces), read));

  if (read.elements.empty()) return 0;

  // Elements read before a stop are written too, so damaged input also exercises the writer.
  const std::string written = Write(read.elements);
  const ListFileReadResult again = ReadListFile(written);
  FUZZ_CHECK(again.ok());
  FUZZ_CHECK(again.stop_offset == written.size());
  FUZZ_CHECK(again.elements.size() == read.elements.size());
  for (size_t i = 0; i < read.elements.size(); ++i) {
    FUZZ_CHECK(SameElement(again.elements[i], read.elements[i]));
  }
  // Compared with the first written bytes, not with the fuzz input.
  FUZZ_CHECK(Write(again.elements) == written);

  for (const CQuorElement& element : read.elements) {
    const CQuorElement back = RowToElement(ElementToRow(element));
    FUZZ_CHECK(back.m_strPath == element.m_strPath);
    FUZZ_CHECK(back.m_strTimeStamp == element.m_strTimeStamp);
    FUZZ_CHECK(back.m_nSize == element.m_nSize);
    FUZZ_CHECK(back.m_nAllSteps == element.m_nAllSteps);
    FUZZ_CHECK(back.m_nEffectiveSteps == element.m_nEffectiveSteps);
    FUZZ_CHECK(back.m_nCommentLines == element.m_nCommentLines);
  }
  return 0;
}
