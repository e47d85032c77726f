/*
 * Drives ReadListFile with hand-built, damaged and writer-made bytes and checks the entries kept,
 * the status and the place where reading stopped. Input comes from ExampleFile, FileBuilder or
 * Written, which runs the real writer. ExpectRead compares a whole result, while PathRead splices
 * one encoded path into a one-entry file and returns the text read. The rule behind the damage
 * tests is that complete entries before the damage are kept. Two small ByteSource classes act as
 * files that deliver endless zeros or fail part-way. The last test sends difficult values through
 * writer and reader.
 */
#include "core/listfile/list_file_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "core/listfile/list_file_writer.h"
#include "list_file_test_util.h"

namespace quorvix {
namespace {

using testing::ExampleElement;
using testing::ExampleFile;
using testing::FileBuilder;
using testing::Hex;

// Offsets in the example file: its first entry ends at 68, its second
// (tag 01 80 at 68..69) at 118.
constexpr uint64_t kSecondEntry = 68;
// The first entry takes 66 bytes after the 2-byte count: 18 of class description and 48 of fields.
// The second takes 50, a 2-byte tag and the same 48 of fields, so the file ends at 68 + 50 = 118.
constexpr uint64_t kExampleSize = 118;

// Checks that reading `bytes` keeps `rows` example elements and stops with
// `status` at `offset`.
void ExpectRead(const std::string& bytes, size_t rows, ListFileStatus status, uint64_t offset,
                const std::string& what) {
  // Suits files built from ExampleElement alone, since each kept entry is compared with it. A
  // failing ASSERT leaves this helper and not the calling test, so later cases of a table still
  // run.
  const ListFileReadResult result = ReadListFile(bytes);
  ASSERT_EQ(result.elements.size(), rows) << what << ": " << ListFileStopText(result);
  for (const CQuorElement& e : result.elements) EXPECT_EQ(e, ExampleElement()) << what;
  EXPECT_EQ(result.status, status) << what << ": " << ListFileStopText(result);
  EXPECT_EQ(result.stop_offset, offset) << what << ": " << ListFileStopText(result);
}

// Goes through the real writer, so tests built on it check that both sides agree on the format;
// the hand-built files check the exact bytes.
std::string Written(const std::vector<CQuorElement>& elements) {
  std::string bytes;
  StringSink sink(&bytes);
  EXPECT_EQ(WriteListFile(elements, &sink), ListFileWriteStatus::kOk);
  return bytes;
}

// A one-entry file whose path field is `path_field` (length form and bytes).
std::string FileWithPathField(const std::string& path_field) {
  CQuorElement e = ExampleElement();
  std::string bytes = FileBuilder().U16(1).ClassDescription().Fields(e).bytes();
  // The path field of the example lies at bytes 20 to 23, one length byte and three characters,
  // after the 2-byte count and the 18-byte class description. Replacing just these four bytes
  // leaves the other fields intact, even if the new field has another length.
  return bytes.substr(0, 20) + path_field + bytes.substr(24);
}

std::string PathRead(const std::string& path_field) {
  const ListFileReadResult result = ReadListFile(FileWithPathField(path_field));
  EXPECT_TRUE(result.ok()) << ListFileStopText(result);
  // A failed read may leave no element. The marker text then makes the caller's comparison fail,
  // where indexing the empty vector would be undefined.
  return result.elements.empty() ? "<no entry>" : result.elements[0].m_strPath;
}

TEST(ListFileReaderTest, ExampleOfTwoRows) {
  const ListFileReadResult result = ReadListFile(ExampleFile());
  ASSERT_TRUE(result.ok()) << ListFileStopText(result);
  ASSERT_EQ(result.elements.size(), 2u);
  EXPECT_EQ(result.elements[0], ExampleElement());
  EXPECT_EQ(result.elements[1], ExampleElement());
  EXPECT_EQ(result.claimed_count, 2u);
  EXPECT_EQ(result.stop_offset, kExampleSize);
  EXPECT_EQ(ListFileStopText(result), "read 2 of 2 entries");
}

TEST(ListFileReaderTest, CountZeroGivesNoEntry) {
  const ListFileReadResult result = ReadListFile(Hex("00 00"));
  EXPECT_TRUE(result.ok());
  EXPECT_TRUE(result.elements.empty());
}

TEST(ListFileReaderTest, BytesAfterTheLastCountedEntryAreIgnored) {
  ExpectRead(ExampleFile() + "trailing garbage \xFF\xFF", 2, ListFileStatus::kOk, kExampleSize,
             "garbage");
  // A count of 1 reads the first entry only, whatever follows.
  std::string one = ExampleFile();
  // The count is stored low byte first, so this turns 2 into 1, and reading ends at byte 68, where
  // the second tag starts.
  one[0] = 1;
  ExpectRead(one, 1, ListFileStatus::kOk, kSecondEntry, "count 1");
}

TEST(ListFileReaderTest, CountOf65535AndMoreTakes32Bits) {
  // 65534 is the largest count the 16-bit form can hold. The value 0xFFFF there announces a 32-bit
  // count, so 65535 itself already needs the longer form.
  for (size_t count : {size_t{65534}, size_t{65535}, size_t{65536}}) {
    const std::vector<CQuorElement> elements(count, ExampleElement());
    const ListFileReadResult result = ReadListFile(Written(elements));
    EXPECT_TRUE(result.ok()) << ListFileStopText(result);
    EXPECT_EQ(result.elements.size(), count);
    EXPECT_EQ(result.claimed_count, count);
  }
}

// A 16-bit tag carries the class flag in its top bit, so 01 80 is 0x8001, class index 1. The value
// 0x7FFF says that a 32-bit tag follows, with the flag in its own top bit: 01 00 00 80 is
// 0x80000001. Without the flag the number refers to an object already read, or to none if it is 0,
// and neither is accepted as a list entry.
TEST(ListFileReaderTest, EveryTagFormOfALaterEntry) {
  const CQuorElement e = ExampleElement();
  const struct {
    const char* tag;
    size_t rows;
    ListFileStatus status;
  } cases[] = {
      {"01 80", 2, ListFileStatus::kOk},                         // class index 1
      {"FF 7F 01 00 00 80", 2, ListFileStatus::kOk},             // the same as a 32-bit tag
      {"02 80", 1, ListFileStatus::kBadClassIndex},              // index 2 is the first object's
      {"03 80", 1, ListFileStatus::kBadClassIndex},              // not handed out yet
      {"00 80", 1, ListFileStatus::kBadClassIndex},              // index 0 is no class
      {"FF 7F FF FF FF FF", 1, ListFileStatus::kBadClassIndex},  // 32-bit, index 2^31 - 1
      {"FF 7F 00 00 00 80", 1, ListFileStatus::kBadClassIndex},  // 32-bit, index 0
      {"00 00", 1, ListFileStatus::kObjectTag},                  // no object
      {"02 00", 1, ListFileStatus::kObjectTag},                  // the first object again
      {"FF 7F 02 00 00 00", 1, ListFileStatus::kObjectTag},      // the same, 32-bit
  };
  for (const auto& c : cases) {
    const std::string bytes =
        FileBuilder().U16(2).ClassDescription().Fields(e).Raw(Hex(c.tag)).Fields(e).bytes();
    // A refused tag is reported at its first byte, 68, not behind it. The accepted files end at
    // 118, or at 122 with the 32-bit tag.
    ExpectRead(bytes, c.rows, c.status, c.status == ListFileStatus::kOk ? bytes.size() : 68, c.tag);
  }
}

// Classes and objects share one numbering, so an entry with a description uses up two indices and
// an entry with a plain tag uses one. Both descriptions name the same class, and either index may
// be used afterwards.
TEST(ListFileReaderTest, ASecondClassDescriptionTakesTheNextIndex) {
  const CQuorElement e = ExampleElement();
  // Indices: class 1, object 2, class 3, object 4, then objects of class 3 and 1.
  const std::string bytes = FileBuilder()
                                .U16(4)
                                .ClassDescription()
                                .Fields(e)
                                .ClassDescription()
                                .Fields(e)
                                .U16(0x8003)
                                .Fields(e)
                                .U16(0x8001)
                                .Fields(e)
                                .bytes();
  ExpectRead(bytes, 4, ListFileStatus::kOk, bytes.size(), "two descriptions");

  // Index 4 has been handed out, but to an object, so it must not pass as a class. Each entry with
  // a description takes 66 bytes, which puts the third tag at 2 + 66 + 66 = 134, the same as 2 *
  // 68 - 2.
  const std::string object_index = FileBuilder()
                                       .U16(3)
                                       .ClassDescription()
                                       .Fields(e)
                                       .ClassDescription()
                                       .Fields(e)
                                       .U16(0x8004)
                                       .Fields(e)
                                       .bytes();
  ExpectRead(object_index, 2, ListFileStatus::kBadClassIndex, 2 * 68 - 2, "object index 4");
}

// The stop offset tells which part was refused: the schema at 4, the name length at 6 or the name
// at 8. A name of 63 bytes is still read and compared, while 64 bytes are refused for the length
// alone. The comparison is exact, so a different case or a trailing space does not match.
TEST(ListFileReaderTest, FirstEntryMustDescribeTheElementClass) {
  const CQuorElement e = ExampleElement();
  const struct {
    std::string name;
    uint16_t schema;
    ListFileStatus status;
    uint64_t offset;
  } cases[] = {
      {"CQuorElement", 1, ListFileStatus::kWrongSchema, 4},
      {"CQuorElement", 0xFFFF, ListFileStatus::kWrongSchema, 4},
      {"CQuorElemenT", 0, ListFileStatus::kWrongClass, 8},
      {"cquorelement", 0, ListFileStatus::kWrongClass, 8},
      {"CQuorElement ", 0, ListFileStatus::kWrongClass, 8},
      {"CObject", 0, ListFileStatus::kWrongClass, 8},
      {"", 0, ListFileStatus::kWrongClass, 8},
      {std::string(63, 'C'), 0, ListFileStatus::kWrongClass, 8},
      {std::string(64, 'C'), 0, ListFileStatus::kClassNameTooLong, 6},
  };
  for (const auto& c : cases) {
    const std::string bytes = FileBuilder()
                                  .U16(2)
                                  .ClassDescription(c.name, c.schema)
                                  .Fields(e)
                                  .U16(0x8001)
                                  .Fields(e)
                                  .bytes();
    ExpectRead(bytes, 0, c.status, c.offset, c.name);
  }
  // Without a description first, no class index exists yet.
  ExpectRead(FileBuilder().U16(1).U16(0x8001).Fields(e).bytes(), 0, ListFileStatus::kBadClassIndex,
             2, "no description");
}

// A length is one byte up to 0xFE, or FF and 16 bits, or FF FF FF and 32 bits, low byte first. FF
// 2C 01, for example, is 0x012C, which is 300.
TEST(ListFileReaderTest, EveryStringLengthForm) {
  EXPECT_EQ(PathRead(Hex("03") + "a.c"), "a.c");
  EXPECT_EQ(PathRead(Hex("FF 03 00") + "a.c"), "a.c");  // longer forms than needed are read too
  EXPECT_EQ(PathRead(Hex("FF FF FF 03 00 00 00") + "a.c"), "a.c");
  EXPECT_EQ(PathRead(Hex("FF 2C 01") + std::string(300, 'p')), std::string(300, 'p'));
  EXPECT_EQ(PathRead(Hex("FF FD FF") + std::string(65533, 'p')), std::string(65533, 'p'));
  // 65534 is 0xFFFE, and FF FE FF is the mark of a UTF-16 string, so this length cannot use the
  // 16-bit form and has to take the 32-bit one.
  EXPECT_EQ(PathRead(Hex("FF FF FF FE FF 00 00") + std::string(65534, 'p')),
            std::string(65534, 'p'));
  EXPECT_EQ(PathRead(Hex("00")), "");
}

TEST(ListFileReaderTest, Utf16StringsReadBack) {
  const std::string cafe = Hex("6300 6100 6600 E900 3DD8 00DE");  // "café😀"
  // The 06 counts UTF-16 units and not characters: three letters, the é, and two surrogates for
  // the emoji. Each unit is stored low byte first.
  EXPECT_EQ(PathRead(Hex("FF FE FF 06") + cafe), "café😀");
  // The length in units takes the same forms; 0xFFFE there is a length.
  EXPECT_EQ(PathRead(Hex("FF FE FF FF 06 00") + cafe), "café😀");
  EXPECT_EQ(PathRead(Hex("FF FE FF FF FF FF 06 00 00 00") + cafe), "café😀");
  std::string units;
  // 0x8000 units are 65536 bytes, the longest string the reader accepts.
  for (int i = 0; i < 0x8000; ++i) units += Hex("4100");
  EXPECT_EQ(PathRead(Hex("FF FE FF FF 00 80") + units), std::string(0x8000, 'A'));
  // 0xFFFE units are 128 KiB, longer than any path: a length, and too long.
  for (int i = 0x8000; i < 0xFFFE; ++i) units += Hex("4100");
  EXPECT_EQ(ReadListFile(FileWithPathField(Hex("FF FE FF FF FE FF") + units)).status,
            ListFileStatus::kStringTooLong);
  // Code-page-932 characters may come as UTF-16 too.
  EXPECT_EQ(PathRead(Hex("FF FE FF 04 088A 2C6E 0D4E FD80")), "計測不能");
  // Lone U+DC80..U+DCFF stand for bytes that are not UTF-8.
  EXPECT_EQ(PathRead(Hex("FF FE FF 03 6100 FFDC C3DC")), "a\xFF\xC3");
  EXPECT_EQ(PathRead(Hex("FF FE FF 00")), "");
}

TEST(ListFileReaderTest, CodePage932StringsBecomeUtf8AndOtherBytesStay) {
  EXPECT_EQ(PathRead(Hex("08 8C 76 91 AA 95 73 94 5C")), "計測不能");
  // Half-width katakana take one byte each in code page 932 and three in UTF-8, so these 5 bytes
  // become 15.
  EXPECT_EQ(PathRead(Hex("05 BD C3 AF CC DF")), "ｽﾃｯﾌﾟ");
  // Not code page 932 (a lead byte without its second byte, unassigned
  // codes): the bytes are kept as they are.
  EXPECT_EQ(PathRead(Hex("03 61 2E 8C")), "a.\x8C");
  EXPECT_EQ(PathRead(Hex("03 A0 F0 40")), "\xA0\xF0\x40");
}

TEST(ListFileReaderTest, RatiosAreReadBitForBit) {
  CQuorElement e = ExampleElement();
  // NaN is not equal even to itself, and -0.0f equals 0.0f, so plain comparison cannot check
  // either value. SameElement takes the place of == for the first, and signbit tells the two zeros
  // apart.
  e.m_fRatioCB = std::numeric_limits<float>::quiet_NaN();
  e.m_fRatioCA = -0.0f;
  const ListFileReadResult result =
      ReadListFile(FileBuilder().U16(1).ClassDescription().Fields(e).bytes());
  ASSERT_EQ(result.elements.size(), 1u);
  EXPECT_TRUE(SameElement(result.elements[0], e));
  EXPECT_TRUE(std::signbit(result.elements[0].m_fRatioCA));
}

TEST(ListFileReaderTest, CutShortKeepsTheCompleteEntries) {
  const std::string whole = ExampleFile();
  // Tries each cut from 0 to 117 bytes. Below 68 the first entry is incomplete and nothing is
  // kept; from 68 on it is kept, and the second is not complete before byte 118.
  for (uint64_t size = 0; size < whole.size(); ++size) {
    const ListFileReadResult result = ReadListFile(whole.substr(0, size));
    const size_t rows = size < kSecondEntry ? 0 : 1;
    ASSERT_EQ(result.elements.size(), rows) << size;
    EXPECT_EQ(result.status, ListFileStatus::kTruncated) << size;
    EXPECT_LE(result.stop_offset, size) << size;
    // Entries are numbered from 1, so the entry being read is one more than those kept. 0 means
    // that the 2-byte count itself was cut.
    EXPECT_EQ(result.stop_entry, size < 2 ? 0u : rows + 1) << size;
  }
}

TEST(ListFileReaderTest, CutInTheThirdEntryGivesTwoRows) {
  const std::string whole = Written({ExampleElement(), ExampleElement(), ExampleElement()});
  // The cut leaves 20 bytes of the third entry: 2 of tag, 4 of path, 4 of size, and then 10 of the
  // 20 bytes that the time stamp needs with its length byte.
  const ListFileReadResult result = ReadListFile(whole.substr(0, kExampleSize + 20));
  ASSERT_EQ(result.elements.size(), 2u);
  EXPECT_EQ(result.status, ListFileStatus::kTruncated);
  EXPECT_EQ(result.stop_entry, 3u);
  EXPECT_EQ(result.stop_item, "time stamp");
  // The offset is the start of the field that could not be completed, 128, and not the end of the
  // data at 138.
  EXPECT_EQ(result.stop_offset, kExampleSize + 2 + 4 + 4);
  EXPECT_EQ(ListFileStopText(result),
            "reading stopped at byte 128 (entry 3 of 3, time stamp): the data ends inside it; "
            "2 entries kept");
}

TEST(ListFileReaderTest, ASinkTakesTheCompleteEntriesInOrderAndNoneIsKept) {
  CQuorElement second = ExampleElement();
  second.m_strPath = "/second.c";
  const std::string whole = Written({ExampleElement(), second, ExampleElement()});
  for (const bool cut : {false, true}) {
    StringSource source(cut ? std::string_view(whole).substr(0, kExampleSize + 20) : whole);
    std::vector<std::string> paths;
    // With a callback the entries go there one by one instead of into result.elements, so kept is
    // the number that tells how many were read.
    const ListFileReadResult result =
        ReadListFile(&source, [&](CQuorElement&& e) { paths.push_back(e.m_strPath); });
    EXPECT_TRUE(result.elements.empty());
    const std::vector<std::string> expected =
        cut ? std::vector<std::string>{ExampleElement().m_strPath, "/second.c"}
            : std::vector<std::string>{ExampleElement().m_strPath, "/second.c",
                                       ExampleElement().m_strPath};
    EXPECT_EQ(paths, expected) << cut;
    EXPECT_EQ(result.kept, expected.size()) << cut;
    EXPECT_EQ(result.status, cut ? ListFileStatus::kTruncated : ListFileStatus::kOk);
  }
  // Running out of memory while taking an entry stops reading as damage
  // of size does, after the entries taken.
  StringSource source(whole);
  int taken = 0;
  // The second call throws, so its entry does not count as taken: kept stays at 1. The exception
  // must not leave ReadListFile but come back as a status.
  const ListFileReadResult result = ReadListFile(&source, [&](CQuorElement&&) {
    if (++taken == 2) throw std::bad_alloc();
  });
  EXPECT_EQ(result.status, ListFileStatus::kTooLarge);
  EXPECT_EQ(result.kept, 1u);
}

// Where the damaged field itself is refused, the stop offset is the start of that field, so bytes
// 6 and 7 of the name length both give 6. Inverting byte 68 turns the tag 01 80 into FE 80, class
// index 0xFE, which does not exist. Inverting byte 69 gives 01 7F, which has lost the class flag
// and so refers to an object.
TEST(ListFileReaderTest, FlippedBytesKeepWhatCameBefore) {
  const struct {
    size_t offset;
    size_t rows;
    ListFileStatus status;
    uint64_t stop_offset;
  } cases[] = {
      {0, 2, ListFileStatus::kTruncated, kExampleSize},  // count 253: the third entry is missing
      {1, 2, ListFileStatus::kTruncated, kExampleSize},
      {2, 0, ListFileStatus::kBadClassIndex, 2},  // tag 0xFF00: class index 0x7F00
      {3, 0, ListFileStatus::kObjectTag, 2},      // tag 0x00FF: object 0xFF
      {4, 0, ListFileStatus::kWrongSchema, 4},
      {6, 0, ListFileStatus::kClassNameTooLong, 6},
      {7, 0, ListFileStatus::kClassNameTooLong, 6},
      {8, 0, ListFileStatus::kWrongClass, 8},
      {19, 0, ListFileStatus::kWrongClass, 8},
      {20, 0, ListFileStatus::kTruncated, 20},  // path of 252 bytes: longer than the file
      {28, 0, ListFileStatus::kTruncated, 28},  // time stamp of 236 bytes
      {68, 1, ListFileStatus::kBadClassIndex, 68},
      {69, 1, ListFileStatus::kObjectTag, 68},
      {70, 1, ListFileStatus::kTruncated, 70},
  };
  for (const auto& c : cases) {
    std::string bytes = ExampleFile();
    // The operator ~ works on an int, so the cast brings the result back to one byte: a length of
    // 3 becomes 252.
    bytes[c.offset] = static_cast<char>(~bytes[c.offset]);
    ExpectRead(bytes, c.rows, c.status, c.stop_offset, "flip at " + std::to_string(c.offset));
  }
}

TEST(ListFileReaderTest, FlippedNumberBytesChangeOnlyTheirField) {
  std::string bytes = ExampleFile();
  // The tag takes 2 bytes and the path field 4, so this is byte 74, the low byte of the size. The
  // changed number is still a valid one, so reading succeeds, and the fields behind it must be
  // unaffected.
  bytes[kSecondEntry + 2 + 4] ^= 0x01;  // the size of the second entry: 10 -> 11
  const ListFileReadResult result = ReadListFile(bytes);
  ASSERT_TRUE(result.ok());
  ASSERT_EQ(result.elements.size(), 2u);
  CQuorElement expected = ExampleElement();
  EXPECT_EQ(result.elements[0], expected);
  expected.m_nSize = 11;
  EXPECT_EQ(result.elements[1], expected);
}

TEST(ListFileReaderTest, HugeClaimsStopAtTheClaimOrWhenTheBytesRunOut) {
  const CQuorElement e = ExampleElement();
  // The 16-bit count 0xFFFF announces the 32-bit count 0xFFFFFFFF behind it. All the cases start
  // with this head, so a reader that reserved room for the claimed entries would ask for gigabytes
  // in each of them.
  const std::string head = FileBuilder().U16(0xFFFF).U32(0xFFFFFFFF).ClassDescription().bytes();
  constexpr ListFileStatus kTruncated = ListFileStatus::kTruncated;
  constexpr ListFileStatus kTooLong = ListFileStatus::kStringTooLong;
  const struct {
    std::string bytes;
    size_t rows;
    const char* item;
    ListFileStatus status;
  } cases[] = {
      // Four billion entries, one there.
      {FileBuilder().Raw(head).Fields(e).bytes(), 1, "tag", kTruncated},
      // A path of 4 GiB - 2 bytes, and one of 2^32 - 1 UTF-16 units: longer
      // than any path, so the claim alone stops reading.
      {FileBuilder().Raw(head).Raw(Hex("FF FF FF FE FF FF FF")).Raw("abc").bytes(), 0, "path",
       kTooLong},
      {FileBuilder().Raw(head).Raw(Hex("FF FE FF FF FF FF FF FF FF FF")).Raw("abcd").bytes(), 0,
       "path", kTooLong},
      // 64 KiB is still a string (the bytes are missing); one byte more is not.
      {FileBuilder().Raw(head).Raw(Hex("FF FF FF 00 00 01 00")).Raw("abc").bytes(), 0, "path",
       kTruncated},
      {FileBuilder().Raw(head).Raw(Hex("FF FF FF 01 00 01 00")).Raw("abc").bytes(), 0, "path",
       kTooLong},
      {FileBuilder().Raw(head).Raw(Hex("FF FE FF FF 00 80")).Raw("ab").bytes(), 0, "path",
       kTruncated},
      {FileBuilder().Raw(head).Raw(Hex("FF FE FF FF 01 80")).Raw("ab").bytes(), 0, "path",
       kTooLong},
      // The same for the time stamp of a second entry.
      {FileBuilder()
           .Raw(head)
           .Fields(e)
           .U16(0x8001)
           .ShortString("p")
           .U32(1)
           .Raw(Hex("FF FF FF FF FF FF FF"))
           .bytes(),
       1, "time stamp", kTooLong},
  };
  for (const auto& c : cases) {
    const ListFileReadResult result = ReadListFile(c.bytes);
    EXPECT_EQ(result.elements.size(), c.rows) << c.item;
    EXPECT_EQ(result.status, c.status) << ListFileStopText(result);
    EXPECT_EQ(result.stop_item, c.item);
    // The claimed count is reported as the file states it, however few entries were kept.
    EXPECT_EQ(result.claimed_count, 0xFFFFFFFFu);
  }
}

// A sparse file: a few real bytes, then as many zeros as anyone reads.
class EndlessZeros final : public ByteSource {
 public:
  explicit EndlessZeros(std::string head) : head_(std::move(head)) {}
  // Fills the whole buffer and reports success on each call, so the end of the data cannot stop
  // the reader; its own limit has to.
  bool Read(char* buffer, size_t size, size_t* count) override {
    // string::copy throws if its position lies past the end, so pos_ is clamped to the size of the
    // head. From there on it copies 0 bytes, and the fill below supplies the whole buffer.
    const size_t from_head = head_.copy(buffer, size, std::min(pos_, head_.size()));
    std::fill(buffer + from_head, buffer + size, '\0');
    *count = size;
    pos_ += size;
    return true;
  }
  // Total of the bytes handed out, which shows whether the reader went on reading after it met the
  // claimed length.
  uint64_t delivered() const { return pos_; }

