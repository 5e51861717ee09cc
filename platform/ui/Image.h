#pragma once

#include "platform/engine/Ref.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/SpriteAtlas.h"

#include <string>

namespace Platform {

// A picture of the interface: a sprite of a SpriteAtlas, by name, tinted by `color`; its alpha is the
// picture's opacity. Without a sprite it is a plain coloured rectangle.
class Image : public Graphic {
public:
    // Shows the sprite `name` of `atlas`; a name the atlas lacks leaves no sprite (and says so).
    void SetSprite(SpriteAtlas* atlas, std::string name);
    // The shown sprite, or null.
    const Sprite* sprite() const;
    const std::string& spriteName() const { return _spriteName; }

    float opacity() const { return color().a; }
    void SetOpacity(float opacity);

    // Sizes the element to the sprite's own size.
    void SetNativeSize();

private:
    Ref<SpriteAtlas> _atlas;
    std::string _spriteName;
};

} // namespace Platform
