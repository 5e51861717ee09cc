/*
 * Ties a canvas to its RectTransform, the event system and the renderer. Awake stores the canvas
 * in the RectTransform, whose layout then takes its scale from here, and OnDestroy takes it out
 * again. Enabling a root canvas registers its raycaster, and disabling removes it. Layout and
 * graphic collection both walk the active hierarchy, parents before children.
 */
#include "platform/ui/Canvas.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/input/EventSystem.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiRaycaster.h"

#include <algorithm>

namespace Platform {
namespace {

void LayOut(const GameObject& object) {
    if (!object.activeInHierarchy()) {
        return;
    }
    if (auto* rect = dynamic_cast<const RectTransform*>(&object.transform())) {
        // Called for its side effect: a stale rectangle is recomputed and cached, and a current
        // one costs only a comparison.
        rect->screenRect();
    }
    for (const auto& child : object.children()) {
        LayOut(*child);
    }
}

void Collect(const GameObject& object, std::vector<Graphic*>& graphics) {
    if (!object.activeInHierarchy()) {
        return;
    }
    // A Graphic registers here only while enabled, so disabled ones drop out. Pushing before
    // visiting the children draws a parent beneath them.
    if (auto* rect = dynamic_cast<const RectTransform*>(&object.transform()); rect && rect->graphic()) {
        graphics.push_back(rect->graphic());
    }
    for (const auto& child : object.children()) {
        Collect(*child, graphics);
    }
}

} // namespace

Canvas::Canvas() : _raycaster(std::make_unique<UiRaycaster>(*this)) {
    SetReceivesUpdates(false);
    SetDrawnAs(DrawnAs::Canvas);
}

Canvas::~Canvas() = default;

void Canvas::SetSortingOrder(int order) {
    _sortingOrder = std::clamp(order, -MaxSortingOrder, MaxSortingOrder);
}

float Canvas::scaleFactor() const {
    auto* scaler = GetComponent<CanvasScaler>();
    return scaler != nullptr && scaler->enabled() ? scaler->scaleFactor() : 1.0f;
}

RectTransform* Canvas::rectTransform() const {
    return dynamic_cast<RectTransform*>(&transform());
}

bool Canvas::isRootCanvas() const {
    // The search starts at the parent so that this canvas does not find itself.
    GameObject* up = gameObject().parent();
    return up == nullptr || up->GetComponentInParent<Canvas>() == nullptr;
}

void Canvas::UpdateLayout() {
    LayOut(gameObject());
}

void Canvas::CollectGraphics(std::vector<Graphic*>& graphics) const {
    Collect(gameObject(), graphics);
}

void Canvas::Awake() {
    if (auto* rect = rectTransform()) {
        rect->_canvas = this;
        rect->MarkLayoutDirty();
    }
}

void Canvas::OnEnable() {
    if (isRootCanvas()) {
        EventSystem::Get().AddRaycaster(*_raycaster);
        // Remembered because the object may have another parent by the time it is disabled, and
        // isRootCanvas() could then answer differently.
        _registered = true;
    }
}

void Canvas::OnDisable() {
    // The engine or its event system may already be gone at shutdown; there is then nothing to
    // unregister from.
    if (_registered && Engine::HasCurrent()) {
        if (auto* events = Engine::Current().GetSystem<EventSystem>()) {
            events->RemoveRaycaster(*_raycaster);
        }
    }
    _registered = false;
}

void Canvas::OnDestroy() {
    // Cleared only if it still points here, so another canvas's registration survives. The layout
    // depends on `_canvas`, hence the marking.
    if (auto* rect = rectTransform(); rect != nullptr && rect->_canvas == this) {
        rect->_canvas = nullptr;
        rect->MarkLayoutDirty();
    }
}

} // namespace Platform
