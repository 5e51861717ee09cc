#include "content/BootScene.h"
#include "content/Scenes.h"
#include "content/flight/FlightLevels.h"
#include "content/flight/FlightScene.h"
#include "core/registry/ManagersHolder.h"
#include "core/startup/GameInitializer.h"
#include "core/storage/DataSaver.h"
#include "core/ui/windows/OpenWindowButton.h"
#include "core/ui/windows/WindowsManager.h"
#include "core/wallet/PlayerWallet.h"
#include "gameplay/flight/BonusManager.h"
#include "gameplay/flight/CameraRigs.h"
#include "gameplay/flight/FinishLine.h"
#include "gameplay/flight/MovementController.h"
#include "gameplay/flight/PlaneController.h"
#include "gameplay/flight/PlanesManager.h"
#include "gameplay/flight/Ring.h"
#include "gameplay/skins/SkinsManager.h"
#include "platform/device/Screen.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/StepInterpolator.h"
#include "platform/net/Boxed.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/resources/Resources.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/BootedGameReset.h"
#include "support/EngineFixture.h"
#include "support/ScriptedTap.h"
#include "support/TempDataFolder.h"
#include "tests/content/ShippedFlight.h"
#include "ui/flight/GroupCountFollower.h"
#include "ui/flight/LevelController.h"
#include "ui/flight/RingLabels.h"

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/string_cast.hpp>
#include <sstream>

using namespace Platform;
using namespace Gameplay::Fly;
using Core::GameInitializer;
using Core::ManagersSystem::ManagersHolder;

namespace {

// The game as it starts on a fresh phone: the shipped boot scene, the privacy window, the first folding
// (stood in for), then the shipped flight scene.
class FlightSceneTest : public Testing::ShippedGameTest {
protected:
    bool InFlightScene() const {
        return engine->scenes().GetActiveScene().name == Content::FlightScene::Name;
    }
    // Boots, accepts the privacy policy, and waits for the flight scene.
    void BootIntoFlight() {
        ASSERT_NO_FATAL_FAILURE(Testing::BootIntoFlight(*engine));
        engine->RunFrames(2);
    }
    static LevelController& Level() {
        return *GameObject::Find("LevelController")->GetComponent<LevelController>();
    }
    static PlanesManager& Group() { return *GameObject::Find("Planes")->GetComponent<PlanesManager>(); }
};

TEST_F(FlightSceneTest, FirstLaunchFliesTheFirstLevelUntouchedIntoTheLevelCompleteWindow) {
    BootIntoFlight();
    LevelController& level = Level();
    EXPECT_EQ(level.LevelId(), 1);
    EXPECT_EQ(GameObject::Find("levelLabel")->GetComponent<Text>()->text(), "Level 1");
    EXPECT_EQ(Group().PlanesCount(), 1);
    // The first plane already points along the flight (+x) on the start screen.
    EXPECT_GT(Group().planeInstances()[0]->transform().forward().x, 0.99f);
    auto* finish = GameObject::Find("FinishLine")->GetComponent<FinishLine>();
    auto* movement = GameObject::Find("Carrier")->GetComponent<MovementController>();
    EXPECT_TRUE(movement->stopped());
    EXPECT_NE(GameObject::Find("startView"), nullptr);

    EXPECT_EQ(GameObject::Find("levelStartTutorial"), nullptr); // the hint waits for the start
    auto* shop = GameObject::Find("shopButton")->GetComponent<Core::UI::Windows::OpenWindowButton>();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->windowKey, "ShopWindow");

    Testing::TapByPath(*engine, "startButton", 0.1);
    EXPECT_FALSE(movement->stopped());
    EXPECT_NE(GameObject::Find("levelStartTutorial"), nullptr);
    ASSERT_TRUE(engine->RunUntil([&] { return finish->finished(); }, 30))
        << "the group never reached the finish";
    EXPECT_GT(finish->transform().position().x, 50); // stood at the level's length, ahead of the start
    const uint64_t finishedFrame = engine->frameCount();
    const int planesAtFinish = Group().PlanesCount();
    EXPECT_GE(planesAtFinish, 1);
    EXPECT_NEAR(GameObject::Find("SideMount")->transform().localPosition().z, 0, 1e-4f); // nobody steered

