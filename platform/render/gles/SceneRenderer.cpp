#include "platform/render/gles/SceneRenderer.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/gles/DrawList.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <utility>

namespace Platform::Gles {
namespace {

// Shared by every lit or fogged surface: fog fades to the horizon colour with the distance to the eye.
// Under a window's translucent backdrop the world is dimmed toward the backdrop's colour instead of
// being covered by it (uDim: colour, amount; 0 leaves it as it is).
#define TOLVANE_FOG_GLSL                                                                                     \
    "uniform vec3 uFogColor;\n"                                                                              \
    "uniform vec2 uFog;\n"                                                                                   \
    "uniform vec3 uCamera;\n"                                                                                \
    "uniform vec4 uDim;\n"                                                                                   \
    "vec3 Fogged(vec3 color, vec3 world) {\n"                                                                \
    "    float f = clamp((distance(world, uCamera) - uFog.x) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0);\n"     \
    "    return mix(mix(color, uFogColor, f * f * (3.0 - 2.0 * f)), uDim.rgb, uDim.a);\n"                    \
    "}\n"

// Lit per vertex: the software renderers of weak machines are bound by fragment work, and the game's
// shapes are small and smooth enough that per-vertex light looks the same. Fog too, per vertex, for
// meshes made of short triangles; a mesh with a long triangle (a ground box) spans from near to far, so
// its fog is worked out per pixel (PIXEL_FOG). A matte mesh (MATTE) has no bright rim, as the ground.
const char* MeshVertex = TOLVANE_FOG_GLSL R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in mat4 iModel;
layout(location = 7) in vec4 iColor;
uniform mat4 uViewProjection;
uniform vec3 uToSun;
uniform float uAmbient;
#ifdef PIXEL_FOG
out vec3 vWorld;
#endif
out vec4 vColor;
void main() {
    vec4 world = iModel * vec4(aPosition, 1.0);
    vec3 n = normalize(mat3(iModel) * aNormal);
    vec3 toEye = normalize(uCamera - world.xyz);
    // Two-sided: paper has no back, whatever the winding of its triangles.
    if (dot(n, toEye) < 0.0) n = -n;
    float sun = max(dot(n, uToSun), 0.0);
    float sky = 0.5 + 0.5 * n.y;
    float light = uAmbient * mix(0.8, 1.0, sky) + (1.0 - uAmbient) * sun;
    vec4 color = aColor * iColor;
#ifdef MATTE
    vec3 lit = color.rgb * light;
#else
    float edge = 1.0 - max(dot(n, toEye), 0.0);
    vec3 lit = color.rgb * light + edge * edge * edge * 0.15;
#endif
#ifdef PIXEL_FOG
    vWorld = world.xyz;
    vColor = vec4(lit, color.a);
#else
    vColor = vec4(Fogged(lit, world.xyz), color.a);
#endif
    gl_Position = uViewProjection * world;
}
)";

const char* MeshFragment = TOLVANE_FOG_GLSL R"(
#ifdef PIXEL_FOG
in vec3 vWorld;
#endif
in vec4 vColor;
out vec4 fragColor;
void main() {
#ifdef PIXEL_FOG
    fragColor = vec4(Fogged(vColor.rgb, vWorld), vColor.a);
#else
    fragColor = vColor;
#endif
}
)";

std::string Variant(const char* defines, const char* source) {
    return std::string("#version 300 es\nprecision highp float;\n") + defines + source;
}

// Meshes with a placed triangle edge longer than this many world units are fogged per pixel: over
// shorter edges the fog's curve (hundreds of units long) is as good as straight.
constexpr float LongEdge = 30;

// The ground is a disc of rings around the point under the eye, its fog worked out per vertex: ring k
// (1..uRings.z + 1) lies at an even step of distance from the fog's start to its end, so the colour
// between two rings is the fog's curve in short straight pieces. Ring 0 is the centre, the last ring
// the disc's edge. aPosition is (cos, ring, sin) of a vertex.
const char* GroundVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
uniform mat4 uViewProjection;
uniform vec3 uCenter;     // under the eye, at the ground's height
uniform float uHeight;    // of the eye above the ground
uniform vec4 uRings;      // fog start, fog end, steps between them, edge radius
uniform vec3 uColor;
uniform vec3 uFogColor;
uniform vec4 uDim;
out vec3 vColor;
void main() {
    float ring = aPosition.y;
    float steps = uRings.z;
    float radius;
    float distanceToEye;
    if (ring > steps + 1.5) {
        radius = uRings.w;
        distanceToEye = length(vec2(radius, uHeight));
    } else {
        float along = ring < 0.5 ? 0.0 : mix(uRings.x, uRings.y, (ring - 1.0) / steps);
        radius = sqrt(max(along * along - uHeight * uHeight, 0.0));
        distanceToEye = max(along, abs(uHeight));
    }
    float f = clamp((distanceToEye - uRings.x) / max(uRings.y - uRings.x, 1e-3), 0.0, 1.0);
    vColor = mix(mix(uColor, uFogColor, f * f * (3.0 - 2.0 * f)), uDim.rgb, uDim.a);
    gl_Position = uViewProjection * vec4(uCenter + vec3(aPosition.x, 0.0, aPosition.z) * radius, 1.0);
}
)";

