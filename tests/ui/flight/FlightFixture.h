/*
 * Builds a playable flight scene in code and gives tests handles to its parts, plus records of
 * opened windows and sent analytics events. SetUp registers what must outlive a scene (managers,
 * window templates, the scene's builder) but builds no scene; StartScene does that by running
 * BuildScene. Tests therefore change progress, counts or the extra content first and start the
 * scene afterwards. A rebuild runs the same builder again and replaces the part pointers, so a
 * copy taken earlier must not be used after it.
 */
#pragma once

#include "core/config/ConfigManager.h"
#include "core/config/DefaultConfig.h"
#include "core/registry/ManagersHolder.h"
#include "core/storage/DataSaveSystem.h"
#include "core/storage/DataSaveWatcher.h"
#include "core/storage/DataSaver.h"
#include "core/storage/StoredValues.h"
#include "core/ui/windows/WindowsManager.h"
#include "core/wallet/PlayerWallet.h"
#include "gameplay/flight/BonusManager.h"
#include "gameplay/flight/CameraRigs.h"
#include "gameplay/flight/FinishLine.h"
#include "gameplay/flight/MovementController.h"
#include "gameplay/flight/PlaneController.h"
#include "gameplay/flight/PlanePath.h"
#include "gameplay/flight/PlanesManager.h"
#include "gameplay/flight/Ring.h"
#include "gameplay/flight/SpeedController.h"
#include "gameplay/flight/SwipeController.h"
#include "gameplay/skins/SkinsManager.h"
#include "platform/net/Boxed.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Text.h"
#include "services/analytics/AnalyticsManager.h"
#include "tests/core/audio/AudioFixture.h"
#include "ui/flight/LevelController.h"

#include "support/FlightManagers.h"
#include <fmt/format.h>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Testing {

// A window that keeps the arguments it was opened with.
struct OpenedWindow {
    // Entries are appended in the order the windows open, so a test can read the sequence from the
    // list.
    std::string name;
    Core::UI::Windows::WindowArgs args;
    double at = 0; // game time of the open
};

// Records every event it is given.
class AnalyticsRecorder : public Core::Analytics::IAnalyticContainer {
public:
    // Holds custom events in the order sent; purchase and session-end events are dropped.
    std::vector<std::pair<std::string, Core::Analytics::EventParams>> events;
    void Initialize() override {}
    Core::Analytics::AnalyticsType GetContainerType() override {
        return Core::Analytics::AnalyticsType::AppsFlyer;
    }
    // Ready from the start, since Initialize has nothing to do.
    bool IsInitialized() override { return true; }
    void SendCustomEvent(const std::string& eventName, const Core::Analytics::EventParams& params) override {
        events.emplace_back(eventName, params);
    }
    void SendPurchaseEvent(const std::string&, float, const std::string&, const std::string&) override {}
    void EndSessionEvent() override {}
    // Gives a short form for comparing sequences: an event with a level_id of 3 becomes its name
    // followed by " 3", one without it stays the bare name. The level_id must be stored as an int,
    // because std::get throws on another type.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& [name, params] : events) {
            const auto* level = params.Find("level_id");
            names.push_back(level ? fmt::format("{} {}", name, std::get<int>(*level)) : name);
        }
        return names;
    }
};

// A small flight scene, "FlightTest", on the managers the boot scene would have made: a carrier with a
// side mount, a group of `slotCount` slots, a camera rig, a finish line, a count view, speed lines and a
// level controller over `levelCount` levels whose paths are named "Path<i>". Windows open as probes
// that record their arguments; analytics go to a recorder.
class FlightTest : public AudioTest {
protected:
    static constexpr const char* SceneName = "FlightTest";

    // These three are read while the scene is built, so a new value takes effect at the next build
    // and not in a running scene.
    int levelCount = 10;
    int slotCount = 40;
    int levelReward = 20;
    std::vector<OpenedWindow> windows;
    // Shared with the analytics manager, so tests can go on reading the events while the manager
    // holds it too.
    std::shared_ptr<AnalyticsRecorder> analytics = std::make_shared<AnalyticsRecorder>();
    std::shared_ptr<Core::DataSaver> saver;
    Core::DataStorage::DataSaveWatcher* watcher = nullptr;
    // Owns the path templates. The levels keep raw pointers to them, so they must live as long as
    // the level controller uses them.
    std::vector<std::unique_ptr<Platform::Template>> levelTemplates;
    // The group's skin entry points at this member, so it is kept in the fixture and not made anew
    // by each build.
    Platform::Template planeTemplate{
        "TestPlane", [](Platform::GameObject& root) { root.AddComponent<Gameplay::Fly::PlaneController>(); }};
    // Extra scene content, built after the level controller (the start screen, for instance).
    std::function<void()> buildExtra;
    // What the scene's builder saw of the progress when it was (re)built.
    std::vector<int> progressSeenByBuilds;