    auto& windows = ManagersHolder::GetManager<Core::UI::Windows::WindowsManager>();
    ASSERT_TRUE(engine->RunUntil([&] { return windows.IsWindowOpened("LevelCompleteWindow"); }, 8));
    double seconds = double(engine->frameCount() - finishedFrame) / 60.0;
    EXPECT_NEAR(seconds, LevelController::FinishSequenceDuration, 0.15);
    EXPECT_TRUE(movement->stopped());
    EXPECT_FALSE(GameObject::Find("FlightCanvas")); // the level view is hidden for the window

    // Leaving the window pays the reward and flies the next level.
    auto& wallet = ManagersHolder::GetManager<PlayerWallet>();
    auto before = wallet.GetCurrency(CurrencyType::Money);
    ASSERT_TRUE(engine->RunUntil(
        [] {
            auto* button = InputScript::FindByPath("continueButton");
            return button != nullptr && button->GetComponent<Button>()->interactable();
        },
        5));
    Testing::TapByPath(*engine, "continueButton");
    ASSERT_TRUE(engine->RunUntil(
        [&] {
            auto* controller = GameObject::Find("LevelController");
            return controller != nullptr && controller->GetComponent<LevelController>()->LevelId() == 2;
        },
        10));
    EXPECT_EQ(GameObject::Find("levelLabel")->GetComponent<Text>()->text(), "Level 2");
    int reward = LevelController::RewardFor(Content::Flight::Levels()[0].levelReward, planesAtFinish);
    EXPECT_EQ(int32_t(wallet.GetCurrency(CurrencyType::Money) - before), reward);
}

TEST_F(FlightSceneTest, EverySkinHasItsLookAndAReloadShowsTheStoredLevel) {
    BootIntoFlight();
    PlanesManager& group = Group();
    auto& skins = ManagersHolder::GetManager<Gameplay::Skins::SkinsManager>();
    ASSERT_EQ(group.skins.size(), 8u);
    EXPECT_EQ(group.bombs.size(), 6u);
    EXPECT_GE(group.planes.size(), 50u);
    std::vector<Color> colours;
    for (const auto& skin : group.skins) {
        ASSERT_NE(skin.planeTemplate, nullptr);
        EXPECT_NE(skin.particles, nullptr) << skin.id;
        EXPECT_EQ(std::count(colours.begin(), colours.end(), skin.material->color()), 0) << skin.id;
        colours.push_back(skin.material->color());
    }
    for (const auto& bomb : group.bombs) {
        EXPECT_NE(bomb.bombTemplate, nullptr) << bomb.id;
    }
    skins.Select(Gameplay::Skins::SkinType::Plane, 3);
    Frame();
    ASSERT_EQ(group.PlanesCount(), 1);
    PlaneController& plane = *group.planeInstances()[0];
    EXPECT_EQ(plane.meshRenderer->sharedMaterial, group.skins[2].material);
    EXPECT_TRUE(plane.CompareTag("Plane"));
    EXPECT_NE(plane.bombSlot->childCount() + plane.transform().childCount(), 0);

    // A reload reads the stored progress before the label shows it.
    ManagersHolder::GetManager<Core::DataSaver>().PutData(LevelController::LevelKey, Net::Box(int32_t(4)));
    engine->scenes().LoadScene(Content::FlightScene::Name);
    Frame();
    EXPECT_EQ(Level().LevelId(), 5);
    EXPECT_EQ(GameObject::Find("levelLabel")->GetComponent<Text>()->text(), "Level 5");
}

