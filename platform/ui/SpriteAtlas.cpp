#include "platform/ui/SpriteAtlas.h"

namespace Platform {

const Sprite& SpriteAtlas::Add(std::string name, const Vector2& size) {
    Sprite& sprite = _sprites[name];
    sprite.name = std::move(name);
    sprite.size = size;
    return sprite;
}

const Sprite* SpriteAtlas::GetSprite(std::string_view name) const {
    auto it = _sprites.find(name);
    return it == _sprites.end() ? nullptr : &it->second;
}

} // namespace Platform
