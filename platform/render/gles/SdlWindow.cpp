#include "platform/render/gles/SdlWindow.h"

#include "platform/device/Screen.h"
#include "platform/engine/Log.h"
#include "platform/engine/StepInterpolator.h"
#include "platform/input/EventSystem.h"
#include "platform/render/PngFile.h"
#include "platform/render/WindowOverlay.h"
#include "platform/render/gles/GlesRenderer.h"

#include <SDL.h>

#include <GLES3/gl3.h>

#include <dlfcn.h>

#include <memory>
#include <optional>
#include <stdexcept>

namespace Platform::Gles {

// The ads over the game take the presses on them, through the event system, so that a recording holds
// them too.
struct AdPresses final : IPointerTaker {
    GlesRenderer* renderer = nullptr;
    const int* width = nullptr;
    const int* height = nullptr;
    bool TakesPress(const Vector2& position) override {
        return renderer != nullptr && renderer->ads().Press(position, *width, *height);
    }
};

struct SdlWindow::Handles {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::unique_ptr<GlesRenderer> renderer;
    int width = 1, height = 1; // drawable pixels
    bool pressed = false;
    std::shared_ptr<AdPresses> adPresses = std::make_shared<AdPresses>();
    SDL_FingerID finger = 0;
    bool fingerDown = false;
    bool visible = true;
    // Window overlays are attached in list order; ones added after the window opened (the boot scene
    // adds the debug panels) are attached at the next frame drawn.
    size_t overlaysAttached = 0;
    bool drawEveryFrame = true;
    bool firstShown = false;
    // The signature of the frame the window shows, once one was swapped in.
    std::optional<uint64_t> shown;

    void AttachNewOverlays() {
        auto& overlays = WindowOverlay::List();
        while (overlaysAttached < overlays.size()) {
            overlays[overlaysAttached++]->Attach(*window, context);
        }
    }

