/*
 * Creates OpenGL objects and hands each to an owning handle, whose template argument is one of the
 * delete functions here. Shader building works on raw ids until the link succeeds, so each failure
 * path deletes what it has made so far. Every call needs a current GL context, handle destruction
 * included.
 */
#include "engine/render/gl/GlObjects.h"

#include <vector>

namespace st::gl {

namespace detail {
// GL deletes these kinds by count and array, so the parameter's own address serves as an array of
// one.
void deleteBuffer(GLuint id) { glDeleteBuffers(1, &id); }
void deleteVertexArray(GLuint id) { glDeleteVertexArrays(1, &id); }
void deleteTexture(GLuint id) { glDeleteTextures(1, &id); }
void deleteFramebuffer(GLuint id) { glDeleteFramebuffers(1, &id); }
void deleteProgram(GLuint id) { glDeleteProgram(id); }
}  // namespace detail

Buffer makeBuffer() {
    GLuint id = 0;
    glGenBuffers(1, &id);
    return Buffer(id);
}

VertexArray makeVertexArray() {
    GLuint id = 0;
    glGenVertexArrays(1, &id);
    return VertexArray(id);
}

Texture makeTexture() {
    GLuint id = 0;
    glGenTextures(1, &id);
    return Texture(id);
}

Framebuffer makeFramebuffer() {
    GLuint id = 0;
    glGenFramebuffers(1, &id);
    return Framebuffer(id);
}

namespace {

// Returns a shader the caller must delete, or 0 with `error` set; success leaves `error`
// untouched.
GLuint compile(GLenum kind, const std::string& source, const char* name, std::string& error) {
    GLuint s = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // The reported length counts the terminating null; at length 0 the single zeroed char
        // still reads as an empty string.
        std::vector<char> log(static_cast<size_t>(len > 0 ? len : 1));
        glGetShaderInfoLog(s, len, nullptr, log.data());
        error = std::string(name) + (kind == GL_VERTEX_SHADER ? " vertex" : " fragment") + " shader: " + log.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

Program buildProgram(const char* name, const std::string& vertex, const std::string& fragment, std::string& error) {
    GLuint vs = compile(GL_VERTEX_SHADER, vertex, name, error);
    if (!vs) return Program();
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragment, name, error);
    if (!fs) {
        glDeleteShader(vs);
        return Program();
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Still attached, the shaders are only flagged here and go with the program, so both link
    // outcomes release them.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<size_t>(len > 0 ? len : 1));
        glGetProgramInfoLog(p, len, nullptr, log.data());
        error = std::string(name) + " program: " + log.data();
        glDeleteProgram(p);
        return Program();
    }
    return Program(p);
}

GLint uniform(const Program& p, const char* name) { return glGetUniformLocation(p.id(), name); }

}  // namespace st::gl
