/*
 * Stores sprites in a map keyed by name and hands out references into it. Adding under a known
 * name overwrites that entry in place, so its address holds, and both Add overloads raise the
 * revision.
 */
#include "platform/ui/SpriteAtlas.h"

namespace Platform {

const Sprite& SpriteAtlas::Add(std::string name, const Vector2& size) {
    // Looked up before `name` is moved from. A sprite already there keeps its other fields, such
    // as source and border.
    Sprite& sprite = _sprites[name];
    sprite.name = std::move(name);
    sprite.size = size;
    ++_revision;
    return sprite;
}

const Sprite& SpriteAtlas::Add(Sprite sprite) {
    std::string key = sprite.name;
    Sprite& stored = _sprites[key];
    stored = std::move(sprite);
    ++_revision;
    return stored;
}

const Sprite& SpriteAtlas::AddMeshPreview(std::string name, const Vector2& size,
                                          std::shared_ptr<const Mesh> mesh, const Color& color) {
    Sprite sprite;
    sprite.name = std::move(name);
    sprite.size = size;
    sprite.source = Sprite::Source::Mesh;
    sprite.mesh = std::move(mesh);
    sprite.meshColor = color;
    return Add(std::move(sprite));
}

const Sprite* SpriteAtlas::GetSprite(std::string_view name) const {
    auto it = _sprites.find(name);
    return it == _sprites.end() ? nullptr : &it->second;
}

} // namespace Platform
