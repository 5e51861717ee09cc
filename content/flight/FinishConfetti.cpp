/*
 * Moves the ready-made bursts ahead of the lead and restarts them when the finish event fires; the
 * handler captures `this`, so OnDestroy has to remove it with the token Awake stored.
 */
#include "content/flight/FinishConfetti.h"

#include "gameplay/flight/FinishLine.h"
#include "platform/engine/Transform.h"
#include "platform/render/ParticleSystem.h"

namespace Content::Flight {
using namespace Platform;

void FinishConfetti::Awake() {
    if (!finishLine) {
        return;
    }
    _token = finishLine->FinishedEvent.Add([this] {
        if (!lead) {
            return;
        }
        Vector3 at = lead->position() + Vector3{14, 4, 0};
        // Bursts stand 2 apart across the flight: four of them sit at -3, -1, 1 and 3, and an
        // empty slot still takes up its place.
        float spread = -3;
        for (auto& burst : bursts) {
            if (burst) {
                burst->transform().SetPosition(at + Vector3{0, 0, spread});
                burst->Clear();
                burst->Play();
            }
            spread += 2;
        }
    });
}

void FinishConfetti::OnDestroy() {
    if (_token && finishLine) {
        finishLine->FinishedEvent.Remove(_token);
    }
    _token = {};
}

} // namespace Content::Flight
