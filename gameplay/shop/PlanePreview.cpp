/*
 * Puts the plane and bomb sprites into two independent images; each setter checks its own image,
 * so a preview with only one still works.
 */
#include "gameplay/shop/PlanePreview.h"

namespace Gameplay::Shop {

void PlanePreview::SetPlane(Platform::SpriteAtlas* atlas, const std::string& spriteName) {
    if (Platform::Image* image = plane.Get()) {
        image->SetSprite(atlas, spriteName);
    }
}

void PlanePreview::SetBomb(Platform::SpriteAtlas* atlas, const std::string& spriteName) {
    if (Platform::Image* image = bomb.Get()) {
        image->SetSprite(atlas, spriteName);
    }
}

} // namespace Gameplay::Shop
