#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace Platform {

class RectTransform;

// Something drawn on a canvas (an Image or a Text): a colour, whose alpha is its opacity, and whether
// it takes the pointer. While enabled on a RectTransform it registers there, so the canvas finds it
// without searching components. `tint` is the state colour a selectable lays over it (pressed,
// disabled); it multiplies `color` when drawn and leaves `color` itself to the designer and tweens.
class Graphic : public Component {
public:
    Graphic() { SetReceivesUpdates(false); }

    Color color() const { return _color; }
    void SetColor(const Color& color) { _color = color; }
    Color tint() const { return _tint; }
    void SetTint(const Color& tint) { _tint = tint; }
    // The colour drawn: `color` times `tint`, with the enclosing groups' opacity.
    Color drawnColor() const;

    bool raycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool target) { _raycastTarget = target; }

    // Null when the object's transform is a plain Transform (the graphic is then never drawn or hit).
    RectTransform* rectTransform() const;

    // Subclasses that override these call them.
    void OnEnable() override;
    void OnDisable() override;

private:
    Color _color = Color::White();
    Color _tint = Color::White();
    bool _raycastTarget = true;
};

} // namespace Platform
