#pragma once

#include "platform/nrbf/RecordTypes.h"

#include <bit>
#include <compare>
#include <cstdint>
#include <string>
#include <type_traits>

namespace Platform::Net {

// The .NET primitives that have no C++ counterpart, kept exactly as the stream holds them.
struct Decimal {
    std::string text; // invariant-culture text, as the stream stores it ("9.25")
    bool operator==(const Decimal&) const = default;
};
struct TimeSpan {
    int64_t ticks = 0; // 100 ns units
    bool operator==(const TimeSpan&) const = default;
};
struct DateTime {
    uint64_t data = 0; // ticks in the low 62 bits, the kind in the top two
    bool operator==(const DateTime&) const = default;
};

// C++ types that are .NET primitives, with their stream codes and bits (see Nrbf::Value). Decimal is a
// primitive too but carries text, so it is handled where values are built and read.
template <class T>
struct PrimitiveTraits {
    static constexpr bool IsPrimitive = false;
};

#define TOLVANE_NET_PRIMITIVE(Type, Code)                                                                    \
    template <>                                                                                              \
    struct PrimitiveTraits<Type> {                                                                           \
        static constexpr bool IsPrimitive = true;                                                            \
        static constexpr Nrbf::PrimitiveType Primitive = Nrbf::PrimitiveType::Code;                          \
    };

TOLVANE_NET_PRIMITIVE(bool, Boolean)
TOLVANE_NET_PRIMITIVE(uint8_t, Byte)
TOLVANE_NET_PRIMITIVE(int8_t, SByte)
TOLVANE_NET_PRIMITIVE(char16_t, Char)
TOLVANE_NET_PRIMITIVE(int16_t, Int16)
TOLVANE_NET_PRIMITIVE(uint16_t, UInt16)
TOLVANE_NET_PRIMITIVE(int32_t, Int32)
TOLVANE_NET_PRIMITIVE(uint32_t, UInt32)
TOLVANE_NET_PRIMITIVE(int64_t, Int64)
TOLVANE_NET_PRIMITIVE(uint64_t, UInt64)
TOLVANE_NET_PRIMITIVE(float, Single)
TOLVANE_NET_PRIMITIVE(double, Double)
TOLVANE_NET_PRIMITIVE(TimeSpan, TimeSpan)
TOLVANE_NET_PRIMITIVE(DateTime, DateTime)
#undef TOLVANE_NET_PRIMITIVE

template <class T>
concept FixedPrimitive = PrimitiveTraits<T>::IsPrimitive;

template <FixedPrimitive T>
uint64_t ToBits(T value) {
    if constexpr (std::is_same_v<T, bool>) {
        return value ? 1 : 0;
    } else if constexpr (std::is_same_v<T, float>) {
        return std::bit_cast<uint32_t>(value);
    } else if constexpr (std::is_same_v<T, double>) {
        return std::bit_cast<uint64_t>(value);
    } else if constexpr (std::is_same_v<T, TimeSpan>) {
        return static_cast<uint64_t>(value.ticks);
    } else if constexpr (std::is_same_v<T, DateTime>) {
        return value.data;
    } else {
        return static_cast<uint64_t>(static_cast<std::make_unsigned_t<T>>(value));
    }
}

template <FixedPrimitive T>
T FromBits(uint64_t bits) {
    if constexpr (std::is_same_v<T, bool>) {
        return bits != 0;
    } else if constexpr (std::is_same_v<T, float>) {
        return std::bit_cast<float>(static_cast<uint32_t>(bits));
    } else if constexpr (std::is_same_v<T, double>) {
        return std::bit_cast<double>(bits);
    } else if constexpr (std::is_same_v<T, TimeSpan>) {
        return TimeSpan{static_cast<int64_t>(bits)};
    } else if constexpr (std::is_same_v<T, DateTime>) {
        return DateTime{bits};
    } else {
        return static_cast<T>(static_cast<std::make_unsigned_t<T>>(bits));
    }
}

} // namespace Platform::Net
