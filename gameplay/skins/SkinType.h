#pragma once

#include "core/storage/GameAssembly.h"
#include "platform/net/EnumTraits.h"

#include <cstdint>

namespace Gameplay::Skins {

// The kinds of skin (SkinsManager's nested SkinType): the keys of the stored skin dictionaries.
enum class SkinType : int32_t { Plane = 0, Bomb = 1 };

// Registers the value store's dictionaries keyed by SkinType ("PurchasedSkins", "SelectedSkins") with the
// save file's type registry. Idempotent. Every program that includes this header registers them before
// main, so a save file holding them reads wherever skins exist.
void RegisterSkinSaveTypes();

namespace Detail {
inline const bool SkinSaveTypesRegistered = (RegisterSkinSaveTypes(), true);
} // namespace Detail

} // namespace Gameplay::Skins

template <>
struct Platform::Net::EnumTraits<Gameplay::Skins::SkinType> {
    static constexpr std::string_view FullName = "Gameplay.Skins.SkinsManager+SkinType";
    static constexpr std::string_view Assembly = Core::GameAssembly;
};
