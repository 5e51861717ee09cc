#pragma once

#include "platform/engine/Math.h"
#include "platform/ui/Rect.h"

namespace Platform::Gles {

class UiRenderer;

// Draws the ads of the desktop ad network over the game, as a phone's ad SDK would: the banner as a
// strip at the bottom, and full-screen ads as a cover with a countdown and a close control. Takes the
// pointer while it covers something: a press on the close control closes the full-screen ad.
class AdOverlay {
public:
    // Height of the banner strip on a screen of this size, in pixels.
    static float BannerHeight(int width, int height);
    // Where the close control of a full-screen ad sits.
    static Rect CloseControl(int width, int height);

    // Returns whether anything was drawn.
    bool Draw(UiRenderer& ui, int width, int height);
    // A press at a screen point (pixels, y up): true when an ad took it, so the game must not see it.
    bool Press(const Vector2& point, int width, int height);
    bool fullscreenShowing() const;
};

} // namespace Platform::Gles
