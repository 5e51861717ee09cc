/*
 * Checks that clicking a button opens the window named by the opener beside it, with an empty
 * argument list, and that the click does nothing once the opener is destroyed. The window comes
 * from a template registered under the manager's load path, and its probe component reports the
 * argument count through a static.
 */
#include "core/registry/ManagersHolder.h"
#include "core/ui/windows/OpenWindowButton.h"
#include "core/ui/windows/WindowsManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Template.h"
#include "platform/input/PointerEventData.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Button.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace {
using namespace Platform;
using namespace Core::UI::Windows;
using Core::ManagersSystem::ManagersHolder;

// Remembers how many arguments it was opened with.
class ArgumentsProbe : public SimpleWindow {
public:
    // Static because the template builds the window, out of the test's hands. -1 means not opened,
    // as 0 is a real count.
    static inline int lastCount = -1;
    void Open(IWindowsManager& manager, const WindowArgs& args) override {
        SimpleWindow::Open(manager, args);
        lastCount = int(args.size());
    }
};

class OpenWindowButtonTest : public Testing::EngineTest {
protected:
    WindowsManager* windows = nullptr;
    Button* button = nullptr;
    OpenWindowButton* opener = nullptr;

    void SetUp() override {
        ManagersHolder::ClearForTests();
        Resources::Register(std::string(WindowsManager::DefaultLoadPath) + "/Panel", [] {
            return std::make_unique<Template>(
                "Panel", [](GameObject& root) { root.AddComponent<ArgumentsProbe>()->windowName = "Panel"; });
        });
        auto* holder = GameObject::Create("Windows");
        windows = holder->AddComponent<WindowsManager>();
        windows->windowsHolder = &holder->transform();
        auto* object = GameObject::Create("panelButton");
        button = object->AddComponent<Button>();
        opener = object->AddComponent<OpenWindowButton>();
        opener->windowKey = "Panel";
        // A static outlives the test that set it, so each test starts again from -1.
        ArgumentsProbe::lastCount = -1;
    }
    void TearDown() override {
        // The engine is torn down first, while the registry and the resources are still filled.
        EngineTest::TearDown();
        ManagersHolder::ClearForTests();
        Resources::Clear();
    }
    void Click() {
        PointerEventData pointer;
        button->OnPointerClick(pointer);
        engine->RunFrames(3);
    }
};

TEST_F(OpenWindowButtonTest, ClickOpensItsWindowWithNoArguments) {
    Click();
    EXPECT_TRUE(windows->IsWindowOpened("Panel"));
    EXPECT_EQ(ArgumentsProbe::lastCount, 0);
}

TEST_F(OpenWindowButtonTest, ADestroyedOpenerLeavesTheButtonInert) {
    // Just the component goes; its object and the button stay, so the click below still reaches
    // the button.
    Object::Destroy(opener);
    engine->RunFrames(1);
    Click();
    EXPECT_FALSE(windows->IsWindowOpened("Panel"));
    EXPECT_EQ(ArgumentsProbe::lastCount, -1);
}

} // namespace
