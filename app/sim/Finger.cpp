/*
 * Turns presses, drags and taps into pointer events queued on the event system, while remembering
 * whether the finger is down and where. A tap first checks that the target itself would receive
 * it, then presses at once and leaves the lift to the next call of Frame.
 */
#include "app/sim/Finger.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/input/EventSystem.h"
#include "platform/input/InputScript.h"

namespace App::Sim {
using namespace Platform;

void Finger::Press(Vector2 at) {
    if (_down) {
        Lift();
    }
    EventSystem::Get().Enqueue({PointerAction::Down, at});
    _down = true;
    _position = at;
}

void Finger::MoveTo(Vector2 at) {
    if (!_down) {
        return;
    }
    EventSystem::Get().Enqueue({PointerAction::Move, at});
    _position = at;
}

void Finger::Lift() {
    if (!_down) {
        return;
    }
    // The release goes out at the last pressed or moved position, as callers give none.
    EventSystem::Get().Enqueue({PointerAction::Up, _position});
    _down = false;
    // Cleared here so that a tap ended early cannot make Frame lift a later press.
    _releasePending = false;
}

std::optional<Vector2> Finger::TapPoint(const std::string& path) {
    GameObject* target = InputScript::FindByPath(path);
    return target != nullptr ? TapPoint(*target) : std::nullopt;
}

std::optional<Vector2> Finger::TapPoint(const GameObject& target) {
    if (!target.activeInHierarchy()) {
        return std::nullopt;
    }
    for (const auto& component : target.components()) {
        if (auto* interactable = dynamic_cast<const IInteractable*>(component.get());
            interactable != nullptr && !interactable->IsInteractable()) {
            return std::nullopt;
        }
    }
    auto& events = EventSystem::Get();
    auto point = events.ScreenPointOf(target);
    if (!point) {
        return std::nullopt;
    }
    GameObject* top = events.Topmost(*point);
    // A child on top, such as a label on a button, still counts as the target.
    if (top == nullptr || (top != &target && !top->transform().IsChildOf(target.transform()))) {
        return std::nullopt;
    }
    return point;
}

bool Finger::Tap(const std::string& path) {
    GameObject* target = InputScript::FindByPath(path);
    return target != nullptr && Tap(*target);
}

bool Finger::Tap(const GameObject& target) {
    auto point = TapPoint(target);
    if (!point) {
        return false;
    }
    TapAt(*point);
    return true;
}

void Finger::TapAt(Vector2 point) {
    Press(point);
    // Set after Press, because Press may call Lift, which clears the flag.
    _releasePending = true;
}

void Finger::Frame() {
    if (_releasePending) {
        Lift();
    }
}

} // namespace App::Sim
