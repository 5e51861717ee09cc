#include "content/BootScene.h"
#include "content/Scenes.h"
#include "content/flight/FlightScene.h"
#include "core/registry/ManagerReference.h"
#include "core/registry/ManagersHolder.h"
#include "core/startup/GameInitializer.h"
#include "core/storage/DataSaver.h"
#include "core/ui/windows/WindowsManager.h"
#include "gameplay/flight/BonusManager.h"
#include "gameplay/flight/PlaneController.h"
#include "gameplay/flight/PlanesManager.h"
#include "gameplay/flight/Ring.h"
#include "platform/engine/GameObject.h"
#include "platform/input/InputScript.h"
#include "platform/net/Boxed.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/resources/Resources.h"
#include "platform/sdk/SdkRegistry.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/BootedGameReset.h"
#include "support/ScriptedTap.h"
#include "support/TempDataFolder.h"
#include "support/WindowFixture.h"
#include "tests/content/ShippedFlight.h"

#include <algorithm>
#include <cstdlib>

using namespace Platform;
using Core::GameInitializer;
using Core::ManagersSystem::ManagersHolder;

namespace {

// The shipped game in a 540 x 960 window on the offscreen driver: boot, privacy accepted, the first
// folding stood in for, then the flight scene. Pictures are checked by region and colour: what an
// element draws must be there, in its own colour, where the layout puts it. TOLVANE_PICTURES=folder
// keeps the frames as PNG files for a look.
class PictureTest : public Testing::WindowTest {
protected:
    Tests::TempDataFolder data;

    void SetUp() override {
        ManagersHolder::ClearForTests();
        Sdk::SdkRegistry::Reset();
        OpenWindow();
        if (window == nullptr) {
            return;
        }
        // Only the frames a test looks at are drawn.
        window->SetDrawEveryFrame(false);
        Testing::RegisterShippedScenesWithoutFolding(*engine);
    }
    void TearDown() override {
        WindowTest::TearDown();
        Testing::ForgetBootedGame();
    }

    void BootIntoFlight() {
        ASSERT_NO_FATAL_FAILURE(Testing::BootIntoFlight(*engine));
        engine->RunFor(1.5); // the intro's fade has cleared
    }

    Picture Look(const std::string& name) {
        Picture picture = Capture();
        if (const char* folder = std::getenv("TOLVANE_PICTURES"); folder != nullptr && *folder != 0) {
            window->SaveScreenshot(std::string(folder) + "/" + name + ".png");
        }
        return picture;
    }

    static Rect ScreenRectOf(const std::string& path) {
        GameObject* object = InputScript::FindByPath(path);
        auto* rect = object != nullptr ? dynamic_cast<RectTransform*>(&object->transform()) : nullptr;
        return rect != nullptr ? rect->screenRect() : Rect{};
    }

    // Pixels of a region drawn in a colour.
    static int Inked(const Picture& picture, const Rect& rect, const Color& color) {
        return picture.Count(rect, color, 0.12f);
    }

    // How many pixels of a region change when a set of renderers is hidden: zero when they are not drawn
    // there.
    int DrawnBy(const std::vector<MeshRenderer*>& renderers, const Rect& region) {
        Picture with = Capture();
        for (auto* renderer : renderers) {
            renderer->SetEnabled(false);
        }
        Picture without = Capture();
        for (auto* renderer : renderers) {
            renderer->SetEnabled(true);
        }
        int changed = 0;
        for (int y = std::max(0, int(region.y)); y < std::min(with.height, int(region.y + region.height));
             ++y) {
            for (int x = std::max(0, int(region.x)); x < std::min(with.width, int(region.x + region.width));
                 ++x) {
                Color a = with.At(x, y), b = without.At(x, y);
                changed += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 0.1f;
            }
        }
        return changed;
    }

