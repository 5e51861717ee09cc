#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/input/PointerHandlers.h"
#include "platform/ui/RectTransform.h"

#include <vector>

namespace Platform {

// A vertical scroll view over `viewport` (this element unless set): the `contents` (laid out from the
// viewport's top down to `contentHeight` canvas units) move up and down together by a drag, which carries
// on with inertia after the finger lifts, or by the mouse wheel; they never leave the viewport's ends.
// Put RectMasks with the viewport as their area on the contents to clip them. Contents added with
// AddContent pass the drags and the wheel that start on them to the scroll view, so a drag that starts
// on a button inside scrolls and never clicks the button.
class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    std::vector<Ref<RectTransform>> contents;
    float contentHeight = 0;
    Ref<RectTransform> viewport;
    float decelerationRate = 0.135f; // velocity kept after one second of coasting
    float scrollSensitivity = 90;    // canvas units per wheel notch

    // Adds a content that moves with the list and hands its drags to it.
    void AddContent(RectTransform& content);

    // How far the contents are scrolled down, in canvas units, and the largest such offset.
    float offset() const { return _offset; }
    float maxOffset() const;
    void SetOffset(float offset);
    float velocity() const { return _velocity; }

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;
    void Update() override;

private:
    RectTransform* View() const;
    float UnitsPerPixel() const;
    void Place();

    bool _dragging = false;
    float _velocity = 0; // canvas units per second, positive scrolls down the list
    float _offset = 0;
    std::vector<float> _bases; // the contents' own heights, taken at the first move
};

// On a scroll view's content: the drags and wheel turns that start on it go to the scroll view.
class ScrollRelay : public Component,
                    public IInitializePotentialDragHandler,
                    public IBeginDragHandler,
                    public IDragHandler,
                    public IEndDragHandler,
                    public IScrollHandler {
public:
    ScrollRelay() { SetReceivesUpdates(false); }

    Ref<ScrollRect> scroll;

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;
};

} // namespace Platform
