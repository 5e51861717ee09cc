/*
 * Combines group settings by walking from an object up to the root, and registers each enabled
 * group on its RectTransform. The three queries share one walk and differ only in how they fold
 * the values: a product for opacity, a logical and for the switches. With no enabled group they
 * give 1 and true.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace Platform {
namespace {

// Calls `visit` for each enabled group from `object` upward, until one ignores its parents.
template <class F>
void ForEachGroup(const GameObject& object, F&& visit) {
    for (const GameObject* node = &object; node != nullptr; node = node->parent()) {
        bool stop = false;
        for (CanvasGroup* group : node->GetComponents<CanvasGroup>()) {
            if (group->enabled()) {
                visit(*group);
                // Stopping waits until the whole object is visited, so other enabled groups on the
                // same object still count whatever their order.
                stop = stop || group->ignoreParentGroups();
            }
        }
        if (stop) {
            return;
        }
    }
}

} // namespace

float CanvasGroup::AlphaAt(const GameObject& object) {
    float alpha = 1;
    // A group at 0.5 inside one at 0.4 gives 0.2.
    ForEachGroup(object, [&](const CanvasGroup& group) { alpha *= group.alpha(); });
    return alpha;
}

bool CanvasGroup::InteractableAt(const GameObject& object) {
    bool interactable = true;
    ForEachGroup(object,
                 [&](const CanvasGroup& group) { interactable = interactable && group.interactable(); });
    return interactable;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject& object) {
    bool blocks = true;
    ForEachGroup(object, [&](const CanvasGroup& group) { blocks = blocks && group.blocksRaycasts(); });
    return blocks;
}

void CanvasGroup::OnEnable() {
    if (auto* rect = dynamic_cast<RectTransform*>(&transform())) {
        rect->_group = this;
    }
}

void CanvasGroup::OnDisable() {
    // Another group may have registered since; its pointer must stay.
    if (auto* rect = dynamic_cast<RectTransform*>(&transform()); rect != nullptr && rect->_group == this) {
        rect->_group = nullptr;
    }
}

} // namespace Platform
