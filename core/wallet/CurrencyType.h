#pragma once

#include "core/storage/GameAssembly.h"
#include "platform/net/EnumTraits.h"

#include <cstdint>

// The game's currencies (the wallet's keys); Money is the only one.
enum class CurrencyType : int32_t { Money = 0 };

template <>
struct Platform::Net::EnumTraits<CurrencyType> {
    static constexpr std::string_view FullName = "CurrencyType";
    static constexpr std::string_view Assembly = Core::GameAssembly;
};
