#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace Gameplay::Shop::Config {

// The picture of one skin in the skins sprite atlas.
struct PreviewAvatar {
    int32_t id = 0;
    std::string sprite;
};

// The "ShopSkins" record: skin pictures for the shop, the reward and the unlocked windows.
struct ShopSkins {
    std::vector<PreviewAvatar> planes;
    std::vector<PreviewAvatar> bombs;

    // The first entry with the wanted id in the given list, if any.
    static const PreviewAvatar* Find(const std::vector<PreviewAvatar>& list, int32_t id) {
        for (const auto& avatar : list) {
            if (avatar.id == id) {
                return &avatar;
            }
        }
        return nullptr;
    }
};

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(PreviewAvatar, id, sprite)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(ShopSkins, planes, bombs)

} // namespace Gameplay::Shop::Config
