#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Rect.h"

namespace Platform {

class RectTransform;

// Clips its element and everything below it to a rectangle: what lies outside is neither drawn nor hit
// by the pointer. The rectangle is `area`'s (a scroll view's viewport), or the element's own.
class RectMask : public Component {
public:
    RectMask() { SetReceivesUpdates(false); }

    Ref<RectTransform> area;

    // In screen pixels; null when neither `area` nor the element is a RectTransform.
    const Rect* clipRect() const;

    // How many masks are enabled in the process: with none, drawing and hit tests skip looking for one.
    static int enabledCount() { return _enabled; }
    void OnEnable() override { ++_enabled; }
    void OnDisable() override { --_enabled; }

private:
    static inline int _enabled = 0;
};

} // namespace Platform
