#include "platform/render/gles/SpriteBaker.h"

#include "platform/render/Mesh.h"
#include "platform/render/gles/GlObjects.h"
#include "platform/render/gles/SceneRenderer.h"
#include "platform/storage/CacheFile.h"
#include "platform/ui/SpriteAtlas.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <optional>
#include <thread>
#include <utility>

namespace Platform::Gles {
namespace {

constexpr int PageSize = 1024;
constexpr int MaxSpritePixels = 256; // larger sprites are made at this size and drawn scaled
constexpr int Gutter = 2;
// Every page begins with a block of opaque white texels (its bottom left corner): a plain rectangle
// drawn with a page's texture reads white there and comes out its own colour.
constexpr int WhiteBlock = 4;
// A new way of making sprites gets a new number, so that cached ones are made again.
constexpr uint32_t SpriteCacheVersion = 1;

// Coverage of a rounded rectangle at a pixel centre, antialiased over one pixel.
float RoundedCoverage(float px, float py, float width, float height, float radius) {
    float qx = std::abs(px - width * 0.5f) - (width * 0.5f - radius);
    float qy = std::abs(py - height * 0.5f) - (height * 0.5f - radius);
    float outside =
        std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
    return std::clamp(0.5f - outside, 0.0f, 1.0f);
}

// Samples a painter 4 x 4 times per pixel; colours are averaged by coverage, so edges stay clean.
void Paint(const Sprite::Painter& paint, int width, int height, std::vector<unsigned char>& pixels) {
    constexpr int Samples = 4;
    for (int py = 0; py < height; ++py) {
        for (int px = 0; px < width; ++px) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < Samples; ++sy) {
                for (int sx = 0; sx < Samples; ++sx) {
                    Vector2 at{(float(px) + (float(sx) + 0.5f) / Samples) / float(width),
                               (float(py) + (float(sy) + 0.5f) / Samples) / float(height)};
                    Color c = paint(at);
                    float alpha = std::clamp(c.a, 0.0f, 1.0f);
                    r += c.r * alpha;
                    g += c.g * alpha;
                    b += c.b * alpha;
                    a += alpha;
                }
            }
            unsigned char* out = &pixels[(size_t(py) * size_t(width) + size_t(px)) * 4];
            float inverse = a > 0 ? 1.0f / a : 0;
            if (a <= 0) {
                r = g = b = inverse = 1; // clear texels stay white, so filtering leaves no dark fringe
            }
            out[0] = static_cast<unsigned char>(std::clamp(r * inverse, 0.0f, 1.0f) * 255);
            out[1] = static_cast<unsigned char>(std::clamp(g * inverse, 0.0f, 1.0f) * 255);
            out[2] = static_cast<unsigned char>(std::clamp(b * inverse, 0.0f, 1.0f) * 255);
            out[3] = static_cast<unsigned char>(a / (Samples * Samples) * 255);
        }
    }
}

} // namespace

SpriteBaker::SpriteBaker(SceneRenderer& scene) : _scene(scene) {}

SpriteBaker::~SpriteBaker() {
    for (Page& page : _pages) {
        glDeleteFramebuffers(1, &page.framebuffer);
        glDeleteRenderbuffers(1, &page.depth);
        glDeleteTextures(1, &page.texture);
    }
}

GLuint SpriteBaker::FramebufferOf(GLuint texture) const {
    for (const Page& page : _pages) {
        if (page.texture == texture) {
            return page.framebuffer;
        }
    }
    return 0;
}

const SpriteBaker::Region* SpriteBaker::Find(const SpriteAtlas& atlas, const Sprite& sprite) {
    auto it = _atlases.find(atlas.InstanceId());
    if (it == _atlases.end() || it->second.revision != atlas.revision()) {
        Bake(atlas);
        it = _atlases.find(atlas.InstanceId());
    }
    auto region = it->second.regions.find(sprite.name);
    return region == it->second.regions.end() ? nullptr : &region->second;
}

