// The reader allocates what a file holds, never what it claims. This test
// program replaces the global allocation functions to see the largest single
// request made while a file is read, so it runs apart from the other tests.
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <string>

#include "core/listfile/list_file_reader.h"
#include "list_file_test_util.h"

namespace {

std::atomic<size_t> g_largest_request{0};

void* Allocate(size_t size) {
  size_t largest = g_largest_request.load(std::memory_order_relaxed);
  while (size > largest && !g_largest_request.compare_exchange_weak(largest, size)) {
  }
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(size_t size) { return Allocate(size); }
void* operator new[](size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }

namespace quorvix {
namespace {

using testing::ExampleElement;
using testing::FileBuilder;
using testing::Hex;

// The largest single allocation made while `bytes` is read.
size_t LargestAllocationReading(const std::string& bytes, size_t* rows) {
  g_largest_request = 0;
  const ListFileReadResult result = ReadListFile(bytes);
  const size_t largest = g_largest_request;
  *rows = result.elements.size();
  EXPECT_TRUE(result.status == ListFileStatus::kTruncated ||
              result.status == ListFileStatus::kStringTooLong)
      << ListFileStopText(result);
  return largest;
}

TEST(ListFileAllocationTest, ClaimedSizesAreNeverAllocated) {
  constexpr size_t kLimit = 1 << 20;  // the reader's own buffer is 64 KiB
  const std::string head = FileBuilder().U16(0xFFFF).U32(0xFFFFFFFF).ClassDescription().bytes();
  const struct {
    std::string bytes;
    size_t rows;
  } cases[] = {
      {FileBuilder().Raw(head).Fields(ExampleElement()).bytes(), 1},  // 4 billion entries
      {head + Hex("FF FF FF FE FF FF FF") + "abc", 0},                // 4 GiB path
      {head + Hex("FF FE FF FF FF FF FF FF FF FF") + "ab", 0},        // 8 GiB of UTF-16
  };
  for (const auto& c : cases) {
    size_t rows = 0;
    EXPECT_LT(LargestAllocationReading(c.bytes, &rows), kLimit);
    EXPECT_EQ(rows, c.rows);
  }
}

}  // namespace
}  // namespace quorvix
