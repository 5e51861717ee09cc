#pragma once

#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"
#include "platform/input/PointerEventData.h"
#include "platform/input/Raycaster.h"

#include <memory>
#include <optional>
#include <vector>

namespace Platform {

class GameObject;

enum class PointerAction { Down, Move, Up, Scroll };

struct PointerInput {
    PointerAction action;
    Vector2 position;
    Vector2 scroll{0, 0}; // Scroll: wheel notches, y positive away from the player
};

// Optional: components that can refuse the pointer (a disabled button, a widget in a non-interactable
// group) say so, so that scripted taps can report them.
class IInteractable {
public:
    virtual ~IInteractable() = default;
    virtual bool IsInteractable() const = 0;
};

// Something drawn over the whole game that sees each press before the game does (the ads over it). A
// press it takes, with the moves and the release that follow it, never reaches the game; the recorder
// still sees them, so that a replay presses it again.
class IPointerTaker {
public:
    virtual ~IPointerTaker() = default;
    virtual bool TakesPress(const Vector2& position) = 0;
};

// Turns raw pointer input (from the window or a script) into pointer events on the topmost receiver,
// and keeps the primary pointer's state for polling. Single touch: one pointer. Runs in the input
// phase of the frame.
class EventSystem final : public EngineSystem {
public:
    // Pixels the pointer must travel after the press before a drag begins.
    static constexpr float DragThreshold = 10;

    // The current engine's event system, created on first use.
    static EventSystem& Get();

    void AddRaycaster(IRaycaster& raycaster);
    void RemoveRaycaster(IRaycaster& raycaster);

    // Queued input is dispatched in the input phase of the frame (the next one when queued after it), in
    // order.
    void Enqueue(PointerInput input) { _queue.push_back(input); }
    // Raised for every input as it is dispatched (a recorder listens), taken or not.
    Event<PointerInput> dispatched;
    // Held weakly: gone with its owner.
    void SetPointerTaker(std::weak_ptr<IPointerTaker> taker) { _taker = std::move(taker); }

    // Polling of the primary pointer.
    bool pointerDownThisFrame() const { return _downThisFrame; }
    bool pointerUpThisFrame() const { return _upThisFrame; }
    bool pointerPressed() const { return _pressed; }
    Vector2 pointerPosition() const { return _pointer.position; }

    // Everything under a screen point, topmost first.
    std::vector<PointerHit> RaycastAll(const Vector2& screenPosition);
    GameObject* Topmost(const Vector2& screenPosition);
    std::optional<Vector2> ScreenPointOf(const GameObject& object);

    void OnInput() override;
    void OnSceneUnloading(SceneContent& scene) override;

private:
    bool Taken(const PointerInput& input);
    void Dispatch(const PointerInput& input);
    void Press(const Vector2& position);
    void Move(const Vector2& position);
    void Release(const Vector2& position);
    void Scroll(const Vector2& position, const Vector2& notches);

    std::vector<IRaycaster*> _raycasters;
    std::vector<PointerInput> _queue;
    std::weak_ptr<IPointerTaker> _taker;
    bool _pressTaken = false;
    PointerEventData _pointer;
    bool _pressed = false;
    bool _downThisFrame = false;
    bool _upThisFrame = false;
};

} // namespace Platform
