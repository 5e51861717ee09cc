#include "content/flight/FlightScene.h"
#include "core/registry/ManagerReference.h"
#include "core/registry/ManagersHolder.h"
#include "core/storage/DataSaver.h"
#include "gameplay/flight/BonusManager.h"
#include "gameplay/flight/FinishLine.h"
#include "gameplay/flight/PlaneController.h"
#include "gameplay/flight/PlanesManager.h"
#include "gameplay/flight/Ring.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/input/InputScript.h"
#include "platform/net/Boxed.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/sdk/SdkRegistry.h"
#include "platform/ui/Rect.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/BootedGameReset.h"
#include "support/ScriptedTap.h"
#include "support/TempDataFolder.h"
#include "support/WindowFixture.h"
#include "tests/content/ShippedFlight.h"
#include "ui/flight/LevelStartTutorial.h"
#include "ui/flight/RingLabels.h"

#include <algorithm>
#include <cstdlib>
#include <string>

using namespace Platform;
using Core::ManagersSystem::ManagersHolder;
using Gameplay::Fly::BonusType;
using Gameplay::Fly::PlanesManager;

namespace {

struct Moment {
    int levelIndex;
    int width, height;
};

// The moments of a flight a player looks at, in the shipped game on a phone-sized window: the start
// screen, the take-off, one plane, a full group and the finish. On each the whole group is in frame and
// drawn, the counter sits over it, the next rings' values are on badges large enough to read, and the
// steering hint is gone at the finish. TOLVANE_PICTURES=folder keeps the frames for a look.
class FlightFramingTest : public Testing::WindowTest, public ::testing::WithParamInterface<Moment> {
protected:
    Tests::TempDataFolder data;
    std::string prefix;

    void SetUp() override {
        ManagersHolder::ClearForTests();
        Sdk::SdkRegistry::Reset();
        OpenWindow(GetParam().width, GetParam().height);
        if (window == nullptr) {
            return;
        }
        window->SetDrawEveryFrame(false);
        Testing::RegisterShippedScenesWithoutFolding(*engine);
        prefix = "level" + std::to_string(GetParam().levelIndex + 1) + "-" +
                 std::to_string(GetParam().width) + "x" + std::to_string(GetParam().height) + "-";
    }
    void TearDown() override {
        WindowTest::TearDown();
        Testing::ForgetBootedGame();
    }

    Picture Look(const std::string& name) {
        Picture picture = Capture();
        if (const char* folder = std::getenv("TOLVANE_PICTURES"); folder != nullptr && *folder != 0) {
            window->SaveScreenshot(std::string(folder) + "/" + prefix + name + ".png");
        }
        return picture;
    }

    static PlanesManager& Group() { return *GameObject::Find("Planes")->GetComponent<PlanesManager>(); }

    // Every flying plane projects inside the frame, in front of the camera, and hiding the group's
    // renderers changes pixels where each plane is: nothing of the scene covers it.
    void ExpectGroupInFrameAndDrawn(const std::string& moment) {
        Camera* camera = Camera::Main();
        ASSERT_NE(camera, nullptr);
        std::vector<MeshRenderer*> renderers;
        int inFrame = 0, flying = 0;
        float top = 0;
        for (const auto& handle : Group().planeInstances()) {
            auto* plane = handle.Get();
            if (plane == nullptr || !plane->gameObject().activeInHierarchy()) {
                continue;
            }
            ++flying;
            Vector3 screen = camera->WorldToScreenPoint(plane->transform().position());
            top = std::max(top, screen.y);
            inFrame += screen.z > 0 && screen.x >= 0 && screen.x <= float(window->width()) && screen.y >= 0 &&
                       screen.y <= float(window->height());
            for (auto* renderer : plane->gameObject().GetComponentsInChildren<MeshRenderer>()) {
                renderers.push_back(renderer);
            }
        }
        ASSERT_GT(flying, 0) << moment;
        EXPECT_EQ(inFrame, flying) << moment << ": planes out of the frame";
        Picture with = Capture();
        for (auto* renderer : renderers) {
            renderer->SetEnabled(false);
        }
        Picture without = Capture();
        for (auto* renderer : renderers) {
            renderer->SetEnabled(true);
        }
        int changed = 0;
        for (size_t i = 0; i + 3 < with.rgba.size(); i += 4) {
            changed += std::abs(int(with.rgba[i]) - int(without.rgba[i])) +
                           std::abs(int(with.rgba[i + 1]) - int(without.rgba[i + 1])) +
                           std::abs(int(with.rgba[i + 2]) - int(without.rgba[i + 2])) >
                       30;
        }
        // A lone plane reads as a plane: a few hundred pixels at least, not a speck.
        EXPECT_GT(changed, 250 * std::min(flying, 3)) << moment << ": the group is too small or covered";
        lastTop = top;
    }