// Skins are looks only: whichever plane and bomb skin is selected, the plane in flight has the same
// colliders, in the same place and at the same scale.
TEST_F(FlightSceneTest, EverySkinFliesWithTheSameColliders) {
    BootIntoFlight();
    PlanesManager& group = Group();
    auto& skins = ManagersHolder::GetManager<Gameplay::Skins::SkinsManager>();
    auto shape = [&] {
        engine->RunFor(1); // the plane has grown to its full size
        std::ostringstream description;
        const PlaneController& plane = *group.planeInstances().at(0);
        for (const Collider* collider : plane.gameObject().GetComponentsInChildren<Collider>()) {
            bool own = &collider->gameObject() == &plane.gameObject();
            description << (own ? "plane" : collider->gameObject().name()) << " trigger "
                        << collider->isTrigger();
            if (const auto* box = dynamic_cast<const BoxCollider*>(collider)) {
                description << " box " << glm::to_string(box->size()) << " at "
                            << glm::to_string(box->center());
            }
            description << " scale " << glm::to_string(collider->transform().lossyScale()) << "; ";
        }
        return description.str();
    };
    const std::string reference = shape();
    ASSERT_NE(reference.find("box"), std::string::npos) << reference;
    for (const auto& plane : group.skins) {
        for (const auto& bomb : group.bombs) {
            skins.Select(Gameplay::Skins::SkinType::Plane, plane.id);
            skins.Select(Gameplay::Skins::SkinType::Bomb, bomb.id);
            Frame();
            EXPECT_EQ(shape(), reference) << "plane skin " << plane.id << ", bomb skin " << bomb.id;
        }
    }
}

// Every load of the flight scene makes a new ring counter. The one of a scene that went leaves the
// registry with it (and is freed once nothing uses it), so the registry stays the same size and the
// rings of the scene on screen count on the counter of the plane group on screen.
TEST_F(FlightSceneTest, SceneLoadsLeaveNoRetiredRingCounterBehind) {
    BootIntoFlight();
    const size_t registered = ManagersHolder::Count();
    std::weak_ptr<BonusManager> first = ManagersHolder::Share<BonusManager>();
    ASSERT_FALSE(first.expired());
    for (int load = 0; load < 200; ++load) {
        engine->scenes().LoadScene(Content::FlightScene::Name);
        engine->RunFrames(2);
        ASSERT_EQ(ManagersHolder::Count(), registered) << "load " << load;
    }
    EXPECT_TRUE(first.expired());
    BonusManager& current = Group().bonusManager();
    EXPECT_EQ(&ManagersHolder::GetManager<BonusManager>(), &current);

    std::vector<Ring*> rings;
    for (GameObject* root : engine->scenes().active().GetRootGameObjects()) {
        for (Ring* ring : root->GetComponentsInChildren<Ring>(true)) {
            rings.push_back(ring);
        }
    }
    ASSERT_FALSE(rings.empty());
    const int before = current.PlanesCount();
    rings.front()->TriggeredEvent.Invoke(BonusType::Add, 3);
    EXPECT_EQ(current.PlanesCount(), before + 3);
}

// Held in the first bomb's lane, the lone plane dies on it: the level fails once, keeps its progress and
// the fail window's retry flies the same level again.
TEST_F(FlightSceneTest, TheFirstBombEndsALonePlaneAndRetryFliesTheSameLevel) {
    BootIntoFlight();
    Testing::TapByPath(*engine, "startButton", 0.1);
    GameObject::Find("SideMount")->transform().SetLocalPosition({0, 0, -8}); // the level's first bomb lane
    auto& windows = ManagersHolder::GetManager<Core::UI::Windows::WindowsManager>();
    ASSERT_TRUE(engine->RunUntil([&] { return windows.IsWindowOpened("LevelFailWindow"); }, 4));
    EXPECT_EQ(Group().PlanesCount(), 0);
    EXPECT_TRUE(GameObject::Find("Carrier")->GetComponent<MovementController>()->stopped());
    EXPECT_FALSE(GameObject::Find("FlightCanvas"));
    engine->RunFor(1);
    EXPECT_EQ(log.Count(LogLevel::Info, "Window \"LevelFailWindow\" opened"), 1u);
    EXPECT_FALSE(windows.IsWindowOpened("LevelCompleteWindow"));

    ASSERT_TRUE(engine->RunUntil([] { return InputScript::FindByPath("retryButton") != nullptr; }, 3));
    Testing::TapByPath(*engine, "retryButton", 1);
    ASSERT_TRUE(InFlightScene());
    EXPECT_EQ(Level().LevelId(), 1);
    EXPECT_EQ(Group().PlanesCount(), 1);
    EXPECT_FALSE(windows.IsWindowOpened("LevelFailWindow"));
}