    // The scene's parts, refreshed by each build.
    Gameplay::Fly::LevelController* level = nullptr;
    // Not owned: these point at objects of the current scene and are null until StartScene has run
    // the builder.
    Gameplay::Fly::PlanesManager* group = nullptr;
    Gameplay::Fly::MovementController* movement = nullptr;
    Gameplay::Fly::FinishLine* finish = nullptr;
    Gameplay::Fly::CountView* countView = nullptr;
    Gameplay::Fly::CameraController* cameraController = nullptr;
    Gameplay::Fly::CameraMovement* follower = nullptr;
    Gameplay::Fly::SwipeController* swipe = nullptr;
    Platform::ParticleSystem* speedFx = nullptr;
    Platform::GameObject* levelView = nullptr;

    void SetUp() override {
        AudioTest::SetUp();
        StartManager();
        using namespace Platform;
        using Core::ManagersSystem::ManagersHolder;
        // The config knows one plane and one bomb, both with id 1; the group's single skin below
        // uses that id too.
        auto managers = RegisterFlightManagers(*engine, data.File("data"), "Configs/FlightFlowTest",
                                               R"({"planes": [{"id": 1}], "bombs": [{"id": 1}]})");
        saver = managers.saver;
        watcher = managers.watcher;
        auto analyticsManager = std::make_shared<Core::Analytics::AnalyticsManager>();
        analyticsManager->AddContainer(analytics);
        ManagersHolder::AddManager(analyticsManager);

        auto* windowsObject = GameObject::Create("Windows");
        // Keeps the windows manager through scene loads, since it is made here, before the flight
        // scene starts.
        DontDestroyOnLoad(*windowsObject);
        auto* windowsManager = windowsObject->AddComponent<Core::UI::Windows::WindowsManager>();
        windowsManager->windowsHolder = &windowsObject->transform();
        for (const char* name : {"LevelFailWindow", "LevelCompleteWindow"}) {
            // Captured by value in both lambdas, which run when a window is loaded, long after
            // this loop has ended.
            std::string window = name;
            Resources::Register(
                std::string(Core::UI::Windows::WindowsManager::DefaultLoadPath) + "/" + window,
                [this, window] {
                    return std::make_unique<Template>(window, [this, window](GameObject& root) {
                        auto* probe = root.AddComponent<Probe>();
                        probe->windowName = window;
                        // Set while the window is being built, because Open goes through this
                        // pointer to reach the record.
                        probe->fixture = this;
                    });
                });
        }
        // Stores the builder only; it runs when the scene is started, and again on a reload.
        engine->scenes().Register(SceneName, [this](SceneContent&) { BuildScene(); });
    }
    // The registered window factories capture this fixture, and Resources is shared by the whole
    // process, so they are cleared here lest a later test call into a destroyed fixture.
    void TearDown() override {
        AudioTest::TearDown();
        Platform::Resources::Clear();
    }

    // Boxes the number as a 32-bit integer, the type Progress asks for under the same key. With
    // nothing stored Progress gives 0.
    void SetProgress(int progress) { saver->PutData("Level", Platform::Net::Box(int32_t(progress))); }
    int Progress() const { return saver->GetData<int32_t>("Level", 0); }
    void StartScene() { engine->StartScene(SceneName); }
    // Counts time in frames at 60 per second: frame 90 is 1.5 s. It holds only for tests that step
    // the engine at that rate.
    double Now() const { return double(engine->frameCount()) / 60.0; }

    std::vector<std::string> WindowNames() const {
        std::vector<std::string> names;
        for (const auto& window : windows) {
            names.push_back(window.name);
        }
        return names;
    }
    // Brings the group to `count` live planes through a ring.
    void GrowTo(int count) {
        // Adds just the difference: going from 1 plane to 12 is a bonus of 11. The count should
        // not be below the present one, which would make the amount negative.
        group->bonusManager().ApplyBonus(Gameplay::Fly::BonusType::Add, count - group->PlanesCount());
    }
    // A plane of the group hits an obstacle.
    void KillPlane() {
        // Takes the last plane in the list and raises its death event directly, with no collision
        // needed. The group must have a plane, as back() on an empty list is undefined.
        Gameplay::Fly::PlaneController* plane = group->planeInstances().back().Get();
        plane->DiedEvent.Invoke(plane->globalIndex(), plane);
    }

private:
    class Probe : public Core::UI::Windows::Window {
    public:
        FlightTest* fixture = nullptr;
        void Open(Core::UI::Windows::IWindowsManager& manager,
                  const Core::UI::Windows::WindowArgs& args) override {
            // The base opens the window first, so the entry is added only once that call has
            // returned.
            Window::Open(manager, args);
            fixture->windows.push_back({windowName, args, fixture->Now()});
        }
    };

