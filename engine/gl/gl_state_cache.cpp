/*
 * Keeps a record of the GL bindings of each context by swapping entries of the global GL table for
 * wrappers that update the record and call the real function. EnableGLStateCache reads the current
 * bindings, saves the table entries and installs the wrappers, or puts the saved entries back.
 * Bind wrappers touch the calling thread's record; deletes of buffers, textures, renderbuffers and
 * programs go through the records of every context. WrappedBindBuffer uses the record to drop
 * repeated binds, so it has to match what GL holds.
 */
#include "engine/gl/gl_state_cache.h"

#include <algorithm>

#include "engine/gl/gl_constants.h"
#include "engine/gl/gl_context_mgr.h"
#include "engine/gl/gl_interface.h"
#include "engine/gl/gl_log.h"
#include "engine/gl/gl_state_record.h"

namespace zubo::gl {

namespace {

// The wrapped entries and their wrappers. An entry the context lacks keeps null: callers test it.
#define ZUBO_GL_WRAPPED_ENTRIES(X)                                 \
    X(glActiveTexture, WrappedActiveTexture)                       \
    X(glBindBuffer, WrappedBindBuffer)                             \
    X(glBindBufferBase, WrappedBindBufferBase)                     \
    X(glBindBufferRange, WrappedBindBufferRange)                   \
    X(glBindFramebuffer, WrappedBindFramebuffer)                   \
    X(glBindRenderbuffer, WrappedBindRenderbuffer)                 \
    X(glBindTexture, WrappedBindTexture)                           \
    X(glUseProgram, WrappedUseProgram)                             \
    X(glEnableVertexAttribArray, WrappedEnableVertexAttribArray)   \
    X(glDisableVertexAttribArray, WrappedDisableVertexAttribArray) \
    X(glVertexAttribPointer, WrappedVertexAttribPointer)           \
    X(glVertexAttribDivisor, WrappedVertexAttribDivisor)           \
    X(glBindVertexArray, WrappedBindVertexArray)                   \
    X(glDeleteBuffers, WrappedDeleteBuffers)                       \
    X(glDeleteTextures, WrappedDeleteTextures)                     \
    X(glDeleteFramebuffers, WrappedDeleteFramebuffers)             \
    X(glDeleteRenderbuffers, WrappedDeleteRenderbuffers)           \
    X(glDeleteVertexArrays, WrappedDeleteVertexArrays)             \
    X(glDeleteProgram, WrappedDeleteProgram)

bool enabled = false;
// The real entries while the wrappers are in. A wrapper must call through here, since the same
// entry in GL is the wrapper itself and would recurse.
GLEntryPoints saved{};

// Runs record on the calling thread's state under its lock; nothing for a thread without a context.
template <typename Record>
void WithCurrentRecord(Record record) {
    GLStateRecord* state = GetCurrentGLContextState();
    if (state != nullptr) {
        std::lock_guard<std::mutex> guard(state->lock);
        record(state->bindings);
    }
}

template <typename Clear>
void InEveryRecord(Clear clear) {
    // ForEachStateRecord holds the manager's lock during the visit, so the order is manager lock,
    // then record lock. Code that holds a record's lock must not call a manager method that takes
    // the manager's lock.
    GLContextMgr::Instance().ForEachStateRecord([&clear](GLStateRecord& state) {
        std::lock_guard<std::mutex> guard(state.lock);
        clear(state.bindings);
    });
}

bool Named(GLsizei count, const GLuint* names, GLuint value) {
    // 0 never counts as named: a binding of 0 means nothing is bound, and GL ignores 0 in a delete
    // list.
    return value != 0 && count > 0 && names != nullptr && std::find(names, names + count, value) != names + count;
}

template <typename Container>
void ClearNamed(Container& entries, GLsizei count, const GLuint* names) {
    for (auto& entry : entries) {
        if (Named(count, names, entry)) {
            entry = 0;
        }
    }
}

void WrappedActiveTexture(GLenum unit) {
    // Stays true for a thread without a context record, so the call then goes to GL unchecked.
    bool allowed = true;
    WithCurrentRecord([&](GLBindings& b) {
        // With 16 units, GL_TEXTURE0 to GL_TEXTURE0 + 15 pass. A unit outside the range is logged
        // and reaches neither the record nor GL, because activeTexture later serves as an index.
        if (unit < GL_TEXTURE0 || unit >= GL_TEXTURE0 + b.textureUnitCount) {
            GLogError("ActiveTexture(%d) exceeds MaxTextureImageUnits %d", unit, b.textureUnitCount);
            allowed = false;
            return;
        }
        b.activeTexture = unit;
    });
    if (allowed) {
        saved.glActiveTexture(unit);
    }
}

void WrappedBindBuffer(GLenum target, GLuint buffer) {
    // Only a tracked target whose record already holds the buffer turns this false. Other targets,
    // and threads without a record, are forwarded every time.
    bool changed = true;
    WithCurrentRecord([&](GLBindings& b) {
        uint32_t* binding = target == GL_ARRAY_BUFFER           ? &b.arrayBuffer
                            : target == GL_ELEMENT_ARRAY_BUFFER ? &b.elementArrayBuffer
                            : target == GL_UNIFORM_BUFFER       ? &b.uniformBuffer
                                                                : nullptr;
        if (binding == nullptr) {
            return;
        }
        changed = *binding != buffer;
        *binding = buffer;
        // The element-array binding belongs to the bound vertex array, so it is also kept per
        // array for WrappedBindVertexArray to restore.
        if (target == GL_ELEMENT_ARRAY_BUFFER) {
            b.elementBufferOfVertexArray[b.vertexArray] = buffer;
        }
    });
    if (changed) {
        saved.glBindBuffer(target, buffer);
    }
}

// The indexed binds set the generic binding point too.
void RecordIndexedBind(GLenum target, GLuint buffer) {
    if (target == GL_UNIFORM_BUFFER) {
        WithCurrentRecord([&](GLBindings& b) { b.uniformBuffer = buffer; });
    }
}

void WrappedBindBufferBase(GLenum target, GLuint index, GLuint buffer) {
    saved.glBindBufferBase(target, index, buffer);
    RecordIndexedBind(target, buffer);
}

void WrappedBindBufferRange(GLenum target, GLuint index, GLuint buffer, GLintptr offset, GLsizeiptr size) {
    saved.glBindBufferRange(target, index, buffer, offset, size);
    RecordIndexedBind(target, buffer);
}

void WrappedBindFramebuffer(GLenum target, GLuint framebuffer) {
    saved.glBindFramebuffer(target, framebuffer);
    WithCurrentRecord([&](GLBindings& b) {
        // GL_FRAMEBUFFER sets both the read and the draw binding, so it passes both tests; the
        // other two targets set one each.
        if (target == GL_FRAMEBUFFER || target == GL_READ_FRAMEBUFFER) {
            b.readFramebuffer = framebuffer;
        }
        if (target == GL_FRAMEBUFFER || target == GL_DRAW_FRAMEBUFFER) {
            b.drawFramebuffer = framebuffer;
        }
    });
}

void WrappedBindRenderbuffer(GLenum target, GLuint renderbuffer) {
    saved.glBindRenderbuffer(target, renderbuffer);
    if (target == GL_RENDERBUFFER) {
        WithCurrentRecord([&](GLBindings& b) { b.renderbuffer = renderbuffer; });
    }
}

void WrappedBindTexture(GLenum target, GLuint texture) {
    saved.glBindTexture(target, texture);
    WithCurrentRecord([&](GLBindings& b) {
        std::vector<uint32_t>* perUnit = target == GL_TEXTURE_2D         ? &b.texture2D
                                         : target == GL_TEXTURE_3D       ? &b.texture3D
                                         : target == GL_TEXTURE_2D_ARRAY ? &b.texture2DArray
                                         : target == GL_TEXTURE_CUBE_MAP ? &b.textureCubeMap
                                                                         : nullptr;
        // The subtraction is unsigned: GL_TEXTURE3 gives 3, and a value below GL_TEXTURE0 wraps to
        // a large number that the size test rejects.
        const uint32_t unit = b.activeTexture - GL_TEXTURE0;
        if (perUnit != nullptr && unit < perUnit->size()) {
            (*perUnit)[unit] = texture;
        }
    });
}

void WrappedUseProgram(GLuint program) {
    saved.glUseProgram(program);
    WithCurrentRecord([&](GLBindings& b) { b.program = program; });
}

void SetAttribEnabled(GLBindings& b, GLuint index, bool on) {
    if (index >= b.attribEnabled.size()) {
        return;
    }
    b.attribEnabled[index] = on ? 1 : 0;
    // The mask has 64 bits, and a shift by 64 or more is undefined, so higher indices live in
    // attribEnabled alone. Enabling index 3 sets the bit 0x8.
    if (index < 64) {
        const uint64_t bit = uint64_t{1} << index;
        b.enabledAttribMask = on ? b.enabledAttribMask | bit : b.enabledAttribMask & ~bit;
    }
}

void WrappedEnableVertexAttribArray(GLuint index) {
    saved.glEnableVertexAttribArray(index);
    WithCurrentRecord([&](GLBindings& b) { SetAttribEnabled(b, index, true); });
}

void WrappedDisableVertexAttribArray(GLuint index) {
    saved.glDisableVertexAttribArray(index);
    WithCurrentRecord([&](GLBindings& b) { SetAttribEnabled(b, index, false); });
}

void WrappedVertexAttribPointer(GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride,
                                const void* pointer) {
    saved.glVertexAttribPointer(index, size, type, normalized, stride, pointer);
    WithCurrentRecord([&](GLBindings& b) {
        if (index < b.attribPointers.size()) {
            // GL ties the pointer to the array buffer bound at the time of this call, so that
            // buffer is stored with it; a later bind does not change it.
            b.attribPointers[index] = GLAttribPointer{b.arrayBuffer, size, type, normalized, stride, pointer};
        }
    });
}

void WrappedVertexAttribDivisor(GLuint index, GLuint divisor) {
    bool allowed = true;
    WithCurrentRecord([&](GLBindings& b) {
        // Two limits apply: an index at or above vertexAttribCount is refused and logged, while
        // one below it but past the end of attribDivisor still goes to GL and is just not
        // recorded.
        if (index >= b.vertexAttribCount) {
            GLogError("VertexAttribDivisor(%d) exceeds MaxVertexAttribs %d", index, b.vertexAttribCount);
            allowed = false;
        } else if (index < b.attribDivisor.size()) {
            b.attribDivisor[index] = divisor;
        }
    });
    if (allowed) {
        saved.glVertexAttribDivisor(index, divisor);
    }
}

void WrappedBindVertexArray(GLuint array) {
    saved.glBindVertexArray(array);
    // GL refuses names it never made and keeps the old binding: what it holds is what is recorded.
    GLint bound = static_cast<GLint>(array);
    if (array != 0 && GL.glGetIntegerv != nullptr) {
        GL.glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &bound);
    }
    array = static_cast<GLuint>(bound);
    WithCurrentRecord([&](GLBindings& b) {
        b.vertexArray = array;
        // A vertex array with no entry has had no element buffer recorded, so the binding reads as
        // 0, as it is for a new array.
        auto found = b.elementBufferOfVertexArray.find(array);
        b.elementArrayBuffer = found != b.elementBufferOfVertexArray.end() ? found->second : 0;
    });
}

void WrappedDeleteBuffers(GLsizei count, const GLuint* names) {
    // The names are cleared before GL frees them, since GL may hand a freed name out again. Were 7
    // still recorded after buffer 7 was deleted, binding a new buffer 7 would look like a repeat
    // and be dropped.
    InEveryRecord([&](GLBindings& b) {
        for (uint32_t* binding : {&b.arrayBuffer, &b.elementArrayBuffer, &b.uniformBuffer}) {
            if (Named(count, names, *binding)) {
                *binding = 0;
            }
        }
        // Attribute pointers hold the buffer they were set with, so they can name it even when it
        // is bound to none of the three targets.
        for (GLAttribPointer& pointer : b.attribPointers) {
            if (Named(count, names, pointer.buffer)) {
                pointer.buffer = 0;
            }
        }
        for (auto& entry : b.elementBufferOfVertexArray) {
            if (Named(count, names, entry.second)) {
                entry.second = 0;
            }
        }
    });
    saved.glDeleteBuffers(count, names);
}

void WrappedDeleteTextures(GLsizei count, const GLuint* names) {
    InEveryRecord([&](GLBindings& b) {
        ClearNamed(b.texture2D, count, names);
        ClearNamed(b.texture3D, count, names);
        ClearNamed(b.texture2DArray, count, names);
        ClearNamed(b.textureCubeMap, count, names);
    });
    saved.glDeleteTextures(count, names);
}

void WrappedDeleteFramebuffers(GLsizei count, const GLuint* names) {
    // Frame buffers belong to one context.
    WithCurrentRecord([&](GLBindings& b) {
        if (Named(count, names, b.readFramebuffer)) {
            b.readFramebuffer = 0;
        }
        if (Named(count, names, b.drawFramebuffer)) {
            b.drawFramebuffer = 0;
        }
    });
    saved.glDeleteFramebuffers(count, names);
}

void WrappedDeleteRenderbuffers(GLsizei count, const GLuint* names) {
    InEveryRecord([&](GLBindings& b) {
        if (Named(count, names, b.renderbuffer)) {
            b.renderbuffer = 0;
        }
    });
    saved.glDeleteRenderbuffers(count, names);
}

void WrappedDeleteVertexArrays(GLsizei count, const GLuint* names) {
    InEveryRecord([&](GLBindings& b) {
        for (GLsizei i = 0; names != nullptr && i < count; ++i) {
            // Entry 0 belongs to the default vertex array and has to stay, as the fallback below
            // reads it.
            if (names[i] != 0) {
                b.elementBufferOfVertexArray.erase(names[i]);
            }
        }
        if (Named(count, names, b.vertexArray)) {
            // GL falls back to the default vertex array and its element-array binding.
            b.vertexArray = 0;
            b.elementArrayBuffer = b.elementBufferOfVertexArray[0];
        }
    });
    saved.glDeleteVertexArrays(count, names);
}

void WrappedDeleteProgram(GLuint program) {
    InEveryRecord([&](GLBindings& b) {
        if (program != 0 && b.program == program) {
            b.program = 0;
        }
    });
    saved.glDeleteProgram(program);
}

// The real entry, whether or not the wrappers are in.
template <typename Entry>
Entry Real(Entry GLEntryPoints::*entry) {
    // ReadBindings runs with the record's lock held, and wrappers take that same lock through
    // WithCurrentRecord, so calling one from there would deadlock. While the cache is off, saved
    // may be empty or out of date and GL has the real entries.
    return enabled ? saved.*entry : GL.*entry;
}

GLuint Integer(GLenum name) {
    // Keeps 0 when GL rejects the query, for a failed glGetIntegerv writes nothing.
    GLint value = 0;
    GL.glGetIntegerv(name, &value);
    return static_cast<GLuint>(value);
}

GLint AttribInteger(GLuint index, GLenum name) {
    GLint value = 0;
    GL.glGetVertexAttribiv(index, name, &value);
    return value;
}

void ReadBindings(GLBindings& b) {
    b.drawFramebuffer = Integer(GL_FRAMEBUFFER_BINDING);
    // The read binding is queried apart only where blitting or ANGLE multisampling is present;
    // otherwise the draw binding stands for both.
    b.readFramebuffer = GL.glBlitFramebuffer != nullptr || GL.glRenderbufferStorageMultisampleANGLE != nullptr
                            ? Integer(GL_READ_FRAMEBUFFER_BINDING)
                            : b.drawFramebuffer;
    b.renderbuffer = Real(&GLEntryPoints::glBindRenderbuffer) != nullptr ? Integer(GL_RENDERBUFFER_BINDING) : 0;
    const auto activeTexture = Real(&GLEntryPoints::glActiveTexture);
    const bool has3D = GL.glTexImage3D != nullptr;
    // texture2D sets the loop's length, so the other three per-unit vectors must be at least as
    // long.
    for (uint32_t unit = 0; unit < b.texture2D.size(); ++unit) {
        activeTexture(GL_TEXTURE0 + unit);
        b.texture2D[unit] = Integer(GL_TEXTURE_BINDING_2D);
        b.textureCubeMap[unit] =
            GetGLInterfaceKind() != GLInterfaceKind::ES1 ? Integer(GL_TEXTURE_BINDING_CUBE_MAP) : 0;
        b.texture3D[unit] = has3D ? Integer(GL_TEXTURE_BINDING_3D) : 0;
        b.texture2DArray[unit] = has3D ? Integer(GL_TEXTURE_BINDING_2D_ARRAY) : 0;
    }
    b.program = Real(&GLEntryPoints::glUseProgram) != nullptr ? Integer(GL_CURRENT_PROGRAM) : 0;
    // The walk above has moved the active unit, so it is set to a known one: after a sync the
    // context is on unit 0, whatever was active before.
    activeTexture(GL_TEXTURE0);
    b.activeTexture = Integer(GL_ACTIVE_TEXTURE);
    // The buffer bindings are read too: another thread may have used the context since it was last current here.
    b.arrayBuffer = Integer(GL_ARRAY_BUFFER_BINDING);
    b.elementArrayBuffer = Integer(GL_ELEMENT_ARRAY_BUFFER_BINDING);
    b.uniformBuffer = GL.glBindBufferBase != nullptr ? Integer(GL_UNIFORM_BUFFER_BINDING) : 0;
    b.enabledAttribMask = 0;
    // attribPointers must be at least as long as attribEnabled; attribDivisor may be shorter.
    for (uint32_t i = 0; i < b.attribEnabled.size(); ++i) {
        const bool on = AttribInteger(i, GL_VERTEX_ATTRIB_ARRAY_ENABLED) == 1;
        b.attribEnabled[i] = on ? 1 : 0;
        if (on && i < 64) {
            b.enabledAttribMask |= uint64_t{1} << i;
        }
        GLAttribPointer& pointer = b.attribPointers[i];
        pointer.buffer = static_cast<uint32_t>(AttribInteger(i, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING));
        pointer.size = AttribInteger(i, GL_VERTEX_ATTRIB_ARRAY_SIZE);
        pointer.stride = AttribInteger(i, GL_VERTEX_ATTRIB_ARRAY_STRIDE);
        pointer.type = static_cast<uint32_t>(AttribInteger(i, GL_VERTEX_ATTRIB_ARRAY_TYPE));
        pointer.normalized = AttribInteger(i, GL_VERTEX_ATTRIB_ARRAY_NORMALIZED) != 0 ? 1 : 0;
        void* address = nullptr;
        GL.glGetVertexAttribPointerv(i, GL_VERTEX_ATTRIB_ARRAY_POINTER, &address);
        pointer.pointer = address;
        if (i < b.attribDivisor.size()) {
            b.attribDivisor[i] = static_cast<uint32_t>(AttribInteger(i, GL_VERTEX_ATTRIB_ARRAY_DIVISOR));
        }
    }
    if (Real(&GLEntryPoints::glBindVertexArray) != nullptr) {
        b.vertexArray = Integer(GL_VERTEX_ARRAY_BINDING);
    }
    b.elementBufferOfVertexArray.clear();
    b.elementBufferOfVertexArray[b.vertexArray] = b.elementArrayBuffer;
}

}  // namespace

