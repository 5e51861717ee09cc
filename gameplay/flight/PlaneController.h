#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Template.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Sequence.h"

#include <memory>

namespace Gameplay::Fly {

// One plane of the player's group: grows in when added, shrinks away when removed, banks with the
// group, and dies on obstacles (falls, vanishes, leaves a burst).
class PlaneController : public Platform::Component {
public:
    // Designer fields (set on the plane template).
    Platform::Ref<Platform::MeshRenderer> meshRenderer;
    Platform::Ref<Platform::Rigidbody> rigidBody;
    Platform::Vector3 startScale{0, 0, 0};
    Platform::Vector3 endScale{1, 1, 1};
    float scaleDuration = 0.3f;
    bool scaleOnStart = true;
    Platform::Vector3 startRotation{0, 0, 0};
    Platform::Ref<Platform::Transform> bombSlot;

    // (slot index, plane), raised once when the plane hits an obstacle.
    Platform::Event<int, PlaneController*> DiedEvent;

    void Hide();
    void Appear();
    void Disappear();
    void SetGlobalIndex(int index) { _globalIndex = index; }
    int globalIndex() const { return _globalIndex; }
    void SetMaterial(std::shared_ptr<Platform::Material> material);
    void SetDieFx(const Platform::Template* fx) { _dieFx = fx; }
    void SetBomb(Platform::GameObject& bomb);
    void ResetRotation(bool immediately);
    void Rotate(const Platform::Quaternion& rotation);
    void PlayDieFx();

    bool died() const { return _died; }
    bool rotating() const { return _rotating; }

    void OnCollisionEnter(const Platform::Collision& collision) override;

private:
    bool _died = false;
    bool _rotating = false;
    int _globalIndex = 0;
    Platform::TweenPtr<Platform::Sequence> _sequence;
    const Platform::Template* _dieFx = nullptr;
};

// Scenery that stays put until a plane touches it: kinematic except while in contact with a plane.
class Plane : public Platform::Component {
public:
    Plane() { SetReceivesUpdates(false); }

    Platform::Ref<Platform::Rigidbody> rigidBody;

    void Awake() override;
    void OnCollisionEnter(const Platform::Collision& collision) override;
    void OnCollisionExit(const Platform::Collision& collision) override;
};

} // namespace Gameplay::Fly
