/*
 * Keeps the interactable and pressed flags and shows them as a tint on the target graphic. A
 * change of flag, colour or graphic ends in ApplyTint, which picks the colour afresh from the
 * present state, so the setters can be called in any order.
 */
#include "platform/ui/Selectable.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace Platform {

void Selectable::SetInteractable(bool interactable) {
    _interactable = interactable;
    if (!interactable) {
        _pressed = false;
    }
    ApplyTint();
}

bool Selectable::IsInteractable() const {
    return _interactable && isActiveAndEnabled() && CanvasGroup::InteractableAt(gameObject());
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    // The old graphic would otherwise keep the last state's tint.
    if (Graphic* old = _targetGraphic.Get(); old != nullptr && old != graphic) {
        old->SetTint(Color::White());
    }
    _targetGraphic = graphic;
    ApplyTint();
}

void Selectable::SetNormalColor(const Color& color) {
    _normalColor = color;
    ApplyTint();
}

void Selectable::SetPressedColor(const Color& color) {
    _pressedColor = color;
    ApplyTint();
}

void Selectable::SetDisabledColor(const Color& color) {
    _disabledColor = color;
    ApplyTint();
}

RectTransform* Selectable::rectTransform() const {
    return dynamic_cast<RectTransform*>(&transform());
}

void Selectable::Awake() {
    // A graphic set before Awake is kept.
    if (!_targetGraphic) {
        _targetGraphic = GetComponent<Graphic>();
    }
    ApplyTint();
}

void Selectable::OnDisable() {
    _pressed = false;
    ApplyTint();
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) {
        return;
    }
    _pressed = true;
    ApplyTint();
}

void Selectable::OnPointerUp(PointerEventData&) {
    // Cleared without asking IsInteractable, so a press ends even if a CanvasGroup was switched
    // off meanwhile.
    _pressed = false;
    ApplyTint();
}

void Selectable::ApplyTint() {
    if (Graphic* target = _targetGraphic.Get()) {
        // Disabled wins over pressed. Only the widget's own flag counts here, not an enclosing
        // CanvasGroup.
        target->SetTint(!_interactable ? _disabledColor : _pressed ? _pressedColor : _normalColor);
    }
}

} // namespace Platform
