/*
 * Delivers queued pointer input to component handlers and keeps the state of the one pointer
 * between events. In OnInput each input is announced, offered to the pointer taker, and otherwise
 * dispatched as a press, move, release or scroll. Raycasters supply the hits under a point, and
 * the receiver is the nearest object from the topmost hit upwards that has a suitable handler. A
 * press stores its targets in the shared pointer data, and the moves and the release that follow
 * work on those stored targets, not on whatever is under the pointer by then.
 */
#include "platform/input/EventSystem.h"

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/input/PointerHandlers.h"

#include <algorithm>

namespace Platform {
namespace {

// Every live component of `object` that implements H.
template <class H>
std::vector<H*> HandlersOn(GameObject& object) {
    std::vector<H*> handlers;
    // An inactive object yields no handlers, so HandlerObject walks past it to its parent.
    if (!object.activeInHierarchy()) {
        return handlers;
    }
    for (const auto& component : object.components()) {
        if (auto* handler = dynamic_cast<H*>(component.get()); handler != nullptr && component->enabled()) {
            handlers.push_back(handler);
        }
    }
    return handlers;
}

// The nearest object, from `start` up through its ancestors, that has a handler of kind H.
template <class H>
GameObject* HandlerObject(GameObject* start) {
    for (GameObject* object = start; object != nullptr; object = object->parent()) {
        if (!HandlersOn<H>(*object).empty()) {
            return object;
        }
    }
    return nullptr;
}

// The result tells whether the object had handlers of kind H, not how their calls went. A null
// object is accepted, so callers can pass on a failed search unchecked.
template <class H, class Call>
bool Execute(GameObject* object, Call&& call) {
    if (object == nullptr) {
        return false;
    }
    auto handlers = HandlersOn<H>(*object);
    for (H* handler : handlers) {
        auto* component = dynamic_cast<Component*>(handler);
        Ref<Component> alive(component);
        if (alive) {
            Engine::Guarded(*component, "pointer handler", [&] { call(*handler); });
        }
    }
    return !handlers.empty();
}

} // namespace

EventSystem& EventSystem::Get() {
    auto& engine = Engine::Current();
    if (auto* system = engine.GetSystem<EventSystem>()) {
        return *system;
    }
    return engine.AddSystem<EventSystem>();
}

void EventSystem::AddRaycaster(IRaycaster& raycaster) {
    // A raycaster registered twice would report its hits twice. Only the address is kept, so the
    // raycaster must outlive its registration.
    if (std::find(_raycasters.begin(), _raycasters.end(), &raycaster) == _raycasters.end()) {
        _raycasters.push_back(&raycaster);
    }
}

void EventSystem::RemoveRaycaster(IRaycaster& raycaster) {
    std::erase(_raycasters, &raycaster);
}

std::vector<PointerHit> EventSystem::RaycastAll(const Vector2& screenPosition) {
    std::vector<PointerHit> hits;
    for (IRaycaster* raycaster : _raycasters) {
        raycaster->Raycast(screenPosition, hits);
    }
    // Higher priority wins, then higher order, then the shorter distance: with equal priority and
    // order, a hit at 3 comes before one at 5. The sort is stable, so full ties stay in the order
    // the raycasters reported them.
    std::stable_sort(hits.begin(), hits.end(), [](const PointerHit& a, const PointerHit& b) {
        if (a.priority != b.priority) {
            return a.priority > b.priority;
        }
        if (a.order != b.order) {
            return a.order > b.order;
        }
        return a.distance < b.distance;
    });
    return hits;
}

GameObject* EventSystem::Topmost(const Vector2& screenPosition) {
    auto hits = RaycastAll(screenPosition);
    return hits.empty() ? nullptr : hits.front().object;
}

std::optional<Vector2> EventSystem::ScreenPointOf(const GameObject& object) {
    for (IRaycaster* raycaster : _raycasters) {
        if (auto point = raycaster->ScreenPointOf(object)) {
            return point;
        }
    }
    return std::nullopt;
}

void EventSystem::OnInput() {
    // Cleared here and not at the end of the frame, so that polling code sees the flags until the
    // next input phase.
    _downThisFrame = false;
    _upThisFrame = false;
    // The queue is moved out first because a handler may enqueue more input. That input waits for
    // the next call instead of disturbing this loop.
    auto queue = std::move(_queue);
    _queue.clear();
    for (const PointerInput& input : queue) {
        dispatched.Invoke(input);
        if (!Taken(input)) {
            Dispatch(input);
        }
    }
}

bool EventSystem::Taken(const PointerInput& input) {
    switch (input.action) {
    case PointerAction::Down: {
        auto taker = _taker.lock();
        // The decision made on the press is kept for the moves and the release after it. If the
        // taker's owner is gone, lock gives null and the press goes to the game.
        _pressTaken = taker != nullptr && taker->TakesPress(input.position);
        return _pressTaken;
    }
    case PointerAction::Move:
        return _pressTaken;
    case PointerAction::Up: {
        // Read before it is reset, so the release still belongs to whoever took the press.
        const bool taken = _pressTaken;
        _pressTaken = false;
        return taken;
    }
    case PointerAction::Scroll:
        return false;
    }
    return false;
}

void EventSystem::OnSceneUnloading(SceneContent&) {
    // Raycasters unregister themselves when their objects go; a press in flight simply ends.
    _pointer.pointerPress = nullptr;
    // _pressed stays set, so the release still counts for polling, but with no targets left it
    // reaches no up, click or end-drag handler.
    _pointer.pointerDrag = nullptr;
    _pointer.dragging = false;
}

void EventSystem::Dispatch(const PointerInput& input) {
    switch (input.action) {
    case PointerAction::Down:
        if (_pressed) {
            Release(input.position); // a lost release: end the old press first
        }
        Press(input.position);
        break;
    case PointerAction::Move:
        Move(input.position);
        break;
    case PointerAction::Up:
        if (_pressed) {
            Release(input.position);
        }
        break;
    case PointerAction::Scroll:
        Scroll(input.position, input.scroll);
        break;
    }
}

void EventSystem::Scroll(const Vector2& position, const Vector2& notches) {
    // Scrolling uses event data of its own, so a press or drag in progress keeps its state.
    PointerEventData data;
    data.position = position;
    data.scrollDelta = notches;
    GameObject* hit = Topmost(position);
    data.pointerCurrentRaycast = hit;
    Execute<IScrollHandler>(HandlerObject<IScrollHandler>(hit),
                            [&](auto& handler) { handler.OnScroll(data); });
}

void EventSystem::Press(const Vector2& position) {
    _pressed = true;
    _downThisFrame = true;
    PointerEventData& data = _pointer;
    // Starts from fresh data so that nothing of the previous press, such as its drag state, leaks
    // into this one.
    data = PointerEventData{};
    data.position = position;
    data.pressPosition = position;
    data.pressTime = Time::time();
    data.eligibleForClick = true;
    GameObject* hit = Topmost(position);
    data.pointerCurrentRaycast = hit;

    GameObject* press = HandlerObject<IPointerDownHandler>(hit);
    if (press != nullptr) {
        Execute<IPointerDownHandler>(press, [&](auto& handler) { handler.OnPointerDown(data); });
    } else {
        // With no down handler in the chain, the click handler's object is remembered instead,
        // since Release needs it for comparison.
        press = HandlerObject<IPointerClickHandler>(hit);
    }
    data.pointerPress = press;

    // The drag target is searched for separately and may be another object: for a button inside a
    // draggable list, the press goes to the button and the drag to the list.
    GameObject* drag = HandlerObject<IDragHandler>(hit);
    data.pointerDrag = drag;
    if (drag != nullptr) {
        Execute<IInitializePotentialDragHandler>(
            drag, [&](auto& handler) { handler.OnInitializePotentialDrag(data); });
    }
}

void EventSystem::Move(const Vector2& position) {
    PointerEventData& data = _pointer;
    // The delta needs the old position, so it is taken before the update. Both change even without
    // a press, which keeps pointerPosition current.
    data.delta = position - data.position;
    data.position = position;
    if (!_pressed || !data.pointerDrag) {
        return;
    }
    if (!data.dragging) {
        // Measured from the press position and not from the last move, so a slow drag adds up. A
        // press at (100, 100) moved to (106, 108) has travelled exactly 10 and begins the drag.
        bool pastThreshold = glm::length(position - data.pressPosition) >= DragThreshold;
        if (data.useDragThreshold && !pastThreshold) {
            return;
        }
        data.dragging = true;
        // A press that has become a drag no longer ends in a click.
        data.eligibleForClick = false;
        Execute<IBeginDragHandler>(data.pointerDrag.Get(), [&](auto& handler) { handler.OnBeginDrag(data); });
    }
    Execute<IDragHandler>(data.pointerDrag.Get(), [&](auto& handler) { handler.OnDrag(data); });
}

void EventSystem::Release(const Vector2& position) {
    PointerEventData& data = _pointer;
    data.delta = position - data.position;
    data.position = position;
    _pressed = false;
    _upThisFrame = true;
    GameObject* hit = Topmost(position);
    data.pointerCurrentRaycast = hit;

    GameObject* press = data.pointerPress.Get();
    // The up event goes to the object that was pressed, even when the pointer has left it since.
    Execute<IPointerUpHandler>(press, [&](auto& handler) { handler.OnPointerUp(data); });
    GameObject* click = HandlerObject<IPointerClickHandler>(hit);
    // A click needs the nearest click handler under the release to be the pressed object itself.
    // If a child took the press with a down handler and only its parent handles clicks, the two
    // differ and no click is sent.
    if (press != nullptr && click == press && data.eligibleForClick) {
        Execute<IPointerClickHandler>(press, [&](auto& handler) { handler.OnPointerClick(data); });
    }
    if (data.dragging) {
        Execute<IEndDragHandler>(data.pointerDrag.Get(), [&](auto& handler) { handler.OnEndDrag(data); });
    }
    // Cleared last, because the handlers above are given this same data.
    data.pointerPress = nullptr;
    data.pointerDrag = nullptr;
    data.dragging = false;
    data.eligibleForClick = false;
}

} // namespace Platform
