/*
 * Spares the driver calls that would set GL to what it already holds. The functions go through
 * Recorded, which compares the wanted values with the calling context's binding record under the
 * record's lock; GL is called after that lock is released. The record is only read here, not
 * updated. A skipped call has no side effects either, so callers cannot count on the active
 * texture unit or the GL_ARRAY_BUFFER binding having changed.
 */
#include "engine/gl/device/gles_shadowed_calls.h"

#include <algorithm>
#include <bit>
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
    // same runs while the lock is held and must not call Recorded again, as std::mutex is not
    // recursive.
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
    // glVertexAttribPointer takes its buffer from the current GL_ARRAY_BUFFER binding, so the bind
    // must come first.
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

void SetVertexAttribArrays(uint64_t touched, uint64_t enabled) {
    uint32_t count = 0;
    uint64_t known = 0;
    uint64_t held = 0;
    // Serves to copy values out under one lock; the result is ignored. Without a context count and
    // known stay 0, so the limit is queried below and no attribute is skipped as already set.
    Recorded([&](const GLBindings& b) {
        count = b.vertexAttribCount;
        const size_t recorded = std::min<size_t>(b.attribEnabled.size(), 64);
        for (size_t index = 0; index < recorded; ++index) {
            known |= uint64_t{1} << index;
            held |= uint64_t{b.attribEnabled[index] != 0} << index;
        }
        return true;
    });
    // VertexAttribCount takes the lock itself, so it can only be called once the lambda above has
    // returned.
    if (count == 0) {
        count = VertexAttribCount();
    }
    // Shifting a 64-bit value by 64 is undefined, hence the separate case. A count of 16 gives
    // 0xFFFF.
    const uint64_t below = count >= 64 ? ~uint64_t{0} : (uint64_t{1} << count) - 1;
    // Whatever the record already holds as asked is left alone.
    uint64_t change = touched & below & ~(known & ~(held ^ enabled));
    // With touched 0b0111, enabled 0b0101, held 0b0100 and all three attributes known, held ^
    // enabled is 0b0001, so change is 0b0001 and a single call enables attribute 0. Each round
    // takes the lowest set bit and clears it.
    while (change != 0) {
        const auto index = static_cast<GLuint>(std::countr_zero(change));
        change &= change - 1;
        if (((enabled >> index) & 1u) != 0) {
            GL.glEnableVertexAttribArray(index);
        } else {
            GL.glDisableVertexAttribArray(index);
        }
    }
}

void BindTexture(unsigned unit, GLenum target, GLuint texture) {
    const bool same = Recorded([&](const GLBindings& b) {
        // Other targets have no list to compare with, so they go to GL every time.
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
    // A recorded count of 0 is treated as unknown and falls through to the query.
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
