/*
 * Declares the group's designer data, its public controls and the bookkeeping behind them. Two
 * records must agree: the list of live planes and the free flag of each slot, which change
 * together when a plane comes or goes. The ring counter is created in Awake, and code that needs
 * it through this class has to wait until then.
 */
#pragma once

#include "core/audio/AudioManager.h"
#include "core/registry/ManagerReference.h"
#include "gameplay/flight/BonusType.h"
#include "gameplay/flight/SwipeController.h"
#include "gameplay/skins/SkinsManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Template.h"
#include "platform/engine/Transform.h"
#include "platform/render/Material.h"
#include "platform/tween/Sequence.h"

#include <memory>
#include <vector>

namespace Gameplay::Fly {

class BonusManager;
class MovementController;
class PlaneController;

// The player's plane group: formation slots filled and emptied by rings and obstacles, banking together
// on swipes, wearing the selected plane and bomb skins. Creates the level's ring counter.
class PlanesManager : public Platform::Component {
public:
    // Chosen by id against the selected plane skin; the first match wins. Without a match or a
    // template no plane is built.
    struct PlaneSkin {
        int id = 0;
        const Platform::Template* planeTemplate = nullptr; // builds a PlaneController at its root
        std::shared_ptr<Platform::Material> material;
        const Platform::Template* particles = nullptr;
    };
    // Chosen by id in the same way, but a missing match or template only leaves the plane without
    // a bomb.
    struct BombSkin {
        int id = 0;
        const Platform::Template* bombTemplate = nullptr;
    };

    // Designer fields.
    std::vector<Platform::Ref<Platform::Transform>> planes; // slot markers
    std::vector<PlaneSkin> skins;
    std::vector<BombSkin> bombs;
    Platform::Ref<MovementController> movementController;
    Platform::Ref<Platform::Transform> planesHolder;
    // New parent of removed and dead planes, which takes them out of the moving group while they
    // shrink or burst.
    Platform::Ref<Platform::Transform> diedPlanesHolder;
    Platform::AudioClip* planeAppearSound = nullptr;
    Platform::Ref<SwipeController> swipeController;
    // Its local rotation is the attitude the whole group copies.
    Platform::Ref<Platform::Transform> rotationPointer;
    // Serves both as the pointer's first rotation and as the level attitude it returns to after a
    // swipe.
    Platform::Vector3 startRotation{45, 90, 0};
    Platform::Vector3 leftRotation{45, 120, 30};
    Platform::Vector3 rightRotation{45, 40, -45};

    // Raised once per plane added, removed or lost, after the list has changed, and once in Awake.
    // A ring that adds 3 planes raises it 3 times.
    Platform::Event<> PlanesUpdated;

    // Counts list entries, including planes deactivated at the finish, and is not the ring
    // counter's logical count.
    int PlanesCount() const { return int(_planeInstances.size()); }
    // The live planes, oldest first.
    const std::vector<Platform::Ref<PlaneController>>& planeInstances() const { return _planeInstances; }
    // One entry per slot marker: true while the slot is free.
    const std::vector<bool>& availableSlots() const { return _availableSlots; }
    // Valid only after Awake, because the pointer is null until then.
    BonusManager& bonusManager() const { return *_bonusManager; }

    void StartGame();
    // May add fewer than count: it stops at the first missing slot or failed build.
    void AddPlanes(int count);
    void RemovePlanes(int count);

    void Awake() override;
    void OnDestroy() override;
    void FixedUpdate() override;

private:
    using Direction = SwipeController::DraggedDirection;

    PlaneController* CreatePlane(int slot);
    void CreateFirstPlane();
    void OnSkinUpdated(Skins::SkinType type, int32_t id);
    void OnPlaneDied(int slot, PlaneController* plane);
    void OnRingBonus(BonusType type, int bonus);
    void OnCountUpdated();
    void OnSwipe(Direction direction);
    void OnSwipeEnded();
    void TurnPointer(const Platform::Vector3& euler);
    // Ends this class's interest in a plane: no more death events, and a new parent. Slot and list
    // are the caller's to update.
    void Release(PlaneController& plane);

    std::vector<bool> _availableSlots;
    std::vector<Platform::Ref<PlaneController>> _planeInstances;
    std::shared_ptr<BonusManager> _bonusManager;
    // The last direction acted on. Starting at Up means a first swipe up turns nothing.
    Direction _direction = Direction::Up;
    // The pointer's current turn, kept so that the next one can kill it.
    Platform::TweenPtr<Platform::Sequence> _sequence;
    bool _skinSubscribed = false;
    Core::ManagersSystem::ManagerReference<Core::Audio::AudioManager> _audioManager;
    Core::ManagersSystem::ManagerReference<Skins::SkinsManager> _skinsManager;
};

} // namespace Gameplay::Fly
