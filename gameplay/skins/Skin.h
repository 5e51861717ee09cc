#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>

namespace Gameplay::Skins {

// One entry of a skin catalogue, from the "Skins" config. Designer data.
struct Skin {
    // The skin's id within its kind; ids of plane and bomb skins are independent.
    int32_t id = 0;
    // The skin of the same list that must be bought first; an id the list lacks sets no condition.
    int32_t parentId = 0;
    // Buying it gives the player a new plane to fold (plane skins only).
    bool isFolding = false;
    // The fold plane this skin stands for; meaningful only with isFolding.
    int32_t planeId = 0;

    friend bool operator==(const Skin&, const Skin&) = default;
};

// JSON members by field name; members the text lacks keep the defaults (SkinRecords.cpp).
void to_json(nlohmann::json& json, const Skin& skin);
void from_json(const nlohmann::json& json, Skin& skin);

} // namespace Gameplay::Skins
