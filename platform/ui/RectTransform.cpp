/*
 * Turns anchors, pivot, offset and size into a cached screen rectangle. Setters only mark the
 * element and its descendants dirty; the work happens when screenRect() is next asked. Recompute
 * first brings the parent up to date through the same call, so one request refreshes the stale
 * ancestors it needs.
 */
#include "platform/ui/RectTransform.h"

#include "platform/device/Screen.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"

#include <algorithm>

namespace Platform {

void RectTransform::SetAnchorMin(const Vector2& anchor) {
    _anchorMin = anchor;
    MarkLayoutDirty();
}

void RectTransform::SetAnchorMax(const Vector2& anchor) {
    _anchorMax = anchor;
    MarkLayoutDirty();
}

void RectTransform::SetPivot(const Vector2& pivot) {
    _pivot = pivot;
    MarkLayoutDirty();
}

void RectTransform::SetAnchoredPosition(const Vector2& position) {
    _anchoredPosition = position;
    MarkLayoutDirty();
}

void RectTransform::SetSizeDelta(const Vector2& size) {
    _sizeDelta = size;
    MarkLayoutDirty();
}

void RectTransform::MarkLayoutDirty() {
    if (_layoutDirty) {
        return;
    }
    _layoutDirty = true;
    for (const auto& child : gameObject().children()) {
        // A plain Transform ends the walk: a RectTransform below it is laid out against the
        // screen, not against this element.
        if (auto* rect = dynamic_cast<RectTransform*>(&child->transform())) {
            rect->MarkLayoutDirty();
        }
    }
}

const Rect& RectTransform::screenRect() const {
    if (_layoutDirty || _screenRevision != Screen::revision()) {
        Recompute();
    }
    return _screenRect;
}

Vector2 RectTransform::rectSize() const {
    // Refreshes `_size`, which Recompute sets along with the rectangle.
    screenRect();
    return _size;
}

void RectTransform::Recompute() const {
    ++_layoutCount;
    auto* up = dynamic_cast<RectTransform*>(parent());
    Vector2 screen{float(Screen::width()), float(Screen::height())};
    // Only a canvas without a RectTransform parent spans the screen; a nested one is placed like
    // other elements.
    if (up == nullptr && _canvas != nullptr) {
        // The canvas spans the screen; its units are reference pixels.
        float scale = _canvas->scaleFactor();
        _screenRect = {0, 0, screen.x, screen.y};
        _unitScale = {scale, scale};
        _size = scale > 0 ? screen / scale : Vector2{0, 0};
    } else {
        Rect parentRect{0, 0, screen.x, screen.y};
        Vector2 parentSize = screen;
        Vector2 parentUnit{1, 1};
        if (up != nullptr) {
            // Must come before the next two reads: this call is what brings the parent's `_size`
            // and `_unitScale` up to date.
            parentRect = up->screenRect();
            parentSize = up->_size;
            parentUnit = up->_unitScale;
        }
        Vector2 anchorLow = parentSize * _anchorMin;
        Vector2 anchorHigh = parentSize * _anchorMax;
        // Anchors 0 and 1 in a parent 400 wide with a size delta of -20 give 380. With pivot 0.5,
        // no offset, parent unit 2 and parent left edge 0, the pivot lands at pixel 400 and the
        // 760 pixel width starts at 20.
        _size = anchorHigh - anchorLow + _sizeDelta;
        Vector2 pivotInParent = anchorLow + (anchorHigh - anchorLow) * _pivot + _anchoredPosition;
        Vector3 scale = localScale();
        _unitScale = parentUnit * Vector2{scale.x, scale.y};
        Vector2 pivotOnScreen = parentRect.min() + pivotInParent * parentUnit;
        Vector2 pixels = _size * _unitScale;
        Vector2 corner = pivotOnScreen - _pivot * pixels;
        // A negative scale makes `pixels` negative; sorting the corners keeps width and height
        // from going below zero.
        Vector2 low = glm::min(corner, corner + pixels);
        Vector2 high = glm::max(corner, corner + pixels);
        _screenRect = {low.x, low.y, high.x - low.x, high.y - low.y};
    }
    _screenRevision = Screen::revision();
    _layoutDirty = false;
}

} // namespace Platform
