#include "core/list/read_long.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvix {
namespace {

TEST(ReadLongTest, ReadsLikeAtolWithA32BitLong) {
  const struct {
    std::string text;
    int32_t value;
  } cases[] = {
      {"1234", 1234},
      {"0", 0},
      {"", 0},
      {"abc", 0},               // no digits
      {"-", 0},                 // a sign alone
      {"+-5", 0},               // one sign only
      {" \t\n\v\f\r-42", -42},  // every white space byte is skipped
      {"+17", 17},
      {"12abc", 12},  // digits up to the first other character
      {"3 4", 3},
      {"00042", 42},
      {"33.3 ", 33},  // a ratio text reads as its whole part
      {"計測不能", 0},
      {std::string("7\0"
                   "8",
                   3),
       7},
      {"\xC2\xA0"
       "5",
       0},  // a UTF-8 no-break space is not white space
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"2147483648", -2147483647 - 1},  // beyond 32 bits: wraps around
      {"4294967296", 0},
      {"4294967301", 5},
      {"-4294967295", 1},
      {std::string(10000, '9'), -1},  // 10^10000 - 1 modulo 2^32, no hang
  };
  for (const auto& c : cases)
    EXPECT_EQ(ReadLong(c.text), c.value) << testing::PrintToString(c.text);
}

}  // namespace
}  // namespace quorvix
