#pragma once

#include "platform/engine/Object.h"
#include "platform/ui/Sprite.h"

#include <map>
#include <memory>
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
    const Sprite& Add(Sprite sprite);
    // A sprite drawn from a mesh (a skin's preview), made by the render back end.
    const Sprite& AddMeshPreview(std::string name, const Vector2& size, std::shared_ptr<const Mesh> mesh,
                                 const Color& color);
    // The sprite of that name, or null.
    const Sprite* GetSprite(std::string_view name) const;
    size_t spriteCount() const { return _sprites.size(); }
    const std::map<std::string, Sprite, std::less<>>& sprites() const { return _sprites; }
    // Changes whenever a sprite is added or replaced, so that a renderer knows to make its pixels again.
    unsigned revision() const { return _revision; }

private:
    std::string _name;
    std::map<std::string, Sprite, std::less<>> _sprites;
    unsigned _revision = 0;
};

} // namespace Platform
