#pragma once

#include <string_view>

namespace Platform::Net {

// What the save file records for an enumeration: its .NET full name (nested types with '+',
// "Gameplay.Skins.SkinsManager+SkinType") and its library. The game specializes it for each enum that
// reaches the file:
//
//   template <> struct Platform::Net::EnumTraits<CurrencyType> {
//       static constexpr std::string_view FullName = "CurrencyType";
//       static constexpr std::string_view Assembly = Core::GameAssembly;
//   };
template <class E>
struct EnumTraits;

template <class E>
concept NetEnum = std::is_enum_v<E> && requires {
    { EnumTraits<E>::FullName } -> std::convertible_to<std::string_view>;
    { EnumTraits<E>::Assembly } -> std::convertible_to<std::string_view>;
};

} // namespace Platform::Net
