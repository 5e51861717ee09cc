#pragma once

#include "platform/render/gles/AdOverlay.h"
#include "platform/render/gles/DrawList.h"
#include "platform/render/gles/FontAtlas.h"
#include "platform/render/gles/SceneRenderer.h"
#include "platform/render/gles/SpriteBaker.h"
#include "platform/render/gles/UiRenderer.h"

#include <cstdint>
#include <vector>

namespace Platform::Gles {

// One frame of the game into the bound framebuffer: the world through the main camera, every root
// canvas by sorting order, then the ads on top. Needs a current OpenGL ES 3.0 context for its whole
// life; throws a runtime error when a shader or the font cannot be made.
class GlesRenderer {
public:
    GlesRenderer();

    // Draws a frame of `width` x `height` pixels; returns its draw calls.
    int Render(int width, int height);
    // RGBA rows of the bound framebuffer, top row first (as image files store them).
    static std::vector<uint8_t> ReadPixels(int width, int height);

    int lastDrawCalls() const { return _lastDrawCalls; }
    SpriteBaker& sprites() { return _sprites; }
    UiRenderer& ui() { return _ui; }
    // The interface's distance-field font, for text drawn elsewhere (SdfTextRenderer).
    const FontAtlas& font() const { return _font; }
    AdOverlay& ads() { return _ads; }

private:
    SceneRenderer _scene;
    FontAtlas _font;
    SpriteBaker _sprites;
    UiRenderer _ui;
    AdOverlay _ads;
    DrawList _list;
    uint64_t _frame = 0;
    int _lastDrawCalls = 0;
};

} // namespace Platform::Gles
