#pragma once

#include "platform/engine/Math.h"

#include <optional>
#include <vector>

namespace Platform {

class GameObject;

struct PointerHit {
    GameObject* object = nullptr;
    // Higher first: interface elements sit above the 3D world.
    int priority = 0;
    // Within one priority, higher first (drawn later = on top).
    int order = 0;
    // Within one order, nearer first (world hits).
    float distance = 0;
};

// What a pointer can hit: the interface canvas, or colliders seen through the main camera. Raycasters
// register with the event system; each adds the objects under a screen point to `hits`.
class IRaycaster {
public:
    virtual ~IRaycaster() = default;
    virtual void Raycast(const Vector2& screenPosition, std::vector<PointerHit>& hits) = 0;
    // The screen point at the middle of `object` when this raycaster can hit it, for scripted taps.
    virtual std::optional<Vector2> ScreenPointOf(const GameObject& object) = 0;
};

} // namespace Platform
