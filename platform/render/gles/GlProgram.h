#pragma once

#include <GLES3/gl3.h>

#include <string>

namespace Platform::Gles {

// A linked shader program made from GLSL ES 3.00 sources. Throws a runtime error carrying the
// compiler's log when a stage does not compile or the program does not link. Needs a current context.
class GlProgram {
public:
    GlProgram() = default;
    GlProgram(const char* vertexSource, const char* fragmentSource);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    GlProgram(GlProgram&& other) noexcept : _id(other._id) { other._id = 0; }
    GlProgram& operator=(GlProgram&& other) noexcept;

    GLuint id() const { return _id; }
    GLint Uniform(const char* name) const { return glGetUniformLocation(_id, name); }
    void Use() const { glUseProgram(_id); }

private:
    GLuint _id = 0;
};

} // namespace Platform::Gles
