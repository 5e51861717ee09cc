#pragma once

#include "gameplay/flight/Ring.h"
#include "platform/engine/Math.h"
#include "platform/engine/Transform.h"

#include <vector>

namespace Content::Flight {

// The ring gate of the flight levels: a torus facing the flight, a trigger filling its hole, and a
// value label over a background in its kind's colour.
class RingTemplates {
public:
    // Outer radius of the gate; the trigger is a square of twice this across, RingDepth deep.
    static constexpr float Radius = 3.2f;
    static constexpr float RingDepth = 2.0f;

    // The look of each of the four kinds: label text and background colour.
    static const std::vector<Gameplay::Fly::Ring::BonusTemplate>& BonusTemplates();

    // A ring under `parent` at `localPosition`; it wakes with its parent's tree.
    static Gameplay::Fly::Ring& Build(Platform::Transform& parent, Gameplay::Fly::BonusType type, int value,
                                      const Platform::Vector3& localPosition);
};

} // namespace Content::Flight
