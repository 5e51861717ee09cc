#pragma once

#include "core/audio/AudioManager.h"
#include "core/registry/ManagerReference.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"

#include <vector>

namespace Gameplay::Fly {

// Lifts off when its bomb is hit: one upward push, then physics.
class Balloon : public Platform::Component {
public:
    float upwardsSpeed = 400;

    void Awake() override;
    void FlyAway();

private:
    Platform::Ref<Platform::Rigidbody> _body;
};

// Hangs still until a plane touches it, then drops, bursts and lets its balloons go, at every plane
// contact.
class Bomb : public Platform::Component {
public:
    Platform::Ref<Platform::Rigidbody> body;
    Platform::Ref<Platform::ParticleSystem> bodyParticles;
    std::vector<Platform::Ref<Balloon>> balloons;
    Platform::AudioClip* explosionSound = nullptr;

    void Awake() override;
    void OnCollisionEnter(const Platform::Collision& collision) override;

private:
    Core::ManagersSystem::ManagerReference<Core::Audio::AudioManager> _audioManager;
};

// Hovers until a plane touches it, then bursts and falls.
class Drone : public Platform::Component {
public:
    Platform::Ref<Platform::ParticleSystem> destroyFx;
    Platform::AudioClip* explosionSound = nullptr;

    void Awake() override;
    void OnCollisionEnter(const Platform::Collision& collision) override;

private:
    Platform::Ref<Platform::Rigidbody> _body;
    Core::ManagersSystem::ManagerReference<Core::Audio::AudioManager> _audioManager;
};

// Spins about its own axes, `direction` degrees per second, every physics step.
class RotatingObstaclePart : public Platform::Component {
public:
    Platform::Vector3 direction{0, 90, 0};
    void FixedUpdate() override;
};

// Floats to a world height and back, `loopsCount` times (-1: for ever).
class LevitationComponent : public Platform::Component {
public:
    float endPosition = 1;
    float duration = 1;
    int loopsCount = -1;
    void Awake() override;
};

} // namespace Gameplay::Fly

namespace Gameplay::Environment {

// Drives a loop through its points, one lap every `speed` seconds, for ever.
class Car : public Platform::Component {
public:
    std::vector<Platform::Ref<Platform::Transform>> points;
    float speed = 10; // seconds per lap
    void Awake() override;
};

} // namespace Gameplay::Environment
