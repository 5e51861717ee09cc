#pragma once

#include "platform/engine/Component.h"

namespace Platform {

// Opacity and input switches shared by an interface element and everything below it. While the
// component is disabled its settings do not apply.
class CanvasGroup : public Component {
public:
    CanvasGroup() { SetReceivesUpdates(false); }

    float alpha() const { return _alpha; }
    void SetAlpha(float alpha) { _alpha = alpha; }
    bool interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    bool blocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool blocks) { _blocksRaycasts = blocks; }

private:
    float _alpha = 1;
    bool _interactable = true;
    bool _blocksRaycasts = true;
};

} // namespace Platform
