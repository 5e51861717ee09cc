#pragma once

#include <memory>
#include <vector>

union SDL_Event;
struct SDL_Window;

namespace Platform {

// Something the window back end draws over the game, such as the debug options panel. The back end
// attaches every overlay once its GL context exists, offers it each window event before the game sees it,
// draws it after the scene, and detaches it before the context goes. Main thread only.
class WindowOverlay {
public:
    virtual ~WindowOverlay() = default;
    virtual void Attach(SDL_Window& window, void* glContext) = 0;
    // True when the overlay used the event, so that the game does not see it.
    virtual bool HandleEvent(const SDL_Event& event) = 0;
    virtual void Draw() = 0;
    virtual void Detach() = 0;

    // Overlays the window back end draws, in order. One added after the window opened is attached
    // before the next frame is drawn.
    static void Add(std::shared_ptr<WindowOverlay> overlay) { List().push_back(std::move(overlay)); }
    static std::vector<std::shared_ptr<WindowOverlay>>& List() {
        static std::vector<std::shared_ptr<WindowOverlay>> overlays;
        return overlays;
    }
};

} // namespace Platform
