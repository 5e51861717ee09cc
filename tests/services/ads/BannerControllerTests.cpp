/*
 * Checks when the banner controller puts the banner on the screen: at a scene load that finds a
 * ready banner and a scene off the black list, and not again at later loads. Tests build the ads,
 * add the controller with AddController and move between two scenes with Load. Destroying the
 * controller must send the completed event once.
 */
#include "platform/engine/SceneManager.h"
#include "platform/sdk/ProductAnalyticsStandIn.h"
#include "services/ads/BannerController.h"
#include "tests/services/ads/AdsFixture.h"

using namespace Core::Ads;
using Platform::Sdk::ProductAnalyticsStandIn;

namespace {

class BannerControllerTest : public Testing::AdsTest {
protected:
    // Set by AddController, so it refers to nothing until that has run.
    Platform::Ref<BannerController> controller;

    void SetUp() override {
        AdsTest::SetUp();
        for (const char* scene : {"MainScreen", "Level_01"}) {
            // The scenes are registered without content; the tests need only their names, since
            // the black list goes by name.
            engine->scenes().Register(scene, [](Platform::SceneContent&) {});
        }
    }
    void AddController() {
        auto* object = Platform::GameObject::Create("BannerController");
        // Keeps the object across scene loads, so the same controller sees each of them.
        Platform::DontDestroyOnLoad(*object);
        auto* added = object->AddComponent<BannerController>();
        // Filled in before the frame below, in which the controller starts, so the list already
        // applies to the starting scene.
        added->scenesBlackList = {"MainScreen"};
        controller = added;
        Frame(0.1); // starts
    }
    void Load(const char* scene) {
        engine->scenes().LoadScene(scene);
        Frame(0.1);
    }
    size_t Sent(const char* event) const { return Lines(ProductAnalyticsStandIn::Service, event).size(); }
};

TEST_F(BannerControllerTest, ABlackListedStartShowsTheBannerAtTheFirstAllowedSceneOnly) {
    BuildReady();
    Load("MainScreen");
    AddController();
    EXPECT_FALSE(controller->bannerShown());
    EXPECT_FALSE(network->screenState().banner);

    Load("MainScreen");
    EXPECT_FALSE(controller->bannerShown());
    Load("Level_01");
    EXPECT_TRUE(controller->bannerShown());
    auto shown = network->screenState().banner;
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->adUnitId, banner->GetKey());
    EXPECT_EQ(shown->background, Platform::Color::Black());
    EXPECT_TRUE(log.Contains("[ShowAd] READY"));
    Load("Level_01");
    // Loading an allowed scene again does not start the banner a second time.
    EXPECT_EQ(Sent("banner_started"), 1u);

    EXPECT_EQ(Sent("banner_completed"), 0u);
    Platform::Object::Destroy(controller.Get());
    Frame(0.1);
    EXPECT_EQ(Sent("banner_completed"), 1u);
}

TEST_F(BannerControllerTest, ABannerThatIsNotReadyYetWaitsForTheNextSceneLoad) {
    Build(); // the SDK is still starting: the banner is not ready
    AddController();
    EXPECT_FALSE(controller->bannerShown());
    Run(settings.initDelay);
    EXPECT_FALSE(controller->bannerShown()) << "only a scene load tries again";
    Load("Level_01");
    EXPECT_TRUE(controller->bannerShown());

    Platform::Object::Destroy(controller.Get());
    Frame(0.1);
    Load("MainScreen"); // no handler of the dead controller is left behind
    EXPECT_EQ(Sent("banner_started"), 1u);
    EXPECT_EQ(Sent("banner_completed"), 1u);
}

} // namespace
