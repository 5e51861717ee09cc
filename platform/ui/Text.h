#pragma once

#include "platform/engine/Ref.h"
#include "platform/render/Material.h"
#include "platform/render/text/FontFaces.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextAnchor.h"

#include <string>

namespace Platform {

// A label: the string, drawn in `color` in one of the interface's faces, aligned in its rectangle,
// optionally outlined and with a drop shadow (over the scene). Too long for its box, it shrinks down
// to `minFontSize`, then ends in an ellipsis.
class Text : public Graphic {
public:
    const std::string& text() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    // Shared with other labels; the text does not own it.
    Material* fontMaterial() const { return _fontMaterial.Get(); }
    void SetFontMaterial(Material* material) { _fontMaterial = material; }
    TextAnchor alignment() const { return _alignment; }
    void SetAlignment(TextAnchor alignment) { _alignment = alignment; }
    // In reference pixels.
    int fontSize() const { return _fontSize; }
    void SetFontSize(int size) { _fontSize = size > 0 ? size : 1; }
    // In reference pixels; 0 (or anything not below the size) never shrinks.
    int minFontSize() const { return _minFontSize; }
    void SetMinFontSize(int size) { _minFontSize = size > 0 ? size : 0; }
    bool ellipsis() const { return _ellipsis; }
    void SetEllipsis(bool ellipsis) { _ellipsis = ellipsis; }
    FontFace face() const { return _face; }
    void SetFace(FontFace face) { _face = face; }

    // Outline and shadow widths and offsets in reference pixels; a clear colour turns them off.
    Color outlineColor() const { return _outlineColor; }
    float outlineWidth() const { return _outlineWidth; }
    void SetOutline(const Color& color, float width) {
        _outlineColor = color;
        _outlineWidth = width;
    }
    Color shadowColor() const { return _shadowColor; }
    Vector2 shadowOffset() const { return _shadowOffset; }
    float shadowSoftness() const { return _shadowSoftness; }
    void SetShadow(const Color& color, Vector2 offset, float softness) {
        _shadowColor = color;
        _shadowOffset = offset;
        _shadowSoftness = softness;
    }

private:
    std::string _text;
    Ref<Material> _fontMaterial;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    int _fontSize = 14;
    int _minFontSize = 0;
    bool _ellipsis = true;
    FontFace _face = FontFace::Body;
    Color _outlineColor{0, 0, 0, 0};
    float _outlineWidth = 0;
    Color _shadowColor{0, 0, 0, 0};
    Vector2 _shadowOffset{0, 0};
    float _shadowSoftness = 0;
};

} // namespace Platform
