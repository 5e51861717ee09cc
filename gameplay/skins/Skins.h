#pragma once

#include "gameplay/skins/Skin.h"

#include <cstdint>
#include <nlohmann/json.hpp>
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

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Skins, planes, bombs, startPlaneId, startBombId)

} // namespace Gameplay::Skins
