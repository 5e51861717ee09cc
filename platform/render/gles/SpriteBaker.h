#pragma once

#include "platform/engine/Math.h"

#include <GLES3/gl3.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace Platform {
class SpriteAtlas;
struct Sprite;
} // namespace Platform

namespace Platform::Gles {

class SceneRenderer;

// Makes the pixels of sprite atlases: the first time an atlas is drawn (and again after it changes),
// every sprite is made once into texture pages, shapes on the CPU and mesh previews rendered with the
// scene's own shading, so skins need no hand-drawn pictures. Needs a current context; main thread only.
class SpriteBaker {
public:
    struct Region {
        GLuint texture = 0;
        Vector4 uv{0, 0, 1, 1}; // u0, v0, u1, v1
        Vector2 pixels{0, 0};   // size made, in texels
        // The cells of its nine-slice grid (bit row * 3 + column, from the bottom left) that are plain
        // opaque white: a rounded panel's sides and middle, a shadow's middle. They need no texture.
        uint16_t plainCells = 0;
    };

    explicit SpriteBaker(SceneRenderer& scene);
    ~SpriteBaker();
    SpriteBaker(const SpriteBaker&) = delete;
    SpriteBaker& operator=(const SpriteBaker&) = delete;

    // Where the sprite's pixels are, making the atlas's sprites first if needed; null for a sprite the
    // atlas lacks.
    const Region* Find(const SpriteAtlas& atlas, const Sprite& sprite);
    // Makes every sprite of an atlas now (start-up), so the first frame that shows one does not stall.
    void Bake(const SpriteAtlas& atlas);
    size_t pageCount() const { return _pages.size(); }
    // Counts the atlases made so far: a change means sprites may look different.
    unsigned bakes() const { return _bakes; }
    // The framebuffer of the page holding `texture`, for reading back in tests; 0 if none.
    GLuint FramebufferOf(GLuint texture) const;

private:
    struct Page {
        GLuint texture = 0;
        GLuint framebuffer = 0;
        GLuint depth = 0;
        int penX = 0, penY = 0, rowHeight = 0;
    };
    struct Baked {
        unsigned revision = 0;
        std::unordered_map<std::string, Region> regions;
    };

    Region Allocate(int width, int height);
    void Make(const Sprite& sprite, Region& region);
    void MakeMesh(const Sprite& sprite, const Region& region, int x, int y, int width, int height);

    SceneRenderer& _scene;
    std::vector<Page> _pages;
    std::unordered_map<uint64_t, Baked> _atlases;
    uint64_t _frame = 0;
    unsigned _bakes = 0;
};

} // namespace Platform::Gles