    // The nearest ring ahead of the group, or null.
    static Gameplay::Fly::Ring* NextRing() {
        float lead = GameObject::Find("Planes")->transform().position().x;
        Gameplay::Fly::Ring* next = nullptr;
        for (const auto& root : Engine::Current().scenes().active().roots()) {
            for (auto* ring : root->GetComponentsInChildren<Gameplay::Fly::Ring>()) {
                float x = ring->transform().position().x;
                if (x > lead + 5 && (next == nullptr || x < next->transform().position().x)) {
                    next = ring;
                }
            }
        }
        return next;
    }

    // Flies on (at most `seconds`) until the next ring is about two seconds ahead, time to choose.
    Gameplay::Fly::Ring* FlyToChoosingDistance(double seconds) {
        for (double waited = 0; waited < seconds; waited += 0.05) {
            Gameplay::Fly::Ring* next = NextRing();
            if (next != nullptr &&
                next->transform().position().x - GameObject::Find("Planes")->transform().position().x < 110) {
                return next;
            }
            engine->RunFor(0.05);
        }
        return nullptr;
    }

    // The ring's value is on its badge, on screen, tall enough to read, in the badge's white ink.
    void ExpectValueReadable(const Picture& picture, const Gameplay::Fly::Ring& ring,
                             const std::string& moment) {
        auto* labels = GameObject::Find("FlightCanvas/ringLabels")->GetComponent<Gameplay::Fly::RingLabels>();
        const RectTransform* badge = labels->BadgeOf(ring);
        ASSERT_NE(badge, nullptr) << moment << ": the next ring has no badge";
        Rect box = badge->screenRect();
        EXPECT_TRUE(box.x >= 0 && box.y >= 0 && box.x + box.width <= float(window->width()) &&
                    box.y + box.height <= float(window->height()))
            << moment << ": the next ring's badge is off the screen";
        // A badge 4% of the screen high carries a value about 30 pixels high on a 960-high screen.
        EXPECT_GE(box.height, 0.04f * float(window->height()))
            << moment << ": the badge is too small to read";
        EXPECT_GT(picture.Count(box, Color::White(), 0.1f), 60) << moment << ": no value on the badge";
    }

    void ExpectCounterOverGroup(const std::string& moment) {
        auto* view = GameObject::Find("FlightCanvas")->GetComponentInChildren<Gameplay::Fly::CountView>(true);
        ASSERT_NE(view, nullptr);
        GameObject* counter = &view->gameObject();
        if (!counter->activeInHierarchy()) {
            return; // one plane: no number to show
        }
        Rect box = static_cast<RectTransform&>(counter->transform()).screenRect();
        EXPECT_GT(box.y, lastTop - 10) << moment << ": the counter covers the group";
        EXPECT_LT(box.y, lastTop + 0.2f * float(window->height()))
            << moment << ": the counter is far from the group";
    }

    // The level number and the settings button: nothing of the flight goes over them.
    static std::vector<Rect> Hud() {
        std::vector<Rect> hud;
        for (const char* path : {"FlightCanvas/levelLabel", "WindowsCanvas/settingsButton"}) {
            if (GameObject* element = GameObject::Find(path);
                element != nullptr && element->activeInHierarchy()) {
                hud.push_back(static_cast<RectTransform&>(element->transform()).screenRect());
            }
        }
        return hud;
    }
    static bool Overlap(const Rect& a, const Rect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    }
    static bool Inside(const Rect& box, const Vector3& point) {
        return point.z > 0 && point.x >= box.x && point.x <= box.x + box.width && point.y >= box.y &&
               point.y <= box.y + box.height;
    }

    // No ring's badge covers the level number or the settings button, and the level number stands clear
    // of the rings themselves (their middle and rim on screen).
    void ExpectHudClear(const std::string& moment) {
        const std::vector<Rect> hud = Hud();
        ASSERT_FALSE(hud.empty()) << moment;
        auto* labels = GameObject::Find("FlightCanvas/ringLabels")->GetComponent<Gameplay::Fly::RingLabels>();
        const Rect level =
            static_cast<RectTransform&>(GameObject::Find("FlightCanvas/levelLabel")->transform())
                .screenRect();
        Camera* camera = Camera::Main();
        for (const auto& root : Engine::Current().scenes().active().roots()) {
            for (auto* ring : root->GetComponentsInChildren<Gameplay::Fly::Ring>()) {
                if (const RectTransform* badge = labels->BadgeOf(*ring)) {
                    for (const Rect& element : hud) {
                        EXPECT_FALSE(Overlap(badge->screenRect(), element))
                            << moment << ": a badge covers the interface at " << element.x << ", "
                            << element.y;
                    }
                }
                const Vector3 middle = ring->transform().position();
                for (const Vector3& offset : {Vector3{0, 0, 0}, Vector3{0, 3, 0}, Vector3{0, -3, 0},
                                              Vector3{0, 0, 3}, Vector3{0, 0, -3}}) {
                    EXPECT_FALSE(Inside(level, camera->WorldToScreenPoint(middle + offset)))
                        << moment << ": a ring stands behind the level number";
                }
            }
        }
    }

