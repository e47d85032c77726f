#include "core/listfile/list_file_reader.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <memory>
#include <new>
#include <utility>

#include "core/listfile/list_file_format.h"
#include "core/listfile/utf16_form.h"
#include "core/text/cp932.h"

namespace quorvix {

namespace {

using namespace list_file;

constexpr size_t kBufferSize = 64 * 1024;

// The bytes of a source, pulled through a buffer, with their offset. After
// the first failure every read fails the same way.
class Input {
 public:
  explicit Input(ByteSource* source) : source_(source), buffer_(new char[kBufferSize]) {}

  uint64_t offset() const { return offset_; }

  // Appends the next `size` bytes to *out, growing it only as bytes arrive.
  // Returns kOk, or kTruncated / kReadError with *out holding what came.
  ListFileStatus Append(uint64_t size, std::string* out) {
    while (size > 0) {
      if (const ListFileStatus status = Fill(); status != ListFileStatus::kOk) return status;
      const size_t take = static_cast<size_t>(std::min<uint64_t>(size, end_ - pos_));
      out->append(buffer_.get() + pos_, take);
      Consume(take);
      size -= take;
    }
    return ListFileStatus::kOk;
  }

  // Reads a little-endian unsigned number of `bytes` bytes (1, 2 or 4).
  ListFileStatus ReadNumber(int bytes, uint32_t* value) {
    uint32_t result = 0;
    for (int i = 0; i < bytes; ++i) {
      if (const ListFileStatus status = Fill(); status != ListFileStatus::kOk) return status;
      result |= static_cast<uint32_t>(static_cast<uint8_t>(buffer_[pos_])) << (8 * i);
      Consume(1);
    }
    *value = result;
    return ListFileStatus::kOk;
  }

 private:
  // Makes at least one byte available in the buffer.
  ListFileStatus Fill() {
    if (pos_ < end_) return ListFileStatus::kOk;
    if (failed_ != ListFileStatus::kOk) return failed_;
    size_t count = 0;
    if (!source_->Read(buffer_.get(), kBufferSize, &count)) {
      failed_ = ListFileStatus::kReadError;
    } else if (count == 0) {
      failed_ = ListFileStatus::kTruncated;
    } else {
      pos_ = 0;
      end_ = std::min(count, kBufferSize);
    }
    return failed_;
  }

  void Consume(size_t count) {
    pos_ += count;
    offset_ += count;
  }

  ByteSource* source_;
  std::unique_ptr<char[]> buffer_;
  size_t pos_ = 0;
  size_t end_ = 0;
  uint64_t offset_ = 0;
  ListFileStatus failed_ = ListFileStatus::kOk;
};

// One reading of a list file. Each Read* step returns true on success; on
// failure it has recorded where and why in the result and returns false.
class Parser {
 public:
  Parser(ByteSource* source, const ElementSink* sink) : in_(source), sink_(sink) {}

  ListFileReadResult Run() {
    try {
      if (ReadAll()) {
        result_.status = ListFileStatus::kOk;
        result_.stop_offset = in_.offset();
        result_.stop_entry = 0;
        result_.stop_item = {};
      }
    } catch (const std::bad_alloc&) {
      Stop(ListFileStatus::kTooLarge, item_offset_);
    }
    return std::move(result_);
  }

 private:
  bool ReadAll() {
    Item("entry count");
    uint64_t count = 0;
    if (!ReadU16(&count)) return false;
    if (count == kBigCountMark && !ReadU32(&count)) return false;
    result_.claimed_count = count;
    // Nothing is reserved from the count: the vector grows per entry read.
    for (entry_ = 1; entry_ <= count; ++entry_) {
      CQuorElement element;
      if (!ReadEntry(&element)) return false;
      if (sink_ != nullptr)
        (*sink_)(std::move(element));
      else
        result_.elements.push_back(std::move(element));
      ++result_.kept;
    }
    return true;
  }

