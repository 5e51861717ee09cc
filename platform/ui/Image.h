#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace Platform {

// A picture of the interface, tinted by `color`; its alpha is the picture's opacity.
class Image : public Component {
public:
    Image() { SetReceivesUpdates(false); }

    Color color() const { return _color; }
    void SetColor(const Color& color) { _color = color; }

private:
    Color _color = Color::White();
};

} // namespace Platform
