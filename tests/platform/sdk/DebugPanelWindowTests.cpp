/*
 * Runs the debug panel as an overlay of a real SDL window, from key press to drawing. SetUp opens
 * the window first and adds the panel afterwards; the test then pushes key events into SDL's queue
 * and runs frames, in which the window attaches the panel and passes the keys on.
 */
#include "platform/device/Device.h"
#include "platform/render/WindowOverlay.h"
#include "platform/render/gles/SdlWindow.h"
#include "platform/sdk/DebugOptions.h"
#include "platform/sdk/DebugPanel.h"
#include "support/EngineFixture.h"

#include <SDL.h>
#include <algorithm>
#include <cstdlib>
#include <memory>

using namespace Platform;
using namespace Platform::Sdk;

namespace {

// The panel in the game's real window (SDL's offscreen driver, OpenGL ES 3.0), added after the window
// opened, as the boot scene adds it. Without a GL context the test is skipped, and fails in CI.
class DebugPanelWindowTest : public Testing::EngineTest {
protected:
    bool wasDevelopmentBuild = Device::IsDevelopmentBuild();
    std::shared_ptr<DebugOptions> options = std::make_shared<DebugOptions>();
    std::shared_ptr<DebugPanel> panel;

    void SetUp() override {
        Device::SetDevelopmentBuild(true);
        // The last argument, 0, keeps a value that is already set in the environment. The driver
        // has to be chosen before the window opens.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("LP_NUM_THREADS", "2", 0);
        Gles::SdlWindow::Settings settings;
        settings.width = 360;
        settings.height = 640;
        std::string error;
        if (Gles::SdlWindow::Open(*engine, settings, error) == nullptr) {
            const char* ci = std::getenv("CI");
            if (ci != nullptr && std::string(ci) == "true") {
                FAIL() << "no OpenGL ES window: " << error;
            }
            // Skipping returns from SetUp with the panel still null, and TearDown runs all the
            // same.
            GTEST_SKIP() << "no OpenGL ES window: " << error;
        }
        options->AddMethod({"Press", "Actions", "Press me", [] {}});
        panel = std::make_shared<DebugPanel>(options);
        WindowOverlay::Add(panel);
    }
    void TearDown() override {
        EngineTest::TearDown(); // the window detaches its overlays as it goes
        auto& overlays = WindowOverlay::List();
        // The list is shared by the whole program and holds the panel by shared pointer, so
        // without this the panel would stay there for later tests.
        overlays.erase(std::remove(overlays.begin(), overlays.end(), panel), overlays.end());
        Device::SetDevelopmentBuild(wasDevelopmentBuild);
    }
    static void PushKey(SDL_Keycode key) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = key;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
};

TEST_F(DebugPanelWindowTest, F1InTheWindowOpensThePanelWhichDrawsWithImGuisBackEnds) {
    Frame();
    EXPECT_TRUE(panel->attached()) << "attached before the next frame was drawn";
    PushKey(SDLK_F1);
    Frame();
    EXPECT_TRUE(panel->isOpen());
    // Gives ImGui several open frames in which to start and draw before the log is searched for a
    // failure to start.
    for (int i = 0; i < 3; ++i) {
        Frame();
    }
    EXPECT_FALSE(log.Contains("could not start ImGui"));
    PushKey(SDLK_F1);
    Frame();
    EXPECT_FALSE(panel->isOpen());
}

} // namespace
