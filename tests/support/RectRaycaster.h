/*
 * Answers pointer queries from a plain list of rectangles instead of a laid-out interface. Raycast
 * goes from a point to the objects under it, and ScreenPointOf goes back from an object to a
 * point.
 */
#pragma once

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/input/Raycaster.h"

#include <optional>
#include <vector>

namespace Testing {

// Screen rectangles standing in for widgets; later-added rectangles are on top.
class RectRaycaster final : public Platform::IRaycaster {
public:
    struct Area {
        Platform::Ref<Platform::GameObject> object;
        Platform::Vector2 min, max;
    };
    std::vector<Area> areas;

    void Raycast(const Platform::Vector2& p, std::vector<Platform::PointerHit>& hits) override {
        for (size_t i = 0; i < areas.size(); ++i) {
            Platform::GameObject* object = areas[i].object.Get();
            // Entries whose object is gone or inactive are passed over. Edges count as inside, so
            // a point on a shared border hits both areas.
            if (object && object->activeInHierarchy() && p.x >= areas[i].min.x && p.y >= areas[i].min.y &&
                p.x <= areas[i].max.x && p.y <= areas[i].max.y) {
                hits.push_back({object, 1, int(i), 0});
            }
        }
    }
    std::optional<Platform::Vector2> ScreenPointOf(const Platform::GameObject& object) override {
        for (const auto& area : areas) {
            if (area.object.Get() == &object) {
                // The middle of (0, 0) to (100, 50) is (50, 25).
                return (area.min + area.max) * 0.5f;
            }
        }
        return std::nullopt;
    }
};

} // namespace Testing
