#pragma once

#include "gameplay/skins/Skin.h"

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <vector>

namespace Gameplay::Skins {

// The skin catalogue: the "Skins" config. Read once, when the skins manager is created.
struct Skins {
    // Catalogue of plane skins, in display order.
    std::vector<Skin> planes;
    // Catalogue of bomb skins, in display order.
    std::vector<Skin> bombs;
    // Kept with the record; the game starts every player on skin 1 of each kind regardless.
    int32_t startPlaneId = 0;
    int32_t startBombId = 0;

    friend bool operator==(const Skins&, const Skins&) = default;
};

// JSON members by field name; members the text lacks keep the defaults (SkinRecords.cpp).
void to_json(nlohmann::json& json, const Skins& skins);
void from_json(const nlohmann::json& json, Skins& skins);

} // namespace Gameplay::Skins
