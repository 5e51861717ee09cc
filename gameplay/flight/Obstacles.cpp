/*
 * Gives level objects their motion and their reaction to planes. Bomb and Drone are held kinematic
 * in Awake and released to physics by a collision with a collider tagged Plane; a bomb also sends
 * its balloons up. The rotating, levitating and car components take no input: one turns every
 * physics step, the other two start a looping tween in Awake.
 */
#include "gameplay/flight/Obstacles.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/tween/Tweens.h"

namespace Gameplay::Fly {
using namespace Platform;

namespace {
bool IsPlane(const Collision& collision) {
    return collision.collider != nullptr && collision.collider->CompareTag("Plane");
}

void Explode(ParticleSystem* effect, AudioClip* sound,
             Core::ManagersSystem::ManagerReference<Core::Audio::AudioManager>& audio) {
    // Without an effect the sound is skipped too, since both belong to one burst.
    if (effect == nullptr) {
        return;
    }
    // Stopping first lets a burst that is still running start over on a new hit.
    effect->Stop(true);
    effect->Play();
    audio->Play(sound, Core::Audio::AudioType::Sound, false);
}
} // namespace

void Balloon::Awake() {
    _body = GetComponent<Rigidbody>();
}

void Balloon::FlyAway() {
    if (!_body) {
        return;
    }
    // A kinematic body ignores forces, so this has to come before the push.
    _body->SetIsKinematic(false);
    _body->AddForce({0, upwardsSpeed, 0}, ForceMode::Force); // acts for one physics step
}

void Bomb::Awake() {
    if (body) {
        body->SetIsKinematic(true);
    }
}

void Bomb::OnCollisionEnter(const Collision& collision) {
    if (!IsPlane(collision)) {
        return;
    }
    if (body) {
        body->SetIsKinematic(false);
    }
    // The explosion sound depends on the particles being set; the fall and the balloons do not.
    if (bodyParticles) {
        bodyParticles->Play();
        _audioManager->Play(explosionSound, Core::Audio::AudioType::Sound, false);
    }
    for (auto& balloon : balloons) {
        if (balloon) {
            balloon->FlyAway();
        }
    }
}

void Drone::Awake() {
    _body = GetComponent<Rigidbody>();
    if (_body) {
        _body->SetIsKinematic(true);
    }
}

void Drone::OnCollisionEnter(const Collision& collision) {
    if (!IsPlane(collision)) {
        return;
    }
    Explode(destroyFx.Get(), explosionSound, _audioManager);
    if (_body) {
        _body->SetIsKinematic(false);
        _body->SetUseGravity(true);
    }
}

void RotatingObstaclePart::FixedUpdate() {
    transform().Rotate(direction * Time::deltaTime(), Space::Self);
}

void LevitationComponent::Awake() {
    Tweens::MoveY(transform(), endPosition, duration)->SetLoops(loopsCount, LoopType::Yoyo);
}

} // namespace Gameplay::Fly

namespace Gameplay::Environment {
using namespace Platform;

void Car::Awake() {
    std::vector<Vector3> route;
    for (auto& point : points) {
        // Unset points are skipped, so the route joins the remaining ones in list order. Positions
        // are read once here, and moving a point later does not change the route.
        if (point) {
            route.push_back(point->position());
        }
    }
    if (route.empty()) {
        return;
    }
    Tweens::Path(transform(), std::move(route), speed, PathType::Linear, 10)->SetLoops(-1, LoopType::Restart);
}

} // namespace Gameplay::Environment
