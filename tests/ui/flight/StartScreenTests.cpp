/*
 * Puts a start screen over the flight scene and checks the level label, the clearing of the screen
 * at the start, and the touch hint. SetUp hands the builder to the fixture, which runs it while
 * building the scene, so the screen's pointers are valid only after StartScene. A reload runs it
 * again and points the fields at the new objects, so a test must not keep older copies. Taps and
 * pointer events go through the engine's input, and simulated time lets the animations end.
 */
#include "tests/ui/flight/FlightFixture.h"

#include "platform/engine/GameObject.h"
#include "platform/input/EventSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/ScriptedTap.h"
#include "ui/effects/LoopFadeAnimation.h"
#include "ui/effects/PanelAnimation.h"
#include "ui/effects/TutorialMoveAnimation.h"
#include "ui/flight/LevelLabel.h"
#include "ui/flight/LevelStartTutorial.h"
#include "ui/flight/UiController.h"

using namespace Platform;
using namespace Gameplay::Fly;

namespace {

// The flight fixture with a start screen over it: label, pulsing start view, one side panel, the start
// button, a corner button in a holder, and the hint.
class StartScreenTest : public Testing::FlightTest {
protected:
    UiController* ui = nullptr;
    Text* label = nullptr;
    CanvasGroup* startView = nullptr;
    RectTransform* panel = nullptr;
    GameObject* noAds = nullptr;
    GameObject* hint = nullptr;
    RectTransform* hintHand = nullptr;

