/*
 * Chooses the clipping rectangle, preferring `area`; the returned pointer refers to the
 * RectTransform's cached rectangle, not a copy.
 */
#include "platform/ui/RectMask.h"

#include "platform/ui/RectTransform.h"

namespace Platform {

const Rect* RectMask::clipRect() const {
    if (const RectTransform* set = area.Get()) {
        return &set->screenRect();
    }
    const auto* own = dynamic_cast<const RectTransform*>(&const_cast<RectMask*>(this)->transform());
    return own != nullptr ? &own->screenRect() : nullptr;
}

} // namespace Platform
