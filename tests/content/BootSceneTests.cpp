/*
 * Starts the real boot scene on a fresh data folder and checks what start-up leaves behind: the
 * bonus skins, and a settings button that shows up once loading is over. StartBootScene stores the
 * consent, registers the scenes and puts a counter in place of "MainScreen". The tests run the
 * engine until that counter reaches 1 and then look at managers and objects that have to outlive
 * the boot scene.
 */
#include "content/BootScene.h"
#include "content/Scenes.h"
#include "core/registry/ManagersHolder.h"
#include "core/startup/GameInitializer.h"
#include "gameplay/skins/BonusSkinsManager.h"
#include "gameplay/skins/SkinsManager.h"
#include "platform/engine/GameObject.h"
#include "platform/resources/Resources.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/CanvasGroup.h"
#include "support/BootedGameReset.h"
#include "support/EngineFixture.h"
#include "support/TempDataFolder.h"

#include <set>

using namespace Platform;
using Core::GameInitializer;
using Core::ManagersSystem::ManagersHolder;
using Gameplay::BonusSkinsManager;
using Gameplay::Skins::SkinsManager;

namespace {

// The shipped boot scene, started as the game starts it, on a fresh data folder with consent given.
class BootSceneTest : public Testing::EngineTest {
protected:
    Tests::TempDataFolder data;

    // Counts the builds of the folding scene, where a fresh data folder's start-up goes (a stand-in here).
    int foldingBuilt = 0;

    void SetUp() override { ManagersHolder::ClearForTests(); }
    void TearDown() override {
        EngineTest::TearDown();
        Testing::ForgetBootedGame();
    }
    void StartBootScene() {
        // Stored before the scene starts, so that start-up finds the consent already given.
        Preferences::SetInt(GameInitializer::PrivacyPolicyKey, 1);
        Content::RegisterScenes(engine->scenes());
        // Registered after the shipped scenes, so that the name leads to the counter.
        engine->scenes().Register("MainScreen", [this](SceneContent&) { ++foldingBuilt; });
        engine->StartScene(Content::BootScene::Name);
    }
};

TEST_F(BootSceneTest, TheBonusSkinsAreReadyAfterStartUpAndOutliveTheBootScene) {
    StartBootScene();
    // The limit of 5 seconds turns a start-up that hangs into a failed test.
    ASSERT_TRUE(engine->RunUntil([&] { return foldingBuilt == 1; }, 5));
    engine->RunFrames(2);

    auto& bonusSkins = ManagersHolder::GetManager<BonusSkinsManager>();
    auto& skins = ManagersHolder::GetManager<SkinsManager>();
    ASSERT_GE(bonusSkins.skins.size(), 4u);
    std::set<int32_t> ids;
    for (const auto& bonus : bonusSkins.skins) {
        EXPECT_EQ(bonus.skinType, SkinsManager::SkinType::Bomb);
        // -1 would mean that the bonus names a skin the skins manager does not know.
        EXPECT_NE(skins.PlaneId(SkinsManager::SkinType::Bomb, bonus.skinId), -1) << "bomb " << bonus.skinId;
        EXPECT_FALSE(skins.IsPurchased(SkinsManager::SkinType::Bomb, bonus.skinId))
            << "bomb " << bonus.skinId;
        ids.insert(bonus.id);
    }
    // A set drops duplicates, so equal sizes prove that no two bonus skins share an id.
    EXPECT_EQ(ids.size(), bonusSkins.skins.size());
    ASSERT_NE(bonusSkins.GetCurrentSkin(), nullptr);
    EXPECT_EQ(bonusSkins.CurrentSkinProgress(), 0);
    EXPECT_FALSE(bonusSkins.AllCompleted());
}

TEST_F(BootSceneTest, TheSettingsButtonComesWithTheFirstSceneAfterTheLoadingScreen) {
    StartBootScene();
    engine->RunFor(0.3); // the loading bar is filling
    GameObject* settings = GameObject::Find("WindowsCanvas/settingsButton");
    ASSERT_NE(settings, nullptr);
    auto* group = settings->GetComponent<CanvasGroup>();
    ASSERT_NE(group, nullptr);
    // The button exists during loading but is hidden. Zero alpha alone would not stop it from
    // catching taps, so the raycast flag is checked as well.
    EXPECT_EQ(group->alpha(), 0.0f);
    EXPECT_FALSE(group->blocksRaycasts());
    ASSERT_TRUE(engine->RunUntil([&] { return foldingBuilt == 1; }, 5));
    engine->RunFrames(1);
    EXPECT_EQ(group->alpha(), 1.0f);
    EXPECT_TRUE(group->blocksRaycasts());
}

} // namespace
