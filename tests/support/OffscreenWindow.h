#pragma once

#include "platform/engine/Engine.h"
#include "platform/render/gles/SdlWindow.h"

#include <cstdlib>
#include <string>

namespace Testing {

// A hidden game window on SDL's offscreen driver (unless SDL_VIDEODRIVER says otherwise), on the software
// renderer with two raster threads: what the picture tests and the window benchmarks draw into. Null, with
// the reason in `error`, when there is no GL context.
inline Platform::Gles::SdlWindow* OpenOffscreenWindow(Platform::Engine& engine, int width, int height,
                                                      std::string& error) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("LP_NUM_THREADS", "2", 0);
    Platform::Gles::SdlWindow::Settings settings;
    settings.width = width;
    settings.height = height;
    settings.hidden = true;
    return Platform::Gles::SdlWindow::Open(engine, settings, error);
}

} // namespace Testing
