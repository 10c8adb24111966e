#pragma once

#include <cstdint>

#include "engine/gl/gl_interface.h"

namespace zubo::device::shadowed {

// GL binding calls that first compare with the calling context's binding record and skip a call
// that would change nothing. Without a current context they always call.
void UseProgram(gl::GLuint program);
void BindElementBuffer(gl::GLuint buffer);
// Binds the buffer to GL_ARRAY_BUFFER and sets the pointer, unless the attribute already has all six.
void VertexAttribPointer(gl::GLuint index, gl::GLuint buffer, gl::GLint size, gl::GLenum type, gl::GLboolean normalized,
                         gl::GLsizei stride, const void* pointer);
void VertexAttribDivisor(gl::GLuint index, gl::GLuint divisor);
// For each attribute in touched below the context's count: enabled as its bit in enabled says. One
// look at the record covers the whole set, as a draw sets them all.
void SetVertexAttribArrays(uint64_t touched, uint64_t enabled);
void BindTexture(unsigned unit, gl::GLenum target, gl::GLuint texture);
// The context's number of vertex attributes (GL_MAX_VERTEX_ATTRIBS without a record).
uint32_t VertexAttribCount();

}  // namespace zubo::device::shadowed
