/*
 * Follows a scene cover through its whole cycle: fading to opaque, waiting hidden for the target
 * scene, then fading away once that scene is active. The fixture's linear ease and 0.1 s frames
 * make the opacity after each frame a simple fraction of the 0.5 s fade. The last test covers the
 * simpler Fader, which has no scene to wait for.
 */
#include "EffectsTesting.h"

#include "core/registry/ManagersHolder.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Template.h"
#include "platform/ui/Image.h"
#include "ui/effects/FadeManager.h"
#include "ui/effects/Fader.h"

using namespace Platform;
using Core::ManagersSystem::ManagersHolder;
using Testing::EffectsTest;
using UI::FadeManager;
using UI::Fader;

namespace {

// A fade manager on a persistent object, its cover a child; two scenes to load.
class FadeManagerTest : public EffectsTest {
protected:
    FadeManager* fade = nullptr;
    Image* cover = nullptr;

    void SetUp() override {
        // The base goes first because it clears the registered managers; run later, it would drop
        // the fade manager registered below.
        EffectsTest::SetUp();
        engine->scenes().Register("MainScreen", [](SceneContent&) {});
        engine->scenes().Register("Level_01", [](SceneContent&) {});
        auto* root = Element("Fade");
        // Scene loads would otherwise take the manager and its child cover away in the middle of a
        // test.
        DontDestroyOnLoad(*root);
        cover = Element("Cover", &root->transform())->AddComponent<Image>();
        fade = Configured<FadeManager>(*root, [&](FadeManager& manager) { manager.background = cover; });
    }

    bool CoverShown() const { return cover->gameObject().activeSelf(); }
    void Load(const char* scene) {
        engine->scenes().LoadScene(scene);
        Steps(1); // the scene becomes active at the end of this frame
    }
};

TEST_F(FadeManagerTest, WhenCreatedHidesTheCoverAndRegisters) {
    EXPECT_FALSE(CoverShown());
    EXPECT_EQ(&ManagersHolder::GetManager<FadeManager>(), fade);
}

TEST_F(FadeManagerTest, TargetSceneAfterTheCoverEndedShowsItOpaqueAndFadesItAway) {
    cover->SetOpacity(0);
    fade->Fade("Level_01");
    EXPECT_TRUE(CoverShown());
    // Four of the five frames of a 0.5 s fade: 0.4 / 0.5 = 0.8.
    Steps(4);
    EXPECT_NEAR(cover->opacity(), 0.8f, 1e-5);
    EXPECT_TRUE(CoverShown());
    Steps(1);
    EXPECT_FLOAT_EQ(cover->opacity(), 1);
    EXPECT_FALSE(CoverShown()); // hidden at the end of the fade to opaque too

    Steps(3);
    Load("Level_01");
    EXPECT_TRUE(CoverShown());
    EXPECT_FLOAT_EQ(cover->opacity(), 1);
    // The load frame adds nothing to the fade, as the scene becomes active only at its end. Four
    // more frames leave 1 - 0.8 = 0.2.
    Steps(4);
    EXPECT_NEAR(cover->opacity(), 0.2f, 1e-5);
    EXPECT_TRUE(CoverShown());
    Steps(1);
    EXPECT_FLOAT_EQ(cover->opacity(), 0);
    EXPECT_FALSE(CoverShown());
}

TEST_F(FadeManagerTest, OtherScenesDoNotEndTheWait) {
    fade->Fade("Level_01");
    Steps(5);
    Load("MainScreen");
    Steps(5);
    EXPECT_FALSE(CoverShown());
    EXPECT_FLOAT_EQ(cover->opacity(), 1);

    Load("Level_01");
    EXPECT_TRUE(CoverShown());
    Steps(5);
    EXPECT_FALSE(CoverShown());
    EXPECT_FLOAT_EQ(cover->opacity(), 0);

    // The wait is over: loading the target again uncovers nothing.
    cover->SetOpacity(1);
    Load("Level_01");
    EXPECT_FALSE(CoverShown());
}

TEST_F(FadeManagerTest, ASecondFadeWaitsForItsOwnTargetOnly) {
    fade->Fade("MainScreen");
    // Called before the first fade has run, this replaces the awaited scene, so MainScreen no
    // longer brings the cover back.
    fade->Fade("Level_01");
    Steps(5);
    Load("MainScreen");
    EXPECT_FALSE(CoverShown());
    Load("Level_01");
    EXPECT_TRUE(CoverShown());
}

TEST_F(FadeManagerTest, FaderFadesItsCoverAndLeavesItShownForTheCaller) {
    auto* object = Element("StartFader");
    auto* image = Element("Cover", &object->transform())->AddComponent<Image>();
    auto* fader = object->AddComponent<Fader>();
    fader->background = image;
    auto sequence = fader->ShowAnimation();
    sequence->AppendCallback(Note("caller's step"));
    Steps(4);
    EXPECT_NEAR(image->opacity(), 0.2f, 1e-5);
    // Six frames in all, one more than the fade needs. The cover is still shown after the end, and
    // the caller's step has run once, at 0.50.
    Steps(2);
    EXPECT_FLOAT_EQ(image->opacity(), 0);
    EXPECT_TRUE(image->gameObject().activeSelf());
    EXPECT_EQ(journal.entries, std::vector<std::string>{"caller's step 0.50"});
}

} // namespace
