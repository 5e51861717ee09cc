#include "platform/net/BigInteger.h"

#include "platform/engine/Exceptions.h"

#include <limits>

namespace Platform::Net {

BigInteger BigInteger::Parse(std::string_view text) {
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
    for (size_t i = start; i < text.size(); ++i) {
        result._value *= 10;
        result._value += text[i] - '0';
    }
    if (start == 1) {
        result._value = -result._value;
    }
    return result;
}

BigInteger BigInteger::Pow(const BigInteger& base, uint32_t exponent) {
    BigInteger result;
    result._value = boost::multiprecision::pow(base._value, exponent);
    return result;
}

uint64_t BigInteger::BitLength() const {
    if (_value.is_zero()) {
        return 0;
    }
    return boost::multiprecision::msb(boost::multiprecision::abs(_value)) + 1;
}

std::string BigInteger::ToString() const {
    return _value.str();
}

bool BigInteger::FitsInt32() const {
    return _value >= std::numeric_limits<int32_t>::min() && _value <= std::numeric_limits<int32_t>::max();
}

BigInteger::operator int32_t() const {
    if (!FitsInt32()) {
        throw OverflowException("Value was either too large or too small for an Int32.");
    }
    return _value.convert_to<int32_t>();
}

bool BigInteger::HasWords() const {
    return !(_value > std::numeric_limits<int32_t>::min() && _value <= std::numeric_limits<int32_t>::max());
}

void BigInteger::ToBits(int32_t& sign, std::vector<uint32_t>& words) const {
    words.clear();
    if (!HasWords()) {
        sign = _value.convert_to<int32_t>();
        return;
    }
    sign = _value.sign() < 0 ? -1 : 1;
    boost::multiprecision::cpp_int magnitude = boost::multiprecision::abs(_value);
    while (!magnitude.is_zero()) {
        words.push_back(static_cast<uint32_t>(magnitude & 0xFFFFFFFFu));
        magnitude >>= 32;
    }
}

BigInteger BigInteger::FromBits(int32_t sign, const std::vector<uint32_t>* words) {
    BigInteger result;
    if (words == nullptr) {
        result._value = sign;
        return result;
    }
    for (size_t i = words->size(); i-- > 0;) {
        result._value <<= 32;
        result._value |= (*words)[i];
    }
    if (sign < 0) {
        result._value = -result._value;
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
    uint64_t bits = uint64_t(used - 1) * 32 + uint64_t(32 - __builtin_clz(words[used - 1]));
    return bits > MaxStoredBits;
}

} // namespace Platform::Net
