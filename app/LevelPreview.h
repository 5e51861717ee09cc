#pragma once

#include "content/flight/LevelDescription.h"

#include <string>

namespace App {

// A level seen from straight above through an orthographic camera over its whole length, drawn by the
// game's renderer in a hidden window (offscreen without a display): the ground, the path's finish gate,
// rings, obstacles and crate walls as the flight scene builds them, at the start of the flight.
class LevelPreview {
public:
    // Width of the picture when no size is asked for; its height then follows the level's shape.
    static constexpr int DefaultWidth = 1800;

    enum class Result { Written, NotWritten, NoRenderer };

    // Writes `file` (PNG) of `width` x `height` pixels; 0 for either picks the level's own proportions.
    static Result Write(const Content::Flight::LevelDescription& level, const std::string& file, int width,
                        int height, std::string& error);
};

} // namespace App
