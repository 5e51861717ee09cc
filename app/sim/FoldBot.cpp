/*
 * Works as a small state machine run once per input pass: finish a pending tap, check that the
 * scene is ready, wait out the reaction time, then press. A negative _seenSince means no wait is
 * running, and whatever interrupts the view of tappable flaps resets it, so the wait must pass
 * unbroken.
 */
#include "app/sim/FoldBot.h"

#include "app/sim/Finger.h"
#include "core/registry/ManagersHolder.h"
#include "gameplay/folding/FoldManager.h"
#include "gameplay/folding/FoldableItem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "ui/folding/FoldGameController.h"

#include <vector>

namespace App::Sim {
using namespace Platform;

namespace {

// Without a registered FoldManager nothing counts as animating.
bool FoldAnimating() {
    return Core::ManagersSystem::ManagersHolder::Contains<FoldManager>() &&
           Core::ManagersSystem::ManagersHolder::GetManager<FoldManager>().IsAnimation();
}

// Where a tap on the flap's tap area lands, when its marker shows and nothing covers it.
std::optional<Vector2> TapPoint(const FoldableItem& flap) {
    GameObject* marker = flap.dashedLine.Get();
    ClickTrigger* trigger = flap.clickTrigger.Get();
    if (flap.Folded() || marker == nullptr || !marker->activeInHierarchy() || trigger == nullptr) {
        return std::nullopt;
    }
    return Finger::TapPoint(trigger->gameObject());
}

} // namespace

void FoldBot::OnInput() {
    // Comes before the scene checks, so the release still happens when the press itself changed
    // the scene or started a fold.
    if (_tapping) {
        // Lifts the finger of its own tap, a frame after the press; others' taps are theirs to finish.
        _tapping = false;
        _finger.Frame();
        return;
    }
    if (Engine::Current().scenes().GetActiveScene().name != FoldScene) {
        _seenSince = -1;
        return;
    }
    GameObject* object = GameObject::Find("FoldGameController");
    auto* controller = object != nullptr ? object->GetComponent<UI::Folding::FoldGameController>() : nullptr;
    if (controller == nullptr || controller->foldPlane() == nullptr || FoldAnimating()) {
        _seenSince = -1;
        return;
    }
    std::vector<Vector2> points;
    for (auto* flap : controller->foldPlane()->GetComponentsInChildren<FoldableItem>()) {
        if (auto point = TapPoint(*flap)) {
            points.push_back(*point);
        }
    }
    if (points.empty()) {
        _seenSince = -1;
        return;
    }
    if (_seenSince < 0) {
        _seenSince = Time::unscaledTime();
    }
    if (Time::unscaledTime() - _seenSince < ReactionSeconds) {
        return;
    }
    // The empty check above keeps the modulo from dividing by zero; choice 5 among 3 flaps takes
    // index 2.
    _finger.TapAt(points[size_t(_choice) % points.size()]);
    _tapping = true;
    // The next tap needs a full reaction time of its own.
    _seenSince = -1;
    ++_taps;
}

} // namespace App::Sim
