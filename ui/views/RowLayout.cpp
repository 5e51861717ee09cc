/*
 * Recomputes the whole row on each LateUpdate, so a child that was added, hidden or reordered
 * needs no notification.
 */
#include "ui/views/RowLayout.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/RectTransform.h"

#include <vector>

namespace UI {
using namespace Platform;

void RowLayout::LateUpdate() {
    std::vector<RectTransform*> items;
    for (int i = 0; i < transform().childCount(); ++i) {
        auto* child = dynamic_cast<RectTransform*>(transform().GetChild(i));
        if (child != nullptr && child->gameObject().activeSelf()) {
            items.push_back(child);
        }
    }
    // Three items 100 apart land on -100, 0 and 100; the size test keeps the unsigned subtraction
    // from wrapping when the row is empty.
    float x = -spacing * float(items.size() > 0 ? items.size() - 1 : 0) / 2;
    for (auto* item : items) {
        item->SetAnchoredPosition({x, item->anchoredPosition().y});
        x += spacing;
    }
}

} // namespace UI
