#pragma once

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace Platform {

// How a surface is drawn: a colour and the offset of its main texture (in texture units; scrolling it
// makes the texture crawl). A plain object shared by the renderers that use it, not a component.
class Material : public Object {
public:
    Color color() const { return _color; }
    void SetColor(const Color& color) { _color = color; }
    Vector2 mainTextureOffset() const { return _mainTextureOffset; }
    void SetMainTextureOffset(const Vector2& offset) { _mainTextureOffset = offset; }

private:
    Color _color = Color::White();
    Vector2 _mainTextureOffset{0, 0};
};

} // namespace Platform
