#pragma once

#include "gameplay/flight/PlanesManager.h"
#include "gameplay/skins/Skin.h"

#include <vector>

namespace Content::Flight {

// The looks of the flight scene's planes and bombs: one plane template (a paper plane in the skin's own
// colour, with a death burst of that colour) for every plane skin of the catalogue, and one bomb model
// for every bomb skin. Templates are made once per skin id and kept for the whole run.
class FlightSkins {
public:
    static std::vector<Gameplay::Fly::PlanesManager::PlaneSkin>
    PlaneSkins(const std::vector<Gameplay::Skins::Skin>& catalogue);
    static std::vector<Gameplay::Fly::PlanesManager::BombSkin>
    BombSkins(const std::vector<Gameplay::Skins::Skin>& catalogue);
    // A skin's colour: a fixed palette by id, repeating past its end.
    static Platform::Color PlaneColor(int id);
    static Platform::Color BombColor(int id);
};

} // namespace Content::Flight
