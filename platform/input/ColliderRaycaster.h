#pragma once

#include "platform/input/Raycaster.h"

namespace Platform {

// Lets the pointer press and release colliders seen through the main camera (flaps of the folding
// sheet, tap areas). Triggers count as tap areas; world hits sit below interface elements.
class ColliderRaycaster final : public IRaycaster {
public:
    static constexpr int Priority = 0;

    // Registers one with the current engine's event system, once.
    static void Install();

    void Raycast(const Vector2& screenPosition, std::vector<PointerHit>& hits) override;
    std::optional<Vector2> ScreenPointOf(const GameObject& object) override;
};

} // namespace Platform
