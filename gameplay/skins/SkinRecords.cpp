#include "gameplay/skins/Skin.h"
#include "gameplay/skins/Skins.h"

#include <nlohmann/json.hpp>

namespace Gameplay::Skins {

// Defined here, not with the json library's macros in the headers, so that its header stays out of every
// file that sees a skin.
void to_json(nlohmann::json& j, const Skin& skin) {
    j["id"] = skin.id;
    j["parentId"] = skin.parentId;
    j["isFolding"] = skin.isFolding;
    j["planeId"] = skin.planeId;
}

void from_json(const nlohmann::json& j, Skin& skin) {
    const Skin defaults;
    skin.id = j.value("id", defaults.id);
    skin.parentId = j.value("parentId", defaults.parentId);
    skin.isFolding = j.value("isFolding", defaults.isFolding);
    skin.planeId = j.value("planeId", defaults.planeId);
}

void to_json(nlohmann::json& j, const Skins& skins) {
    j["planes"] = skins.planes;
    j["bombs"] = skins.bombs;
    j["startPlaneId"] = skins.startPlaneId;
    j["startBombId"] = skins.startBombId;
}

void from_json(const nlohmann::json& j, Skins& skins) {
    const Skins defaults;
    skins.planes = j.value("planes", defaults.planes);
    skins.bombs = j.value("bombs", defaults.bombs);
    skins.startPlaneId = j.value("startPlaneId", defaults.startPlaneId);
    skins.startBombId = j.value("startBombId", defaults.startBombId);
}

} // namespace Gameplay::Skins
