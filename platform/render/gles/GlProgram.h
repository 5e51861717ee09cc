#pragma once

#include <GLES3/gl3.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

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
    GlProgram(GlProgram&& other) noexcept : _id(other._id), _uniforms(std::move(other._uniforms)) {
        other._id = 0;
    }
    GlProgram& operator=(GlProgram&& other) noexcept;

    GLuint id() const { return _id; }
    // A uniform's location, asked of the driver once per name.
    GLint Uniform(const char* name) const {
        for (const auto& [known, location] : _uniforms) {
            if (std::strcmp(known.c_str(), name) == 0) {
                return location;
            }
        }
        GLint location = glGetUniformLocation(_id, name);
        _uniforms.emplace_back(name, location);
        return location;
    }
    void Use() const { glUseProgram(_id); }

private:
    GLuint _id = 0;
    mutable std::vector<std::pair<std::string, GLint>> _uniforms;
};

} // namespace Platform::Gles
