#pragma once

#include "platform/render/gles/AdOverlay.h"
#include "platform/render/gles/DrawList.h"
#include "platform/render/gles/FontAtlas.h"
#include "platform/render/gles/FrameCache.h"
#include "platform/render/gles/SceneRenderer.h"
#include "platform/render/gles/SpriteBaker.h"
#include "platform/render/gles/UiRenderer.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace Platform::Gles {

// One frame of the game into the window's framebuffer: the world through the main camera, every root
// canvas by sorting order, then the ads on top. Each frame has a signature of everything it draws, so
// that a window can keep showing a frame it already shows; a world at rest is drawn once into a copy
// and copied from then on; under a window whose backdrop holds what is behind it, the world and the
// interface beneath are drawn once into that copy, so that only the window is drawn again; the opaque
// parts of the interface keep the world off their pixels; and an interface that stays the same over a
// moving world is kept as a layer of its own when that is cheaper than drawing it; a window's plain
// translucent backdrop over a moving frame is not drawn, everything beneath it is dimmed toward it
// instead (the same picture, a screen of blended pixels fewer). Needs a current
// OpenGL ES 3.0 context for its whole life; throws a runtime error when a shader or the font cannot be
// made.
class GlesRenderer {
public:
    // How a frame was drawn: which parts were drawn live and which were made or shown from a copy.
    struct Path {
        bool drawn = false;          // false: the caller shows that frame already
        bool worldLive = false;      // the world drawn into the window
        bool worldCopyMade = false;  // the world (or what lies under a holding window) drawn into its copy
        bool worldCopyShown = false; // and copied to the window
        bool dimmed = false;         // beneath a plain backdrop not drawn, dimmed toward it
        bool layerMade = false;      // the window (or the interface) drawn into its layer
        bool laidOn = false;         // and laid on from it
    };

    GlesRenderer();

    // Where renderers made from now on keep what is slow to make between runs (the font's atlas, the
    // interface's sprites); empty, the default: nowhere. The game points it into its data folder.
    // `shipped` holds the same made when the game was built (MakeCaches), read when the cache has none.
    static void SetCacheFolder(const std::filesystem::path& folder,
                               const std::filesystem::path& shipped = {});
    // Makes those caches into `folder` for the interface's faces and sprites; no GL (the build runs it).
    static void MakeCaches(const std::filesystem::path& folder);

    // Draws a frame of `width` x `height` pixels; returns its draw calls. With `unlessSignature`, a frame
    // of that signature is not drawn at all (the caller shows it already): -1 then.
    int Render(int width, int height, std::optional<uint64_t> unlessSignature = std::nullopt);
    // The signature of the last frame asked for.
    uint64_t lastSignature() const { return _lastFrame; }
    // RGBA rows of the bound framebuffer, top row first (as image files store them).
    static std::vector<uint8_t> ReadPixels(int width, int height);

    int lastDrawCalls() const { return _lastDrawCalls; }
    // The world's triangles drawn in the last frame (0 when it was shown from its copy).
    size_t lastTriangles() const { return _lastTriangles; }
    const Path& lastPath() const { return _lastPath; }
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
    FrameCache _cache;
    uint64_t _lastFrame = 0, _lastWorld = 0, _lastInterface = 0; // signatures
    uint64_t _lastCamera = 0;                                    // the camera's signature on the last frame
    uint64_t _heldCamera = 0;   // and when the world's copy was drawn under a menu
    uint64_t _heldBackdrop = 0; // the backdrop whose background the world's copy holds, if any
    uint64_t _heldPictures = 0; // how many such pictures were drawn
    uint64_t _frame = 0;
    int _stillFrames = 0; // frames in a row whose world was the same as the one before
    int _lastDrawCalls = 0;
    size_t _lastTriangles = 0;
    Path _lastPath;
};

} // namespace Platform::Gles
