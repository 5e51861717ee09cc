#pragma once

#include "platform/net/BigInteger.h"

#include <cstdint>
#include <string_view>

namespace Debug {

// Reads the testers' amount formulas: whole decimal numbers combined with + and -, * (or ×), ^ (power,
// right-associative, binding tighter than a leading minus: -2^2 is -4), unary + and -, and brackets.
// Spaces are ignored; the Unicode minus sign (−) reads as '-'. Evaluated exactly over big integers.
//
// Errors: an empty or malformed text is a FormatException naming what was expected and where; a negative
// exponent is an ArgumentOutOfRangeException; a number, an intermediate value or the result with more
// than MaxBits bits is an OverflowException, raised before the work is done, so `2^100000000` is refused
// at once instead of filling the memory. Brackets and signs nest at most MaxDepth deep.
class ExpressionEvaluator {
public:
    static constexpr uint64_t MaxBits = 8192; // about 2466 decimal digits
    static constexpr int MaxDepth = 200;

    static Platform::Net::BigInteger Evaluate(std::string_view expression);
};

} // namespace Debug