// The ground and the sky are coloured per vertex; their pixels only pass the colour on.
const char* VertexColorFragment = R"(#version 300 es
precision mediump float;
in vec3 vColor;
out vec4 fragColor;
void main() {
    fragColor = vec4(vColor, 1.0);
}
)";

// Eight straight pieces follow the fog's curve to within a few thousandths; the ground's triangles cost
// the software renderer more than its pixels, so there are no more than that.
constexpr int GroundFogSteps = 8;
constexpr int GroundSegments = 32;

// A strip of rows across the screen, coloured per vertex from the view direction: the gradient is
// smooth, and the pixels then cost nothing.
const char* SkyVertex = R"(#version 300 es
uniform mat4 uInverseViewProjection;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform float uRows;
uniform vec4 uDim;
out vec3 vColor;
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1) * 2.0 - 1.0, float(gl_VertexID >> 1) / uRows * 2.0 - 1.0);
    vec4 nearPoint = uInverseViewProjection * vec4(corner, -1.0, 1.0);
    vec4 farPoint = uInverseViewProjection * vec4(corner, 1.0, 1.0);
    vec3 direction = normalize(farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w);
    vColor = mix(mix(uHorizon, uTop, pow(clamp(direction.y, 0.0, 1.0), 0.55)), uDim.rgb, uDim.a);
    gl_Position = vec4(corner, 0.99999, 1.0);
}
)";

const char* LineVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec3 aCoord; // along (texture units), across (0..1), dashed (0 or 1)
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec4 vColor;
out vec3 vCoord;
void main() {
    vWorld = aPosition;
    vColor = aColor;
    vCoord = aCoord;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* LineFragment = "#version 300 es\nprecision highp float;\n" TOLVANE_FOG_GLSL R"(
in vec3 vWorld;
in vec4 vColor;
in vec3 vCoord;
out vec4 fragColor;
void main() {
    float d = fract(vCoord.x);
    float dash = smoothstep(0.0, 0.06, d) * (1.0 - smoothstep(0.5, 0.56, d));
    float across = 1.0 - smoothstep(0.75, 1.0, abs(vCoord.y * 2.0 - 1.0));
    float alpha = vColor.a * mix(1.0, dash, vCoord.z) * across;
    if (alpha < 0.01) discard;
    fragColor = vec4(Fogged(vColor.rgb, vWorld), alpha);
}
)";

// Particles are small: their fog is worked out per vertex.
const char* ParticleVertex = "#version 300 es\nprecision highp float;\n" TOLVANE_FOG_GLSL R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec3 aCoord; // corner (-1..1, -1..1)
uniform mat4 uViewProjection;
out vec4 vColor;
out vec2 vCoord;
void main() {
    vColor = vec4(Fogged(aColor.rgb, aPosition), aColor.a);
    vCoord = aCoord.xy;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* ParticleFragment = R"(#version 300 es
precision mediump float;
in vec4 vColor;
in vec2 vCoord;
out vec4 fragColor;
void main() {
    float alpha = vColor.a * (1.0 - smoothstep(0.55, 1.0, length(vCoord)));
    if (alpha < 0.01) discard;
    fragColor = vec4(vColor.rgb, alpha);
}
)";

void SetFog(const GlProgram& program, const Vector3& cameraPosition,
            const SceneRenderer::Lighting& lighting) {
    glUniform3f(program.Uniform("uFogColor"), lighting.fogColor.r, lighting.fogColor.g, lighting.fogColor.b);
    glUniform2f(program.Uniform("uFog"), lighting.fogStart, lighting.fogEnd);
    glUniform3f(program.Uniform("uCamera"), cameraPosition.x, cameraPosition.y, cameraPosition.z);
    glUniform4f(program.Uniform("uDim"), lighting.dim.x, lighting.dim.y, lighting.dim.z, lighting.dim.w);
}