  bool ReadEntry(CQuorElement* element) {
    Item("tag");
    uint64_t tag = 0;
    if (!ReadU16(&tag)) return false;
    if (tag == kNewClassTag) {
      if (!ReadClassDescription()) return false;
      class_indices_.push_back(next_index_++);
    } else {
      const uint64_t tag_offset = item_offset_;
      bool is_class = (tag & kClassFlag16) != 0;
      uint64_t index = tag & ~uint64_t{kClassFlag16};
      if (tag == kBigTagMark) {
        if (!ReadU32(&tag)) return false;
        is_class = (tag & kClassFlag32) != 0;
        index = tag & ~uint64_t{kClassFlag32};
      }
      if (!is_class) return Stop(ListFileStatus::kObjectTag, tag_offset);
      // Class indices are handed out in increasing order.
      if (index == 0 || index >= next_index_ ||
          !std::binary_search(class_indices_.begin(), class_indices_.end(), index)) {
        return Stop(ListFileStatus::kBadClassIndex, tag_offset);
      }
    }
    ++next_index_;  // the element's own index
    return ReadFields(element);
  }

  bool ReadClassDescription() {
    Item("schema");
    const uint64_t schema_offset = item_offset_;
    uint64_t schema = 0;
    if (!ReadU16(&schema)) return false;
    Item("class name length");
    uint64_t length = 0;
    if (!ReadU16(&length)) return false;
    if (length >= kClassNameLimit) return Stop(ListFileStatus::kClassNameTooLong, item_offset_);
    Item("class name");
    std::string name;
    if (!Check(in_.Append(length, &name))) return false;
    if (name != kClassName) return Stop(ListFileStatus::kWrongClass, item_offset_);
    if (schema != kSchema) {
      item_ = "schema";
      return Stop(ListFileStatus::kWrongSchema, schema_offset);
    }
    return true;
  }

  bool ReadFields(CQuorElement* e) {
    Item("path");
    if (!ReadString(&e->m_strPath)) return false;
    Item("size");
    if (!ReadI32(&e->m_nSize)) return false;
    Item("time stamp");
    if (!ReadString(&e->m_strTimeStamp)) return false;
    Item("A");
    if (!ReadI32(&e->m_nAllSteps)) return false;
    Item("B");
    if (!ReadI32(&e->m_nEffectiveSteps)) return false;
    Item("C");
    if (!ReadI32(&e->m_nCommentLines)) return false;
    Item("ratio C/B");
    if (!ReadF32(&e->m_fRatioCB)) return false;
    Item("ratio C/A");
    return ReadF32(&e->m_fRatioCA);
  }

  // A string: its length form, then code page 932 bytes or UTF-16 units.
  bool ReadString(std::string* out) {
    uint64_t length = 0;
    if (!ReadU8(&length)) return false;
    bool utf16 = false;
    if (length == kLongLength8) {
      if (!ReadU16(&length)) return false;
      if (length == kUtf16Mark16) {
        // The length of the UTF-16 text follows, in 16-bit units: one byte,
        // or 0xFF and 16 bits, or 0xFF 0xFFFF and 32 bits. Here 0xFFFE after
        // 0xFF is a length like any other.
        utf16 = true;
        if (!ReadU8(&length)) return false;
        if (length == kLongLength8 && !ReadU16(&length)) return false;
      }
      if (length == kLongLength16 && !ReadU32(&length)) return false;
    }
    const uint64_t bytes = utf16 ? length * 2 : length;
    if (bytes > kStringByteLimit) return Stop(ListFileStatus::kStringTooLong, item_offset_);
    std::string raw;
    if (!Check(in_.Append(bytes, &raw))) return false;
    if (utf16) {
      std::u16string units(raw.size() / 2, u'\0');
      for (size_t i = 0; i < units.size(); ++i) {
        units[i] = static_cast<char16_t>(static_cast<uint8_t>(raw[2 * i]) |
                                         static_cast<uint8_t>(raw[2 * i + 1]) << 8);
      }
      raw.clear();
      raw.shrink_to_fit();
      *out = Utf16FormToBytes(units);
    } else if (!Cp932ToUtf8(raw, out)) {
      *out = std::move(raw);  // not code page 932: the bytes are kept as they are
    }
    return true;
  }

