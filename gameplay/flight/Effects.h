#pragma once

#include "platform/engine/Math.h"
#include "platform/engine/Template.h"

namespace Gameplay::Fly {

// Makes a copy of a burst template at `position` and plays it from the start; the copy removes itself
// once the burst is over.
void PlayBurstCopy(const Platform::Template& burst, const Platform::Vector3& position);

} // namespace Gameplay::Fly