    // Creates the parts in dependency order and links them by hand. The level controller comes
    // last because it refers to nearly everything made before it.
    void BuildScene() {
        using namespace Platform;
        using namespace Gameplay::Fly;
        Core::StoredValueRepairs repairs; // the level flow reports them
        // Read before anything is created, so the entry shows the progress as stored when the
        // build began. One entry is added per build, which makes the list's length the number of
        // builds.
        progressSeenByBuilds.push_back(Core::StoredValues::Level(*saver, repairs));
        levelTemplates.clear();
        for (int i = 0; i < levelCount; ++i) {
            levelTemplates.push_back(
                std::make_unique<Template>("Path" + std::to_string(i), [](GameObject& root) {
                    auto* path = root.AddComponent<PlanePath>();
                    auto* finishPoint = GameObject::Create("Finish", root.transform());
                    path->finishPoint = &finishPoint->transform();
                }));
        }
        auto* carrier = GameObject::Create("Carrier");
        movement = carrier->AddComponent<MovementController>();
        // The chain is carrier, side mount, planes holder, slots. Moving the carrier takes the
        // slots and the camera rig along, while moving the side mount shifts the slots against the
        // camera.
        auto* sideMount = GameObject::Create("SideMount", carrier->transform());
        movement->parent = &sideMount->transform();
        swipe = GameObject::Create("Input")->AddComponent<SwipeController>();
        movement->swipeController = swipe;
        auto* holder = GameObject::Create("PlanesHolder", sideMount->transform());
        group = GameObject::Create("Planes")->AddComponent<PlanesManager>();
        for (int i = 0; i < slotCount; ++i) {
            auto* marker = GameObject::Create("Slot" + std::to_string(i), holder->transform());
            group->planes.emplace_back(&marker->transform());
        }
        group->skins = {{1, &planeTemplate, std::make_shared<Material>(), nullptr}};
        group->movementController = movement;
        // Passes a plain pointer; the clip stays owned by the fixture and has to outlive the
        // scene.
        group->planeAppearSound = clip.get();
        group->planesHolder = &holder->transform();
        // A root object outside the carrier, so planes moved under it no longer travel with the
        // group.
        group->diedPlanesHolder = &GameObject::Create("DiedPlanes")->transform();
        group->swipeController = swipe;

        auto* rig = GameObject::Create("CameraRig", carrier->transform());
        // Has to come before the view controller's targetCamera is set, which looks this component
        // up on the rig.
        rig->AddComponent<Camera>();
        follower = rig->AddComponent<CameraMovement>();
        follower->player = carrier;
        cameraController = rig->AddComponent<CameraController>();
        cameraController->cameraMovement = follower;
        auto* view = rig->AddComponent<CameraViewController>();
        view->targetCamera = rig->GetComponent<Camera>();
        view->planesManager = group;
        view->planesCounts = {5, 100};
        view->cameraDistance = {60, 70};

        finish = GameObject::Create("FinishLine")->AddComponent<FinishLine>();
        // Linked here, apart from the view's other fields, because the finish line has only just
        // been created.
        view->finishLine = finish;
        countView = GameObject::Create("CountView")->AddComponent<CountView>();
        countView->planesManager = group;
        speedFx = GameObject::Create("SpeedLines")->AddComponent<ParticleSystem>();
        levelView = GameObject::Create("LevelView");

        auto* controllerObject = GameObject::Create("LevelController");
        controllerObject->SetActive(false); // woken once its links are set, as a scene would
        level = controllerObject->AddComponent<LevelController>();
        level->movementController = movement;
        level->planesManager = group;
        level->cameraController = cameraController;
        level->cameraViewController = view;
        level->cameraMovement = follower;
        level->speedFx = speedFx;
        level->finishLine = finish;
        level->countView = countView;
        level->levelView = levelView;
        level->swipeController = swipe;
        level->finishCameraHorizontalPosition = 5;
        for (const auto& path : levelTemplates) {
            // Each level gets its path template, a null second field and the same reward.
            level->levels.push_back({path.get(), nullptr, levelReward});
        }
        controllerObject->SetActive(true);
        // Runs after the level controller has woken, so extra content can use the part pointers of
        // this build. It may be left unset, and calling an empty std::function would throw.
        if (buildExtra) {
            buildExtra();
        }
    }
};

} // namespace Testing
