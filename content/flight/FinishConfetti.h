#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"

#include <vector>

namespace Platform {
class ParticleSystem;
class Transform;
} // namespace Platform

namespace Gameplay::Fly {
class FinishLine;
}

namespace Content::Flight {

// Confetti over the group the moment it crosses the finish line: bursts of several colours, born a
// little ahead of and above the group's lead, that the planes fly into as they drift down.
class FinishConfetti : public Platform::Component {
public:
    Platform::Ref<Gameplay::Fly::FinishLine> finishLine;
    Platform::Ref<Platform::Transform> lead; // where the group is (its side mount)
    std::vector<Platform::Ref<Platform::ParticleSystem>> bursts;

    void Awake() override;
    void OnDestroy() override;

private:
    Platform::EventToken _token;
};

} // namespace Content::Flight
