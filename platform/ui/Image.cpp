/*
 * Resolves an image's sprite by name through its atlas and applies opacity and native size.
 */
#include "platform/ui/Image.h"

#include "platform/engine/Log.h"
#include "platform/ui/RectTransform.h"

namespace Platform {

void Image::SetSprite(SpriteAtlas* atlas, std::string name) {
    _atlas = atlas;
    _spriteName = std::move(name);
    // An empty name or null atlas is a valid way to show no sprite, so neither is logged.
    if (atlas != nullptr && !_spriteName.empty() && atlas->GetSprite(_spriteName) == nullptr) {
        Log::Warning("Sprite \"{}\" is not in the atlas \"{}\"", _spriteName, atlas->name());
    }
}

const Sprite* Image::sprite() const {
    const SpriteAtlas* atlas = _atlas.Get();
    return atlas != nullptr ? atlas->GetSprite(_spriteName) : nullptr;
}

void Image::SetOpacity(float opacity) {
    // Goes through a copy to keep red, green and blue.
    Color tinted = color();
    tinted.a = opacity;
    SetColor(tinted);
}

void Image::SetNativeSize() {
    auto* rect = rectTransform();
    // Without a sprite or a RectTransform the size stays as it is.
    if (const Sprite* shown = sprite(); shown != nullptr && rect != nullptr) {
        rect->SetSizeDelta(shown->size);
    }
}

} // namespace Platform
