// The list-file writer: the entry count and one entry per element, laid out
// as doc/list-file-format.md describes.
//
// Strings are written in code page 932; a string that code page 932 cannot
// hold exactly (a character the code page lacks, or bytes that are not
// UTF-8, as a Linux file name may be) is written in the UTF-16 form
// instead, by the mapping of utf16_form.h, so every string reads back as the
// same bytes. Numbers are little-endian, ratios IEEE 754 single precision,
// written bit for bit.
//
// The writer produces bytes only: where they go, and keeping a good file in
// place when writing fails, is the caller's (byte_stream.h).
#pragma once

#include <span>

#include "core/list/row_source.h"
#include "core/listfile/byte_stream.h"
#include "core/listfile/quor_element.h"

namespace quorvix {

enum class ListFileWriteStatus {
  kOk,          // every entry was written
  kSinkFailed,  // the sink refused bytes
  kTooLarge,    // 2^32 - 1 elements or more, or a string of more than 64 KiB
                // (or UTF-16 units) or more: the layout cannot count them
};

// Writes the list file of `elements`, in order, to `sink`.
// Returns kOk when the sink took the whole file. Returns kSinkFailed as soon
// as the sink refuses bytes and kTooLarge when an element cannot be laid
// out; either way nothing more is appended after the failure, and what the
// sink holds is the start of an unfinished file that must not be used.
// Bytes are handed over in pieces of up to about 64 KiB.
ListFileWriteStatus WriteListFile(std::span<const CQuorElement> elements, ByteSink* sink);

// The same for the elements made from `rows` (RowToElement), one row at a
// time.
ListFileWriteStatus WriteListFile(const RowSource& rows, ByteSink* sink);

// A short English description of `status` for a message ("written", "the
// output refused bytes", ...).
const char* ListFileWriteStatusText(ListFileWriteStatus status);

}  // namespace quorvix
