#pragma once

#include "platform/engine/Math.h"

#include <GLES3/gl3.h>

#include <cstdint>
#include <filesystem>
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
    // With `cache` (a CacheFile), sprites this build made before with the same sizes are taken from it
    // (or else from `shipped`, made by MakeCache when the game was built, never written), and what is
    // made is written there.
    void Bake(const SpriteAtlas& atlas, const std::filesystem::path& cache = {},
              const std::filesystem::path& shipped = {});
    // Makes the cache Bake reads for `atlas` into `file` (its mesh previews are left to Bake); no GL.
    static void MakeCache(const SpriteAtlas& atlas, const std::filesystem::path& file);
    // The RGBA pixels of a sprite that is not a mesh; no GL (safe on any thread for pure painters).
    static std::vector<unsigned char> Pixels(const Sprite& sprite, int width, int height);
    // Where every page holds opaque white (the middle of a block of it): a plain rectangle may be drawn
    // with any page's texture, in the same draw as its sprites.
    static Vector2 WhiteUv();
    size_t pageCount() const { return _pages.size(); }
    // Whether the last atlas made took its painted sprites from the cache.
    bool lastFromCache() const { return _lastFromCache; }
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
    void Upload(const Region& region, const std::vector<unsigned char>& pixels);
    static uint16_t PlainWhiteCells(const Sprite& sprite, int width, int height,
                                    const std::vector<unsigned char>& pixels);
    void MakeMesh(const Sprite& sprite, const Region& region);

    SceneRenderer& _scene;
    std::vector<Page> _pages;
    std::unordered_map<uint64_t, Baked> _atlases;
    uint64_t _frame = 0;
    unsigned _bakes = 0;
    bool _lastFromCache = false;
};

} // namespace Platform::Gles
