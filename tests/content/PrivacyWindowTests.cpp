/*
 * Opens the consent window with a callback that counts its calls, then taps one of its two
 * buttons. Accepting must call back once, close the window and leave the engine running; declining
 * must request a quit and leave the count at zero.
 */
#include "content/WindowsContent.h"
#include "core/registry/ManagersHolder.h"
#include "core/ui/windows/WindowsManager.h"
#include "platform/input/EventSystem.h"
#include "platform/resources/Resources.h"
#include "support/EngineFixture.h"
#include "support/ScriptedTap.h"

using namespace Platform;
using Core::ManagersSystem::ManagersHolder;
using Core::UI::Windows::WindowsManager;

namespace {

// The shipped consent window, opened through the real window manager and pressed through the pointer.
class PrivacyWindowTest : public Testing::EngineTest {
protected:
    WindowsManager* windows = nullptr;
    int accepted = 0;

    void SetUp() override {
        // The holder is static, so managers left by an earlier test are dropped before this one
        // builds its own.
        ManagersHolder::ClearForTests();
        Content::WindowsContent::RegisterTemplates();
        Content::WindowsContent::Build();
        windows = &ManagersHolder::GetManager<WindowsManager>();
        // The callback captures the fixture and writes to accepted, so it may only run while the
        // test object lives.
        windows->Open("PrivacyPolicyWindow", {std::function<void()>([this] { ++accepted; })});
        engine->RunFor(0.2);
        ASSERT_TRUE(windows->IsWindowOpened("PrivacyPolicyWindow"));
    }
    void TearDown() override {
        EngineTest::TearDown();
        Resources::Clear();
        ManagersHolder::ClearForTests();
    }
    void Tap(const char* path) { Testing::TapByPath(*engine, path, 0.2); }
};

TEST_F(PrivacyWindowTest, AcceptContinuesAndCloses) {
    Tap("PrivacyPolicyWindow/acceptButton");
    EXPECT_EQ(accepted, 1);
    EXPECT_FALSE(windows->IsWindowOpened("PrivacyPolicyWindow"));
    EXPECT_FALSE(engine->quitRequested());
}

TEST_F(PrivacyWindowTest, DeclineQuitsWithoutContinuing) {
    Tap("PrivacyPolicyWindow/declineButton");
    EXPECT_EQ(accepted, 0);
    EXPECT_TRUE(engine->quitRequested());
}

} // namespace