// Flying, at every full row of the arrow and with the group steered to either side, every wing tip is on
// screen and the group fills a fair part of it.
TEST_F(FlightSceneTest, TheGameViewFramesTheWholeGroupAtEverySizeAndSide) {
    BootIntoFlight();
    // Fly on for the whole test, through an empty sky.
    GameObject::Find("FinishLine")->transform().SetPosition({1e5f, 0, 0});
    Object::Destroy(GameObject::Find(Level().levels[0].rings->name()));
    Testing::TapByPath(*engine, "startButton", 0.1);
    engine->RunFor(2);
    PlanesManager& group = Group();
    Transform& sideMount = GameObject::Find("SideMount")->transform();
    Camera& camera = *Camera::Main();
    const float width = float(Screen::width()), height = float(Screen::height());
    const float margin = 0.03f * width;
    for (int count : {1, 3, 6, 10, 15, 21, 28, 36, 45, 55}) {
        group.bonusManager().ApplyBonus(BonusType::Add, count - group.PlanesCount());
        ASSERT_EQ(group.PlanesCount(), count);
        for (float side : {-10.0f, 10.0f}) {
            sideMount.SetLocalPosition({0, 0, side});
            engine->RunFor(1);
            float left = width, right = 0;
            for (const auto& plane : group.planeInstances()) {
                // The paper plane's nose and wing tips, in its own (scaled) frame.
                for (Vector3 tip :
                     {Vector3{0, 0, 0.5f}, Vector3{-0.4f, 0.05f, -0.5f}, Vector3{0.4f, 0.05f, -0.5f}}) {
                    Vector3 screen = camera.WorldToScreenPoint(plane->transform().TransformPoint(tip));
                    EXPECT_GT(screen.z, 0);
                    EXPECT_TRUE(screen.x > margin && screen.x < width - margin && screen.y > margin &&
                                screen.y < height - margin)
                        << count << " planes at side " << side << ": (" << screen.x << ", " << screen.y
                        << ")";
                    left = std::min(left, screen.x);
                    right = std::max(right, screen.x);
                }
            }
            EXPECT_GT((right - left) / width, 0.035f) << count << " planes look lost";
        }
    }

    // The end view looks back at the full group once it has stopped past the finish.
    Transform& carrier = GameObject::Find("Carrier")->transform();
    GameObject::Find("FinishLine")->transform().SetPosition(carrier.position() + Vector3{15, 0, 0});
    engine->RunFor(4.5);
    ASSERT_TRUE(GameObject::Find("FinishLine")->GetComponent<FinishLine>()->finished());
    for (const auto& plane : group.planeInstances()) {
        Vector3 screen = camera.WorldToScreenPoint(plane->transform().position());
        EXPECT_TRUE(screen.z > 0 && screen.x > margin && screen.x < width - margin && screen.y > margin &&
                    screen.y < height - margin)
            << "end view: (" << screen.x << ", " << screen.y << ", " << screen.z << ")";
    }
}

// Drawing on, as in a window: what moves in fixed steps is drawn between them.
struct DrawnBetweenSteps {
    DrawnBetweenSteps() { StepInterpolator::SetDrawing(true); }
    ~DrawnBetweenSteps() { StepInterpolator::SetDrawing(false); }
};