    ~Handles() {
        renderer.reset(); // its GL objects go while the context still exists
        if (context != nullptr) {
            SDL_GL_DeleteContext(context);
        }
        if (window != nullptr) {
            SDL_DestroyWindow(window);
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

namespace {

// Mesa's drivers keep caches (shader compilers, LLVM) that they never free; when the last context goes
// they are unloaded and that memory becomes leaks nobody can name, which buries real leaks in the
// sanitizer builds. Holding them loaded for the process's life keeps the memory theirs.
void PinGlDriver() {
    static const bool pinned = [] {
        bool any = false;
        for (const char* library : {"libEGL_mesa.so.0", "libGLX_mesa.so.0", "swrast_dri.so",
                                    "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"}) {
            any |= dlopen(library, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE) != nullptr;
        }
        return any;
    }();
    (void)pinned;
}

} // namespace

SdlWindow* SdlWindow::Open(Engine& engine, const Settings& settings, std::string& error) {
    PinGlDriver();
    // A desktop GL driver behind an X server serves ES contexts through EGL more reliably.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
    // Touch reaches the pointer once, as touch; mouse events are not made from it.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    auto handles = std::make_unique<Handles>();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    handles->window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       settings.width, settings.height, flags);
    if (handles->window == nullptr) {
        error = SDL_GetError();
        return nullptr;
    }
    handles->context = SDL_GL_CreateContext(handles->window);
    if (handles->context == nullptr) {
        error = std::string("no OpenGL ES 3.0 context: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(handles->window, handles->context);
    // The engine paces frames at the target rate; waiting for the display as well would halve it.
    SDL_GL_SetSwapInterval(0);
    try {
        handles->renderer = std::make_unique<GlesRenderer>();
        handles->adPresses->renderer = handles->renderer.get();
        handles->adPresses->width = &handles->width;
        handles->adPresses->height = &handles->height;
    } catch (const std::exception& failure) {
        error = failure.what();
        return nullptr;
    }
    // A hidden window still draws every frame (pictures, benchmarks); only a minimised one rests.
    handles->visible = true;
    auto& window = engine.AddSystem<SdlWindow>(std::move(handles));
    Log::Info("Window: {}x{} on {} ({})", window.width(), window.height(), window.driver(),
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return &window;
}

SdlWindow::SdlWindow(std::unique_ptr<Handles> handles) : _handles(std::move(handles)) {
    UpdateSize();
    _handles->AttachNewOverlays();
    // What moves in fixed steps is drawn between them from now on.
    StepInterpolator::SetDrawing(true);
}

SdlWindow::~SdlWindow() {
    StepInterpolator::SetDrawing(false);
    if (_handles && _handles->overlaysAttached > 0) {
        SDL_GL_MakeCurrent(_handles->window, _handles->context);
        auto& overlays = WindowOverlay::List();
        for (size_t i = 0; i < _handles->overlaysAttached && i < overlays.size(); ++i) {
            overlays[i]->Detach();
        }
    }
}

void SdlWindow::SetDrawEveryFrame(bool draw) {
    _handles->drawEveryFrame = draw;
}

void SdlWindow::Finish() {
    glFinish();
}

void SdlWindow::Swap() {
    SDL_GL_MakeCurrent(_handles->window, _handles->context);
    SDL_GL_SwapWindow(_handles->window);
    glFlush();
    _handles->shown.reset();
}

int SdlWindow::width() const {
    return _handles->width;
}

int SdlWindow::height() const {
    return _handles->height;
}

int SdlWindow::lastDrawCalls() const {
    return _handles->renderer->lastDrawCalls();
}

std::string SdlWindow::driver() const {
    const char* name = SDL_GetCurrentVideoDriver();
    return name != nullptr ? name : "unknown";
}

GlesRenderer& SdlWindow::renderer() {
    return *_handles->renderer;
}

void SdlWindow::UpdateSize() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_handles->window, &w, &h);
    if (w <= 0 || h <= 0) {
        SDL_GetWindowSize(_handles->window, &w, &h);
    }
    if (w > 0 && h > 0 &&
        (w != _handles->width || h != _handles->height || Screen::width() != w || Screen::height() != h)) {
        _handles->width = w;
        _handles->height = h;
        Screen::SetSize(w, h);
    }
}

Vector2 SdlWindow::ToScreen(float windowX, float windowY) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(_handles->window, &w, &h);
    float sx = w > 0 ? float(_handles->width) / float(w) : 1;
    float sy = h > 0 ? float(_handles->height) / float(h) : 1;
    // Screen pixels run up from the bottom; the window's run down from the top.
    return {windowX * sx, float(_handles->height) - windowY * sy};
}

void SdlWindow::Pointer(int action, const Vector2& position) {
    if (action == 0) {
        _handles->pressed = true;
    } else if (!_handles->pressed) {
        return; // the mouse moving with no button down
    }
    if (action == 2) {
        _handles->pressed = false;
    }
    PointerAction kind = action == 0   ? PointerAction::Down
                         : action == 1 ? PointerAction::Move
                                       : PointerAction::Up;
    EventSystem::Get().Enqueue({kind, position});
}

void SdlWindow::OnInput() {
    SDL_Event event;
    Engine& engine = Engine::Current();
    // A script's presses (a replay) meet the ads as the player's did.
    if (auto* events = engine.GetSystem<EventSystem>()) {
        events->SetPointerTaker(_handles->adPresses);
    }
    while (SDL_PollEvent(&event) != 0) {
        bool taken = false;
        auto& overlays = WindowOverlay::List();
        for (size_t i = 0; i < _handles->overlaysAttached && i < overlays.size(); ++i) {
            if (overlays[i]->HandleEvent(event)) {
                taken = true;
                break;
            }
        }
        if (event.type == SDL_QUIT) {
            engine.RequestQuit();
            continue;
        }
        if (event.type == SDL_WINDOWEVENT) {
            // Whatever the window showed may be gone (uncovered, restored, resized): the next frame is
            // drawn in full.
            switch (event.window.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESIZED:
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_EXPOSED:
                _handles->shown.reset();
                break;
            default:
                break;
            }
            switch (event.window.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESIZED:
                UpdateSize();
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                engine.SetApplicationFocus(true);
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                engine.SetApplicationFocus(false);
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_HIDDEN:
                _handles->visible = false;
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_EXPOSED:
                _handles->visible = true;
                break;
            default:
                break;
            }
            continue;
        }
        if (taken) {
            // An overlay that takes a press takes its release too: the game never sees a lone half.
            if (event.type == SDL_MOUSEBUTTONUP && _handles->pressed) {
                Pointer(2, ToScreen(float(event.button.x), float(event.button.y)));
            }
            continue;
        }
        switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT && !_handles->fingerDown) {
                Pointer(0, ToScreen(float(event.button.x), float(event.button.y)));
            }
            break;
        case SDL_MOUSEMOTION:
            if (_handles->pressed && !_handles->fingerDown) {
                Pointer(1, ToScreen(float(event.motion.x), float(event.motion.y)));
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT && !_handles->fingerDown) {
                Pointer(2, ToScreen(float(event.button.x), float(event.button.y)));
            }
            break;
        case SDL_MOUSEWHEEL: {
            int x = 0, y = 0;
            SDL_GetMouseState(&x, &y);
            float notches =
                float(event.wheel.y) * (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f);
            EventSystem::Get().Enqueue({PointerAction::Scroll, ToScreen(float(x), float(y)), {0, notches}});
            break;
        }
        // Single touch: the first finger down is the pointer until it lifts; other fingers are ignored.
        case SDL_FINGERDOWN:
            if (!_handles->fingerDown && !_handles->pressed) {
                _handles->fingerDown = true;
                _handles->finger = event.tfinger.fingerId;
                Pointer(0, {event.tfinger.x * float(_handles->width),
                            (1 - event.tfinger.y) * float(_handles->height)});
            }
            break;
        case SDL_FINGERMOTION:
            if (_handles->fingerDown && event.tfinger.fingerId == _handles->finger) {
                Pointer(1, {event.tfinger.x * float(_handles->width),
                            (1 - event.tfinger.y) * float(_handles->height)});
            }
            break;
        case SDL_FINGERUP:
            if (_handles->fingerDown && event.tfinger.fingerId == _handles->finger) {
                _handles->fingerDown = false;
                Pointer(2, {event.tfinger.x * float(_handles->width),
                            (1 - event.tfinger.y) * float(_handles->height)});
            }
            break;
        default:
            break;
        }
    }
}

void SdlWindow::OnRender() {
    if (!_handles->visible || !_handles->drawEveryFrame) {
        return;
    }
    SDL_GL_MakeCurrent(_handles->window, _handles->context);
    _handles->AttachNewOverlays();
    // A frame like the one the window shows is not drawn again (overlays draw every frame, so with one
    // attached every frame is drawn).
    const bool overlays = _handles->overlaysAttached > 0;
    if (_handles->renderer->Render(_handles->width, _handles->height,
                                   overlays ? std::nullopt : _handles->shown) < 0) {
        return;
    }
    for (size_t i = 0; i < _handles->overlaysAttached; ++i) {
        WindowOverlay::List()[i]->Draw();
    }
    SDL_GL_SwapWindow(_handles->window);
    if (!_handles->firstShown) {
        // The first frame is done before the start counts as over (the start-up time is measured to it).
        glFinish();
        _handles->firstShown = true;
    }
    _handles->shown = _handles->renderer->lastSignature();
    // A swap of a surface nobody shows (the offscreen driver's) hands the software renderer nothing to
    // finish: without a flush it would keep every frame's commands and buffers queued, and grow.
    glFlush();
}

void SdlWindow::SaveScreenshot(const std::filesystem::path& file) {
    SDL_GL_MakeCurrent(_handles->window, _handles->context);
    _handles->renderer->Render(_handles->width, _handles->height);
    glFinish();
    auto pixels = GlesRenderer::ReadPixels(_handles->width, _handles->height);
    PngFile::Write(file, _handles->width, _handles->height, pixels);
}

} // namespace Platform::Gles
