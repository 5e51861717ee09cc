#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/tween/TweenPtr.h"

namespace Platform {
class Canvas;
class RectTransform;
class Sequence;
} // namespace Platform

namespace Gameplay::Fly {

class PlanesManager;

// Keeps the plane counter where the eye is: just above the group on screen, following it every frame,
// and gives it a short pop whenever the number of planes changes. The counter's element is anchored at
// the bottom left of a full-screen parent; its own showing and hiding stay with the count view.
class GroupCountFollower : public Platform::Component {
public:
    Platform::Ref<PlanesManager> planesManager;
    Platform::Ref<Platform::Canvas> canvas;
    float gap = 70;           // reference pixels between the group's top and the counter's bottom
    float margin = 90;        // reference pixels kept free at the screen's edges
    float popScale = 1.35f;   // the counter's scale at the top of a pop
    float popDuration = 0.3f; // seconds, the whole pop

    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    void OnPlanesUpdated();

    int _lastCount = -1;
    bool _changed = false;
    Platform::TweenPtr<Platform::Sequence> _pop;
};

} // namespace Gameplay::Fly
