#include "platform/render/gles/GlesRenderer.h"

#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiSprites.h"

#include <cstring>

namespace Platform::Gles {

GlesRenderer::GlesRenderer() : _font(FontAtlas::DefaultFaces()), _sprites(_scene), _ui(_font, _sprites) {
    _sprites.Bake(UiSprites::Atlas());
}

int GlesRenderer::Render(int width, int height) {
    ++_frame;
    _list.Gather();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    static const RenderSettings defaults;
    const RenderSettings& settings = _list.settings != nullptr ? *_list.settings : defaults;
    Color clear = settings.skyHorizonColor;
    glClearColor(clear.r, clear.g, clear.b, 1);
    glClearDepthf(1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    int calls = 0;
    if (Camera* camera = Camera::Main()) {
        calls += _scene.Draw(_list, *camera, width, height, _frame);
    }
    _ui.Begin(width, height);
    for (const Canvas* canvas : _list.canvases) {
        _ui.DrawCanvas(*canvas);
    }
    _ads.Draw(_ui, width, height);
    calls += _ui.End();

    // Leave the state a later overlay (the debug panel) expects to start from.
    glBindVertexArray(0);
    glUseProgram(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    _list.Clear();
    _lastDrawCalls = calls;
    return calls;
}

std::vector<uint8_t> GlesRenderer::ReadPixels(int width, int height) {
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows run bottom to top.
    const size_t stride = size_t(width) * 4;
    std::vector<uint8_t> row(stride);
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = pixels.data() + size_t(y) * stride;
        uint8_t* b = pixels.data() + size_t(height - 1 - y) * stride;
        std::memcpy(row.data(), a, stride);
        std::memcpy(a, b, stride);
        std::memcpy(b, row.data(), stride);
    }
    for (size_t i = 3; i < pixels.size(); i += 4) {
        pixels[i] = 255; // the window is opaque, whatever alpha blending left behind
    }
    return pixels;
}

} // namespace Platform::Gles
