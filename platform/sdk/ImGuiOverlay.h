#pragma once

#include "platform/render/WindowOverlay.h"

struct ImGuiContext;

namespace Platform::Sdk {

// A window overlay drawn with Dear ImGui, in an ImGui context of its own (so overlays never share
// windows, fonts or input state). While it is closed it costs nothing: no ImGui frame is built and
// window events pass straight to the game. While it is open it takes the pointer and keyboard events
// ImGui wants (over one of its windows, or typing into a field).
//
// DrawFrame(width, height) builds one frame (when open) without any window or GL context (ImGui runs without
// back ends once the display size and the font atlas are set): for tests and headless runs. Nothing is ever
// written to an ImGui settings file. Main thread only.
class ImGuiOverlay : public WindowOverlay {
public:
    ImGuiOverlay();
    ~ImGuiOverlay() override;
    ImGuiOverlay(const ImGuiOverlay&) = delete;
    ImGuiOverlay& operator=(const ImGuiOverlay&) = delete;

    void Attach(SDL_Window& window, void* glContext) override;
    bool HandleEvent(const SDL_Event& event) override;
    void Draw() override;
    void Detach() override;

    // Whether it drew: a closed overlay builds no frame.
    bool DrawFrame(float width, float height);
    bool attached() const { return _window != nullptr; }
    // The overlay's own context (null until first used), for inspecting what a frame built.
    ImGuiContext* context() const { return _context; }

protected:
    virtual bool IsOpen() const = 0;
    // The overlay's ImGui windows, with its context current, between NewFrame and Render.
    virtual void DrawContents() = 0;
    // Sees every window event first, open or closed (shortcuts and gestures that open the overlay);
    // true when it used the event.
    virtual bool OnEvent(const SDL_Event& /*event*/) { return false; }

private:
    // Makes this overlay's context current for the scope and restores the previous one after.
    class ContextScope;
    void EnsureContext();
    void BuildFrame();

    ImGuiContext* _context = nullptr;
    SDL_Window* _window = nullptr;
};

} // namespace Platform::Sdk
