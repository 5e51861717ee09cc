#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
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

// JSON members by field name; members the text lacks keep the defaults (ShopSkins.cpp).
void to_json(nlohmann::json& json, const PreviewAvatar& avatar);
void from_json(const nlohmann::json& json, PreviewAvatar& avatar);
void to_json(nlohmann::json& json, const ShopSkins& skins);
void from_json(const nlohmann::json& json, ShopSkins& skins);

} // namespace Gameplay::Shop::Config
