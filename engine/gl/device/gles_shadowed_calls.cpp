#include "engine/gl/device/gles_shadowed_calls.h"

#include <mutex>

#include "engine/gl/gl_constants.h"
#include "engine/gl/gl_context_mgr.h"
#include "engine/gl/gl_state_record.h"

namespace zubo::device::shadowed {

using namespace gl;

namespace {

// Whether the record already holds what same() checks; false without a current context.
template <typename Same>
bool Recorded(Same same) {
    GLStateRecord* state = GetCurrentGLContextState();
    if (state == nullptr) {
        return false;
    }
    std::lock_guard<std::mutex> guard(state->lock);
    return same(state->bindings);
}

}  // namespace

void UseProgram(GLuint program) {
    if (!Recorded([&](const GLBindings& b) { return b.program == program; })) {
        GL.glUseProgram(program);
    }
}

void BindElementBuffer(GLuint buffer) {
    if (!Recorded([&](const GLBindings& b) { return b.elementArrayBuffer == buffer; })) {
        GL.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
    }
}

void VertexAttribPointer(GLuint index, GLuint buffer, GLint size, GLenum type, GLboolean normalized, GLsizei stride,
                         const void* pointer) {
    const bool same = Recorded([&](const GLBindings& b) {
        if (index >= b.attribPointers.size()) {
            return false;
        }
        const GLAttribPointer& held = b.attribPointers[index];
        return held.buffer == buffer && held.size == size && held.type == type && held.normalized == normalized &&
               held.stride == stride && held.pointer == pointer;
    });
    if (same) {
        return;
    }
    GL.glBindBuffer(GL_ARRAY_BUFFER, buffer);
    GL.glVertexAttribPointer(index, size, type, normalized, stride, pointer);
}

void VertexAttribDivisor(GLuint index, GLuint divisor) {
    if (GL.glVertexAttribDivisor == nullptr) {
        return;
    }
    const bool same = Recorded(
        [&](const GLBindings& b) { return index < b.attribDivisor.size() && b.attribDivisor[index] == divisor; });
    if (!same) {
        GL.glVertexAttribDivisor(index, divisor);
    }
}

void SetVertexAttribArray(GLuint index, bool enabled) {
    const bool same = Recorded([&](const GLBindings& b) {
        return index < b.attribEnabled.size() && (b.attribEnabled[index] != 0) == enabled;
    });
    if (same) {
        return;
    }
    if (enabled) {
        GL.glEnableVertexAttribArray(index);
    } else {
        GL.glDisableVertexAttribArray(index);
    }
}

void BindTexture(unsigned unit, GLenum target, GLuint texture) {
    const bool same = Recorded([&](const GLBindings& b) {
        const std::vector<uint32_t>* perUnit = target == GL_TEXTURE_2D         ? &b.texture2D
                                               : target == GL_TEXTURE_3D       ? &b.texture3D
                                               : target == GL_TEXTURE_2D_ARRAY ? &b.texture2DArray
                                               : target == GL_TEXTURE_CUBE_MAP ? &b.textureCubeMap
                                                                               : nullptr;
        return perUnit != nullptr && unit < perUnit->size() && (*perUnit)[unit] == texture;
    });
    if (same) {
        return;
    }
    GL.glActiveTexture(GL_TEXTURE0 + unit);
    GL.glBindTexture(target, texture);
}

uint32_t VertexAttribCount() {
    uint32_t count = 0;
    if (Recorded([&](const GLBindings& b) {
            count = b.vertexAttribCount;
            return count != 0;
        })) {
        return count;
    }
    GLint queried = 0;
    GL.glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &queried);
    return queried > 0 ? static_cast<uint32_t>(queried) : 0;
}

}  // namespace zubo::device::shadowed
