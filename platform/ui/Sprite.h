#pragma once

#include "platform/engine/Math.h"

#include <functional>
#include <memory>
#include <string>

namespace Platform {

class Mesh;

// A named picture of a sprite atlas, with its size in reference pixels. No image files back the game's
// sprites: the render back end makes each one's pixels from `source` when it first draws the atlas.
struct Sprite {
    enum class Source {
        Blank,       // plain white, tinted by the image that shows it
        RoundedRect, // white, with corners of `cornerRadius` pixels
        Circle,      // a white disc filling the sprite
        Mesh,        // `mesh` rendered in `meshColor`, turned by `meshEulerAngles`, on a clear ground
        Painted,     // `paint` sampled over the sprite (icons): colour and coverage at a point
    };
    // A point of the sprite from (0, 0) bottom left to (1, 1) top right, to its colour; alpha 0 is clear.
    using Painter = std::function<Color(Vector2)>;

    std::string name;
    Vector2 size{0, 0};
    // Nine-slice borders in sprite pixels (left, bottom, right, top): a sliced image keeps them at
    // their size and stretches only the middle.
    Vector4 border{0, 0, 0, 0};
    Source source = Source::Blank;
    float cornerRadius = 0;
    std::shared_ptr<const Mesh> mesh;
    Color meshColor = Color::White();
    Vector3 meshEulerAngles{-25, 145, 0};
    Painter paint;
};

} // namespace Platform