    static Rect Around(const Vector3& world, float half) {
        Vector3 screen = Camera::Main()->WorldToScreenPoint(world);
        return {screen.x - half, screen.y - half, half * 2, half * 2};
    }
};

TEST_F(PictureTest, TheStartScreenShowsTheLevelLabelAndTheStartPrompt) {
    BootIntoFlight();
    // The prompt pulses; it is looked at fully shown.
    GameObject* prompt = InputScript::FindByPath("startView");
    ASSERT_NE(prompt, nullptr);
    prompt->GetComponent<CanvasGroup>()->SetAlpha(1);
    Picture picture = Look("start-screen");
    const Color white = Color::White();
    Rect label = ScreenRectOf("levelLabel");
    ASSERT_GT(label.width, 0);
    EXPECT_EQ(InputScript::FindByPath("levelLabel")->GetComponent<Text>()->text(), "Level 1");
    EXPECT_GT(Inked(picture, label, white), 300) << "no \"Level 1\" in its place";
    Rect promptRect = ScreenRectOf("startView/prompt");
    EXPECT_GT(Inked(picture, promptRect, white), 300) << "no start prompt in its place";
    Rect shop = ScreenRectOf("shopButton");
    EXPECT_GT(Inked(picture, shop, {250 / 255.0f, 170 / 255.0f, 40 / 255.0f}),
              int(shop.width * shop.height / 3))
        << "the shop button is missing";
    // The label and the prompt are text, not boxes: inside their rectangles most pixels are the scene.
    EXPECT_LT(Inked(picture, label, white), int(label.width * label.height / 2));
}

TEST_F(PictureTest, FlightShowsThePlanesAndTheRingsAhead) {
    BootIntoFlight();
    Testing::TapByPath(*engine, "startButton", 0.1);
    engine->RunFor(2);
    Look("flight");
    auto& group = *GameObject::Find("Planes")->GetComponent<Gameplay::Fly::PlanesManager>();
    ASSERT_GE(group.PlanesCount(), 1);
    for (const auto& handle : group.planeInstances()) {
        auto* plane = handle.Get();
        if (plane == nullptr) {
            continue;
        }
        auto renderers = plane->gameObject().GetComponentsInChildren<MeshRenderer>();
        ASSERT_FALSE(renderers.empty());
        EXPECT_GT(DrawnBy(renderers, Around(plane->transform().position(), 40)), 60)
            << "a plane is not drawn where it flies";
    }
    int ringsSeen = 0;
    std::vector<Gameplay::Fly::Ring*> rings;
    for (const auto& root : engine->scenes().active().roots()) {
        for (auto* ring : root->GetComponentsInChildren<Gameplay::Fly::Ring>()) {
            rings.push_back(ring);
        }
    }
    ASSERT_FALSE(rings.empty());
    for (auto* ring : rings) {
        Vector3 screen = Camera::Main()->WorldToScreenPoint(ring->transform().position());
        if (screen.z < 1 || screen.x < 0 || screen.x > 540 || screen.y < 0 || screen.y > 960) {
            continue;
        }
        auto renderers = ring->gameObject().GetComponentsInChildren<MeshRenderer>();
        ringsSeen += DrawnBy(renderers, Around(ring->transform().position(), 60)) > 100;
    }
    EXPECT_GE(ringsSeen, 1) << "no ring ahead is drawn";
    Capture();
    EXPECT_LE(window->lastDrawCalls(), 60) << "every renderer of one mesh draws in one call";
}

// The chase view keeps the horizon in the top of the frame, and a full group of fifty-five planes, the
// land and everything ahead still draw within the frame's budget of calls.
TEST_F(PictureTest, AFullGroupFliesUnderTheSkyWithinTheDrawCallBudget) {
    BootIntoFlight();
    Testing::TapByPath(*engine, "startButton", 0.1);
    engine->RunFor(2);
    auto& group = *GameObject::Find("Planes")->GetComponent<Gameplay::Fly::PlanesManager>();
    group.bonusManager().ApplyBonus(Gameplay::Fly::BonusType::Add, 55 - group.PlanesCount());
    ASSERT_EQ(group.PlanesCount(), 55);
    engine->RunFor(1);
    Picture picture = Look("full-group");
    EXPECT_LE(window->lastDrawCalls(), 60)
        << "a plane, a shape of the land or an obstacle has a mesh of its own";

    Vector3 carrier = GameObject::Find("Carrier")->transform().position();
    Vector3 sky = Camera::Main()->WorldToScreenPoint(carrier + Vector3{2000, 400, 0});
    ASSERT_GT(sky.z, 0);
    ASSERT_TRUE(sky.y > 0 && sky.y < 960) << "the sky is out of the frame at " << sky.y;
    Color above = picture.At(int(sky.x), int(sky.y));
    EXPECT_GT(above.b, above.r + 0.1f) << "no sky over the horizon";
}

// The last shipped level places the most things: in flight, with its obstacles and breakables on screen,
// it still draws in a few dozen calls.
TEST_F(PictureTest, TheBusiestLevelDrawsInFewCalls) {
    BootIntoFlight();
    Core::ManagersSystem::ManagerReference<Core::DataSaver> saver;
    saver->PutData("Level", Net::Box(int32_t(11)));
    engine->scenes().LoadScene(Content::FlightScene::Name);
    engine->RunFor(1.5);
    Testing::TapByPath(*engine, "startButton", 0.1);
    int most = 0;
    for (int step = 0; step < 10; ++step) {
        engine->RunFor(0.5);
        Capture();
        most = std::max(most, window->lastDrawCalls());
    }
    EXPECT_EQ(InputScript::FindByPath("levelLabel")->GetComponent<Text>()->text(), "Level 12");
    EXPECT_LE(most, 60);
}

TEST_F(PictureTest, TheRewardWindowShowsItsButtons) {
    BootIntoFlight();
    Testing::TapByPath(*engine, "startButton", 0.1);
    auto& windows = ManagersHolder::GetManager<Core::UI::Windows::WindowsManager>();
    ASSERT_TRUE(engine->RunUntil([&] { return windows.IsWindowOpened("LevelCompleteWindow"); }, 40));
    engine->RunFor(4); // the bar fills, the bonus button grows in, the continue button fades in
    Picture picture = Look("reward-window");
    Rect bonus = ScreenRectOf("bonusButton");
    Rect next = ScreenRectOf("continueButton");
    ASSERT_GT(bonus.width, 0);
    ASSERT_GT(next.width, 0);
    EXPECT_GT(Inked(picture, bonus, {0.95f, 0.55f, 0.15f}), int(bonus.width * bonus.height / 2))
        << "no bonus button";
    EXPECT_GT(Inked(picture, next, {0.16f, 0.7f, 0.42f}), int(next.width * next.height / 2))
        << "no continue button";
    // Their labels are drawn on them.
    EXPECT_GT(Inked(picture, bonus, Color::White()), 150);
    EXPECT_GT(Inked(picture, next, Color::White()), 150);
}

} // namespace