void Push(std::vector<float>& data, const Vector3& p, const Color& c, float u, float v, float w) {
    data.insert(data.end(), {p.x, p.y, p.z, c.r, c.g, c.b, c.a, u, v, w});
}

Color Lerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color Times(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

void MakeStreamArray(GLuint& array, GLuint& buffer) {
    glGenVertexArrays(1, &array);
    glGenBuffers(1, &buffer);
    glBindVertexArray(array);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const GLsizei stride = 10 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(7 * sizeof(float)));
    glBindVertexArray(0);
}

// Whether the view (its six planes, inwards) sees any of the ground outside `cover` (least x, least z,
// greatest x, greatest z) nearer than `fogEnd`; the ground further away is the fog's colour, the clear's.
// What it sees of the ground lies in the view and in the circle of the ground that near: a polygon
// around that circle, cut by each plane of the view, is checked corner by corner.
bool SeesGroundOutside(const Vector4& cover, const Vector4 (&planes)[6], const Vector3& eye, float height,
                       float fogEnd) {
    if (cover.x > cover.z || cover.y > cover.w) {
        return true;
    }
    const float below = eye.y - height;
    if (std::abs(below) >= fogEnd) {
        return false;
    }
    constexpr int Corners = 16;
    const float radius = std::sqrt(fogEnd * fogEnd - below * below) / std::cos(3.14159265f / Corners);
    std::vector<Vector3> polygon, cut;
    for (int i = 0; i < Corners; ++i) {
        const float angle = 2 * 3.14159265f * float(i) / Corners;
        polygon.emplace_back(eye.x + radius * std::cos(angle), height, eye.z + radius * std::sin(angle));
    }
    for (const Vector4& plane : planes) {
        cut.clear();
        for (size_t i = 0; i < polygon.size(); ++i) {
            const Vector3& a = polygon[i];
            const Vector3& b = polygon[(i + 1) % polygon.size()];
            const float da = glm::dot(Vector3(plane), a) + plane.w,
                        db = glm::dot(Vector3(plane), b) + plane.w;
            if (da >= 0) {
                cut.push_back(a);
            }
            if ((da >= 0) != (db >= 0)) {
                cut.push_back(a + (b - a) * (da / (da - db)));
            }
        }
        polygon.swap(cut);
        if (polygon.empty()) {
            return false;
        }
    }
    return std::any_of(polygon.begin(), polygon.end(), [&](const Vector3& p) {
        return p.x < cover.x || p.z < cover.y || p.x > cover.z || p.z > cover.w;
    });
}

} // namespace

SceneRenderer::SceneRenderer()
    : _meshProgram(Variant("", MeshVertex).c_str(), Variant("", MeshFragment).c_str()),
      _largeMeshProgram(Variant("#define PIXEL_FOG\n", MeshVertex).c_str(),
                        Variant("#define PIXEL_FOG\n", MeshFragment).c_str()),
      _groundProgram(GroundVertex, VertexColorFragment), _skyProgram(SkyVertex, VertexColorFragment),
      _lineProgram(LineVertex, LineFragment), _particleProgram(ParticleVertex, ParticleFragment) {
    glGenVertexArrays(1, &_emptyArray);
    MakeStreamArray(_lineArray, _lineBuffer);
    MakeStreamArray(_particleArray, _particleBuffer);
    MakeGround();
}

void SceneRenderer::MakeGround() {
    // Rings 0 (the centre) to GroundFogSteps + 2 (the edge), each GroundSegments + 1 vertices round.
    std::vector<float> vertices;
    const int rings = GroundFogSteps + 3;
    for (int ring = 0; ring < rings; ++ring) {
        for (int s = 0; s <= GroundSegments; ++s) {
            float angle = 2 * 3.14159265f * float(s) / float(GroundSegments);
            vertices.insert(vertices.end(), {std::cos(angle), float(ring), std::sin(angle)});
        }
    }
    std::vector<uint16_t> indices;
    for (int ring = 0; ring + 1 < rings; ++ring) {
        for (int s = 0; s < GroundSegments; ++s) {
            auto a = uint16_t(ring * (GroundSegments + 1) + s);
            auto b = uint16_t(a + GroundSegments + 1);
            indices.insert(indices.end(), {a, b, uint16_t(a + 1), uint16_t(a + 1), b, uint16_t(b + 1)});
        }
    }
    _groundIndexCount = GLsizei(indices.size());
    glGenVertexArrays(1, &_groundArray);
    glGenBuffers(1, &_groundVertices);
    glGenBuffers(1, &_groundIndices);
    glBindVertexArray(_groundArray);
    glBindBuffer(GL_ARRAY_BUFFER, _groundVertices);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _groundIndices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint16_t)), indices.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);
}