namespace {

// A painted (or shaped) sprite's pixels to make: everything but mesh previews, which need GL.
struct PaintJob {
    const std::string* name;
    const Sprite* sprite;
    int width, height;
    std::vector<unsigned char> pixels;
};

bool MadeFromMesh(const Sprite& sprite) {
    return sprite.source == Sprite::Source::Mesh && sprite.mesh && !sprite.mesh->vertices.empty();
}

// The size a sprite is made at.
std::pair<int, int> MadeSize(const Sprite& sprite) {
    float scale = std::min(1.0f, float(MaxSpritePixels) / std::max({sprite.size.x, sprite.size.y, 1.0f}));
    return {std::max(4, int(std::lround(sprite.size.x * scale))),
            std::max(4, int(std::lround(sprite.size.y * scale)))};
}

// What the jobs' pixels depend on: painters are part of this program, so its build id, then each
// sprite's name, kind and sizes, in order. Nothing when the program has no build id to go by.
std::optional<uint64_t> CacheKey(const std::vector<PaintJob>& jobs) {
    if (CacheFile::ProgramBuildId().empty()) {
        return std::nullopt;
    }
    CacheFile::Hash hash;
    hash.Add(SpriteCacheVersion);
    hash.Add(CacheFile::ProgramBuildId().data(), CacheFile::ProgramBuildId().size());
    for (const PaintJob& job : jobs) {
        hash.Add(job.name->data(), job.name->size());
        hash.Add(int(job.sprite->source));
        hash.Add(job.sprite->size);
        hash.Add(job.sprite->cornerRadius);
        hash.Add(job.width);
        hash.Add(job.height);
    }
    return hash.value();
}

size_t CacheBytes(const std::vector<PaintJob>& jobs) {
    size_t bytes = 0;
    for (const PaintJob& job : jobs) {
        bytes += size_t(job.width) * size_t(job.height) * 4;
    }
    return bytes;
}

// Fills the jobs from the first file that holds them; false when none does.
bool ReadCache(std::vector<PaintJob>& jobs, const std::vector<std::filesystem::path>& files) {
    auto key = CacheKey(jobs);
    if (!key) {
        return false;
    }
    for (const auto& file : files) {
        if (file.empty()) {
            continue;
        }
        auto cached = CacheFile::Read(file, "ui-sprites", *key);
        if (!cached || cached->size() != CacheBytes(jobs)) {
            continue;
        }
        const auto* at = reinterpret_cast<const unsigned char*>(cached->data());
        for (PaintJob& job : jobs) {
            size_t bytes = size_t(job.width) * size_t(job.height) * 4;
            job.pixels.assign(at, at + bytes);
            at += bytes;
        }
        return true;
    }
    return false;
}

void WriteCache(const std::vector<PaintJob>& jobs, const std::filesystem::path& file) {
    auto key = CacheKey(jobs);
    if (!key || file.empty()) {
        return;
    }
    std::vector<std::byte> payload;
    payload.reserve(CacheBytes(jobs));
    for (const PaintJob& job : jobs) {
        const auto* bytes = reinterpret_cast<const std::byte*>(job.pixels.data());
        payload.insert(payload.end(), bytes, bytes + job.pixels.size());
    }
    CacheFile::Write(file, "ui-sprites", *key, payload);
}

// The jobs' pixels are plain arithmetic (painters are pure functions of the point): they are made on a
// few threads at once, each job by one of them.
void PaintAll(std::vector<PaintJob>& jobs) {
    std::atomic<size_t> next{0};
    auto paint = [&] {
        for (size_t i = next++; i < jobs.size(); i = next++) {
            jobs[i].pixels = SpriteBaker::Pixels(*jobs[i].sprite, jobs[i].width, jobs[i].height);
        }
    };
    const unsigned threads = jobs.size() < 8 ? 1u : std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    std::vector<std::thread> helpers;
    for (unsigned t = 1; t < threads; ++t) {
        helpers.emplace_back(paint);
    }
    paint();
    for (auto& helper : helpers) {
        helper.join();
    }
}

} // namespace

void SpriteBaker::MakeCache(const SpriteAtlas& atlas, const std::filesystem::path& file) {
    std::vector<PaintJob> jobs;
    for (const auto& [name, sprite] : atlas.sprites()) {
        if (!MadeFromMesh(sprite)) {
            auto [width, height] = MadeSize(sprite);
            jobs.push_back({&name, &sprite, width, height, {}});
        }
    }
    if (!ReadCache(jobs, {file})) {
        PaintAll(jobs);
        WriteCache(jobs, file);
    }
}

