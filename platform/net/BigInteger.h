#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Net {

// A signed integer of unbounded size (every currency amount), with the arithmetic the game needs and the
// form .NET's System.Numerics.BigInteger stores: a sign word and the magnitude's 32-bit words.
//
// Boost.Multiprecision's cpp_int does the work, kept in BigInteger.cpp: its headers are heavy and reach
// every file that sees a wallet, so this header holds the value in place as opaque storage.
class BigInteger {
public:
    // The largest amount a save file may hold: the 8,192 bits the debug panel's formulas are bounded by
    // (about 2466 decimal digits, far beyond any balance the game pays out), plus one 32-bit word of
    // head-room, so that what levels pay on top of the largest formula still reads. A stored amount
    // beyond it is damage.
    static constexpr uint64_t MaxStoredBits = 8192 + 32;

    BigInteger();
    BigInteger(int32_t value);  // NOLINT: implicit, as .NET converts from int
    BigInteger(int64_t value);  // NOLINT
    BigInteger(uint64_t value); // NOLINT
    BigInteger(const BigInteger& other);
    BigInteger(BigInteger&& other) noexcept;
    BigInteger& operator=(const BigInteger& other);
    BigInteger& operator=(BigInteger&& other) noexcept;
    ~BigInteger();

    // Decimal digits with an optional leading '-'; anything else is a FormatException.
    static BigInteger Parse(std::string_view text);
    static BigInteger Pow(const BigInteger& base, uint32_t exponent);

    // -1, 0 or 1.
    int Sign() const;
    bool IsZero() const;
    // Bits of the magnitude, without leading zeros: 0 for zero, 1 for ±1, 65 for 2^64.
    uint64_t BitLength() const;
    // Decimal digits, '-' for negatives, no grouping.
    std::string ToString() const;

    // The explicit conversion to a 32-bit integer: an OverflowException outside its range.
    explicit operator int32_t() const;
    int32_t ToInt32() const { return static_cast<int32_t>(*this); }
    bool FitsInt32() const;

    // .NET's stored form: values that fit in 32 bits except int.MinValue have no words and the value in
    // `sign`; all others have sign +1 or -1 and the magnitude as little-endian words, no high zero word.
    void ToBits(int32_t& sign, std::vector<uint32_t>& words) const;
    bool HasWords() const;
    // The inverse; any words (high zero words, sign 0 with words) are read as sign × magnitude.
    static BigInteger FromBits(int32_t sign, const std::vector<uint32_t>* words);
    // Whether the magnitude that `words` hold needs more than MaxStoredBits bits (high zero words aside).
    static bool ExceedsStoredBits(const std::vector<uint32_t>& words);

    BigInteger& operator+=(const BigInteger& other);
    BigInteger& operator-=(const BigInteger& other);
    BigInteger& operator*=(const BigInteger& other);
    friend BigInteger operator+(BigInteger a, const BigInteger& b) { return a += b; }
    friend BigInteger operator-(BigInteger a, const BigInteger& b) { return a -= b; }
    friend BigInteger operator*(BigInteger a, const BigInteger& b) { return a *= b; }
    friend BigInteger operator-(const BigInteger& a);
    friend bool operator==(const BigInteger& a, const BigInteger& b);
    friend bool operator<(const BigInteger& a, const BigInteger& b);
    friend bool operator>(const BigInteger& a, const BigInteger& b) { return b < a; }
    friend bool operator<=(const BigInteger& a, const BigInteger& b) { return !(b < a); }
    friend bool operator>=(const BigInteger& a, const BigInteger& b) { return !(a < b); }

private:
    struct Value; // the cpp_int, defined in BigInteger.cpp
    Value& value();
    const Value& value() const;

    // Room for the cpp_int itself (checked where it is defined), so a value needs no allocation of its own.
    alignas(16) std::byte _storage[32];
};

} // namespace Platform::Net