 private:
  std::string head_;
  uint64_t pos_ = 0;
};

TEST(ListFileReaderTest, AStringLongerThanAnyPathIsDamageAndNotRead) {
  // One complete entry, then a second whose path claims 4 GiB, all of
  // which the file could deliver.
  EndlessZeros source(FileBuilder()
                          .U16(2)
                          .ClassDescription()
                          .Fields(ExampleElement())
                          .U16(0x8001)
                          .Raw(Hex("FF FF FF 00 00 00 F0"))
                          .bytes());
  const ListFileReadResult result = ReadListFile(&source);
  EXPECT_EQ(result.status, ListFileStatus::kStringTooLong);
  EXPECT_EQ(result.elements.size(), 1u);
  EXPECT_EQ(result.stop_entry, 2u);
  EXPECT_EQ(result.stop_item, "path");
  EXPECT_LE(source.delivered(), 64u * 1024);  // one buffer, not the claimed gigabytes
}

// Delivers its bytes a few at a time, then reports an error.
class FlakySource final : public ByteSource {
 public:
  FlakySource(std::string bytes, size_t piece) : bytes_(std::move(bytes)), piece_(piece) {}
  bool Read(char* buffer, size_t size, size_t* count) override {
    // Running out is reported as a failure and not as a successful read of 0 bytes, so one call
    // after the last byte is a read error.
    if (pos_ == bytes_.size()) return false;
    *count = bytes_.copy(buffer, std::min(size, piece_), pos_);
    pos_ += *count;
    return true;
  }