void EnableGLStateCache(bool enable) {
    if (enable == enabled) {
        return;
    }
    if (enable) {
        // The sync comes first, while the table still holds the real entries, so the record is
        // filled before WrappedBindBuffer starts to rely on it. It covers the calling thread's
        // context.
        SyncGLStateCache();
#define ZUBO_GL_INSTALL_WRAPPER(entry, wrapper) \
    saved.entry = GL.entry;                     \
    if (GL.entry != nullptr) {                  \
        GL.entry = wrapper;                     \
    }
        ZUBO_GL_WRAPPED_ENTRIES(ZUBO_GL_INSTALL_WRAPPER)
#undef ZUBO_GL_INSTALL_WRAPPER
    } else {
// Every wrapped entry was saved, null or not, so all of them can be copied back without a test.
#define ZUBO_GL_RESTORE_ENTRY(entry, wrapper) GL.entry = saved.entry;
        ZUBO_GL_WRAPPED_ENTRIES(ZUBO_GL_RESTORE_ENTRY)
#undef ZUBO_GL_RESTORE_ENTRY
    }
    enabled = enable;
}

bool IsGLStateCacheEnabled() { return enabled; }

void SyncGLStateCache() {
    GLStateRecord* state = GetCurrentGLContextState();
    if (state == nullptr || GL.glGetIntegerv == nullptr) {
        return;
    }
    std::lock_guard<std::mutex> guard(state->lock);
    ReadBindings(state->bindings);
}

}  // namespace zubo::gl
