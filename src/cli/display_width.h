// How many terminal columns a UTF-8 text takes: East Asian wide and
// full-width characters take two, everything else one (a byte that is not
// part of a well-formed sequence counts as one column).
#pragma once

#include <cstddef>
#include <string_view>

namespace quorvix::cli {

size_t DisplayWidth(std::string_view utf8);

}  // namespace quorvix::cli
