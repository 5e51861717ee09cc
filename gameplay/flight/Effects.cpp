/*
 * Spawns a one-shot particle burst from a template.
 */
#include "gameplay/flight/Effects.h"

#include "platform/engine/GameObject.h"
#include "platform/render/ParticleSystem.h"

namespace Gameplay::Fly {
using namespace Platform;

void PlayBurstCopy(const Template& burst, const Vector3& position) {
    GameObject* copy = Instantiate(burst, position, Math::Identity());
    if (auto* system = copy->GetComponentInChildren<ParticleSystem>(true)) {
        system->destroyWhenFinished = true;
        // Stopped first, so that a system already playing since its creation begins again from the
        // start.
        system->Stop(true);
        system->Play();
    }
}

} // namespace Gameplay::Fly
