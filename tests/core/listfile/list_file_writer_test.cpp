#include "core/listfile/list_file_writer.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "list_file_test_util.h"

namespace quorvix {
namespace {

using testing::ExampleElement;
using testing::ExampleFile;
using testing::Hex;

std::string Write(const std::vector<CQuorElement>& elements) {
  std::string bytes;
  StringSink sink(&bytes);
  EXPECT_EQ(WriteListFile(elements, &sink), ListFileWriteStatus::kOk);
  return bytes;
}

CQuorElement WithPath(std::string path) {
  CQuorElement e = ExampleElement();
  e.m_strPath = std::move(path);
  return e;
}

// The path field of a one-element file: it starts right after the count and
// the class description (2 + 2 + 2 + 2 + 12 bytes).
constexpr size_t kFirstPathOffset = 20;

TEST(ListFileWriterTest, ExampleOfTwoRowsByteForByte) {
  const std::string bytes = Write({ExampleElement(), ExampleElement()});
  EXPECT_EQ(bytes.size(), 118u);
  EXPECT_EQ(bytes, ExampleFile());
}

TEST(ListFileWriterTest, RowsWriteTheFileOfTheirElements) {
  const std::vector<RowTexts> rows = {ElementToRow(ExampleElement()),
                                      ElementToRow(ExampleElement())};
  std::string bytes;
  StringSink sink(&bytes);
  EXPECT_EQ(WriteListFile(VectorRowSource(rows), &sink), ListFileWriteStatus::kOk);
  EXPECT_EQ(bytes, ExampleFile());
}

TEST(ListFileWriterTest, EmptyListIsTheCountAlone) { EXPECT_EQ(Write({}), Hex("00 00")); }

TEST(ListFileWriterTest, StringLengthTakesItsShortestForm) {
  const struct {
    size_t length;
    const char* prefix;
  } cases[] = {
      {0, "00"},
      {254, "FE"},
      {255, "FF FF 00"},
      {300, "FF 2C 01"},
      {65533, "FF FD FF"},
      {65534, "FF FF FF FE FF 00 00"},  // 0xFFFE after 0xFF would mark UTF-16
      {65536, "FF FF FF 00 00 01 00"},  // the longest string written
  };
  for (const auto& c : cases) {
    const std::string path(c.length, 'p');
    const std::string bytes = Write({WithPath(path)});
    const std::string prefix = Hex(c.prefix);
    EXPECT_EQ(bytes.substr(kFirstPathOffset, prefix.size()), prefix) << c.length;
    EXPECT_EQ(bytes.substr(kFirstPathOffset + prefix.size(), c.length), path) << c.length;
    EXPECT_EQ(bytes.size(), 68 - 4 + prefix.size() + c.length) << c.length;
  }
}

TEST(ListFileWriterTest, CountTakes32BitsFrom65535Entries) {
  const struct {
    size_t count;
    const char* head;  // the count, then the first tag
  } cases[] = {
      {1, "01 00 FF FF"},
      {65534, "FE FF FF FF"},
      {65535, "FF FF FF FF 00 00 FF FF"},
      {65536, "FF FF 00 00 01 00 FF FF"},
  };
  for (const auto& c : cases) {
    const std::vector<CQuorElement> elements(c.count);
    const std::string bytes = Write(elements);
    const std::string head = Hex(c.head);
    EXPECT_EQ(bytes.substr(0, head.size()), head) << c.count;
    // Every entry after the first: tag 0x8001, then the fields of an empty element.
    const std::string later =
        Hex("01 80  00 00000000 00  00000000 00000000 00000000 00000000 00000000");
    const size_t count_bytes = head.size() - 2;
    EXPECT_EQ(bytes.size(), count_bytes + 18 + 26 + (c.count - 1) * later.size()) << c.count;
    if (c.count > 1) {
      EXPECT_EQ(bytes.substr(bytes.size() - later.size()), later) << c.count;
    }
  }
}

TEST(ListFileWriterTest, CodePage932TextIsWrittenInCodePage932) {
  const std::string bytes = Write({WithPath("計測不能ｽﾃｯﾌﾟ.c")});
  EXPECT_EQ(bytes.substr(kFirstPathOffset, 16),
            Hex("0F 8C 76 91 AA 95 73 94 5C BD C3 AF CC DF 2E 63"));
}

TEST(ListFileWriterTest, TextCodePage932CannotHoldIsWrittenAsUtf16) {
  const struct {
    std::string path;
    const char* field;
  } cases[] = {
      // Characters the code page lacks: é and a character beyond the BMP.
      {"café😀", "FF FE FF 06 6300 6100 6600 E900 3DD8 00DE"},
      // Bytes that are not UTF-8 travel as U+DC80..U+DCFF.
      {"a\xFF\xC3.c", "FF FE FF 05 6100 FFDC C3DC 2E00 6300"},
      // A surrogate encoded in UTF-8 is not UTF-8: its three bytes, one by one.
      {"\xED\xA0\x80", "FF FE FF 03 EDDC A0DC 80DC"},
      // A string of 300 units takes the 16-bit length form after the mark.
      {std::string(299, 'x') + "é", "FF FE FF FF 2C 01 7800"},
  };
  for (const auto& c : cases) {
    const std::string bytes = Write({WithPath(c.path)});
    const std::string field = Hex(c.field);
    EXPECT_EQ(bytes.substr(kFirstPathOffset, field.size()), field) << c.path;
  }
}

// Takes the first `limit` bytes offered, then refuses; counts the calls
// made after it refused.
class FailingSink final : public ByteSink {
 public:
  explicit FailingSink(size_t limit) : limit_(limit) {}
  bool Append(std::string_view bytes) override {
    if (failed_) ++calls_after_failure_;
    const size_t room = limit_ - taken_.size();
    taken_.append(bytes.substr(0, room));
    if (bytes.size() > room) failed_ = true;
    return !failed_;
  }
  const std::string& taken() const { return taken_; }
  int calls_after_failure() const { return calls_after_failure_; }

 private:
  size_t limit_;
  std::string taken_;
  bool failed_ = false;
  int calls_after_failure_ = 0;
};

TEST(ListFileWriterTest, SinkFailureIsReportedAndEndsTheWriting) {
  // Large enough to be handed over in several pieces.
  const std::vector<CQuorElement> elements(3000, WithPath(std::string(100, 'q')));
  const std::string whole = Write(elements);
  ASSERT_GT(whole.size(), 3 * 65536u);
  for (size_t limit :
       {size_t{0}, size_t{1}, size_t{68}, size_t{65536}, size_t{150000}, whole.size() - 1}) {
    FailingSink sink(limit);
    EXPECT_EQ(WriteListFile(elements, &sink), ListFileWriteStatus::kSinkFailed) << limit;
    EXPECT_EQ(sink.calls_after_failure(), 0) << limit;
    EXPECT_EQ(sink.taken(), whole.substr(0, limit)) << limit;
  }
  FailingSink roomy(whole.size());
  EXPECT_EQ(WriteListFile(elements, &roomy), ListFileWriteStatus::kOk);
  EXPECT_EQ(roomy.taken(), whole);
}

}  // namespace
}  // namespace quorvix
