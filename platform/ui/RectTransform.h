#pragma once

#include "platform/engine/Transform.h"
#include "platform/ui/Rect.h"

#include <cstdint>

namespace Platform {

class Canvas;
class CanvasGroup;
class Graphic;

// Placement of an interface element inside its parent's rectangle: the anchors (fractions of the
// parent's size), the pivot (a fraction of the element's own size), the pivot's position relative to
// the anchors, and the size beyond what the anchors span. Lengths are in canvas units (reference
// pixels); `screenRect` is the element's rectangle in screen pixels, x right and y up from the bottom
// left, like the pointer. A canvas root spans the whole screen; a root without a canvas is laid out in
// the screen at scale 1. The local scale's x and y scale the element about its pivot.
//
// The rectangle is computed on demand and cached: a change marks the element and everything under it,
// and a screen resize (Screen::revision) invalidates every cached rectangle.
class RectTransform : public Transform {
public:
    Vector2 anchorMin() const { return _anchorMin; }
    void SetAnchorMin(const Vector2& anchor);
    Vector2 anchorMax() const { return _anchorMax; }
    void SetAnchorMax(const Vector2& anchor);
    Vector2 pivot() const { return _pivot; }
    void SetPivot(const Vector2& pivot);
    Vector2 anchoredPosition() const { return _anchoredPosition; }
    void SetAnchoredPosition(const Vector2& position);
    Vector2 sizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(const Vector2& size);

    // The rectangle on screen, in pixels; valid until the next change to the layout.
    const Rect& screenRect() const;
    // The element's size in canvas units (its own, before its scale).
    Vector2 rectSize() const;

    // The interface parts that sit on this element, registered while they are enabled.
    Graphic* graphic() const { return _graphic; }
    CanvasGroup* canvasGroup() const { return _group; }

    // How many rectangles have been computed since the program started (tests and benchmarks).
    static uint64_t layoutCount() { return _layoutCount; }

protected:
    void OnPlacementChanged() override { MarkLayoutDirty(); }

private:
    friend class Canvas;
    friend class CanvasGroup;
    friend class CanvasScaler;
    friend class Graphic;

    // Invalidates this rectangle and the ones below it. A dirty element's subtree is always dirty (a
    // rectangle is computed only after its parent's), so the walk stops at one that is dirty already.
    void MarkLayoutDirty();
    void Recompute() const;

    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _anchoredPosition{0, 0};
    Vector2 _sizeDelta{100, 100};

    mutable Rect _screenRect;
    mutable Vector2 _size{0, 0};      // canvas units
    mutable Vector2 _unitScale{1, 1}; // screen pixels per canvas unit inside this element
    mutable unsigned _screenRevision = 0;
    mutable bool _layoutDirty = true;

    Graphic* _graphic = nullptr;
    CanvasGroup* _group = nullptr;
    Canvas* _canvas = nullptr;

    static inline uint64_t _layoutCount = 0;
};

} // namespace Platform
