/*
 * Sets the finish line's x once, in Start, from the length of the first PlanePath found under the
 * active scene's roots.
 */
#include "content/flight/FinishLinePlacement.h"

#include "gameplay/flight/PlanePath.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

#include <cmath>

namespace Content::Flight {
using namespace Platform;

void FinishLinePlacement::Start() {
    if (!finishLine || !carrier) {
        return;
    }
    const Gameplay::Fly::PlanePath* path = nullptr;
    for (const auto& root : Engine::Current().scenes().active().roots()) {
        // Roots on their way out are skipped, so a level being removed is not measured.
        if (!root->isDestroying() && (path = root->GetComponentInChildren<Gameplay::Fly::PlanePath>())) {
            break;
        }
    }
    if (path == nullptr || !path->Finish()) {
        return; // no level placed: the line stays where the scene put it
    }
    // Height is ignored and the heading does not matter: a run of (300, 5, 400) is 500 long, so a
    // carrier at x = -10 puts the line at x = 490.
    Vector3 run = path->Finish()->position() - path->transform().position();
    float length = std::sqrt(run.x * run.x + run.z * run.z);
    Vector3 position = finishLine->position();
    position.x = carrier->position().x + length;
    finishLine->SetPosition(position);
}

} // namespace Content::Flight
