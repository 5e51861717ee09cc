#pragma once

#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"

#include <filesystem>
#include <memory>
#include <string>

namespace Platform::Gles {

class GlesRenderer;

// The game's window: an SDL2 window with an OpenGL ES 3.0 context, joined to the frame loop as an
// engine system. Input: mouse and touch drive the single pointer of the event system, window focus
// reaches OnApplicationFocus, closing the window asks the engine to quit (so that saves finish). Render:
// each frame through the GLES renderer, then every window overlay, then the swap. Screen follows the
// window's drawable size, so canvases and cameras follow resizes. Main thread only; one window at a
// time. With SDL_VIDEODRIVER=offscreen it needs no display.
class SdlWindow final : public EngineSystem {
public:
    struct Settings {
        int width = 540;
        int height = 960;
        std::string title = "Tolvane";
        bool hidden = false; // pictures and benchmarks draw without showing anything
    };
    struct Handles;

    // Opens the window and adds it to the engine's systems; null (with `error` saying why) when there
    // is no display or no OpenGL ES 3.0.
    static SdlWindow* Open(Engine& engine, const Settings& settings, std::string& error);

    explicit SdlWindow(std::unique_ptr<Handles> handles);
    ~SdlWindow() override;

    void OnInput() override;
    void OnRender() override;

    // Draws the current state again and writes it as a PNG file (throws a runtime error on failure).
    void SaveScreenshot(const std::filesystem::path& file);
    // Whether each frame is drawn as it ends (on by default). Tests that step through many frames
    // without looking turn it off and draw when they look.
    void SetDrawEveryFrame(bool draw);
    // Waits until the GPU has finished every frame drawn so far (benchmarks).
    void Finish();
    // Shows the default framebuffer as it is, with nothing drawn by the game (benchmarks: the bare frame).
    void Swap();
    int width() const;
    int height() const;
    int lastDrawCalls() const;
    // The video driver SDL runs on ("x11", "wayland", "offscreen", ...).
    std::string driver() const;
    GlesRenderer& renderer();

private:
    void UpdateSize();
    Vector2 ToScreen(float windowX, float windowY) const;
    void Pointer(int action, const Vector2& position);

    std::unique_ptr<Handles> _handles;
};

} // namespace Platform::Gles