void SpriteBaker::Bake(const SpriteAtlas& atlas, const std::filesystem::path& cache,
                       const std::filesystem::path& shipped) {
    ++_bakes;
    Baked& baked = _atlases[atlas.InstanceId()];
    std::unordered_map<std::string, Region> previous = std::move(baked.regions);
    baked.regions.clear();
    baked.revision = atlas.revision();
    GLint framebuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    std::vector<PaintJob> jobs;
    std::vector<Region> regions; // the jobs'
    for (const auto& [name, sprite] : atlas.sprites()) {
        auto [width, height] = MadeSize(sprite);
        // A sprite made before at the same size keeps its place (a changed atlas usually only grew).
        auto old = previous.find(name);
        Region region =
            old != previous.end() && int(old->second.pixels.x) == width && int(old->second.pixels.y) == height
                ? old->second
                : Allocate(width, height);
        if (MadeFromMesh(sprite)) {
            region.plainCells = 0;
            MakeMesh(sprite, region);
        } else {
            jobs.push_back({&name, &sprite, width, height, {}});
            regions.push_back(region);
        }
        baked.regions[name] = region;
    }
    // The other sprites come from the cache when this same build made them before (or at build time),
    // or are made now and cached; either way they are uploaded here in order.
    _lastFromCache = !cache.empty() && ReadCache(jobs, {cache, shipped});
    if (!_lastFromCache) {
        PaintAll(jobs);
        if (!cache.empty()) {
            WriteCache(jobs, cache);
        }
    }
    for (size_t i = 0; i < jobs.size(); ++i) {
        Region& made = baked.regions[*jobs[i].name];
        made.plainCells = PlainWhiteCells(*jobs[i].sprite, jobs[i].width, jobs[i].height, jobs[i].pixels);
        Upload(made, jobs[i].pixels);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(framebuffer));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}

SpriteBaker::Region SpriteBaker::Allocate(int width, int height) {
    if (_pages.empty() || [&] {
            Page& page = _pages.back();
            if (page.penX + width + Gutter > PageSize) {
                page.penX = 0;
                page.penY += page.rowHeight + Gutter;
                page.rowHeight = 0;
            }
            return page.penY + height + Gutter > PageSize;
        }()) {
        Page page;
        glGenTextures(1, &page.texture);
        StoreRgbaTexture(page.texture, PageSize, PageSize, GL_LINEAR);
        glGenRenderbuffers(1, &page.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, page.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, PageSize, PageSize);
        glGenFramebuffers(1, &page.framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, page.framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, page.texture, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, page.depth);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        StoreWhiteBlock(WhiteBlock);
        glBindTexture(GL_TEXTURE_2D, 0);
        page.penX = WhiteBlock + Gutter;
        page.rowHeight = WhiteBlock;
        _pages.push_back(page);
    }
    Page& page = _pages.back();
    Region region;
    region.texture = page.texture;
    region.pixels = {float(width), float(height)};
    // Half a texel in from each edge, so linear filtering never reads the neighbour.
    region.uv = {(float(page.penX) + 0.5f) / PageSize, (float(page.penY) + 0.5f) / PageSize,
                 (float(page.penX + width) - 0.5f) / PageSize, (float(page.penY + height) - 0.5f) / PageSize};
    page.penX += width + Gutter;
    page.rowHeight = std::max(page.rowHeight, height);
    return region;
}

Vector2 SpriteBaker::WhiteUv() {
    return {float(WhiteBlock) * 0.5f / PageSize, float(WhiteBlock) * 0.5f / PageSize};
}

std::vector<unsigned char> SpriteBaker::Pixels(const Sprite& sprite, int width, int height) {
    std::vector<unsigned char> pixels(size_t(width) * size_t(height) * 4, 255);
    if (sprite.source == Sprite::Source::Painted && sprite.paint) {
        Paint(sprite.paint, width, height, pixels);
    }
    float scale = float(width) / std::max(sprite.size.x, 1.0f);
    for (int py = 0; py < height; ++py) {
        for (int px = 0; px < width; ++px) {
            float coverage = 1;
            float cx = float(px) + 0.5f, cy = float(py) + 0.5f;
            if (sprite.source == Sprite::Source::RoundedRect) {
                float radius =
                    std::min({sprite.cornerRadius * scale, float(width) * 0.5f, float(height) * 0.5f});
                coverage = RoundedCoverage(cx, cy, float(width), float(height), radius);
            } else if (sprite.source == Sprite::Source::Circle) {
                float r = std::min(width, height) * 0.5f;
                coverage =
                    std::clamp(r - std::hypot(cx - width * 0.5f, cy - height * 0.5f) + 0.5f, 0.0f, 1.0f);
            } else if (sprite.source == Sprite::Source::Mesh) {
                coverage = 0; // a preview without a mesh shows nothing
            } else if (sprite.source == Sprite::Source::Painted) {
                continue; // painted above
            }
            pixels[(size_t(py) * size_t(width) + size_t(px)) * 4 + 3] =
                static_cast<unsigned char>(coverage * 255);
        }
    }
    return pixels;
}

