/*
 * Runs a single plane from its scale-in to its burst, and switches touched scenery between
 * kinematic and dynamic. Hide sets the small scale that Appear grows from. The plane follows the
 * group's attitude through Rotate only once ResetRotation has finished its turn. An obstacle hit
 * marks the plane dead and raises DiedEvent, through which the owner of the group drops it.
 */
#include "gameplay/flight/PlaneController.h"

#include "gameplay/flight/Effects.h"

#include "platform/engine/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/Tweens.h"

namespace Gameplay::Fly {
using namespace Platform;

void PlaneController::Hide() {
    if (scaleOnStart) {
        transform().SetLocalScale(startScale);
    }
}

void PlaneController::Appear() {
    gameObject().SetActive(true);
    Tweens::Scale(transform(), endScale, scaleDuration);
}

void PlaneController::Disappear() {
    Ref<GameObject> self(&gameObject());
    // The object may be destroyed before the shrink ends, so the callback holds a checked
    // reference instead of using this.
    Tweens::Scale(transform(), startScale, scaleDuration)->OnComplete([self] {
        if (self) {
            self->SetActive(false);
        }
    });
}

void PlaneController::SetMaterial(std::shared_ptr<Material> material) {
    if (meshRenderer) {
        meshRenderer->sharedMaterial = std::move(material);
    }
}

void PlaneController::SetBomb(GameObject& bomb) {
    // Parented first, then placed in world space; without a bombSlot the bomb stays where
    // parenting left it.
    bomb.transform().SetParent(&transform(), true);
    if (bombSlot) {
        bomb.transform().SetPosition(bombSlot->position());
    }
}

void PlaneController::ResetRotation(bool immediately) {
    // An earlier turn must be killed, or two sequences would drive the same rotation.
    if (_sequence) {
        _sequence->Kill();
    }
    _sequence = Sequence::Create();
    _sequence->Append(Tweens::LocalRotate(transform(), startRotation, immediately ? 0.0 : 1.0));
    // Until this runs for the first time, Rotate is ignored, so the opening turn is not
    // overwritten each physics step.
    _sequence->AppendCallback([this] { _rotating = true; });
    _sequence->SetLink(this);
}

void PlaneController::Rotate(const Quaternion& rotation) {
    if (_rotating && !_died) {
        transform().SetLocalRotation(rotation);
    }
}

void PlaneController::PlayDieFx() {
    if (_dieFx == nullptr) {
        return;
    }
    PlayBurstCopy(*_dieFx, transform().position());
}

void PlaneController::OnCollisionEnter(const Collision& collision) {
    if (collision.collider == nullptr) {
        return;
    }
    if (collision.collider->CompareTag("Obstacle") && !_died) {
        // Set before the event so that a second obstacle contact cannot report the same death
        // twice.
        _died = true;
        transform().SetParent(nullptr, true); // stops travelling with the group
        if (rigidBody) {
            rigidBody->SetUseGravity(true);
        }
        // Listeners run while the object is still active and already detached, and may give it a
        // new parent.
        DiedEvent.Invoke(_globalIndex, this);
        gameObject().SetActive(false);
        PlayDieFx();
    } else if (collision.collider->CompareTag("FinishObject")) {
        // Reaching the finish is not a death: _died stays false and DiedEvent is not raised, so a
        // listener counting losses hears nothing.
        if (rigidBody) {
            rigidBody->SetUseGravity(true);
        }
        gameObject().SetActive(false);
        PlayDieFx();
    }
}

void Plane::Awake() {
    if (rigidBody) {
        rigidBody->SetIsKinematic(true);
    }
}

void Plane::OnCollisionEnter(const Collision& collision) {
    if (rigidBody && collision.collider != nullptr && collision.collider->CompareTag("Plane")) {
        rigidBody->SetIsKinematic(false);
    }
}

void Plane::OnCollisionExit(const Collision& collision) {
    if (rigidBody && collision.collider != nullptr && collision.collider->CompareTag("Plane")) {
        rigidBody->SetIsKinematic(true);
    }
}

} // namespace Gameplay::Fly
