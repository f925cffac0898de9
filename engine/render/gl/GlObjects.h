// Owning handles for OpenGL objects (buffers, vertex arrays, textures, framebuffers, programs):
// each deletes its object when it goes, and moves but never copies.
#pragma once

#include "engine/render/gl/GlApi.h"

#include <string>
#include <utility>

namespace st::gl {

template <void (*Delete)(GLuint)>
class Handle {
public:
    Handle() = default;
    explicit Handle(GLuint id) : id_(id) {}
    ~Handle() { reset(); }
    Handle(Handle&& o) noexcept : id_(std::exchange(o.id_, 0)) {}
    Handle& operator=(Handle&& o) noexcept {
        if (this != &o) {
            reset();
            id_ = std::exchange(o.id_, 0);
        }
        return *this;
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    GLuint id() const { return id_; }
    explicit operator bool() const { return id_ != 0; }
    void reset() {
        if (id_) Delete(id_);
        id_ = 0;
    }

private:
    GLuint id_ = 0;
};

namespace detail {
void deleteBuffer(GLuint id);
void deleteVertexArray(GLuint id);
void deleteTexture(GLuint id);
void deleteFramebuffer(GLuint id);
void deleteProgram(GLuint id);
}  // namespace detail

using Buffer = Handle<detail::deleteBuffer>;
using VertexArray = Handle<detail::deleteVertexArray>;
using Texture = Handle<detail::deleteTexture>;
using Framebuffer = Handle<detail::deleteFramebuffer>;
using Program = Handle<detail::deleteProgram>;

Buffer makeBuffer();
VertexArray makeVertexArray();
Texture makeTexture();
Framebuffer makeFramebuffer();

// Compiles and links a vertex and a fragment shader; on failure returns an empty program and
// puts the compiler's message in `error`.
Program buildProgram(const char* name, const std::string& vertex, const std::string& fragment, std::string& error);

// Uniform location by name (-1 when the program has none by that name).
GLint uniform(const Program& p, const char* name);

}  // namespace st::gl
