/*
 * Checks that the fade's cover starts hidden, still covers the screen just after a scene load and
 * then clears, with the manager surviving the load.
 */
#include "content/FadeContent.h"
#include "core/registry/ManagersHolder.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "support/EngineFixture.h"
#include "ui/effects/FadeManager.h"

using namespace Platform;
using Core::ManagersSystem::ManagersHolder;
using UI::FadeManager;

namespace {

class FadeContentTest : public Testing::EngineTest {
protected:
    void SetUp() override { ManagersHolder::ClearForTests(); }
    void TearDown() override {
        EngineTest::TearDown();
        ManagersHolder::ClearForTests();
    }
};

// The manager wakes with its cover linked (so the cover starts hidden), and both outlive scene loads.
TEST_F(FadeContentTest, CoverStartsHiddenAndTheManagerOutlivesSceneLoads) {
    engine->scenes().Register("Level_01", [](SceneContent&) {});
    Content::FadeContent::Build();
    auto& fade = ManagersHolder::GetManager<FadeManager>();
    // The link is asserted first because the lines below go through it.
    ASSERT_TRUE(fade.background);
    EXPECT_FALSE(fade.background->gameObject().activeSelf());

    fade.Fade("Level_01");
    engine->RunFor(0.6);
    engine->scenes().LoadScene("Level_01");
    engine->Step(0.1);
    ASSERT_TRUE(ManagersHolder::Contains<FadeManager>());
    // The cover is still up 0.1 s after the load and gone 0.6 s later, so the fade has to end
    // between those two points; a cover left active would stay over the new scene.
    EXPECT_TRUE(fade.background->gameObject().activeSelf());
    engine->RunFor(0.6);
    EXPECT_FALSE(fade.background->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(fade.background->opacity(), 0);
}

} // namespace
