#include "platform/render/gles/FrameCache.h"

#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/gles/DrawList.h"

#include <cstring>

namespace Platform::Gles {
namespace {

// One triangle over the whole screen; texel centres land on pixel centres.
const char* CompositeVertex = R"(#version 300 es
out vec2 vUv;
void main() {
    vec2 corner = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
    vUv = corner * 0.5 + 0.5;
    gl_Position = vec4(corner, 0.0, 1.0);
}
)";

const char* CompositeFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D uLayer;
in vec2 vUv;
out vec4 fragColor;
void main() {
    fragColor = texture(uLayer, vUv);
}
)";

uint64_t Mix(uint64_t h) {
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ull;
    h ^= h >> 33;
    return h;
}

} // namespace

void Signature::Add(const void* data, size_t bytes) {
    const auto* p = static_cast<const unsigned char*>(data);
    while (bytes >= 8) {
        uint64_t word;
        std::memcpy(&word, p, 8);
        _hash = (_hash ^ word) * 0x100000001b3ull;
        _hash ^= _hash >> 29;
        p += 8;
        bytes -= 8;
    }
    uint64_t tail = bytes;
    for (size_t i = 0; i < bytes; ++i) {
        tail = (tail << 8) | p[i];
    }
    _hash = (_hash ^ tail) * 0x100000001b3ull;
}

uint64_t Signature::value() const {
    return Mix(_hash);
}

void FrameCache::Target::Bind(int w, int h, bool withDepth) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    if (w != width || h != height) {
        width = w;
        height = h;
        valid = false;
        glBindTexture(GL_TEXTURE_2D, color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTexture(GL_TEXTURE_2D, 0);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
        if (withDepth) {
            glBindRenderbuffer(GL_RENDERBUFFER, depth);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
            glBindRenderbuffer(GL_RENDERBUFFER, 0);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        }
    }
    glViewport(0, 0, w, h);
}

FrameCache::FrameCache() : _composite(CompositeVertex, CompositeFragment) {
    _composite.Use();
    glUniform1i(_composite.Uniform("uLayer"), 0);
    glUseProgram(0);
}

uint64_t FrameCache::CameraSignature(const Camera& camera, int width, int height) {
    Signature s;
    s.Add(width);
    s.Add(height);
    s.Add(camera.transform().localToWorldMatrix());
    s.Add(camera.fieldOfView());
    s.Add(camera.orthographic());
    s.Add(camera.orthographicSize());
    s.Add(camera.nearClipPlane());
    s.Add(camera.farClipPlane());
    return s.value();
}

uint64_t FrameCache::SceneSignature(const DrawList& list, const Camera& camera, int width, int height) {
    Signature s;
    s.Add(CameraSignature(camera, width, height));
    if (const RenderSettings* settings = list.settings) {
        s.Add(settings->skyTopColor);
        s.Add(settings->skyHorizonColor);
        s.Add(settings->drawGround);
        s.Add(settings->groundColor);
        s.Add(settings->groundHeight);
        s.Add(settings->fogStart);
        s.Add(settings->fogEnd);
        s.Add(settings->sunDirection);
        s.Add(settings->ambient);
    }
    for (const MeshRenderer* renderer : list.meshes) {
        const Mesh* mesh = renderer->mesh.get();
        s.Add(mesh != nullptr ? mesh->InstanceId() : 0);
        s.Add(mesh != nullptr ? mesh->vertices.size() + (mesh->triangles.size() << 32) : 0);
        s.Add(renderer->transform().localToWorldMatrix());
        s.Add(renderer->sharedMaterial ? renderer->sharedMaterial->color() : Color::White());
    }
    for (const LineRenderer* line : list.lines) {
        s.Add(line->positions.data(), line->positions.size() * sizeof(Vector3));
        s.Add(line->transform().localToWorldMatrix());
        s.Add(line->useWorldSpace);
        s.Add(line->loop);
        s.Add(line->startWidth);
        s.Add(line->endWidth);
        s.Add(line->startColor);
        s.Add(line->endColor);
        s.Add(line->textureTiling);
        if (line->sharedMaterial) {
            s.Add(line->sharedMaterial->color());
            s.Add(line->sharedMaterial->mainTextureOffset());
        }
    }
    static uint64_t moving = 0;
    for (const ParticleSystem* system : list.particles) {
        if (!system->particles().empty()) {
            s.Add(++moving); // particles move every frame
            break;
        }
    }
    return s.value();
}

void FrameCache::ShowWorld(int width, int height) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, world.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
}

void FrameCache::CompositeInterface() {
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    _composite.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, interface.color);
    glBindVertexArray(_empty);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDepthMask(GL_TRUE);
}

} // namespace Platform::Gles
