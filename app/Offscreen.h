#pragma once

#include <cstdlib>

namespace App {

// A picture needs no display: without one, SDL draws offscreen.
inline void PreferOffscreenWithoutDisplay() {
    auto unset = [](const char* name) {
        const char* value = std::getenv(name);
        return value == nullptr || *value == 0;
    };
    if (unset("SDL_VIDEODRIVER") && unset("DISPLAY") && unset("WAYLAND_DISPLAY")) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
}

} // namespace App