// At 60 frames a second on 50 steps, the flight is drawn moving every frame by even amounts, where the
// renderer reads it (the camera's and a plane's drawn placements), while the simulation moves in whole
// steps and stands still one frame in six. The counter over the group and a ring's badge are placed
// from the same drawn camera and poses.
TEST_F(FlightSceneTest, TheFlightIsDrawnMovingEvenlyEveryFrameAndTheBadgesKeepToIt) {
    DrawnBetweenSteps drawing;
    BootIntoFlight();
    GameObject::Find("FinishLine")->transform().SetPosition({1e5f, 0, 0});
    Testing::TapByPath(*engine, "startButton", 0.1);
    engine->RunFor(1.2);                                  // past the take-off's climb, before the first rings
    Group().bonusManager().ApplyBonus(BonusType::Add, 1); // a counter shows from two planes on
    engine->RunFor(0.3);

    Transform& carrier = GameObject::Find("Carrier")->transform();
    const Camera& camera = *Camera::Main();
    auto* follower = GameObject::Find("FlightCanvas")->GetComponentInChildren<GroupCountFollower>();
    ASSERT_NE(follower, nullptr);
    const RectTransform& counter = static_cast<const RectTransform&>(follower->transform());
    const float scale = follower->canvas->scaleFactor();
    auto* labels = GameObject::Find("FlightCanvas/ringLabels")->GetComponent<RingLabels>();
    const MeshRenderer& model =
        *Group().planeInstances()[0]->gameObject().GetComponentInChildren<MeshRenderer>();

    float cameraX = camera.transform().drawnPosition().x;
    float planeX = model.transform().drawnLocalToWorldMatrix()[3].x;
    float simulatedX = carrier.position().x;
    std::vector<float> cameraSteps, planeSteps;
    int still = 0, badges = 0;
    float counterOffSimulated = 0, badgeOffSimulated = 0;
    for (int frame = 0; frame < 60; ++frame) {
        engine->Step(1.0 / 60);
        cameraSteps.push_back(camera.transform().drawnPosition().x - cameraX);
        planeSteps.push_back(model.transform().drawnLocalToWorldMatrix()[3].x - planeX);
        still += carrier.position().x == simulatedX;
        cameraX = camera.transform().drawnPosition().x;
        planeX = model.transform().drawnLocalToWorldMatrix()[3].x;
        simulatedX = carrier.position().x;

        // The counter: over the middle of the group's drawn spread, above its top.
        float left = 1e9f, right = -1e9f, top = -1e9f, simulatedTop = -1e9f;
        for (const auto& plane : Group().planeInstances()) {
            Vector3 drawn = camera.DrawnWorldToScreenPoint(plane->transform().drawnPosition());
            left = std::min(left, drawn.x);
            right = std::max(right, drawn.x);
            top = std::max(top, drawn.y);
            simulatedTop = std::max(simulatedTop, camera.WorldToScreenPoint(plane->transform().position()).y);
        }
        EXPECT_NEAR(counter.anchoredPosition().x, (left + right) / 2 / scale, 0.01f) << frame;
        EXPECT_NEAR(counter.anchoredPosition().y, top / scale + follower->gap, 0.01f) << frame;
        counterOffSimulated = std::max(counterOffSimulated, std::abs(simulatedTop - top));

        // A ring's badge: over the ring as drawn.
        std::vector<Ring*> rings;
        for (GameObject* root : engine->scenes().active().GetRootGameObjects()) {
            for (Ring* ring : root->GetComponentsInChildren<Ring>()) {
                rings.push_back(ring);
            }
        }
        for (Ring* ring : rings) {
            const RectTransform* badge = labels->BadgeOf(*ring);
            if (badge == nullptr) {
                continue;
            }
            const Vector3 over = ring->transform().drawnPosition() + Vector3{0, labels->lift, 0};
            const Vector3 drawn = camera.DrawnWorldToScreenPoint(over);
            const float width = float(Screen::width());
            if (drawn.x < 0.2f * width || drawn.x > 0.8f * width) {
                continue; // a badge at the screen's edge is kept whole on it
            }
            ++badges;
            EXPECT_NEAR(badge->anchoredPosition().x * scale, drawn.x, 0.05f) << frame;
            const Vector3 simulated =
                camera.WorldToScreenPoint(ring->transform().position() + Vector3{0, labels->lift, 0});
            badgeOffSimulated = std::max(badgeOffSimulated, std::abs(simulated.x - drawn.x));
        }
    }
    const float even = MovementController::ForwardSpeed / 60;
    for (size_t i = 0; i < cameraSteps.size(); ++i) {
        EXPECT_NEAR(cameraSteps[i], even, 0.03f * even) << "camera, frame " << i;
        EXPECT_NEAR(planeSteps[i], even, 0.03f * even) << "plane, frame " << i;
    }
    EXPECT_EQ(still, 10); // the simulation: one frame in six runs no step
    EXPECT_GT(badges, 0);
    // Placed from the simulated camera and poses instead, they would be off by this much.
    EXPECT_GT(counterOffSimulated, 0.1f);
    EXPECT_GT(badgeOffSimulated, 0.5f);
}

} // namespace
