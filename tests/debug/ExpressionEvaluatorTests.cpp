/*
 * Checks a parser and calculator for whole-number formulas of unlimited sign and bounded size.
 * Accepted texts are compared as decimal strings, so values beyond 64 bits are checked digit by
 * digit. Refusals fall into three kinds: FormatException for bad syntax or deep nesting,
 * ArgumentOutOfRangeException for a negative exponent, and OverflowException for a value past
 * MaxBits.
 */
#include "debug/ExpressionEvaluator.h"
#include "platform/engine/Exceptions.h"

#include <gtest/gtest.h>

using Debug::ExpressionEvaluator;
using Platform::Net::BigInteger;

namespace {

struct Case {
    const char* text;
    const char* value; // decimal
};

TEST(ExpressionEvaluatorTest, ReadsFormulasExactly) {
    // Several rows separate two possible readings: 2^3^2 is 2^9 = 512 and not 8^2 = 64, and 10-4-3
    // is 3 and not 10-1 = 9.
    const Case cases[] = {
        {"1000", "1000"},
        {"  42 ", "42"},
        {"007", "7"},
        {"2+3*4", "14"},      // product before sum
        {"(2+3)*4", "20"},    // brackets first
        {"10-4-3", "3"},      // left to right
        {"2^3^2", "512"},     // right-associative power
        {"-2^2", "-4"},       // power binds tighter than the sign
        {"(-2)^3", "-8"},     // odd power of a negative
        {"2^-0", "1"},        // signed exponent, zero
        {"--5", "5"},         // signs stack
        {"-(3-10)", "7"},     //
        {"+5", "5"},          //
        {"3 × 4", "12"},      // the multiplication sign
        {"10 − 3", "7"},      // the minus sign
        {"0^0", "1"},         //
        {"0^999999999", "0"}, // huge exponents of 0, 1 and -1 are cheap
        {"1^4000000000", "1"},
        {"(-1)^4000000001", "-1"},
        {"(-1)^4000000000", "1"},
        {"2^64", "18446744073709551616"},
        {"2^64*2^64+1", "340282366920938463463374607431768211457"},
        {"99999999999999999999999*10", "999999999999999999999990"},
        {"-(2^100)+2^100", "0"},
    };
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(ExpressionEvaluator::Evaluate(text).ToString(), value) << text;
    }
}

TEST(ExpressionEvaluatorTest, RefusesEmptyAndMalformedTexts) {
    // Division, decimal points, exponent notation and hexadecimal are not part of the grammar, so
    // they fail like any stray character. A blank text is an error too, not zero.
    for (const char* text : {"", "   ", "1+", "*2", "2 3", "(1+2", "1+2)", "()", "abc", "1.5", "10/2", "1e3",
                             "{0}", "2^", "0x10"}) {
        EXPECT_THROW(ExpressionEvaluator::Evaluate(text), Platform::FormatException) << '"' << text << '"';
    }
    // The syntax is valid here, since a signed exponent is read and 2^-0 gives 1; it is the value
    // of the exponent that is refused.
    EXPECT_THROW(ExpressionEvaluator::Evaluate("2^-1"), Platform::ArgumentOutOfRangeException);
}

TEST(ExpressionEvaluatorTest, RefusesResultsPastTheBoundWithoutComputingThem) {
    const uint64_t max = ExpressionEvaluator::MaxBits;
    // The largest allowed power of two, and one bit more.
    EXPECT_EQ(ExpressionEvaluator::Evaluate("2^" + std::to_string(max - 1)).BitLength(), max);
    // The bound holds for intermediate values as well: 3^max * 0 is refused although the product
    // would be zero. Long literals and exponents too big for a machine integer must end in the
    // same error.
    for (std::string text : {"2^" + std::to_string(max), std::string("2^100000000"), std::string("10^10^10"),
                             "3^" + std::to_string(max) + "*0", "(2^" + std::to_string(max - 1) + ")*2",
                             std::string(3000, '9'), "2^" + std::string(40, '9')}) {
        // A plain EXPECT_THROW would not look at the message, which has to tell the user that the
        // number is too large.
        try {
            ExpressionEvaluator::Evaluate(text);
            ADD_FAILURE() << text.substr(0, 40) << " was accepted";
        } catch (const Platform::OverflowException& error) {
            EXPECT_NE(std::string(error.what()).find("too large"), std::string::npos) << error.what();
        }
    }
}

TEST(ExpressionEvaluatorTest, DeepNestingIsAnErrorNotACrash) {
    const int deep = ExpressionEvaluator::MaxDepth + 1;
    EXPECT_THROW(ExpressionEvaluator::Evaluate(std::string(deep, '(') + "1" + std::string(deep, ')')),
                 Platform::FormatException);
    // Stacked signs count as nesting just as brackets do, so a long run of them hits the depth
    // limit.
    EXPECT_THROW(ExpressionEvaluator::Evaluate(std::string(100000, '-') + "1"), Platform::FormatException);
    const int shallow = ExpressionEvaluator::MaxDepth - 1;
    EXPECT_EQ(ExpressionEvaluator::Evaluate(std::string(shallow, '(') + "1" + std::string(shallow, ')')),
              BigInteger(1));
}

} // namespace
