#pragma once

namespace Platform {

// The size of the screen (or window) in pixels. Headless runs use a portrait phone screen.
class Screen {
public:
    static constexpr int DefaultWidth = 1080;
    static constexpr int DefaultHeight = 1920;

    static int width() { return _width; }
    static int height() { return _height; }
    // Set by the window back end when the window opens or is resized.
    static void SetSize(int width, int height) {
        _width = width > 0 ? width : 1;
        _height = height > 0 ? height : 1;
        ++_revision;
    }
    // Changes whenever the size does, so that layouts know to recompute.
    static unsigned revision() { return _revision; }

private:
    static inline int _width = DefaultWidth;
    static inline int _height = DefaultHeight;
    static inline unsigned _revision = 0;
};

} // namespace Platform
