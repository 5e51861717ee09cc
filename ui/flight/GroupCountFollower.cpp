/*
 * Each LateUpdate projects the active planes onto the screen, takes the bounds of those points and
 * places the counter centred above them in canvas units. PlanesUpdated only sets a flag;
 * LateUpdate compares the count with the last one it handled and starts the pop. Subscription and
 * removal are paired in Awake and OnDestroy.
 */
#include "ui/flight/GroupCountFollower.h"

#include "gameplay/flight/PlaneController.h"
#include "gameplay/flight/PlanesManager.h"
#include "platform/device/Screen.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <limits>

namespace Gameplay::Fly {
using namespace Platform;

void GroupCountFollower::Awake() {
    if (planesManager) {
        planesManager->PlanesUpdated.Add(this, &GroupCountFollower::OnPlanesUpdated);
        // The starting count is the baseline, so an update that leaves it unchanged makes no pop.
        _lastCount = planesManager->PlanesCount();
    }
}

void GroupCountFollower::OnDestroy() {
    if (planesManager) {
        planesManager->PlanesUpdated.Remove(this, &GroupCountFollower::OnPlanesUpdated);
    }
}

void GroupCountFollower::OnPlanesUpdated() {
    // A ring adds its planes one by one; the pop plays once for the lot, after the frame's changes.
    _changed = true;
}

void GroupCountFollower::LateUpdate() {
    Camera* camera = Camera::Main();
    auto* rect = dynamic_cast<RectTransform*>(&transform());
    if (!planesManager || camera == nullptr || rect == nullptr) {
        return;
    }
    // The bounds start inside out, so the first plane counted sets all three, and left stays above
    // right only when none was counted.
    float top = std::numeric_limits<float>::lowest();
    float left = std::numeric_limits<float>::max();
    float right = std::numeric_limits<float>::lowest();
    for (const auto& handle : planesManager->planeInstances()) {
        const PlaneController* plane = handle.Get();
        if (plane == nullptr || !plane->gameObject().activeInHierarchy()) {
            continue;
        }
        // Where the plane is drawn, through the camera as drawn: the counter moves with the picture.
        Vector3 screen = camera->DrawnWorldToScreenPoint(plane->transform().drawnPosition());
        // A point level with the camera or behind it has no usable place on screen.
        if (screen.z <= 0) {
            continue;
        }
        top = std::max(top, screen.y);
        left = std::min(left, screen.x);
        right = std::max(right, screen.x);
    }
    if (left > right) {
        // Leaving here also keeps `_changed` and `_lastCount` as they are, so a pop that is due
        // waits until a plane is in view.
        return; // no plane in front of the camera: the counter stays where it was
    }
    float scale = canvas ? canvas->scaleFactor() : 1.0f;
    scale = scale > 0 ? scale : 1.0f;
    Vector2 size{float(Screen::width()) / scale, float(Screen::height()) / scale};
    // With a scale of 1.5, planes spanning x 300 to 600 with their top at 900 put the counter at x
    // 300 and y 670 for a gap of 70.
    Vector2 at{(left + right) / 2 / scale, top / scale + gap};
    // std::clamp needs a lower bound no greater than the upper one, which the inner max ensures on
    // a tiny screen: a width of 150 with margin 90 gives 60, raised to 90. The top edge keeps
    // three margins free.
    at.x = std::clamp(at.x, margin, std::max(margin, size.x - margin));
    at.y = std::clamp(at.y, margin, std::max(margin, size.y - margin * 3));
    rect->SetAnchoredPosition(at);

    int count = planesManager->PlanesCount();
    // Planes gained and lost within one frame can leave the count as it was, and then nothing
    // pops.
    if (_changed && count != _lastCount) {
        if (_pop) {
            _pop->Kill();
        }
        // A killed pop may have left the counter enlarged, so the new one starts from rest. Of 0.3
        // seconds, 0.105 go to growing and 0.195 to settling back.
        transform().SetLocalScale(Vector3(1));
        _pop = Sequence::Create();
        _pop->Append(Tweens::Scale(transform(), popScale, popDuration * 0.35)->SetEase(Ease::OutQuad));
        _pop->Append(Tweens::Scale(transform(), 1.0f, popDuration * 0.65)->SetEase(Ease::OutBack));
        _pop->SetLink(this);
    }
    _changed = false;
    _lastCount = count;
}

} // namespace Gameplay::Fly
