#pragma once

#include "platform/engine/Math.h"

#include <string>

namespace Platform {

// A named picture of a sprite atlas, with its size in reference pixels.
struct Sprite {
    std::string name;
    Vector2 size{0, 0};
};

} // namespace Platform
