#pragma once

#include "platform/engine/Component.h"

namespace Platform {

class GameObject;

// Opacity and input switches shared by an interface element and everything below it. Nested groups
// combine: opacities multiply, and an element is interactable (or blocks the pointer) only when every
// enclosing group says so, up to and including a group that ignores its parent groups. While the
// component is disabled its settings do not apply. Opacity never affects the pointer.
class CanvasGroup : public Component {
public:
    CanvasGroup() { SetReceivesUpdates(false); }

    float alpha() const { return _alpha; }
    void SetAlpha(float alpha) { _alpha = alpha; }
    bool interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    bool blocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool blocks) { _blocksRaycasts = blocks; }
    bool ignoreParentGroups() const { return _ignoreParentGroups; }
    void SetIgnoreParentGroups(bool ignore) { _ignoreParentGroups = ignore; }

    // The combined settings of the enabled groups on `object` and its ancestors.
    static float AlphaAt(const GameObject& object);
    static bool InteractableAt(const GameObject& object);
    static bool BlocksRaycastsAt(const GameObject& object);

    void OnEnable() override;
    void OnDisable() override;

private:
    float _alpha = 1;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
};

} // namespace Platform
