#include "gameplay/shop/ShopSkins.h"

#include <nlohmann/json.hpp>

namespace Gameplay::Shop::Config {

// Defined here, not with the json library's macros in the header, so that its header stays out of every
// file that sees the record.
void to_json(nlohmann::json& j, const PreviewAvatar& avatar) {
    j["id"] = avatar.id;
    j["sprite"] = avatar.sprite;
}

void from_json(const nlohmann::json& j, PreviewAvatar& avatar) {
    const PreviewAvatar defaults;
    avatar.id = j.value("id", defaults.id);
    avatar.sprite = j.value("sprite", defaults.sprite);
}

void to_json(nlohmann::json& j, const ShopSkins& skins) {
    j["planes"] = skins.planes;
    j["bombs"] = skins.bombs;
}

void from_json(const nlohmann::json& j, ShopSkins& skins) {
    const ShopSkins defaults;
    skins.planes = j.value("planes", defaults.planes);
    skins.bombs = j.value("bombs", defaults.bombs);
}

} // namespace Gameplay::Shop::Config
