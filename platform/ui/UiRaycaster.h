#pragma once

#include "platform/input/Raycaster.h"

namespace Platform {

class Canvas;
class GameObject;

// The pointer's view of one canvas: every active raycast-target graphic whose screen rectangle holds
// the point, except those under a CanvasGroup that does not block raycasts (opacity does not matter).
// Hits carry `Priority`, above the 3D world, and an order that puts later elements of the hierarchy,
// and canvases of a higher sorting order, on top.
class UiRaycaster final : public IRaycaster {
public:
    static constexpr int Priority = 100;

    explicit UiRaycaster(Canvas& canvas) : _canvas(canvas) {}

    void Raycast(const Vector2& screenPosition, std::vector<PointerHit>& hits) override;
    // The centre of the element's rectangle, for any element of this canvas.
    std::optional<Vector2> ScreenPointOf(const GameObject& object) override;

private:
    Canvas& _canvas;
};

} // namespace Platform
