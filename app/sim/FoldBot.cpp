#include "app/sim/FoldBot.h"

#include "core/registry/ManagersHolder.h"
#include "gameplay/folding/FoldManager.h"
#include "gameplay/folding/FoldableItem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/input/EventSystem.h"
#include "ui/folding/FoldGameController.h"

#include <vector>

namespace App::Sim {
using namespace Platform;

namespace {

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
    auto& events = EventSystem::Get();
    auto point = events.ScreenPointOf(trigger->gameObject());
    if (!point || events.Topmost(*point) != &trigger->gameObject()) {
        return std::nullopt;
    }
    return point;
}

} // namespace

void FoldBot::OnInput() {
    auto& events = EventSystem::Get();
    if (_releaseAt) {
        events.Enqueue({PointerAction::Up, *_releaseAt});
        _releaseAt.reset();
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
    Vector2 point = points[size_t(_choice) % points.size()];
    events.Enqueue({PointerAction::Down, point});
    _releaseAt = point;
    _seenSince = -1;
    ++_taps;
}

} // namespace App::Sim
