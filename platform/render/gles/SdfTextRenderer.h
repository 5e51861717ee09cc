#pragma once

#include "platform/engine/Math.h"
#include "platform/render/gles/GlProgram.h"
#include "platform/render/text/TextLayout.h"

#include <vector>

namespace Platform::Gles {

class FontAtlas;

// Draws laid-out text anywhere a matrix can put it: a label over the world (lay it out around the
// origin in pixels, then map those pixels into the world), or on a render target. Shadow, outline and
// fill are one pass each over the same quads. Blending is turned on; depth testing and writing stay as
// the caller set them. Needs a current context.
class SdfTextRenderer {
public:
    explicit SdfTextRenderer(const FontAtlas& font);
    ~SdfTextRenderer();
    SdfTextRenderer(const SdfTextRenderer&) = delete;
    SdfTextRenderer& operator=(const SdfTextRenderer&) = delete;

    // `clipFromLayout` maps a layout point (x, y, 0, 1) to clip space. `pixelsOnScreen` is how many
    // screen pixels one layout pixel covers where the text is (for the outline's and shadow's widths,
    // given in screen pixels; 1 for text laid out in screen pixels). Returns the draw calls made.
    int Draw(const TextLayout& layout, const TextStyle& style, const Matrix4& clipFromLayout,
             float pixelsOnScreen = 1);

private:
    const FontAtlas& _font;
    GlProgram _program;
    GLint _matrix = -1, _color = -1, _edge = -1, _offset = -1, _texture = -1;
    GLuint _array = 0, _buffer = 0;
    std::vector<float> _vertices;
};

} // namespace Platform::Gles
