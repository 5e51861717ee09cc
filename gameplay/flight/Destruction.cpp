/*
 * Switches scenery between a whole object and loose pieces. Start collects the child bodies and
 * normally holds them kinematic with their colliders off, while the object's own collider takes
 * the hits. A collision with a plane, or lost support where that is enabled, leads to Break, which
 * asks BonusManager for the plane count and frees a matching number of pieces.
 */
#include "gameplay/flight/Destruction.h"

#include "gameplay/flight/BonusManager.h"
#include "gameplay/flight/Effects.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"

#include <algorithm>

namespace ObjectDestruction {
using namespace Platform;

void Destruction::Awake() {
    if (exploder) {
        exploder->gameObject().SetActive(false);
    }
}

void Destruction::Start() {
    rigids.clear();
    for (Rigidbody* body : GetComponentsInChildren<Rigidbody>(true)) {
        rigids.emplace_back(body);
    }
    coll = GetComponent<Collider>();
    rigidbody = GetComponent<Rigidbody>();
    together = !startBroken;
    SetPieces(int(rigids.size()), !startBroken);
    if (particlesOnBreak) {
        ParticleSystem* system = GetComponent<ParticleSystem>();
        if (system == nullptr) {
            system = gameObject().AddComponent<ParticleSystem>();
        }
        psys = system;
        psys->Stop();
    }
}

void Destruction::SetPieces(int limit, bool value) {
    for (int i = 0; i < limit && size_t(i) < rigids.size(); ++i) {
        Rigidbody* piece = rigids[size_t(i)].Get();
        if (piece == nullptr) {
            // A piece that is gone still uses up its place in the limit.
            continue;
        }
        piece->SetIsKinematic(value);
        if (auto* collider = piece->GetComponent<Collider>()) {
            collider->SetEnabled(!value);
        }
    }
    // The object's own collider and body get the opposite settings from the pieces.
    if (coll) {
        coll->SetEnabled(value);
    }
    if (rigidbody) {
        rigidbody->SetIsKinematic(!value);
    }
}

int Destruction::ReleasedPieces(int planesCount, int pieces) {
    // For 30 planes and 40 pieces this is 0.4 * 40 = 16; from 75 planes on, every piece goes. The
    // result is at least 3, even for fewer pieces, which is harmless because SetPieces stops at
    // the list's end.
    double limit = double(planesCount) / 75.0 * double(pieces);
    limit = std::clamp(limit, 3.0, double(std::max(pieces, 3)));
    return int(limit);
}

void Destruction::Break() {
    Core::ManagersSystem::ManagerReference<Gameplay::Fly::BonusManager> bonusManager;
    int planes = bonusManager->PlanesCount();
    SetPieces(ReleasedPieces(planes, int(rigids.size())), false);
    // The limit counts breaks, not clips: each break below it plays the whole list.
    if (soundsCount < SoundLimit) {
        for (AudioClip* clip : clips) {
            _audioManager->Play(clip, Core::Audio::AudioType::Sound, false);
        }
        ++soundsCount;
    }
    if (particlesOnBreak && psys) {
        psys->Play();
    }
}

void Destruction::Explode() {
    if (exploder) {
        exploder->gameObject().SetActive(true);
    }
    Break();
}

void Destruction::OnCollisionEnter(const Collision& collision) {
    if (collision.collider != nullptr && collision.collider->CompareTag("Plane")) {
        Break();
        Explode();
    }
}

void Destruction::Update() {
    if (!together) {
        Break();
    }
    if (breakOnNoSupports && !Physics::Raycast(transform().position(), {0, -1, 0}, raycastLength)) {
        Break();
    }
}

void DestructionPart::OnCollisionEnter(const Collision&) {
    // Without a template the flag stays false, so one assigned later can still play.
    if (_fxPlayed || fx == nullptr) {
        return;
    }
    Gameplay::Fly::PlayBurstCopy(*fx, transform().position());
    _fxPlayed = true;
}

} // namespace ObjectDestruction
