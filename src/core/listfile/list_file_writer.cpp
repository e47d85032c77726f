/*
 * Lays out the entry count and then the entries in a memory buffer, handing it to the sink in
 * pieces that end between entries. Both WriteListFile overloads run WriteElements and differ in
 * how they supply the i-th element. The Put functions append to the buffer and build on one
 * another down to PutU8, so the byte order does not depend on the machine. A string too long for
 * the layout makes PutString return false, which PutFields passes up and WriteElements turns into
 * kTooLarge.
 */
#include "core/listfile/list_file_writer.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/listfile/list_file_format.h"
#include "core/listfile/utf16_form.h"
#include "core/text/cp932.h"

namespace quorvix {

namespace {

using namespace list_file;

constexpr size_t kFlushSize = 64 * 1024;

void PutU8(uint8_t v, std::string* out) { out->push_back(static_cast<char>(v)); }

void PutU16(uint16_t v, std::string* out) {
  PutU8(static_cast<uint8_t>(v), out);
  PutU8(static_cast<uint8_t>(v >> 8), out);
}

void PutU32(uint32_t v, std::string* out) {
  PutU16(static_cast<uint16_t>(v), out);
  PutU16(static_cast<uint16_t>(v >> 16), out);
}

// The cast keeps the two's complement bits: -2 goes out as FE FF FF FF.
void PutI32(int32_t v, std::string* out) { PutU32(static_cast<uint32_t>(v), out); }

void PutF32(float v, std::string* out) { PutU32(std::bit_cast<uint32_t>(v), out); }

// The length in its shortest form: one byte, 0xFF + 16 bits, or
// 0xFF 0xFFFF + 32 bits. REQUIRES: length < kLengthLimit32.
void PutLength(uint32_t length, std::string* out) {
  // A length of 254 is the single byte FE, while 300 (0x012C) becomes FF 2C 01.
  if (length < kLongLength8) {
    PutU8(static_cast<uint8_t>(length), out);
    return;
  }
  PutU8(kLongLength8, out);
  // From kUtf16Mark16 upwards a length needs the 32-bit form, since that value after the 0xFF byte
  // announces a UTF-16 string.
  if (length < kUtf16Mark16) {
    PutU16(static_cast<uint16_t>(length), out);
    return;
  }
  PutU16(kLongLength16, out);
  PutU32(length, out);
}

// Appends `text` in code page 932, or in the UTF-16 form when code page 932
// cannot hold it. Returns false, leaving *out partly extended, when its
// length cannot be written.
bool PutString(std::string_view text, std::string* out) {
  std::string cp932;
  if (Utf8ToCp932(text, &cp932)) {
    if (cp932.size() > kStringByteLimit) return false;
    PutLength(static_cast<uint32_t>(cp932.size()), out);
    out->append(cp932);
    return true;
  }
  const std::u16string units = BytesToUtf16Form(text);
  if (units.size() * 2 > kStringByteLimit) return false;
  PutU8(kLongLength8, out);
  PutU16(kUtf16Mark16, out);
  // This length counts 16-bit units, not bytes: a length of 2 is followed by four bytes.
  PutLength(static_cast<uint32_t>(units.size()), out);
  for (char16_t unit : units) PutU16(unit, out);
  return true;
}

void PutClassDescription(std::string* out) {
  PutU16(kNewClassTag, out);
  PutU16(kSchema, out);
  PutU16(static_cast<uint16_t>(kClassName.size()), out);
  out->append(kClassName);
}

bool PutFields(const CQuorElement& e, std::string* out) {
  if (!PutString(e.m_strPath, out)) return false;
  PutI32(e.m_nSize, out);
  if (!PutString(e.m_strTimeStamp, out)) return false;
  PutI32(e.m_nAllSteps, out);
  PutI32(e.m_nEffectiveSteps, out);
  PutI32(e.m_nCommentLines, out);
  PutF32(e.m_fRatioCB, out);
  PutF32(e.m_fRatioCA, out);
  return true;
}

// Writes `count` elements, element(i) giving the i-th.
template <typename ElementAt>
ListFileWriteStatus WriteElements(size_t count, const ElementAt& element, ByteSink* sink) {
  // Checked before anything is appended, so the casts of the count below lose nothing.
  if (count >= kLengthLimit32) return ListFileWriteStatus::kTooLarge;
  std::string buffer;
  if (count < kBigCountMark) {
    PutU16(static_cast<uint16_t>(count), &buffer);
  } else {
    PutU16(kBigCountMark, &buffer);
    PutU32(static_cast<uint32_t>(count), &buffer);
  }
  for (size_t i = 0; i < count; ++i) {
    // The first entry introduces the class and later ones refer back to it by tag; an empty list
    // therefore consists of the count alone.
    if (i == 0) {
      PutClassDescription(&buffer);
    } else {
      PutU16(kElementClassTag, &buffer);
    }
    // Returning here drops the buffer with its half-written entry, but pieces flushed earlier stay
    // in the sink.
    if (!PutFields(element(i), &buffer)) return ListFileWriteStatus::kTooLarge;
    // Tested after a whole entry, so a piece can exceed kFlushSize by part of one entry.
    if (buffer.size() >= kFlushSize) {
      if (!sink->Append(buffer)) return ListFileWriteStatus::kSinkFailed;
      buffer.clear();
    }
  }
  if (!buffer.empty() && !sink->Append(buffer)) return ListFileWriteStatus::kSinkFailed;
  return ListFileWriteStatus::kOk;
}

}  // namespace

ListFileWriteStatus WriteListFile(std::span<const CQuorElement> elements, ByteSink* sink) {
  // The explicit reference return type keeps the lambda from copying each element.
  return WriteElements(
      elements.size(), [&](size_t i) -> const CQuorElement& { return elements[i]; }, sink);
}

ListFileWriteStatus WriteListFile(const RowSource& rows, ByteSink* sink) {
  // The element is a temporary that lives until PutFields returns, so one converted row is held at
  // a time.
  return WriteElements(
      rows.RowCount(), [&](size_t i) { return RowToElement(rows.Row(i)); }, sink);
}

const char* ListFileWriteStatusText(ListFileWriteStatus status) {
  switch (status) {
    case ListFileWriteStatus::kOk:
      return "written";
    case ListFileWriteStatus::kSinkFailed:
      return "the output refused bytes";
    case ListFileWriteStatus::kTooLarge:
      return "the list is too large for the list file's counts";
  }
  return "unknown status";
}

}  // namespace quorvix
