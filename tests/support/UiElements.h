#pragma once

#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"

#include <memory>
#include <string>

namespace Testing {

// An element of `size` reference pixels whose bottom-left corner sits at `corner` in its parent. Shared by
// the interface tests and benchmarks (no test framework here).
inline Platform::RectTransform* NewElement(const std::string& name, Platform::Transform& parent,
                                           Platform::Vector2 corner = {0, 0},
                                           Platform::Vector2 size = {100, 100}) {
    auto* object =
        Platform::GameObject::CreateWith(std::make_unique<Platform::RectTransform>(), name, &parent);
    auto* rect = static_cast<Platform::RectTransform*>(&object->transform());
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({0, 0});
    rect->SetPivot({0, 0});
    rect->SetAnchoredPosition(corner);
    rect->SetSizeDelta(size);
    return rect;
}

} // namespace Testing
