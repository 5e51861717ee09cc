/*
 * Sends input through SDL's own event queue into a 360 by 640 window and checks the engine side:
 * pointer state, focus callbacks, the quit request and a saved screenshot. Small helpers build the
 * events, Push queues them, and the results are read after Frame has run. The pointer checks run
 * two frames after their events, the focus and quit checks one.
 */
#include "platform/device/Screen.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/input/EventSystem.h"
#include "platform/render/PngFile.h"
#include "support/TempDataFolder.h"
#include "support/WindowFixture.h"

#include <SDL.h>

using namespace Platform;

namespace {

class FocusProbe : public Component {
public:
    std::vector<bool> seen;
    void OnApplicationFocus(bool focus) override { seen.push_back(focus); }
};

class SdlWindowTest : public Testing::WindowTest {
protected:
    void SetUp() override { OpenWindow(360, 640); }

    // SDL copies the event into its queue, so a local will do and the caller may change its event
    // and push it again. The call returns 1 when queued, 0 when a filter drops the event and a
    // negative number on error. A failed ASSERT leaves only this helper, and the test goes on.
    static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    static SDL_Event Mouse(Uint32 type, int x, int y) {
        SDL_Event event{};
        event.type = type;
        // SDL_Event is a union, so only the member that belongs to the type may be filled in.
        if (type == SDL_MOUSEMOTION) {
            event.motion.x = x;
            event.motion.y = y;
            event.motion.state = SDL_BUTTON_LMASK;
        } else {
            event.button.button = SDL_BUTTON_LEFT;
            event.button.x = x;
            event.button.y = y;
        }
        return event;
    }
    // SDL gives touch positions as fractions of the window, from 0 to 1, not as pixels.
    static SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.fingerId = finger;
        event.tfinger.x = x;
        event.tfinger.y = y;
        return event;
    }
};

TEST_F(SdlWindowTest, TheScreenIsTheWindowsDrawableSize) {
    EXPECT_EQ(Screen::width(), 360);
    EXPECT_EQ(Screen::height(), 640);
    EXPECT_EQ(window->width(), 360);
}

// Window pixels run down from the top, screen pixels up from the bottom.
TEST_F(SdlWindowTest, TheMouseAndTheFirstFingerDriveTheOnePointer) {
    auto& events = EventSystem::Get();
    Push(Mouse(SDL_MOUSEBUTTONDOWN, 100, 40));
    Frame();
    Frame();
    EXPECT_TRUE(events.pointerPressed());
    // The window is 640 high, so y 40 becomes 640 - 40 = 600.
    EXPECT_EQ(events.pointerPosition(), Vector2(100, 600));
    Push(Mouse(SDL_MOUSEMOTION, 120, 80));
    Frame();
    Frame();
    EXPECT_EQ(events.pointerPosition(), Vector2(120, 560));
    Push(Mouse(SDL_MOUSEBUTTONUP, 120, 80));
    Frame();
    Frame();
    EXPECT_FALSE(events.pointerPressed());

    // Touch: the second finger is ignored while the first is down.
    Push(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.25f));
    Push(Finger(SDL_FINGERDOWN, 2, 0.1f, 0.1f));
    Push(Finger(SDL_FINGERMOTION, 2, 0.2f, 0.2f));
    Frame();
    Frame();
    EXPECT_TRUE(events.pointerPressed());
    // Finger 1 sets the position: 0.5 * 360 = 180 across, and 0.25 * 640 = 160 down, which is 640
    // - 160 = 480 up.
    EXPECT_EQ(events.pointerPosition(), Vector2(180, 480));
    Push(Finger(SDL_FINGERUP, 2, 0.2f, 0.2f));
    Frame();
    Frame();
    EXPECT_TRUE(events.pointerPressed());
    Push(Finger(SDL_FINGERUP, 1, 0.5f, 0.5f));
    Frame();
    Frame();
    EXPECT_FALSE(events.pointerPressed());
    // The lift carries a position of its own and moves the pointer there: 640 - 0.5 * 640 = 320.
    EXPECT_EQ(events.pointerPosition(), Vector2(180, 320));
}

TEST_F(SdlWindowTest, FocusReachesComponentsAndClosingAsksToQuit) {
    auto* probe = GameObject::Create("Probe")->AddComponent<FocusProbe>();
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Push(focus);
    Frame();
    focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    Push(focus);
    Frame();
    // Comparing the whole list also rules out extra calls, such as one when the component is
    // added.
    EXPECT_EQ(probe->seen, (std::vector<bool>{false, true}));
    EXPECT_FALSE(engine->quitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    Frame();
    EXPECT_TRUE(engine->quitRequested());
}

TEST_F(SdlWindowTest, AScreenshotIsAPngOfTheWindow) {
    Tests::TempDataFolder folder;
    auto file = folder.path() / "frame.png";
    Frame();
    window->SaveScreenshot(file);
    int width = 0, height = 0;
    auto pixels = PngFile::Read(file, width, height);
    EXPECT_EQ(width, 360);
    EXPECT_EQ(height, 640);
    // Four bytes for each pixel.
    EXPECT_EQ(pixels.size(), size_t(360 * 640 * 4));
    EXPECT_THROW(window->SaveScreenshot(folder.path() / "missing" / "frame.png"), std::runtime_error);
}

} // namespace
