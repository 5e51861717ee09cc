/*
 * Turns drags, wheel turns and coasting into one offset that shifts the contents vertically
 * together. Input handlers and Update all move through SetOffset, which clamps to the ends and has
 * Place write base plus offset to each content. Drags also feed a velocity, which Update spends
 * after the finger lifts. ScrollRelay passes events from a content to these same handlers.
 */
#include "platform/ui/ScrollRect.h"

#include "platform/engine/Time.h"
#include "platform/input/PointerEventData.h"

#include <algorithm>
#include <cmath>

namespace Platform {

RectTransform* ScrollRect::View() const {
    if (RectTransform* set = viewport.Get()) {
        return set;
    }
    return dynamic_cast<RectTransform*>(&const_cast<ScrollRect*>(this)->transform());
}

float ScrollRect::UnitsPerPixel() const {
    RectTransform* view = View();
    if (view == nullptr) {
        return 1;
    }
    // Pointer deltas come in pixels, offsets in canvas units: a view 600 units high over 1200
    // pixels gives 0.5, so a 40 pixel drag scrolls 20 units. A height near zero falls back to 1
    // rather than dividing by it.
    float pixels = view->screenRect().height, units = view->rectSize().y;
    return pixels > 1e-3f && units > 1e-3f ? units / pixels : 1.0f;
}

void ScrollRect::AddContent(RectTransform& content) {
    contents.emplace_back(&content);
    // Emptying the bases makes the next move in SetOffset measure all contents again, the new one
    // included.
    _bases.clear();
    content.gameObject().AddComponent<ScrollRelay>()->scroll = this;
}

float ScrollRect::maxOffset() const {
    RectTransform* view = View();
    return view == nullptr ? 0.0f : std::max(0.0f, contentHeight - view->rectSize().y);
}

void ScrollRect::SetOffset(float value) {
    float clamped = std::clamp(value, 0.0f, maxOffset());
    if (clamped != value) {
        _velocity = 0; // stopped by an end
    }
    if (clamped != _offset) {
        // Measured before _offset changes, because the present positions still include the old
        // offset: a content at y 130 with offset 30 has base 100, and offset 50 then puts it at
        // 150. A null content gets a 0 so that the indices stay in step with `contents`, as Place
        // relies on.
        if (_bases.size() != contents.size()) {
            _bases.clear();
            for (const auto& content : contents) {
                _bases.push_back(content ? content->anchoredPosition().y - _offset : 0.0f);
            }
        }
        _offset = clamped;
        Place();
    }
}

void ScrollRect::Place() {
    for (size_t i = 0; i < contents.size(); ++i) {
        if (RectTransform* content = contents[i].Get()) {
            content->SetAnchoredPosition({content->anchoredPosition().x, _bases[i] + _offset});
        }
    }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    _velocity = 0; // a finger on a coasting list stops it
}

void ScrollRect::OnBeginDrag(PointerEventData&) {
    _dragging = true;
    _velocity = 0;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    // The finger moving up (y grows) pulls the list up: further down it.
    float units = eventData.delta.y * UnitsPerPixel();
    SetOffset(offset() + units);
    // The floor of a millisecond keeps the division finite when no time has passed.
    float dt = std::max(Time::unscaledDeltaTime(), 1e-3f);
    float sample = units / dt;
    // The first sample is taken whole, later ones are averaged in to smooth out jitter: 400
    // followed by 200 gives 300.
    _velocity = _velocity == 0 ? sample : _velocity * 0.5f + sample * 0.5f;
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    _dragging = false;
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
    // The wheel turned away from the player (positive) shows what is above.
    _velocity = 0;
    SetOffset(offset() - eventData.scrollDelta.y * scrollSensitivity);
}

void ScrollRect::Update() {
    SetOffset(offset()); // the content or viewport may have changed size
    if (_dragging || _velocity == 0) {
        return;
    }
    float dt = Time::unscaledDeltaTime();
    SetOffset(offset() + _velocity * dt);
    // Raising the rate to dt makes the decay independent of frame rate: two half-second steps of
    // about 0.367 leave the same 0.135 as a single second.
    _velocity *= std::pow(decelerationRate, dt);
    // Decay alone only approaches zero, so a crawl below 5 units per second is cut off.
    if (std::abs(_velocity) < 5) {
        _velocity = 0;
    }
}

void ScrollRelay::OnInitializePotentialDrag(PointerEventData& eventData) {
    if (ScrollRect* target = scroll.Get()) {
        target->OnInitializePotentialDrag(eventData);
    }
}
void ScrollRelay::OnBeginDrag(PointerEventData& eventData) {
    if (ScrollRect* target = scroll.Get()) {
        target->OnBeginDrag(eventData);
    }
}
void ScrollRelay::OnDrag(PointerEventData& eventData) {
    if (ScrollRect* target = scroll.Get()) {
        target->OnDrag(eventData);
    }
}
void ScrollRelay::OnEndDrag(PointerEventData& eventData) {
    if (ScrollRect* target = scroll.Get()) {
        target->OnEndDrag(eventData);
    }
}
void ScrollRelay::OnScroll(PointerEventData& eventData) {
    if (ScrollRect* target = scroll.Get()) {
        target->OnScroll(eventData);
    }
}

} // namespace Platform
