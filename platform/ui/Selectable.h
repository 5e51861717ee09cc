#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/input/EventSystem.h"
#include "platform/input/PointerHandlers.h"

namespace Platform {

class Graphic;
class RectTransform;

// The base of widgets the player works (Button, Toggle, Slider). It is interactable when its own flag
// is set, it is active and enabled, and every enclosing CanvasGroup is interactable; otherwise it
// refuses the pointer, and since it still covers what lies behind, nothing there is pressed either.
// While pressed, its target graphic (by default the graphic on its own object) is tinted.
class Selectable : public Component,
                   public IInteractable,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerClickHandler {
public:
    Selectable() { SetReceivesUpdates(false); }

    bool interactable() const { return _interactable; }
    void SetInteractable(bool interactable);
    bool IsInteractable() const override;
    bool isPressed() const { return _pressed; }

    Graphic* targetGraphic() const { return _targetGraphic.Get(); }
    void SetTargetGraphic(Graphic* graphic);
    Color normalColor() const { return _normalColor; }
    void SetNormalColor(const Color& color);
    Color pressedColor() const { return _pressedColor; }
    void SetPressedColor(const Color& color);
    Color disabledColor() const { return _disabledColor; }
    void SetDisabledColor(const Color& color);

    RectTransform* rectTransform() const;

    void Awake() override;
    void OnDisable() override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

protected:
    // Lays the state colour over the target graphic.
    void ApplyTint();

private:
    Ref<Graphic> _targetGraphic;
    Color _normalColor = Color::White();
    Color _pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color _disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    bool _interactable = true;
    bool _pressed = false;
};

} // namespace Platform
