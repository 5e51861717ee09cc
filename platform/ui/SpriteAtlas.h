#pragma once

#include "platform/engine/Object.h"
#include "platform/ui/Sprite.h"

#include <map>
#include <string>
#include <string_view>

namespace Platform {

// A set of sprites looked up by name (skin previews, icons). A shared resource, not a component;
// sprites keep their addresses while the atlas lives.
class SpriteAtlas : public Object {
public:
    explicit SpriteAtlas(std::string name = "SpriteAtlas") : _name(std::move(name)) {}

    const std::string& name() const { return _name; }
    // Adds or replaces a sprite.
    const Sprite& Add(std::string name, const Vector2& size);
    // The sprite of that name, or null.
    const Sprite* GetSprite(std::string_view name) const;
    size_t spriteCount() const { return _sprites.size(); }

private:
    std::string _name;
    std::map<std::string, Sprite, std::less<>> _sprites;
};

} // namespace Platform
