/*
 * Raises the finish event for the first collider tagged Plane and ignores those that come later.
 */
#include "gameplay/flight/FinishLine.h"

#include "platform/engine/GameObject.h"
#include "platform/physics/Collider.h"

namespace Gameplay::Fly {

void FinishLine::OnTriggerEnter(Platform::Collider& other) {
    if (_finished || !other.CompareTag("Plane")) {
        return;
    }
    FinishedEvent.Invoke();
    _finished = true;
}

} // namespace Gameplay::Fly
