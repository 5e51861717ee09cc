#pragma once

#include "platform/engine/Transform.h"

namespace Platform {

// Placement of an interface element inside its parent's rectangle: the anchors (fractions of the
// parent's size), the pivot (a fraction of the element's own size), the pivot's position relative to
// the anchors, and the size beyond what the anchors span. For now these are plain data; the canvas
// layout that turns them into a rectangle (and into the 3D placement) builds on them.
class RectTransform : public Transform {
public:
    Vector2 anchorMin() const { return _anchorMin; }
    void SetAnchorMin(const Vector2& anchor) { _anchorMin = anchor; }
    Vector2 anchorMax() const { return _anchorMax; }
    void SetAnchorMax(const Vector2& anchor) { _anchorMax = anchor; }
    Vector2 pivot() const { return _pivot; }
    void SetPivot(const Vector2& pivot) { _pivot = pivot; }
    Vector2 anchoredPosition() const { return _anchoredPosition; }
    void SetAnchoredPosition(const Vector2& position) { _anchoredPosition = position; }
    Vector2 sizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(const Vector2& size) { _sizeDelta = size; }

private:
    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _anchoredPosition{0, 0};
    Vector2 _sizeDelta{100, 100};
};

} // namespace Platform
