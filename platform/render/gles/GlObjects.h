#pragma once

#include <GLES3/gl3.h>

#include <cstddef>
#include <utility>
#include <vector>

namespace Platform::Gles {

// An OpenGL object name that is deleted with its owner: move-only, made at construction. Needs a current
// context whenever one is made or dropped; the renderer's objects go before the context does.
template <void (*Generate)(GLsizei, GLuint*), void (*Delete)(GLsizei, const GLuint*)>
class GlName {
public:
    GlName() { Generate(1, &_id); }
    ~GlName() { Reset(); }
    GlName(const GlName&) = delete;
    GlName& operator=(const GlName&) = delete;
    GlName(GlName&& other) noexcept : _id(std::exchange(other._id, 0)) {}
    GlName& operator=(GlName&& other) noexcept {
        if (this != &other) {
            Reset();
            _id = std::exchange(other._id, 0);
        }
        return *this;
    }

    GLuint id() const { return _id; }
    operator GLuint() const { return _id; }

private:
    void Reset() {
        if (_id != 0) {
            Delete(1, &_id);
            _id = 0;
        }
    }

    GLuint _id = 0;
};

namespace Detail {
inline void GenBuffers(GLsizei n, GLuint* ids) {
    glGenBuffers(n, ids);
}
inline void DeleteBuffers(GLsizei n, const GLuint* ids) {
    glDeleteBuffers(n, ids);
}
inline void GenVertexArrays(GLsizei n, GLuint* ids) {
    glGenVertexArrays(n, ids);
}
inline void DeleteVertexArrays(GLsizei n, const GLuint* ids) {
    glDeleteVertexArrays(n, ids);
}
inline void GenTextures(GLsizei n, GLuint* ids) {
    glGenTextures(n, ids);
}
inline void DeleteTextures(GLsizei n, const GLuint* ids) {
    glDeleteTextures(n, ids);
}
inline void GenFramebuffers(GLsizei n, GLuint* ids) {
    glGenFramebuffers(n, ids);
}
inline void DeleteFramebuffers(GLsizei n, const GLuint* ids) {
    glDeleteFramebuffers(n, ids);
}
inline void GenRenderbuffers(GLsizei n, GLuint* ids) {
    glGenRenderbuffers(n, ids);
}
inline void DeleteRenderbuffers(GLsizei n, const GLuint* ids) {
    glDeleteRenderbuffers(n, ids);
}
} // namespace Detail

using GlBuffer = GlName<Detail::GenBuffers, Detail::DeleteBuffers>;
using GlVertexArray = GlName<Detail::GenVertexArrays, Detail::DeleteVertexArrays>;
using GlTexture = GlName<Detail::GenTextures, Detail::DeleteTextures>;
using GlFramebuffer = GlName<Detail::GenFramebuffers, Detail::DeleteFramebuffers>;
using GlRenderbuffer = GlName<Detail::GenRenderbuffers, Detail::DeleteRenderbuffers>;

// Binds `texture` and gives it empty RGBA storage of this size, read with `filter` and clamped at its
// edges; it stays bound.
inline void StoreRgbaTexture(GLuint texture, int width, int height, GLint filter) {
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// Fills the bound texture's corner with a white block of `size` texels: plain quads that share a
// textured batch read it.
inline void StoreWhiteBlock(int size) {
    const std::vector<unsigned char> white(size_t(size) * size_t(size) * 4, 255);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, size, size, GL_RGBA, GL_UNSIGNED_BYTE, white.data());
}

} // namespace Platform::Gles