  bool ReadU8(uint64_t* value) { return ReadUnsigned(1, value); }
  bool ReadU16(uint64_t* value) { return ReadUnsigned(2, value); }
  bool ReadU32(uint64_t* value) { return ReadUnsigned(4, value); }

  bool ReadUnsigned(int bytes, uint64_t* value) {
    uint32_t v = 0;
    if (!Check(in_.ReadNumber(bytes, &v))) return false;
    *value = v;
    return true;
  }

  bool ReadI32(int32_t* value) {
    uint32_t v = 0;
    if (!Check(in_.ReadNumber(4, &v))) return false;
    *value = static_cast<int32_t>(v);
    return true;
  }

  bool ReadF32(float* value) {
    uint32_t v = 0;
    if (!Check(in_.ReadNumber(4, &v))) return false;
    *value = std::bit_cast<float>(v);
    return true;
  }

  // Names the item about to be read and notes where it begins.
  void Item(std::string_view name) {
    item_ = name;
    item_offset_ = in_.offset();
  }

  bool Check(ListFileStatus status) {
    return status == ListFileStatus::kOk || Stop(status, item_offset_);
  }

  bool Stop(ListFileStatus status, uint64_t offset) {
    result_.status = status;
    result_.stop_offset = offset;
    result_.stop_entry = entry_;
    result_.stop_item = item_;
    return false;
  }

  Input in_;
  const ElementSink* sink_;  // nullptr: the elements are kept in the result
  ListFileReadResult result_;
  uint64_t entry_ = 0;                   // the entry being read, from 1; 0 in the count
  std::string_view item_;                // the item being read
  uint64_t item_offset_ = 0;             // where it begins
  uint64_t next_index_ = 1;              // the archive index the next class or object takes
  std::vector<uint64_t> class_indices_;  // indices of class descriptions, increasing
};

}  // namespace

ListFileReadResult ReadListFile(ByteSource* source) { return Parser(source, nullptr).Run(); }

ListFileReadResult ReadListFile(ByteSource* source, const ElementSink& onElement) {
  return Parser(source, &onElement).Run();
}

ListFileReadResult ReadListFile(std::string_view bytes) {
  StringSource source(bytes);
  return ReadListFile(&source);
}

const char* ListFileStatusText(ListFileStatus status) {
  switch (status) {
    case ListFileStatus::kOk:
      return "read completely";
    case ListFileStatus::kTruncated:
      return "the data ends inside it";
    case ListFileStatus::kReadError:
      return "the file could not be read";
    case ListFileStatus::kClassNameTooLong:
      return "the class name is 64 bytes or longer";
    case ListFileStatus::kWrongClass:
      return "it names a class other than CQuorElement";
    case ListFileStatus::kWrongSchema:
      return "the schema is not 0";
    case ListFileStatus::kBadClassIndex:
      return "the tag refers to no CQuorElement class";
    case ListFileStatus::kObjectTag:
      return "the tag announces no new object";
    case ListFileStatus::kTooLarge:
      return "it does not fit in memory";
    case ListFileStatus::kStringTooLong:
      return "the string claims more than 64 KiB, longer than any path";
  }
  return "unknown status";
}

std::string ListFileStopText(const ListFileReadResult& result) {
  const std::string kept = std::to_string(result.kept);
  const std::string claimed = std::to_string(result.claimed_count);
  if (result.ok()) return "read " + kept + " of " + claimed + " entries";
  std::string text = "reading stopped at byte " + std::to_string(result.stop_offset) + " (";
  if (result.stop_entry == 0) {
    text += std::string(result.stop_item);
  } else {
    text += "entry " + std::to_string(result.stop_entry) + " of " + claimed + ", ";
    text += result.stop_item;
  }
  text += "): ";
  text += ListFileStatusText(result.status);
  text += "; " + kept + (result.kept == 1 ? " entry kept" : " entries kept");
  return text;
}

}  // namespace quorvix
