#include "platform/render/gles/GlesRenderer.h"

#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiSprites.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string_view>

namespace Platform::Gles {
namespace {

// A window that stays the same is kept as a layer when drawing it would cost more than laying the
// layer on, in screens of blended plain pixels (`UiRenderer::Cost`): on the software renderer a layer
// is the cheaper from about half a screen's worth on (a backdrop alone is a whole one).
constexpr float LayerCost = 0.5f;
constexpr const char* FontAtlasCache = "font-atlas";
constexpr const char* SpritesCache = "ui-sprites";

std::mutex cacheMutex;
std::filesystem::path cacheFolder, shippedFolder; // guarded by `cacheMutex`

// Whether a window's layer over a moving world lays its opaque cells on first, with the near depth and
// filled with their colour where that is all they hold (TOLVANE_WINDOW_CELLS_FIRST=1), instead of a depth
// pass of the window's opaque rectangles before the world and the cells copied after it (the default).
// The first is about 15-25 % fewer of llvmpipe's instructions for what a result window adds to the
// flight, yet measured no faster end to end on this machine: kept switchable for A/B runs.
bool CellsFirst() {
    static const bool on = [] {
        const char* value = std::getenv("TOLVANE_WINDOW_CELLS_FIRST");
        return value != nullptr && std::string_view(value) == "1";
    }();
    return on;
}

std::filesystem::path In(const std::filesystem::path& folder, const char* name) {
    return folder.empty() ? std::filesystem::path() : folder / name;
}

} // namespace

void GlesRenderer::SetCacheFolder(const std::filesystem::path& folder, const std::filesystem::path& shipped) {
    {
        std::lock_guard lock(cacheMutex);
        cacheFolder = folder;
        shippedFolder = shipped;
    }
    FontAtlas::SetCacheFile(In(folder, FontAtlasCache), In(shipped, FontAtlasCache));
}

void GlesRenderer::MakeCaches(const std::filesystem::path& folder) {
    const SdfFont font(FontAtlas::DefaultFaces(), true, folder / FontAtlasCache);
    SpriteBaker::MakeCache(UiSprites::Atlas(), folder / SpritesCache);
}

GlesRenderer::GlesRenderer() : _font(FontAtlas::DefaultFaces()), _sprites(_scene), _ui(_font, _sprites) {
    std::filesystem::path cache, shipped;
    {
        std::lock_guard lock(cacheMutex);
        cache = In(cacheFolder, SpritesCache);
        shipped = In(shippedFolder, SpritesCache);
    }
    _sprites.Bake(UiSprites::Atlas(), cache, shipped);
}

int GlesRenderer::Render(int width, int height, std::optional<uint64_t> unlessSignature) {
    ++_frame;
    _list.Gather();
    // The interface is recorded first: when an opaque layer of it hides the whole screen, the world
    // behind it is not drawn at all.
    _ui.Begin(width, height);
    for (const Canvas* canvas : _list.canvases) {
        _ui.DrawCanvas(*canvas);
    }
    _ads.Draw(_ui, width, height);
    _ui.Seal();

    static const RenderSettings defaults;
    const RenderSettings& settings = _list.settings != nullptr ? *_list.settings : defaults;
    Camera* camera = Camera::Main();
    const bool world = camera != nullptr && !_ui.covered();
    // The topmost window (or, without one, the whole interface) may be kept as a layer.
    const size_t layerStart = _ui.layerStart();
    // A window whose backdrop holds what lies under it: that is drawn once, and shown while it stays.
    // Only under a camera at rest (the start screen, the folding table): a flight that goes on under the
    // settings keeps moving behind the dim.
    const uint64_t cameraSignature = world ? FrameCache::CameraSignature(*camera, width, height) : 0;
    uint64_t holder = layerStart > 0 ? _ui.holdingBackdrop() : 0;
    if (holder != 0 && cameraSignature != (holder == _heldBackdrop ? _heldCamera : _lastCamera)) {
        holder = 0;
    }
    _lastCamera = cameraSignature;
    const bool held = holder != 0 && holder == _heldBackdrop && _cache.world.ValidFor(width, height);
    const uint64_t worldSignature =
        world && holder == 0 ? FrameCache::SceneSignature(_list, *camera, width, height) : 0;
    // At rest is still for two frames running (or still since its copy was made): a flight steps in
    // fixed steps, so it may stand still for a frame now and then (no step fell in it). Such a frame is
    // drawn as a moving one: a copy of the world made for one frame would cost a copy more, and undimming
    // the interface beneath a window would make its layer again twice.
    const bool stillWorld = world && holder == 0 && worldSignature == _lastWorld;
    _stillFrames = stillWorld ? _stillFrames + 1 : 0;
    const bool sameWorld = stillWorld && (_stillFrames >= 2 || _cache.world.ValidFor(width, height));
    // A plain translucent backdrop over a changing frame is not drawn: everything beneath it (the
    // clear, the world, the interface under the window) is drawn dimmed toward it instead, the same
    // picture for a whole screen's blended pixels fewer. A world at rest keeps its copy undimmed.
    const std::optional<Color> dim = holder == 0 && !sameWorld ? _ui.Dim() : std::nullopt;
    _ui.SetDimmed(dim.has_value());
    Signature ui;
    ui.Add(_ui.Signature(layerStart));
    ui.Add(_sprites.bakes());
    ui.Add(_font.uploads());
    ui.Add(layerStart == 0);
    const uint64_t interfaceSignature = ui.value();
    Signature whole;
    if (holder != 0) {
        // What lies under the window is the picture held (or about to be drawn into a new one).
        whole.Add(holder);
        whole.Add(held ? _heldPictures : _heldPictures + 1);
        whole.Add(_ui.Signature(layerStart));
    } else {
        whole.Add(_ui.Signature());
        whole.Add(world);
        whole.Add(worldSignature);
        whole.Add(settings.skyHorizonColor);
    }
    whole.Add(_sprites.bakes());
    whole.Add(_font.uploads());
    whole.Add(width);
    whole.Add(height);
    const uint64_t frameSignature = whole.value();
    const bool sameInterface = interfaceSignature == _lastInterface;
    _lastFrame = frameSignature;
    _lastWorld = worldSignature;
    _lastPath = {};
    if (unlessSignature && *unlessSignature == frameSignature) {
        // Nothing is drawn: the layer still holds the interface of the last frame drawn, which is the one
        // a later frame is compared with (this one may differ from it only in how it would have been
        // drawn, dimmed or not).
        _list.Clear();
        _lastDrawCalls = 0;
        _lastTriangles = 0;
        return -1;
    }

    _lastInterface = interfaceSignature;

    int calls = 0;
    size_t triangles = 0;
    _lastPath.drawn = true;
    _lastPath.dimmed = dim.has_value();
    auto clear = [&] {
        // Under an interface that hides the screen the clear is its backdrop (the world is not drawn).
        Color color = _ui.covered() ? _ui.cover() : settings.skyHorizonColor;
        if (dim) {
            const float a = dim->a;
            color = {color.r + (dim->r - color.r) * a, color.g + (dim->g - color.g) * a,
                     color.b + (dim->b - color.b) * a, 1};
        }
        glClearColor(color.r, color.g, color.b, 1);
        glClearDepthf(1);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    };
    if (holder != 0) {
        // The world and the interface under the window go into the copy once; then only the window is
        // drawn over it.
        if (!held) {
            ++_heldPictures;
            _heldBackdrop = holder;
            _heldCamera = cameraSignature;
            _cache.world.Bind(width, height, true);
            _lastPath.worldCopyMade = true;
            clear();
            if (world) {
                calls += _scene.Draw(_list, *camera, width, height, _frame);
                triangles += _scene.lastTriangles();
            }
            calls += _ui.Draw(0, layerStart);
            _cache.world.valid = true;
        }
        _cache.ShowWorld(width, height);
        _lastPath.worldCopyShown = true;
        calls += _ui.Draw(layerStart, _ui.batchCount());
    } else {
        if (_heldBackdrop != 0) {
            _heldBackdrop = 0;
            _cache.world.valid = false; // the copy held a window's background, not the world
        }
        // A window that stays the same over a changing frame and costs more to draw than to lay on:
        // drawn once into its layer, then laid on over the world and the interface beneath it.
        const bool layered = sameInterface && _ui.Cost(layerStart) >= LayerCost;
        if (!sameInterface) {
            _cache.interface.valid = false;
        }
        if (layered && !_cache.interface.ValidFor(width, height)) {
            _cache.interface.Bind(width, height, false);
            _lastPath.layerMade = true;
            glClearColor(0, 0, 0, 0);
            glClear(GL_COLOR_BUFFER_BIT);
            calls += _ui.Draw(layerStart, _ui.batchCount());
            _cache.interface.valid = true;
            // Without its backdrop the window's layer is clear but for the window's own quads (the card,
            // the banner at the foot, a counter at the top): it is laid on only where they are, without
            // blending where they are opaque (and, with the cells first, filled with a plain colour where
            // that is all they hold: without them first, copying measured cheaper).
            _cache.BeginCover(width, height);
            _ui.ForEachQuad(layerStart, [&](const Rect& rect, bool opaque, const Color& color) {
                _cache.Cover(rect, opaque, color, CellsFirst());
            });
            _cache.EndCover();
        }
        // With the cells first, over a moving world the layer's opaque cells go first, with the near
        // depth: the world's pixels under them are never shaded (no depth pass of their own for that)
        // and, tested against that depth, the interface beneath the window stays off them.
        bool opaqueFirst = false;
        if (sameWorld) {
            // At rest: drawn once more into the copy, which later frames only show.
            if (!_cache.world.ValidFor(width, height)) {
                _cache.world.Bind(width, height, true);
                _lastPath.worldCopyMade = true;
                clear();
                calls += _scene.Draw(_list, *camera, width, height, _frame);
                triangles += _scene.lastTriangles();
                _cache.world.valid = true;
            }
            _cache.ShowWorld(width, height);
            _lastPath.worldCopyShown = true;
        } else {
            _cache.world.valid = false;
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glViewport(0, 0, width, height);
            clear();
            opaqueFirst = layered && world && CellsFirst();
            if (world && dim) {
                _scene.SetDim(*dim, dim->a);
            }
            if (opaqueFirst) {
                // The sky lies beneath everything, the cells too: it goes before them.
                calls += _scene.DrawSkyAhead(_list, *camera, width, height);
                calls += _cache.CompositeCovered(FrameCache::Part::OpaqueFirst);
            }
            if (world) {
                _lastPath.worldLive = true;
                // Where the interface is opaque the world's pixels are never shaded (under the window's
                // opaque cells laid on first, that is done already).
                calls += _ui.DrawOccluders(opaqueFirst);
                // Under the window's opaque cells laid on first, as under its opaque panels' depth, what
                // lies wholly behind its opaque panels is never seen.
                _scene.SetOccluders(_ui.OccluderRects());
                calls += _scene.Draw(_list, *camera, width, height, _frame);
                triangles += _scene.lastTriangles();
            }
            _scene.SetDim({}, 0);
        }
        if (layered) {
            calls += _ui.Draw(0, layerStart, opaqueFirst);
            calls += _cache.CompositeCovered(opaqueFirst ? FrameCache::Part::Blended : FrameCache::Part::All);
            _lastPath.laidOn = true;
        } else {
            calls += _ui.End();
        }
    }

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
    _lastTriangles = triangles;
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