int SceneRenderer::DrawGround(const RenderSettings& settings, const Matrix4& viewProjection,
                              const Vector3& eye, float far, const Lighting& lighting) {
    _groundProgram.Use();
    glUniformMatrix4fv(_groundProgram.Uniform("uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(viewProjection));
    glUniform3f(_groundProgram.Uniform("uCenter"), eye.x, settings.groundHeight, eye.z);
    glUniform1f(_groundProgram.Uniform("uHeight"), eye.y - settings.groundHeight);
    glUniform4f(_groundProgram.Uniform("uRings"), lighting.fogStart, lighting.fogEnd, float(GroundFogSteps),
                far * 2);
    // Lit as any surface facing up.
    const float light =
        lighting.ambient + (1 - lighting.ambient) * std::max(glm::normalize(lighting.toSun).y, 0.0f);
    const Color& c = settings.groundColor;
    glUniform3f(_groundProgram.Uniform("uColor"), c.r * light, c.g * light, c.b * light);
    glUniform3f(_groundProgram.Uniform("uFogColor"), lighting.fogColor.r, lighting.fogColor.g,
                lighting.fogColor.b);
    glUniform4f(_groundProgram.Uniform("uDim"), _dim.x, _dim.y, _dim.z, _dim.w);
    glBindVertexArray(_groundArray);
    glDrawElements(GL_TRIANGLES, _groundIndexCount, GL_UNSIGNED_SHORT, nullptr);
    glBindVertexArray(0);
    return 1;
}

SceneRenderer::~SceneRenderer() {
    glDeleteVertexArrays(1, &_groundArray);
    glDeleteBuffers(1, &_groundVertices);
    glDeleteBuffers(1, &_groundIndices);
    glDeleteVertexArrays(1, &_emptyArray);
    glDeleteVertexArrays(1, &_lineArray);
    glDeleteBuffers(1, &_lineBuffer);
    glDeleteVertexArrays(1, &_particleArray);
    glDeleteBuffers(1, &_particleBuffer);
}

void SceneRenderer::UseMeshProgram(const Matrix4& viewProjection, const Vector3& cameraPosition,
                                   const Lighting& lighting, bool large, bool matte) {
    if (matte) {
        // Made on first use: few scenes have matte meshes.
        GlProgram& made = large ? _largeMatteProgram : _matteProgram;
        if (made.id() == 0) {
            const char* defines = large ? "#define PIXEL_FOG\n#define MATTE\n" : "#define MATTE\n";
            made = GlProgram(Variant(defines, MeshVertex).c_str(), Variant(defines, MeshFragment).c_str());
        }
    }
    const GlProgram& program =
        matte ? (large ? _largeMatteProgram : _matteProgram) : (large ? _largeMeshProgram : _meshProgram);
    program.Use();
    glUniformMatrix4fv(program.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    Vector3 toSun = glm::normalize(lighting.toSun);
    glUniform3f(program.Uniform("uToSun"), toSun.x, toSun.y, toSun.z);
    glUniform1f(program.Uniform("uAmbient"), lighting.ambient);
    SetFog(program, cameraPosition, lighting);
}

int SceneRenderer::Draw(const DrawList& list, Camera& camera, int width, int height, uint64_t frame) {
    static const RenderSettings defaults;
    const RenderSettings& settings = list.settings != nullptr ? *list.settings : defaults;
    camera.SetAspect(float(width) / float(std::max(height, 1)));
    const Matrix4 viewProjection = camera.projectionMatrix() * camera.drawnWorldToCameraMatrix();
    const Vector3 eye = camera.transform().drawnPosition();
    Lighting lighting;
    lighting.toSun = -settings.sunDirection;
    lighting.ambient = settings.ambient;
    lighting.fogColor = settings.skyHorizonColor;
    lighting.fogStart = settings.fogStart;
    lighting.fogEnd = std::min(settings.fogEnd, camera.farClipPlane());
    lighting.dim = _dim;

    // The triangles' fronts are clockwise on screen; culling is switched per batch.
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    int calls = 0;
    _triangles = 0;

    for (auto& [id, batch] : _opaque) {
        batch.instances.clear();
    }
    for (auto& [id, batch] : _large) {
        batch.instances.clear();
    }
    for (auto& [id, batch] : _translucent) {
        batch.instances.clear();
    }
    // The view's six planes (inwards), so that things wholly outside it cost nothing.
    Vector4 planes[6];
    {
        const Matrix4 m = glm::transpose(viewProjection);
        planes[0] = m[3] + m[0];
        planes[1] = m[3] - m[0];
        planes[2] = m[3] + m[1];
        planes[3] = m[3] - m[1];
        planes[4] = m[3] + m[2];
        planes[5] = m[3] - m[2];
        for (Vector4& plane : planes) {
            plane /= glm::length(Vector3(plane));
        }
    }
    // Whether a box of the world, its centre and half size along the world's axes, lies wholly behind one
    // of the opaque rectangles that the interface will lay over the frame (with a pixel to spare): every
    // pixel of it would be covered, and those pixels, though the depth of the rectangles keeps them from
    // being shaded, still cost the software renderer about half a shaded one.
    const std::vector<Rect> occluders = std::exchange(_occluders, {});
    auto covered = [&](const Vector3& center, const Vector3& reach) {
        if (occluders.empty()) {
            return false;
        }
        Vector2 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
        for (int corner = 0; corner < 8; ++corner) {
            const Vector3 sign((corner & 1) ? 1 : -1, (corner & 2) ? 1 : -1, (corner & 4) ? 1 : -1);
            const Vector4 clip = viewProjection * Vector4(center + sign * reach, 1);
            if (clip.w <= 1e-4f) {
                return false; // it reaches behind the eye
            }
            const Vector2 pixel((clip.x / clip.w + 1) * 0.5f * float(width),
                                (clip.y / clip.w + 1) * 0.5f * float(height));
            low = glm::min(low, pixel);
            high = glm::max(high, pixel);
        }
        return std::any_of(occluders.begin(), occluders.end(), [&](const Rect& r) {
            return low.x >= r.x + 1 && low.y >= r.y + 1 && high.x <= r.x + r.width - 1 &&
                   high.y <= r.y + r.height - 1;
        });
    };
    // Whether a box of a mesh's space, placed by `model`, may show: in the view, not behind the interface's
    // opaque panels, and not wholly in the fog below the eye (every pixel of such a thing is the fog's
    // colour over pixels already of that colour: the clear below the horizon, or the ground as fogged).
    auto shows = [&](const Matrix4& model, const Vector3& low, const Vector3& high) {
        // The placed box: its centre, and its half size along the world's axes.
        const glm::mat3 turn(model);
        const Vector3 center = Vector3(model * Vector4((low + high) * 0.5f, 1));
        const Vector3 half = (high - low) * 0.5f;
        const Vector3 reach =
            glm::abs(turn[0]) * half.x + glm::abs(turn[1]) * half.y + glm::abs(turn[2]) * half.z;
        for (const Vector4& plane : planes) {
            if (glm::dot(Vector3(plane), center) + plane.w < -glm::dot(glm::abs(Vector3(plane)), reach)) {
                return false;
            }
        }
        if (covered(center, reach)) {
            return false;
        }
        const Vector3 nearest = glm::clamp(eye, center - reach, center + reach);
        return glm::length(nearest - eye) <= lighting.fogEnd || center.y + reach.y >= eye.y;
    };
    auto add = [&](const MeshRenderer& renderer, std::shared_ptr<const Mesh> mesh, const Matrix4& model,
                   const Color& color) {
        float scale = std::max(
            {glm::length(Vector3(model[0])), glm::length(Vector3(model[1])), glm::length(Vector3(model[2]))});
        const float distance = glm::length(Vector3(model[3]) - eye);
        // Far enough away, the coarser copy looks the same.
        while (mesh->lod != nullptr && distance > mesh->lodDistance * scale) {
            mesh = mesh->lod;
        }
        const MeshCache::GpuMesh& gpu = _meshes.Get(mesh, frame);
        if (!shows(model, gpu.boundsMin, gpu.boundsMax)) {
            return;
        }
        // A mesh of parts draws the runs of its parts in view, neighbours joined.
        _runs.clear();
        for (const MeshCache::Part& part : gpu.parts) {
            if (!part.always && !shows(model, part.boundsMin, part.boundsMax)) {
                continue;
            }
            if (!_runs.empty() && _runs.back().first + _runs.back().second == part.firstIndex) {
                _runs.back().second += part.indexCount;
            } else {
                _runs.emplace_back(part.firstIndex, part.indexCount);
            }
        }
        if (!gpu.parts.empty() && _runs.empty()) {
            return;
        }
        const bool translucent = color.a < 0.999f;
        const bool pixelFog = gpu.longestEdge * scale > LongEdge;
        const bool matte = mesh->matte && !translucent;
        // Big things (a mesh of parts, or of long triangles: the land) come after the others, each with
        // the program of its fog and look.
        auto& batches = translucent                               ? _translucent
                        : pixelFog || matte || !gpu.parts.empty() ? _large
                                                                  : _opaque;
        // A mirrored placement turns a closed mesh's fronts inwards: those instances draw both sides.
        const bool mirrored = glm::determinant(glm::mat3(model)) < 0;
        const bool cull = mesh->closed && !mirrored;
        // Instances of one mesh share a batch; a mesh of parts has a batch for each placement.
        const uint64_t owner = gpu.parts.empty() ? mesh->InstanceId() : renderer.InstanceId();
        Batch& batch = batches[owner * 2 + (cull ? 1 : 0)];
        batch.mesh = &gpu;
        batch.cull = cull;
        batch.pixelFog = pixelFog;
        batch.matte = matte;
        batch.runs.assign(_runs.begin(), _runs.end());
        MeshCache::Instance instance = MeshCache::Instance::Of(model, color);
        if (batch.instances.empty()) {
            batch.distance = distance;
        } else {
            batch.distance =
                translucent ? std::max(batch.distance, distance) : std::min(batch.distance, distance);
        }
        batch.instances.push_back(instance);
    };
    for (MeshRenderer* renderer : list.meshes) {
        Color color = renderer->sharedMaterial ? renderer->sharedMaterial->color() : Color::White();
        if (color.a <= 0.001f) {
            continue;
        }
        add(*renderer, renderer->mesh, renderer->transform().drawnLocalToWorldMatrix(), color);
    }

    // The sky first, with no depth test: everything else lies in front of it. Its pixels then cost
    // their colour alone, where a depth-tested sky drawn last paid the depth test on each of them too.
    if (list.settings != nullptr && !std::exchange(_skyAhead, false)) {
        glDisable(GL_DEPTH_TEST);
        calls += DrawSky(glm::inverse(viewProjection), settings.skyTopColor, settings.skyHorizonColor);
        glEnable(GL_DEPTH_TEST);
    }
    // Opaque things, nearest first, then the ground only where nothing covers it: the software renderer
    // skips the hidden pixels before shading them.
    UseMeshProgram(viewProjection, eye, lighting, false);
    calls += DrawBatches(_opaque, false);
    calls += DrawBatches(_large, false, [&](bool pixelFog, bool matte) {
        UseMeshProgram(viewProjection, eye, lighting, pixelFog, matte);
    });
    UseMeshProgram(viewProjection, eye, lighting, false);
    // A scene without surroundings of its own (no RenderSettings) has neither sky nor ground: its frame
    // is the clear, in the horizon's colour, and costs no more.
    if (list.settings != nullptr && settings.drawGround &&
        SeesGroundOutside(settings.groundCover, planes, eye, settings.groundHeight, lighting.fogEnd)) {
        calls += DrawGround(settings, viewProjection, eye, camera.farClipPlane(), lighting);
    }
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    UseMeshProgram(viewProjection, eye, lighting, false);
    calls += DrawBatches(_translucent, true);
    calls += DrawLines(list, viewProjection, eye, lighting);
    calls += DrawParticles(list, viewProjection, camera, lighting);
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);

    // Batches of meshes that are gone are dropped with them.
    if (frame % 120 == 0) {
        _meshes.Collect(frame);
        for (auto* batches : {&_opaque, &_large, &_translucent}) {
            for (auto it = batches->begin(); it != batches->end();) {
                it = it->second.instances.empty() ? batches->erase(it) : std::next(it);
            }
        }
    }
    return calls;
}

int SceneRenderer::DrawBatches(std::unordered_map<uint64_t, Batch>& batches, bool farthestFirst,
                               const std::function<void(bool pixelFog, bool matte)>& useProgram) {
    _order.clear();
    for (auto& [id, batch] : batches) {
        if (!batch.instances.empty()) {
            _order.push_back(&batch);
        }
    }
    std::sort(_order.begin(), _order.end(), [farthestFirst](const Batch* a, const Batch* b) {
        return farthestFirst ? a->distance > b->distance : a->distance < b->distance;
    });
    bool culling = false;
    int calls = 0;
    std::optional<std::pair<bool, bool>> look; // pixel fog, matte
    for (Batch* batch : _order) {
        if (batch->cull != culling) {
            culling = batch->cull;
            culling ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
        }
        if (useProgram && look != std::pair(batch->pixelFog, batch->matte)) {
            look = std::pair(batch->pixelFog, batch->matte);
            useProgram(batch->pixelFog, batch->matte);
        }
        if (batch->runs.empty()) {
            _meshes.DrawInstanced(*batch->mesh, batch->instances.data(), batch->instances.size());
            _triangles += size_t(batch->mesh->indexCount / 3) * batch->instances.size();
            ++calls;
        }
        for (const auto& [first, count] : batch->runs) {
            _meshes.DrawInstanced(*batch->mesh, batch->instances.data(), batch->instances.size(), first,
                                  count);
            _triangles += size_t(count / 3) * batch->instances.size();
            ++calls;
        }
    }
    if (culling) {
        glDisable(GL_CULL_FACE);
    }
    return calls;
}

void SceneRenderer::DrawMesh(const std::shared_ptr<const Mesh>& mesh, const Matrix4& model,
                             const Color& color, const Matrix4& viewProjection, const Vector3& cameraPosition,
                             const Lighting& lighting, uint64_t frame) {
    UseMeshProgram(viewProjection, cameraPosition, lighting, false);
    MeshCache::Instance instance = MeshCache::Instance::Of(model, color);
    _meshes.DrawInstanced(_meshes.Get(mesh, frame), &instance, 1);
}

int SceneRenderer::DrawSkyAhead(const DrawList& list, Camera& camera, int width, int height) {
    if (list.settings == nullptr) {
        return 0;
    }
    camera.SetAspect(float(width) / float(std::max(height, 1)));
    const Matrix4 viewProjection = camera.projectionMatrix() * camera.worldToCameraMatrix();
    glDisable(GL_DEPTH_TEST);
    const int calls =
        DrawSky(glm::inverse(viewProjection), list.settings->skyTopColor, list.settings->skyHorizonColor);
    _skyAhead = true;
    return calls;
}

int SceneRenderer::DrawSky(const Matrix4& inverseViewProjection, const Color& top, const Color& horizon) {
    glDepthMask(GL_FALSE);
    _skyProgram.Use();
    glUniformMatrix4fv(_skyProgram.Uniform("uInverseViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(inverseViewProjection));
    glUniform3f(_skyProgram.Uniform("uTop"), top.r, top.g, top.b);
    glUniform3f(_skyProgram.Uniform("uHorizon"), horizon.r, horizon.g, horizon.b);
    constexpr int Rows = 24;
    glUniform1f(_skyProgram.Uniform("uRows"), float(Rows));
    glUniform4f(_skyProgram.Uniform("uDim"), _dim.x, _dim.y, _dim.z, _dim.w);
    // Below the horizon the sky is its horizon colour, which the frame was cleared to: only the rows
    // with a corner looking upwards are drawn (the view's upward part is one band of rows, since a
    // ray's height grows evenly across the screen).
    auto upwards = [&](int edge) {
        const float y = float(edge) / float(Rows) * 2 - 1;
        for (float x : {-1.0f, 1.0f}) {
            Vector4 nearPoint = inverseViewProjection * Vector4(x, y, -1, 1);
            Vector4 farPoint = inverseViewProjection * Vector4(x, y, 1, 1);
            if (farPoint.y / farPoint.w - nearPoint.y / nearPoint.w > 0) {
                return true;
            }
        }
        return false;
    };
    int first = Rows, last = -1;
    for (int row = 0; row < Rows; ++row) {
        if (upwards(row) || upwards(row + 1)) {
            first = std::min(first, row);
            last = row;
        }
    }
    glDepthMask(GL_TRUE);
    if (last < first) {
        return 0;
    }
    glDepthMask(GL_FALSE);
    glBindVertexArray(_emptyArray);
    glDrawArrays(GL_TRIANGLE_STRIP, first * 2, (last - first + 2) * 2);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    return 1;
}

void SceneRenderer::Stream(GLuint vertexArray, GLuint buffer, const std::vector<float>& data) {
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(data.size() / 10));
    glBindVertexArray(0);
}

int SceneRenderer::DrawLines(const DrawList& list, const Matrix4& viewProjection, const Vector3& eye,
                             const Lighting& lighting) {
    _scratch.clear();
    std::vector<Vector3> points;
    for (LineRenderer* line : list.lines) {
        points.clear();
        const Matrix4& toWorld = line->transform().drawnLocalToWorldMatrix();
        for (const Vector3& p : line->positions) {
            points.push_back(line->useWorldSpace ? p : Vector3(toWorld * Vector4(p, 1)));
        }
        if (line->loop) {
            points.push_back(points.front());
        }
        Color tint = line->sharedMaterial ? line->sharedMaterial->color() : Color::White();
        float offset = line->sharedMaterial ? line->sharedMaterial->mainTextureOffset().x : 0;
        float dashed = line->textureTiling > 0 ? 1.0f : 0.0f;
        float total = 0;
        for (size_t i = 1; i < points.size(); ++i) {
            total += glm::length(points[i] - points[i - 1]);
        }
        float along = 0;
        for (size_t i = 1; i < points.size(); ++i) {
            Vector3 a = points[i - 1], b = points[i];
            float length = glm::length(b - a);
            if (length < 1e-6f) {
                continue;
            }
            Vector3 direction = (b - a) / length;
            Vector3 toEye = eye - (a + b) * 0.5f;
            Vector3 side = glm::cross(direction, toEye);
            float sideLength = glm::length(side);
            side = sideLength > 1e-6f ? side / sideLength : Vector3(1, 0, 0);
            float t0 = total > 0 ? along / total : 0, t1 = total > 0 ? (along + length) / total : 1;
            float w0 = (line->startWidth + (line->endWidth - line->startWidth) * t0) * 0.5f;
            float w1 = (line->startWidth + (line->endWidth - line->startWidth) * t1) * 0.5f;
            Color c0 = Times(Lerp(line->startColor, line->endColor, t0), tint);
            Color c1 = Times(Lerp(line->startColor, line->endColor, t1), tint);
            float u0 = along * line->textureTiling + offset,
                  u1 = (along + length) * line->textureTiling + offset;
            Vector3 a0 = a - side * w0, a1 = a + side * w0, b0 = b - side * w1, b1 = b + side * w1;
            Push(_scratch, a0, c0, u0, 0, dashed);
            Push(_scratch, b0, c1, u1, 0, dashed);
            Push(_scratch, b1, c1, u1, 1, dashed);
            Push(_scratch, a0, c0, u0, 0, dashed);
            Push(_scratch, b1, c1, u1, 1, dashed);
            Push(_scratch, a1, c0, u0, 1, dashed);
            along += length;
        }
    }
    if (_scratch.empty()) {
        return 0;
    }
    _lineProgram.Use();
    glUniformMatrix4fv(_lineProgram.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    SetFog(_lineProgram, eye, lighting);
    Stream(_lineArray, _lineBuffer, _scratch);
    return 1;
}

int SceneRenderer::DrawParticles(const DrawList& list, const Matrix4& viewProjection, const Camera& camera,
                                 const Lighting& lighting) {
    _scratch.clear();
    const Vector3 right = camera.transform().drawnRight();
    const Vector3 up = camera.transform().drawnUp();
    for (ParticleSystem* system : list.particles) {
        const Matrix4& toWorld = system->transform().drawnLocalToWorldMatrix();
        Color tint = system->sharedMaterial ? system->sharedMaterial->color() : Color::White();
        for (const auto& particle : system->particles()) {
            Vector3 center = system->simulateInWorldSpace ? particle.position
                                                          : Vector3(toWorld * Vector4(particle.position, 1));
            float half = particle.size * 0.5f;
            Vector3 r = right * half, u = up * half;
            Color c = Times(particle.color, tint);
            Push(_scratch, center - r - u, c, -1, -1, 0);
            Push(_scratch, center + r - u, c, 1, -1, 0);
            Push(_scratch, center + r + u, c, 1, 1, 0);
            Push(_scratch, center - r - u, c, -1, -1, 0);
            Push(_scratch, center + r + u, c, 1, 1, 0);
            Push(_scratch, center - r + u, c, -1, 1, 0);
        }
    }
    if (_scratch.empty()) {
        return 0;
    }
    _particleProgram.Use();
    glUniformMatrix4fv(_particleProgram.Uniform("uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(viewProjection));
    SetFog(_particleProgram, camera.transform().drawnPosition(), lighting);
    Stream(_particleArray, _particleBuffer, _scratch);
    return 1;
}

} // namespace Platform::Gles
