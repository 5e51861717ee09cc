/*
 * Keeps the visible plane group in step with rings, deaths, skins and swipes. Awake builds the
 * first plane, then creates the ring counter and listens to it; ring events become AddPlanes or
 * RemovePlanes calls. Each plane added takes the lowest free slot and gives it back when it is
 * removed or dies. The logical count lives in the ring counter and can differ from the number of
 * planes shown, which the slot markers limit. Swipes turn one shared pointer, whose rotation
 * FixedUpdate copies to the planes.
 */
#include "gameplay/flight/PlanesManager.h"

#include "core/registry/ManagersHolder.h"
#include "gameplay/flight/BonusManager.h"
#include "gameplay/flight/FlightRules.h"
#include "gameplay/flight/MovementController.h"
#include "gameplay/flight/PlaneController.h"
#include "platform/engine/GameObject.h"
#include "platform/tween/Tweens.h"

#include <algorithm>

namespace Gameplay::Fly {
using namespace Platform;
using Skins::SkinType;

void PlanesManager::Awake() {
    if (rotationPointer) {
        rotationPointer->SetLocalEulerAngles(startRotation);
    }
    _skinsManager->SelectedSkinUpdatedEvent.Add(this, &PlanesManager::OnSkinUpdated);
    // Tells OnDestroy that Awake ran, so that it does not go through the manager reference for a
    // subscription never made.
    _skinSubscribed = true;
    CreateFirstPlane();
    PlanesUpdated.Invoke();
    // Created here rather than looked up, so it must be registered and subscribed to before rings
    // can change the group.
    _bonusManager = std::make_shared<BonusManager>();
    Core::ManagersSystem::ManagersHolder::AddManager(_bonusManager, *this);
    _bonusManager->PlanesUpdatedEvent.Add(this, &PlanesManager::OnRingBonus);
    _bonusManager->CountUpdatedEvent.Add(this, &PlanesManager::OnCountUpdated);
    if (swipeController) {
        swipeController->SwipeEvent.Add(this, &PlanesManager::OnSwipe);
        swipeController->SwipeEndedEvent.Add(this, &PlanesManager::OnSwipeEnded);
    }
}

// The skins manager outlives the scene; the ring counter may too (a reference that resolved it keeps it).
void PlanesManager::OnDestroy() {
    if (_skinSubscribed) {
        _skinsManager->SelectedSkinUpdatedEvent.Remove(this, &PlanesManager::OnSkinUpdated);
    }
    if (_bonusManager) {
        _bonusManager->PlanesUpdatedEvent.Remove(this, &PlanesManager::OnRingBonus);
        _bonusManager->CountUpdatedEvent.Remove(this, &PlanesManager::OnCountUpdated);
    }
    if (swipeController) {
        swipeController->SwipeEvent.Remove(this, &PlanesManager::OnSwipe);
        swipeController->SwipeEndedEvent.Remove(this, &PlanesManager::OnSwipeEnded);
    }
}

// Builds a plane in the selected skins and adds it to the live list, still at its starting scale.
// Returns null, with nothing added to the list, when the skin or its template is missing or builds
// no plane. Marking the slot taken and calling Appear are left to the caller.
PlaneController* PlanesManager::CreatePlane(int slot) {
    int selectedPlane = _skinsManager->SelectedSkin(SkinType::Plane);
    auto skin =
        std::find_if(skins.begin(), skins.end(), [&](const PlaneSkin& s) { return s.id == selectedPlane; });
    if (skin == skins.end() || skin->planeTemplate == nullptr) {
        return nullptr;
    }
    PlaneController* plane = Instantiate<PlaneController>(*skin->planeTemplate, planesHolder.Get());
    if (plane == nullptr) {
        return nullptr;
    }
    int selectedBomb = _skinsManager->SelectedSkin(SkinType::Bomb);
    auto bomb =
        std::find_if(bombs.begin(), bombs.end(), [&](const BombSkin& b) { return b.id == selectedBomb; });
    if (bomb != bombs.end() && bomb->bombTemplate != nullptr) {
        // A bomb template that builds nothing leaves the plane without its bomb, as a missing one does.
        if (GameObject* bombObject = Instantiate(*bomb->bombTemplate)) {
            plane->SetBomb(*bombObject);
        }
    }
    plane->Hide();
    plane->SetMaterial(skin->material);
    plane->SetDieFx(skin->particles);
    // A negative slot turns into a huge size_t and fails this test too; the plane then keeps the
    // place its template gave it.
    if (size_t(slot) < planes.size() && planes[size_t(slot)]) {
        const Transform& marker = *planes[size_t(slot)];
        plane->transform().SetPositionAndRotation(marker.position(), marker.rotation());
    }
    plane->SetGlobalIndex(slot);
    plane->DiedEvent.Add(this, &PlanesManager::OnPlaneDied);
    _planeInstances.emplace_back(plane);
    return plane;
}

void PlanesManager::CreateFirstPlane() {
    // Every slot is marked free again, so this may only run when no live plane holds one.
    _availableSlots.assign(planes.size(), true);
    if (_availableSlots.empty()) {
        return;
    }
    if (PlaneController* plane = CreatePlane(0)) {
        // Taken only once a plane exists; a failed build leaves slot 0 free.
        _availableSlots[0] = false;
        plane->Appear();
    }
}

// A change of either skin rebuilds the group as a single plane in slot 0, whatever its size was.
// The list is emptied first because CreateFirstPlane resets all the slots.
void PlanesManager::OnSkinUpdated(SkinType, int32_t) {
    for (auto& plane : _planeInstances) {
        if (plane) {
            Object::Destroy(&plane->gameObject());
        }
    }
    _planeInstances.clear();
    CreateFirstPlane();
}

void PlanesManager::StartGame() {
    for (auto& plane : _planeInstances) {
        if (plane) {
            // The planes take one second to turn to their start rotation and follow the pointer
            // after that.
            plane->ResetRotation(false);
        }
    }
}

void PlanesManager::AddPlanes(int count) {
    // Plays once per call, before the loop, so it is heard even when no slot is free or count is
    // 0.
    _audioManager->Play(planeAppearSound, Core::Audio::AudioType::Sound, false);
    _audioManager->Vibrate(true);
    for (int i = 0; i < count; ++i) {
        int slot = FlightRules::TakeLowestFreeSlot(_availableSlots);
        // A full formation ends the whole call: with 10 markers and 8 planes, adding 5 shows 2
        // more.
        if (slot < 0) {
            return;
        }
        PlaneController* plane = CreatePlane(slot);
        if (plane == nullptr) {
            FlightRules::FreeSlot(_availableSlots, slot); // no plane came: the slot stays free
            return;
        }
        plane->Appear();
        // A plane joining in flight skips the one-second turn, so it can bank with the others at
        // once.
        plane->ResetRotation(true);
        PlanesUpdated.Invoke();
    }
}

void PlanesManager::Release(PlaneController& plane) {
    // A plane that is shrinking away can still hit an obstacle. Were it still subscribed, its
    // death would free a slot that may already belong to a newer plane and would count as another
    // loss.
    plane.DiedEvent.Remove(this, &PlanesManager::OnPlaneDied);
    plane.transform().SetParent(diedPlanesHolder.Get(), true);
}

// The newest plane leaves, and the slot it leaves is its own: freeing the highest taken slot instead
// would, after a death and a refill, leave a hole in the formation and stack two planes in one slot.
void PlanesManager::RemovePlanes(int count) {
    for (int i = 0; i < count; ++i) {
        // Asking for more planes than there are is allowed; the remaining rounds do nothing and
        // raise no event.
        if (_planeInstances.empty()) {
            continue;
        }
        // Copied before pop_back, which destroys the list's own element.
        Ref<PlaneController> last = _planeInstances.back();
        _planeInstances.pop_back();
        if (PlaneController* plane = last.Get()) {
            // With slots 0 to 3 filled, a death in slot 1 and a refill, the newest plane sits in
            // slot 1, so slot 1 is freed and not slot 3.
            FlightRules::FreeSlot(_availableSlots, plane->globalIndex());
            Release(*plane);
            plane->Disappear();
        }
        PlanesUpdated.Invoke();
    }
}

// Called from inside the plane's collision handler, before it deactivates itself, so the plane is
// still valid here.
void PlanesManager::OnPlaneDied(int slot, PlaneController* plane) {
    FlightRules::FreeSlot(_availableSlots, slot);
    Release(*plane);
    std::erase_if(_planeInstances, [&](const Ref<PlaneController>& p) { return p.Get() == plane; });
    // The ring counter does not see the live list, so the loss has to be reported to it
    // separately.
    _bonusManager->RemovedPlanes(1);
    // The player feels the loss as the plane bursts (nothing when vibration is switched off).
    _audioManager->Vibrate(true);
    PlanesUpdated.Invoke();
}

void PlanesManager::OnRingBonus(BonusType type, int bonus) {
    // The change is worked out from the planes shown, not from the logical count: 6 live planes on
    // a times-2 ring ask for 6 more, however high the counter stands.
    FlightRules::GroupChange change = FlightRules::RingGroupChange(type, bonus, PlanesCount());
    if (change.adds) {
        AddPlanes(change.count);
    } else {
        RemovePlanes(change.count);
    }
}

void PlanesManager::OnCountUpdated() {
    // The logical count decides, so planes still in the list do not keep the flight going.
    if (_bonusManager->PlanesCount() <= 0 && movementController) {
        movementController->Stop();
    }
}

void PlanesManager::FixedUpdate() {
    if (!rotationPointer) {
        return;
    }
    // Read once per step so that the whole group banks alike; a plane still in its opening turn
    // ignores it.
    Quaternion attitude = rotationPointer->localRotation();
    for (auto& plane : _planeInstances) {
        if (PlaneController* live = plane.Get()) {
            live->Rotate(attitude);
        }
    }
}

void PlanesManager::OnSwipe(Direction direction) {
    // A repeated direction is dropped, otherwise each report would restart the one-second turn.
    if (direction == _direction) {
        return;
    }
    _direction = direction;
    switch (direction) {
    case Direction::Right:
        TurnPointer(rightRotation);
        break;
    case Direction::Left:
        TurnPointer(leftRotation);
        break;
    default:
        TurnPointer(startRotation);
        break;
    }
}

void PlanesManager::OnSwipeEnded() {
    TurnPointer(startRotation);
}

void PlanesManager::TurnPointer(const Vector3& euler) {
    // The turn in progress is killed first, so the new one starts from the attitude reached so far
    // and nothing else drives the pointer.
    if (_sequence) {
        _sequence->Kill();
    }
    if (!rotationPointer) {
        return;
    }
    _sequence = Sequence::Create();
    _sequence->Append(Tweens::LocalRotate(*rotationPointer, euler, 1));
    _sequence->SetLink(this);
}

} // namespace Gameplay::Fly
