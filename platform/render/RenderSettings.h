#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace Platform {

// The look of a scene's surroundings: a sky that blends from the horizon colour up to the top colour,
// a flat ground, fog that fades distant things into the horizon colour, and the sun. A scene places
// one anywhere; without one the renderer lights and fogs with these defaults and draws neither sky nor
// ground (the frame is cleared to the horizon colour). Colours are linear 0..1.
class RenderSettings : public Component {
public:
    RenderSettings() {
        SetReceivesUpdates(false);
        SetDrawnAs(DrawnAs::Settings);
    }

    Color skyTopColor{0.33f, 0.62f, 0.96f};
    Color skyHorizonColor{0.80f, 0.91f, 1.0f};
    bool drawGround = true;
    Color groundColor{0.55f, 0.82f, 0.52f};
    float groundHeight = -3;
    // A rectangle of the ground (least x, least z, greatest x, greatest z) that the scene's own land
    // covers wholly, its grass too: while the view sees none of the ground outside it, the ground is not
    // drawn (every pixel of it would be hidden, and the software renderer pays for hidden pixels as
    // well). Empty (least above greatest): none.
    Vector4 groundCover{1, 1, -1, -1};
    // Fog starts at `fogStart` world units from the camera and hides everything from `fogEnd` on.
    float fogStart = 70;
    float fogEnd = 380;
    // Direction the sunlight travels (it need not be normalised).
    Vector3 sunDirection{-0.35f, -1.0f, 0.45f};
    float ambient = 0.55f; // light on surfaces facing away from the sun

    // The enabled settings of the loaded scenes (the active scene's first), or null.
    static const RenderSettings* Current();
};

} // namespace Platform