uint16_t SpriteBaker::PlainWhiteCells(const Sprite& sprite, int width, int height,
                                      const std::vector<unsigned char>& pixels) {
    // Which nine-slice cells are plain opaque white (with the texel beyond each side, which filtering
    // reads too): those are drawn with no texture.
    const float scale = float(width) / std::max(sprite.size.x, 1.0f);
    const int xs[4] = {0, int(sprite.border.x * scale), width - int(sprite.border.z * scale), width};
    const int ys[4] = {0, int(sprite.border.y * scale), height - int(sprite.border.w * scale), height};
    auto plain = [&](int x0, int y0, int x1, int y1) {
        if (x0 >= x1 || y0 >= y1) {
            return false;
        }
        for (int py = std::max(y0 - 1, 0); py < std::min(y1 + 1, height); ++py) {
            for (int px = std::max(x0 - 1, 0); px < std::min(x1 + 1, width); ++px) {
                const unsigned char* texel = &pixels[(size_t(py) * size_t(width) + size_t(px)) * 4];
                if ((texel[0] & texel[1] & texel[2] & texel[3]) != 255) {
                    return false;
                }
            }
        }
        return true;
    };
    uint16_t cells = 0;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            if (plain(xs[column], ys[row], xs[column + 1], ys[row + 1])) {
                cells |= uint16_t(1u << (row * 3 + column));
            }
        }
    }
    return cells;
}

void SpriteBaker::Upload(const Region& region, const std::vector<unsigned char>& pixels) {
    const int width = int(region.pixels.x), height = int(region.pixels.y);
    const int x = int(std::lround(region.uv.x * PageSize - 0.5f));
    const int y = int(std::lround(region.uv.y * PageSize - 0.5f));
    glBindTexture(GL_TEXTURE_2D, region.texture);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
}

void SpriteBaker::MakeMesh(const Sprite& sprite, const Region& region) {
    const int width = int(region.pixels.x), height = int(region.pixels.y);
    const int x = int(std::lround(region.uv.x * PageSize - 0.5f));
    const int y = int(std::lround(region.uv.y * PageSize - 0.5f));
    GLuint framebuffer = FramebufferOf(region.texture);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(x, y, width, height);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, width, height);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // Turn the mesh, then fit its turned bounds into the square with a small margin.
    Matrix4 rotation = glm::mat4_cast(Math::Euler(sprite.meshEulerAngles));
    Vector3 low(1e9f), high(-1e9f);
    for (const Vector3& v : sprite.mesh->vertices) {
        Vector3 p = Vector3(rotation * Vector4(v, 1));
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    Vector3 center = (low + high) * 0.5f;
    float aspect = float(width) / float(height);
    float halfHeight = std::max((high.y - low.y) * 0.5f, (high.x - low.x) * 0.5f / aspect) * 1.12f;
    halfHeight = std::max(halfHeight, 1e-3f);
    float depth = std::max(high.z - low.z, 1.0f) * 2;
    Matrix4 projection =
        glm::orthoLH_NO(-halfHeight * aspect, halfHeight * aspect, -halfHeight, halfHeight, -depth, depth);
    Matrix4 model = glm::translate(Matrix4(1), -center) * rotation;
    SceneRenderer::Lighting lighting;
    lighting.toSun = {0.45f, 0.8f, -0.55f};
    lighting.ambient = 0.6f;
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    _scene.DrawMesh(sprite.mesh, model, sprite.meshColor, projection, Vector3(0, 0, -depth * 10), lighting,
                    ++_frame);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
}

} // namespace Platform::Gles
