/*
 * Works out a graphic's final colour and keeps its registration on the RectTransform, through
 * which the canvas finds it.
 */
#include "platform/ui/Graphic.h"

#include "platform/engine/Transform.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace Platform {

Color Graphic::drawnColor() const {
    Color drawn{_color.r * _tint.r, _color.g * _tint.g, _color.b * _tint.b, _color.a * _tint.a};
    // Group opacity scales only alpha; the colour channels are not premultiplied.
    drawn.a *= CanvasGroup::AlphaAt(gameObject());
    return drawn;
}

RectTransform* Graphic::rectTransform() const {
    return dynamic_cast<RectTransform*>(&transform());
}

void Graphic::OnEnable() {
    if (auto* rect = rectTransform()) {
        rect->_graphic = this;
    }
}

void Graphic::OnDisable() {
    // Leaves the pointer alone if another graphic has registered since.
    if (auto* rect = rectTransform(); rect != nullptr && rect->_graphic == this) {
        rect->_graphic = nullptr;
    }
}

} // namespace Platform
