#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/SpriteAtlas.h"

#include <string>

namespace Gameplay::Shop {

// The shop's picture of the plane and the bomb the player has chosen (or is trying on). Either image
// may be left empty; setting its picture then does nothing.
class PlanePreview : public Platform::Component {
public:
    Platform::Ref<Platform::Image> plane;
    Platform::Ref<Platform::Image> bomb;

    PlanePreview() { SetReceivesUpdates(false); }

    // The sprite `spriteName` of `atlas`; an empty name clears the picture.
    void SetPlane(Platform::SpriteAtlas* atlas, const std::string& spriteName);
    void SetBomb(Platform::SpriteAtlas* atlas, const std::string& spriteName);
};

} // namespace Gameplay::Shop