    // The builder is only stored here. It copies `level` into the label and the screen's
    // controller, so it has to run after the fixture has made the level.
    void SetUp() override {
        FlightTest::SetUp();
        buildExtra = [this] { BuildStartScreen(); };
    }
    static GameObject* Element(const std::string& name, Transform& parent, Vector2 position, Vector2 size) {
        // The object is created with a RectTransform as its transform, which is what makes the
        // static cast below valid.
        auto* object = GameObject::CreateWith(std::make_unique<RectTransform>(), name, &parent);
        auto& rect = static_cast<RectTransform&>(object->transform());
        rect.SetAnchoredPosition(position);
        rect.SetSizeDelta(size);
        return object;
    }
    static Button* MakeButton(const std::string& name, Transform& parent, Vector2 position) {
        auto* object = Element(name, parent, position, {200, 100});
        object->AddComponent<Image>();
        return object->AddComponent<Button>();
    }
    void BuildStartScreen() {
        auto* canvas = GameObject::CreateWith(std::make_unique<RectTransform>(), "StartCanvas", nullptr);
        canvas->AddComponent<Canvas>();
        auto* labelObject = Element("levelLabel", canvas->transform(), {0, 600}, {400, 100});
        label = labelObject->AddComponent<Text>();
        auto* levelLabel = labelObject->AddComponent<LevelLabel>();
        levelLabel->label = label;
        levelLabel->levelController = level;

        auto* view = Element("startView", canvas->transform(), {0, -300}, {400, 100});
        startView = view->AddComponent<CanvasGroup>();
        auto* pulse = view->AddComponent<UI::LoopFadeAnimation>();
        pulse->canvasGroup = startView;
        pulse->showOnAwake = true;

        auto* side = Element("sidePanel", canvas->transform(), {-400, 0}, {200, 600});
        panel = static_cast<RectTransform*>(&side->transform());
        auto* slide = side->AddComponent<UI::PanelAnimation>();
        slide->panels = {panel};
        // The panel rests at x = -400 and slides to -800 in half a second, a time the start test
        // waits out.
        slide->startPosition = {-400, 0, 0};
        slide->endPosition = {-800, 0, 0};
        slide->duration = 0.5f;

        // The holder is scaled and the button inside it is switched off, so the two effects can be
        // checked separately.
        auto* corner = Element("noAdsHolder", canvas->transform(), {400, 800}, {200, 200});
        Button* noAdsButton = MakeButton("noAdsButton", corner->transform(), {0, 0});
        noAds = &noAdsButton->gameObject();
        Button* start = MakeButton("startButton", canvas->transform(), {0, -500});

        hint = Element("levelStartTutorial", canvas->transform(), {0, 0}, {100, 100});
        // Hidden at first; the start is what switches it on.
        hint->SetActive(false);
        auto* hand = Element("hand", hint->transform(), {0, 0}, {50, 50});
        hintHand = static_cast<RectTransform*>(&hand->transform());
        auto* move = hint->AddComponent<UI::TutorialMoveAnimation>();
        move->rectTransform = hintHand;
        move->displacement = {100, 0};
        hint->AddComponent<LevelStartTutorial>()->tutorialMoveAnimation = move;

        ui = canvas->AddComponent<UiController>();
        ui->levelController = level;
        ui->startButton = start;
        ui->startPanels = {slide};
        ui->noAdsButton = noAdsButton;
        // The controller gets both the group and the pulse that drives it, since a pulse left
        // running would keep changing the opacity that the start fades to 0.
        ui->startView = startView;
        ui->startViewAnimator = pulse;
        ui->levelStartTutorial = hint;
    }
    // Each event gets a frame of its own, so a press and its release are handled in separate
    // updates.
    void Pointer(PointerAction action, Vector2 at = {100, 1500}) {
        EventSystem::Get().Enqueue({action, at});
        Frame();
    }
};

TEST_F(StartScreenTest, TheLabelShowsTheLevelNumberFromOne) {
    StartScene();
    EXPECT_EQ(label->text(), "Level 1");
    // The new index shows up with the next scene load, where 41 becomes level 42.
    SetProgress(41);
    engine->scenes().LoadScene(SceneName);
    Frame();
    EXPECT_EQ(label->text(), "Level 42");
}

TEST_F(StartScreenTest, StartClearsTheScreenStartsTheLevelAndLeavesTheCornerHolderSmall) {
    StartScene();
    Testing::TapByPath(*engine, "startButton", 0.1);
    EXPECT_FALSE(GameObject::Find("startButton"));
    EXPECT_FALSE(movement->stopped());
    EXPECT_EQ(analytics->Names(), std::vector<std::string>{"level_started 1"});
    EXPECT_TRUE(hint->activeSelf());
    EXPECT_TRUE(noAds->activeSelf()); // hidden once its holder has shrunk
    engine->RunFor(0.5);
    EXPECT_NEAR(startView->alpha(), 0, 1e-4f);
    EXPECT_NEAR(panel->anchoredPosition().x, -800, 1e-3f);
    EXPECT_FALSE(noAds->activeSelf());
    // The extra second would let a pulse that was still running raise the opacity again.
    engine->RunFor(1);
    Vector3 holderScale = noAds->transform().parent()->localScale();
    EXPECT_NEAR(holderScale.x, 0.4f, 1e-5f);
    EXPECT_NEAR(holderScale.y, 0.4f, 1e-5f);
    EXPECT_NEAR(holderScale.z, 0.4f, 1e-5f);
    EXPECT_NEAR(startView->alpha(), 0, 1e-4f); // the pulse stopped with the start
}

TEST_F(StartScreenTest, TheHintPlaysUntilANewTouchAndIgnoresAFingerAlreadyDown) {
    StartScene();
    Pointer(PointerAction::Down); // a finger that stays down while the level starts
    ui->OnStartPressed();
    engine->RunFor(0.5);
    EXPECT_TRUE(hint->activeSelf());
    EXPECT_GT(hintHand->anchoredPosition().x, 1); // the hint moves
    // Moving and lifting the old finger must not count as a new touch; the hint goes away with the
    // next Down.
    Pointer(PointerAction::Move, {300, 1500});
    Pointer(PointerAction::Up, {300, 1500});
    EXPECT_TRUE(hint->activeSelf());
    Pointer(PointerAction::Down);
    EXPECT_FALSE(hint->activeSelf());
}

} // namespace