    float lastTop = 0;
};

TEST_P(FlightFramingTest, TheGroupReadsFromTheStartToTheFinish) {
    ASSERT_NO_FATAL_FAILURE(Testing::BootIntoFlight(*engine));
    Core::ManagersSystem::ManagerReference<Core::DataSaver> saver;
    saver->PutData("Level", Net::Box(int32_t(GetParam().levelIndex)));
    engine->scenes().LoadScene(Content::FlightScene::Name);
    engine->RunFor(1.5);
    Look("start");
    ExpectGroupInFrameAndDrawn("start screen");
    ExpectHudClear("start screen");

    auto* tutorial =
        GameObject::Find("FlightCanvas")->GetComponentInChildren<Gameplay::Fly::LevelStartTutorial>(true);
    ASSERT_NE(tutorial, nullptr);
    GameObject* hint = &tutorial->gameObject();
    Testing::TapByPath(*engine, "startButton", 0.1);
    engine->RunFor(0.4);
    ASSERT_TRUE(hint->activeSelf()) << "no steering hint after the start";
    Look("takeoff");
    ExpectGroupInFrameAndDrawn("take-off");
    ExpectHudClear("take-off");

    engine->RunFor(1.0);
    auto& rings = Group().bonusManager();
    Gameplay::Fly::Ring* next = FlyToChoosingDistance(4);
    ASSERT_NE(next, nullptr) << "no ring ahead";
    // Down to one plane, however many the rings on the way gave.
    for (int tries = 0; tries < 5 && Group().PlanesCount() != 1; ++tries) {
        Group().RemovePlanes(Group().PlanesCount() - 1);
        engine->RunFor(0.35);
    }
    ASSERT_EQ(Group().PlanesCount(), 1);
    Picture one = Look("one-plane");
    ExpectGroupInFrameAndDrawn("one plane");
    ExpectValueReadable(one, *next, "one plane");
    ExpectHudClear("one plane");

    rings.ApplyBonus(BonusType::Add, 55 - Group().PlanesCount());
    engine->RunFor(0.8);
    next = FlyToChoosingDistance(4);
    ASSERT_NE(next, nullptr) << "no ring ahead";
    Picture full = Look("full-group");
    ExpectGroupInFrameAndDrawn("full group");
    ExpectValueReadable(full, *next, "full group");
    ExpectHudClear("full group");
    ExpectCounterOverGroup("full group");

    // On to just before the finish line, the camera with the carrier.
    Transform& carrier = GameObject::Find("Carrier")->transform();
    auto* finish = GameObject::Find("FinishLine")->GetComponent<Gameplay::Fly::FinishLine>();
    bool finished = false;
    finish->FinishedEvent.Add([&] { finished = true; });
    Vector3 jump{finish->transform().position().x - 40 - carrier.position().x, 0, 0};
    carrier.SetPosition(carrier.position() + jump);
    Transform& camera = Camera::Main()->transform();
    camera.SetPosition(camera.position() + jump);
    ASSERT_TRUE(engine->RunUntil([&] { return finished; }, 3));
    const double moments[] = {0.5, 2.3, 2.8, 3.4, 4.4};
    double elapsed = 0;
    for (double at : moments) {
        engine->RunFor(at - elapsed);
        elapsed = at;
        std::string name = "finish-" + std::to_string(int(at * 10));
        Look(name);
        ExpectGroupInFrameAndDrawn(name);
        EXPECT_FALSE(hint->activeSelf()) << "the steering hint shows during the finish";
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, FlightFramingTest,
                         ::testing::Values(Moment{0, 540, 960}, Moment{4, 540, 960}, Moment{11, 540, 960},
                                           Moment{11, 444, 960}, Moment{14, 540, 960}, Moment{4, 720, 1280}),
                         [](const auto& param) {
                             return "Level" + std::to_string(param.param.levelIndex + 1) + "_" +
                                    std::to_string(param.param.width) + "x" +
                                    std::to_string(param.param.height);
                         });

} // namespace
