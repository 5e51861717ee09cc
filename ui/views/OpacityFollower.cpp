/*
 * Reads the image's own opacity once, before the first write, so that later products with the
 * leader's opacity do not compound; an unchanged product is not written again.
 */
#include "ui/views/OpacityFollower.h"

namespace UI {
using namespace Platform;

void OpacityFollower::Awake() {
    _image = GetComponent<Image>();
    if (_image != nullptr) {
        _ownOpacity = _image->opacity();
    }
    LateUpdate();
}

void OpacityFollower::LateUpdate() {
    const Image* from = leader.Get();
    if (_image == nullptr || from == nullptr) {
        return;
    }
    const float opacity = _ownOpacity * from->opacity();
    if (opacity != _shown) {
        Color color = _image->color();
        color.a = opacity;
        _image->SetColor(color);
        _shown = opacity;
    }
}

} // namespace UI
