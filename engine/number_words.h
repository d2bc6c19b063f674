#pragma once

#include <cstdint>
#include <string>

namespace navisaz {

// Persian words of a whole number as Windows-1256 text, in groups of three digits joined by " و ".
// Zero gives "صفر"; a negative number gives "منفي " and the words of its absolute value.
std::string NumberToWords(std::int64_t value);

}  // namespace navisaz
