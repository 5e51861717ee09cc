#pragma once

#include "gameplay/flight/Level.h"

#include <vector>

namespace Content::Flight {

// Every flight level, in play order, built once from the level files and kept for the whole run. The
// flight scene's LevelController lists them. Throws when a level file is malformed.
const std::vector<Gameplay::Fly::Level>& Levels();

} // namespace Content::Flight