 private:
  std::string bytes_;
  size_t piece_;
  size_t pos_ = 0;
};

TEST(ListFileReaderTest, SourceDeliveringInPiecesThenFailing) {
  // Three bytes at a time: every field is split between reads.
  FlakySource whole(ExampleFile(), 3);
  // The entries end with the last of the 118 bytes, and one more Read would fail. An ok result
  // therefore also shows that the reader asks for nothing once the last counted entry is complete.
  const ListFileReadResult read = ReadListFile(&whole);
  EXPECT_TRUE(read.ok()) << ListFileStopText(read);
  EXPECT_EQ(read.elements.size(), 2u);

  // 100 bytes hold the first entry and 32 bytes of the second. The same cut in a plain string
  // gives kTruncated; here the failure of the source has to be reported instead, with the first
  // entry kept all the same.
  FlakySource cut(ExampleFile().substr(0, 100), 7);
  const ListFileReadResult failed = ReadListFile(&cut);
  EXPECT_EQ(failed.status, ListFileStatus::kReadError);
  EXPECT_EQ(failed.elements.size(), 1u);
}

TEST(ListFileReaderTest, StopTextNamesTheCountWhenNoEntryWasReached) {
  // FF FF announces a 32-bit count, but just one byte of it follows. The offset goes back to 0,
  // where the count field starts, and the text names no entry number.
  const ListFileReadResult result = ReadListFile(Hex("FF FF 01"));
  EXPECT_EQ(ListFileStopText(result),
            "reading stopped at byte 0 (entry count): the data ends inside it; 0 entries kept");
}

TEST(ListFileRoundTripTest, WrittenElementsReadBackUnchanged) {
  CQuorElement plain = ExampleElement();
  CQuorElement empty;
  CQuorElement japanese = ExampleElement();
  // Full-width and half-width characters that code page 932 can hold. The next element has é, ß
  // and an emoji, which it cannot, so both kinds of text make the trip.
  japanese.m_strPath = "/home/user/ソース/計測不能ｽﾃｯﾌﾟ.cpp";
  CQuorElement not_cp932 = ExampleElement();
  not_cp932.m_strPath = "/src/café😀/Straße.c";
  not_cp932.m_strTimeStamp = "2007.04.21 15:07:17 ☃";
  CQuorElement not_utf8 = ExampleElement();
  // Broken UTF-8 of several kinds: FF and FE, a stray 80, an encoded surrogate (ED A0 80), an
  // overlong slash (C0 AF) and a code point past U+10FFFF. The length 21 is passed because a zero
  // byte stands before the final x, and without a length the string would end there.
  not_utf8.m_strPath =
      std::string("/src/\xFF\xFE\x80\xED\xA0\x80\xC0\xAF\xF4\x90\x80\x80.c\0x", 21);
  CQuorElement extremes = ExampleElement();
  extremes.m_nSize = std::numeric_limits<int32_t>::min();
  extremes.m_nAllSteps = std::numeric_limits<int32_t>::max();
  extremes.m_nEffectiveSteps = -1;
  extremes.m_fRatioCB = std::bit_cast<float>(uint32_t{0x7FC12345});  // NaN with a payload
  extremes.m_fRatioCA = -std::numeric_limits<float>::infinity();
  CQuorElement long_path = ExampleElement();
  // The é is missing from code page 932. As UTF-16 the path has 30001 units, 60002 bytes, which
  // stays below the 65536 bytes that the reader accepts.
  long_path.m_strPath = std::string(30000, 'l') + "é";  // UTF-16: 60 KiB

  const std::vector<CQuorElement> elements = {plain,    empty,    japanese, not_cp932,
                                              not_utf8, extremes, long_path};
  const ListFileReadResult result = ReadListFile(Written(elements));
  ASSERT_TRUE(result.ok()) << ListFileStopText(result);
  ASSERT_EQ(result.elements.size(), elements.size());
  for (size_t i = 0; i < elements.size(); ++i) {
    // SameElement replaces == here because one element holds a NaN ratio, which would not compare
    // equal to itself.
    EXPECT_TRUE(SameElement(result.elements[i], elements[i])) << i;
  }
}

}  // namespace
}  // namespace quorvix
