/*
 * Walks a canvas's object tree depth first, parents before children, and appends a hit for each
 * graphic the pointer can reach. Mask and group state travels down as arguments passed by value,
 * so one branch cannot affect its siblings, while a single index runs through the whole walk and
 * ranks later graphics higher. The reverse query gives the screen centre of an element on the
 * canvas.
 */
#include "platform/ui/UiRaycaster.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"

namespace Platform {
namespace {

// Hierarchy orders per canvas; sorting orders are spaced this far apart.
constexpr int OrdersPerCanvas = 1'000'000;

struct Walk {
    Vector2 point;
    std::vector<PointerHit>& hits;
    int base;
    int index = 0;

    void Visit(GameObject& object, bool blocks, bool inside = true) {
        if (!object.activeInHierarchy()) {
            return;
        }
        if (auto* rect = dynamic_cast<RectTransform*>(&object.transform())) {
            // Outside a mask nothing below it takes the pointer.
            if (auto* mask = RectMask::enabledCount() > 0 ? object.GetComponent<RectMask>() : nullptr;
                mask != nullptr && mask->enabled()) {
                // A mask without a clip rectangle lets nothing through. Nested masks add up, since
                // `inside` can only turn from true to false on the way down.
                const Rect* clip = mask->clipRect();
                inside = inside && clip != nullptr && clip->Contains(point);
            }
            if (CanvasGroup* group = rect->canvasGroup()) {
                // A group that ignores its parents starts afresh: below a non-blocking group it
                // can make its own subtree take the pointer again.
                blocks =
                    group->ignoreParentGroups() ? group->blocksRaycasts() : blocks && group->blocksRaycasts();
            }
            if (Graphic* graphic = rect->graphic()) {
                // Counted before the hit test, so an element's order does not depend on where the
                // pointer is. With sorting order 2, the third graphic visited gets 2,000,003.
                ++index;
                if (inside && blocks && graphic->raycastTarget() && rect->screenRect().Contains(point)) {
                    hits.push_back({&object, UiRaycaster::Priority, base + index, 0});
                }
            }
        }
        for (const auto& child : object.children()) {
            Visit(*child, blocks, inside);
        }
    }
};

} // namespace

void UiRaycaster::Raycast(const Vector2& screenPosition, std::vector<PointerHit>& hits) {
    if (!_canvas.isActiveAndEnabled()) {
        return;
    }
    Walk walk{screenPosition, hits, _canvas.sortingOrder() * OrdersPerCanvas};
    walk.Visit(_canvas.gameObject(), true);
}

std::optional<Vector2> UiRaycaster::ScreenPointOf(const GameObject& object) {
    auto* rect = dynamic_cast<const RectTransform*>(&object.transform());
    if (rect == nullptr || !object.transform().IsChildOf(_canvas.transform())) {
        return std::nullopt;
    }
    return rect->screenRect().center();
}

} // namespace Platform
