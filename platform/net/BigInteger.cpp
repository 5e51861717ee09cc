/*
 * Implements the big integer by keeping a Boost cpp_int inside the header's raw bytes and
 * forwarding arithmetic, comparison and conversion to it. The constructors build the Value in
 * `_storage`, the destructor ends it by hand, and everything in between reaches it through
 * value(). Parse and FromBits build a magnitude from its most significant part down and negate
 * last, while ToBits takes one apart from the low word up.
 */
#include "platform/net/BigInteger.h"

#include "platform/engine/Exceptions.h"

// GCC's optimizer warns about Boost's own limb code at -O3; that is not ours to fix.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <boost/multiprecision/cpp_int.hpp>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

#include <limits>
#include <new>
#include <utility>

namespace Platform::Net {

struct BigInteger::Value {
    boost::multiprecision::cpp_int v;
};

BigInteger::Value& BigInteger::value() {
    // The cpp_int type is known only in this file, so its fit is checked here: one larger than the
    // header's 32 bytes stops the build.
    static_assert(sizeof(Value) <= sizeof(_storage) && alignof(Value) <= 16,
                  "BigInteger's storage is too small");
    return *std::launder(reinterpret_cast<Value*>(_storage));
}
const BigInteger::Value& BigInteger::value() const {
    return *std::launder(reinterpret_cast<const Value*>(_storage));
}

BigInteger::BigInteger() {
    new (_storage) Value();
}
BigInteger::BigInteger(int32_t value) {
    new (_storage) Value{value};
}
BigInteger::BigInteger(int64_t value) {
    new (_storage) Value{value};
}
BigInteger::BigInteger(uint64_t value) {
    new (_storage) Value{value};
}
BigInteger::BigInteger(const BigInteger& other) {
    new (_storage) Value(other.value());
}
BigInteger::BigInteger(BigInteger&& other) noexcept {
    // The moved-from object still holds a live Value, because its destructor will run too.
    new (_storage) Value(std::move(other.value()));
}
BigInteger& BigInteger::operator=(const BigInteger& other) {
    // Assigns to the Value already there; a second placement new would leak the digits it owns.
    value().v = other.value().v;
    return *this;
}
BigInteger& BigInteger::operator=(BigInteger&& other) noexcept {
    value().v = std::move(other.value().v);
    return *this;
}
BigInteger::~BigInteger() {
    value().~Value();
}

int BigInteger::Sign() const {
    return value().v.sign();
}
bool BigInteger::IsZero() const {
    return value().v.is_zero();
}

BigInteger& BigInteger::operator+=(const BigInteger& other) {
    value().v += other.value().v;
    return *this;
}
BigInteger& BigInteger::operator-=(const BigInteger& other) {
    value().v -= other.value().v;
    return *this;
}
BigInteger& BigInteger::operator*=(const BigInteger& other) {
    value().v *= other.value().v;
    return *this;
}
BigInteger operator-(const BigInteger& a) {
    BigInteger result;
    result.value().v = -a.value().v;
    return result;
}
bool operator==(const BigInteger& a, const BigInteger& b) {
    return a.value().v == b.value().v;
}
bool operator<(const BigInteger& a, const BigInteger& b) {
    return a.value().v < b.value().v;
}

BigInteger BigInteger::Parse(std::string_view text) {
    // An empty text and a lone "-" both end at `start` and are refused; so is a leading '+'.
    size_t start = !text.empty() && text[0] == '-' ? 1 : 0;
    if (text.size() == start) {
        throw FormatException("The value could not be parsed.");
    }
    for (size_t i = start; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') {
            throw FormatException("The value could not be parsed.");
        }
    }
    BigInteger result;
    // For "-120" the value goes 1, 12, 120 and is then negated.
    for (size_t i = start; i < text.size(); ++i) {
        result.value().v *= 10;
        result.value().v += text[i] - '0';
    }
    if (start == 1) {
        result.value().v = -result.value().v;
    }
    return result;
}

BigInteger BigInteger::Pow(const BigInteger& base, uint32_t exponent) {
    BigInteger result;
    result.value().v = boost::multiprecision::pow(base.value().v, exponent);
    return result;
}

uint64_t BigInteger::BitLength() const {
    // Boost's msb throws for zero and for negative numbers, hence this case and the abs below: -8
    // has its top bit at index 3, giving 4.
    if (value().v.is_zero()) {
        return 0;
    }
    return boost::multiprecision::msb(boost::multiprecision::abs(value().v)) + 1;
}

std::string BigInteger::ToString() const {
    return value().v.str();
}

bool BigInteger::FitsInt32() const {
    return value().v >= std::numeric_limits<int32_t>::min() &&
           value().v <= std::numeric_limits<int32_t>::max();
}

BigInteger::operator int32_t() const {
    if (!FitsInt32()) {
        throw OverflowException("Value was either too large or too small for an Int32.");
    }
    return value().v.convert_to<int32_t>();
}

bool BigInteger::HasWords() const {
    // The lower bound is strict, unlike in FitsInt32: -2147483648 fits an int but is stored as
    // sign -1 and the word 0x80000000.
    return !(value().v > std::numeric_limits<int32_t>::min() &&
             value().v <= std::numeric_limits<int32_t>::max());
}

void BigInteger::ToBits(int32_t& sign, std::vector<uint32_t>& words) const {
    words.clear();
    if (!HasWords()) {
        sign = value().v.convert_to<int32_t>();
        return;
    }
    sign = value().v.sign() < 0 ? -1 : 1;
    boost::multiprecision::cpp_int magnitude = boost::multiprecision::abs(value().v);
    // Low word first: 2^32 + 5 gives {5, 1}. Stopping at zero leaves no high zero word.
    while (!magnitude.is_zero()) {
        words.push_back(static_cast<uint32_t>(magnitude & 0xFFFFFFFFu));
        magnitude >>= 32;
    }
}

BigInteger BigInteger::FromBits(int32_t sign, const std::vector<uint32_t>* words) {
    BigInteger result;
    if (words == nullptr) {
        result.value().v = sign;
        return result;
    }
    // From the high word down: {5, 1} goes 1, then 2^32, then 2^32 + 5. An empty list gives 0,
    // whatever the sign.
    for (size_t i = words->size(); i-- > 0;) {
        result.value().v <<= 32;
        result.value().v |= (*words)[i];
    }
    if (sign < 0) {
        result.value().v = -result.value().v;
    }
    return result;
}

bool BigInteger::ExceedsStoredBits(const std::vector<uint32_t>& words) {
    size_t used = words.size();
    while (used > 0 && words[used - 1] == 0) {
        --used;
    }
    if (used == 0) {
        return false;
    }
    // __builtin_clz is undefined for 0, so the high zero words had to go first. 257 full words
    // make exactly 8224 bits and pass; a non-zero 258th makes at least 8225.
    uint64_t bits = uint64_t(used - 1) * 32 + uint64_t(32 - __builtin_clz(words[used - 1]));
    return bits > MaxStoredBits;
}

} // namespace Platform::Net
