#pragma once

#include "platform/engine/Ref.h"
#include "platform/render/Material.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextAnchor.h"

#include <string>

namespace Platform {

// A label: the string, drawn in `color` with the font of a shared material, aligned in its rectangle.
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

private:
    std::string _text;
    Ref<Material> _fontMaterial;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    int _fontSize = 14;
};

} // namespace Platform
