/*
 * Checks how big integers are split into a sign and 32-bit words, and how they convert, calculate
 * and parse. Each stored form is tested in both directions: text is parsed, taken apart with
 * ToBits and rebuilt with FromBits.
 */
#include "platform/engine/Exceptions.h"
#include "platform/net/BigInteger.h"

#include <gtest/gtest.h>

using Platform::Net::BigInteger;

namespace {

// With no words, the sign field holds the value itself. Otherwise it is 1 or -1 and the words hold
// the magnitude, lowest first: {0, 1} is 0 + 1 * 2^32 = 4294967296.
struct StoredForm {
    const char* value;
    int32_t sign;
    std::vector<uint32_t> words;
};

// What System.Numerics.BigInteger stores for these values (read from Mono).
TEST(NetBigInteger, StoredFormMatchesTheRuntime) {
    const StoredForm cases[] = {
        {"0", 0, {}},
        {"1", 1, {}},
        {"-1", -1, {}},
        {"2147483647", 2147483647, {}},
        {"-2147483647", -2147483647, {}},
        {"-2147483648", -1, {0x80000000u}},
        {"2147483648", 1, {0x80000000u}},
        {"-2147483649", -1, {0x80000001u}},
        {"4294967296", 1, {0, 1}},
        {"1267650600228229401496703205376", 1, {0, 0, 0, 16}},
        {"-1267650600228229401496703205376", -1, {0, 0, 0, 16}},
    };
    for (const auto& form : cases) {
        BigInteger value = BigInteger::Parse(form.value);
        // Neither 99 nor {7} is expected by a case, so an output that ToBits leaves untouched
        // shows up as a mismatch.
        int32_t sign = 99;
        std::vector<uint32_t> words{7};
        value.ToBits(sign, words);
        EXPECT_EQ(sign, form.sign) << form.value;
        EXPECT_EQ(words, form.words) << form.value;
        EXPECT_EQ(value.ToString(), form.value);
        // A value without words is handed back as a null pointer, not as an empty vector; the two
        // read differently.
        BigInteger back = BigInteger::FromBits(sign, words.empty() ? nullptr : &words);
        EXPECT_EQ(back, value) << form.value;
    }
}

TEST(NetBigInteger, ConversionToInt32IsCheckedAndArithmeticIsExact) {
    EXPECT_EQ(static_cast<int32_t>(BigInteger::Parse("-2147483648")), INT32_MIN);
    EXPECT_EQ(BigInteger(INT32_MAX).ToInt32(), INT32_MAX);
    EXPECT_THROW(static_cast<int32_t>(BigInteger(int64_t(INT32_MAX) + 1)), Platform::OverflowException);
    EXPECT_THROW(BigInteger::Parse("-2147483649").ToInt32(), Platform::OverflowException);

    // Twice 2^63 - 1, plus 2, is 2^64, which no 64-bit integer can hold.
    BigInteger big = BigInteger(INT64_MAX) + BigInteger(INT64_MAX) + 2;
    EXPECT_EQ(big.ToString(), "18446744073709551616");
    EXPECT_EQ((big - BigInteger::Pow(2, 64)).ToString(), "0");
    EXPECT_EQ((BigInteger(50) - 100).ToString(), "-50");
    EXPECT_TRUE(BigInteger(-1) < BigInteger(0));
    EXPECT_EQ((-big).Sign(), -1);
    EXPECT_THROW(BigInteger::Parse("12a"), Platform::FormatException);
    EXPECT_THROW(BigInteger::Parse("-"), Platform::FormatException);
    EXPECT_THROW(BigInteger::Parse(""), Platform::FormatException);
}

// Forms the runtime never writes still read as sign times magnitude.
TEST(NetBigInteger, UnusualStoredFormsReadAsSignTimesMagnitude) {
    std::vector<uint32_t> highZero{5, 0};
    EXPECT_EQ(BigInteger::FromBits(1, &highZero).ToString(), "5");
    // Beside words only the sign of the first argument counts: -7 with magnitude 5 gives -5, not
    // -35.
    EXPECT_EQ(BigInteger::FromBits(-7, &highZero).ToString(), "-5");
    std::vector<uint32_t> none;
    // An empty vector is a magnitude of zero, so the result is 0, whereas a null pointer with sign
    // 1 gives 1.
    EXPECT_EQ(BigInteger::FromBits(1, &none).ToString(), "0");
}

} // namespace
