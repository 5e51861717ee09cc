/*
 * Compiles a vertex and a fragment shader and links them into a program the object owns. A failing
 * step frees the GL objects made so far and throws with the driver's log, so a finished
 * constructor means a usable program. An id of 0 stands for owning nothing, as after a move.
 */
#include "platform/render/gles/GlProgram.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace Platform::Gles {
namespace {

// The compiler's or linker's message for a shader or a program.
std::string InfoLog(GLuint id, void (*getiv)(GLuint, GLenum, GLint*),
                    void (*getLog)(GLuint, GLsizei, GLsizei*, GLchar*)) {
    GLint length = 0;
    getiv(id, GL_INFO_LOG_LENGTH, &length);
    // One zeroed char more than asked for keeps the text terminated, even when the length is 0.
    std::vector<char> log(size_t(length) + 1);
    getLog(id, length, nullptr, log.data());
    return log.data();
}

GLuint Compile(GLenum stage, const char* source) {
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == 0) {
        std::string log = InfoLog(shader, glGetShaderiv, glGetShaderInfoLog);
        glDeleteShader(shader);
        throw std::runtime_error(std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                                 " shader: " + log);
    }
    return shader;
}

} // namespace

GlProgram::GlProgram(const char* vertexSource, const char* fragmentSource) {
    GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource);
    GLuint fragment = 0;
    try {
        fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        // The destructor does not run for a constructor that throws, so the first shader has to be
        // freed by hand.
        glDeleteShader(vertex);
        throw;
    }
    _id = glCreateProgram();
    glAttachShader(_id, vertex);
    glAttachShader(_id, fragment);
    glLinkProgram(_id);
    // A shader still attached is only marked for deletion and goes when the program does.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = 0;
    glGetProgramiv(_id, GL_LINK_STATUS, &ok);
    if (ok == 0) {
        std::string log = InfoLog(_id, glGetProgramiv, glGetProgramInfoLog);
        glDeleteProgram(_id);
        _id = 0;
        throw std::runtime_error("shader link: " + log);
    }
}

GlProgram::~GlProgram() {
    if (_id != 0) {
        glDeleteProgram(_id);
    }
}

GlProgram& GlProgram::operator=(GlProgram&& other) noexcept {
    if (this != &other) {
        if (_id != 0) {
            glDeleteProgram(_id);
        }
        _id = other._id;
        other._id = 0;
        // Locations hold only for the program they were asked of, so they move along with its id.
        _uniforms = std::move(other._uniforms);
    }
    return *this;
}

} // namespace Platform::Gles
