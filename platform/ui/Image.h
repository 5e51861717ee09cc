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
    // Simple stretches the whole sprite over the rectangle; Sliced keeps the sprite's borders at their
    // size (in canvas units) and stretches the middle, for panels and buttons of any size.
    enum class Type { Simple, Sliced };

    Type type() const { return _type; }
    void SetType(Type type) { _type = type; }
    // Sliced borders are drawn this many times their size (rounder or tighter corners from one sprite).
    float borderScale() const { return _borderScale; }
    void SetBorderScale(float scale) { _borderScale = scale > 0 ? scale : 1; }

    // Shows the sprite `name` of `atlas`; a name the atlas lacks leaves no sprite (and says so).
    void SetSprite(SpriteAtlas* atlas, std::string name);
    // The shown sprite, or null.
    const Sprite* sprite() const;
    const std::string& spriteName() const { return _spriteName; }
    const SpriteAtlas* atlas() const { return _atlas.Get(); }

    float opacity() const { return color().a; }
    void SetOpacity(float opacity);

    // Sizes the element to the sprite's own size.
    void SetNativeSize();

    // For a window's backdrop over a screen that waits for the player (a menu): while it dims the
    // whole screen, what lies under it is drawn once and that picture is shown until it goes, so that
    // only the window itself is drawn again, and only when it changes.
    bool holdsBehind() const { return _holdsBehind; }
    void SetHoldsBehind(bool holds) { _holdsBehind = holds; }

private:
    Ref<SpriteAtlas> _atlas;
    Type _type = Type::Simple;
    float _borderScale = 1;
    std::string _spriteName;
    bool _holdsBehind = false;
};

} // namespace Platform
