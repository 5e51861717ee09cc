#pragma once

#include "core/audio/AudioManager.h"
#include "core/registry/ManagerReference.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Template.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"

#include <vector>

namespace ObjectDestruction {

// Scenery built from loose pieces that comes apart when a plane flies into it: the bigger the plane
// group, the more pieces are released.
class Destruction : public Platform::Component {
public:
    static constexpr int SoundLimit = 5;

    // Designer fields.
    Platform::Ref<Platform::Collider> exploder;
    bool startBroken = false;
    bool breakOnNoSupports = false;
    float raycastLength = 1;
    std::vector<Platform::AudioClip*> clips;
    bool particlesOnBreak = false;

    // Run-time state, readable for tests and the debug panel.
    bool together = true;
    Platform::Ref<Platform::ParticleSystem> psys;
    Platform::Ref<Platform::Rigidbody> rigidbody;
    Platform::Ref<Platform::Collider> coll;
    std::vector<Platform::Ref<Platform::Rigidbody>> rigids;
    int soundsCount = 0;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnCollisionEnter(const Platform::Collision& collision) override;

    void Break();
    void Explode();
    // How many pieces a break releases with this logical plane count.
    static int ReleasedPieces(int planesCount, int pieces);

private:
    void SetPieces(int limit, bool value);
    Core::ManagersSystem::ManagerReference<Core::Audio::AudioManager> _audioManager;
};

// One piece of a breakable object: bursts once, at its first collision of any kind.
class DestructionPart : public Platform::Component {
public:
    DestructionPart() { SetReceivesUpdates(false); }
    const Platform::Template* fx = nullptr;
    void OnCollisionEnter(const Platform::Collision& collision) override;
    bool fxPlayed() const { return _fxPlayed; }

private:
    bool _fxPlayed = false;
};

} // namespace ObjectDestruction
