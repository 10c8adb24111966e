/*
 * Stores vertex and index data in client memory, one GL buffer or a ring of three, and keeps byte
 * totals for each kind. Lock advances the ring, waits on the fence of the buffer it enters and
 * returns memory to write; Unlock hands the written part to GL. Update does both around a copy.
 * Init must come before any of them, and each successful Lock needs its Unlock.
 */
#include "engine/gl/device/gles_buffers.h"

#include <cstdlib>
#include <cstring>

#include "engine/gl/gl_constants.h"
#include "engine/gl/gl_enum_names.h"
#include "engine/utils/log_front.h"

namespace zubo::device {

using namespace gl;

void BufferByteCounter::Add(uint32_t bytes) {
    // Threads may add at once. With 90 held and a peak of 100, adding 20 and 30 can give totals of
    // 110 and 140; a failed exchange reloads the peak, so the larger total wins in either order.
    const uint32_t total = current.fetch_add(bytes, std::memory_order_relaxed) + bytes;
    uint32_t seen = peak.load(std::memory_order_relaxed);
    while (total > seen && !peak.compare_exchange_weak(seen, total, std::memory_order_relaxed)) {
    }
}

BufferByteCounter& VertexBufferBytes() {
    static BufferByteCounter counter;
    return counter;
}

BufferByteCounter& IndexBufferBytes() {
    static BufferByteCounter counter;
    return counter;
}

// Usage 1 means dynamic with three buffers, anything else static with one. A size of 1023 stays in
// client memory, 1024 gets GL buffers.
GLESBufferStorage::GLESBufferStorage(GLenum target, uint32_t size, uint32_t usage, BufferByteCounter& counter)
    : counter(counter),
      target(target),
      size(size),
      glUsage(usage == 1 ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW),
      count(usage == 1 ? 3 : 1),
      clientOnly(size < kClientOnlyLimit) {}

GLESBufferStorage::~GLESBufferStorage() {
    counter.Subtract(countedBytes);
    std::free(clientCopy);
    if (!clientOnly && names[0] != 0) {
        GL.glDeleteBuffers(count, names.data());
    }
}

void GLESBufferStorage::Init(const void* data) {
    if (GL.glMapBufferRange == nullptr || clientOnly) {
        // A zero size still asks for one byte, because calloc of nothing may return null.
        clientCopy = static_cast<uint8_t*>(std::calloc(size > 0 ? size : 1, 1));
        countedBytes += size;
    }
    if (clientOnly) {
        if (data != nullptr) {
            std::memcpy(clientCopy, data, size);
        }
    } else {
        GL.glGenBuffers(count, names.data());
        // Each buffer of the ring gets the same initial data, so they start out identical.
        for (unsigned index = 0; index < count; ++index) {
            GL.glBindBuffer(target, names[index]);
            GL.glBufferData(target, size, data, glUsage);
        }
        // A dynamic buffer of 4096 bytes counts 12288, plus 4096 when it also keeps a client copy.
        // The destructor subtracts this same sum.
        countedBytes += count * size;
    }
    counter.Add(countedBytes);
}

// For size 4096, offset 1024 and length 512 it copies bytes 0 to 1023 and 1536 to 4095. The copy
// targets leave the vertex and index bindings alone.
void GLESBufferStorage::CarryOverOutside(unsigned previous, unsigned offset, unsigned length) {
    if (GL.glCopyBufferSubData == nullptr) {
        return;
    }
    GL.glBindBuffer(GL_COPY_READ_BUFFER, names[previous]);
    GL.glBindBuffer(GL_COPY_WRITE_BUFFER, names[current]);
    if (offset > 0) {
        GL.glCopyBufferSubData(GL_COPY_READ_BUFFER, GL_COPY_WRITE_BUFFER, 0, 0, offset);
    }
    const uint32_t end = offset + length;
    if (end < size) {
        GL.glCopyBufferSubData(GL_COPY_READ_BUFFER, GL_COPY_WRITE_BUFFER, end, end, size - end);
    }
}

// The range test subtracts instead of adding, so a huge offset plus length cannot wrap around and
// pass. A refused range returns null before the ring moves.
void* GLESBufferStorage::Lock(unsigned offset, unsigned length, bool discard) {
    // A range outside the buffer would write past its storage.
    if (offset > size || length > size - offset) {
        common::LogError("Lock out of buffer range: offset = %u, size = %u, buffer size = %u", offset, length, size);
        return nullptr;
    }
    const unsigned previous = current;
    // With three buffers this goes 0, 1, 2, 0; with one it stays at 0.
    current = static_cast<uint8_t>((current + 1) % count);
    void* result = nullptr;
    if (!clientOnly && count > 1) {
        // The draws that read the buffer just left are behind this mark; the one entered waits for its own.
        fences[previous].Place();
        fences[current].Wait();
        if (!discard && (offset > 0 || length < size)) {
            CarryOverOutside(previous, offset, length);
        }
    }
    if (!clientOnly && GL.glMapBufferRange != nullptr) {
        // With explicit flushing only the ranges named in Unlock are sure to reach the buffer, so
        // the writer must report all it wrote.
        GLbitfield access = GL_MAP_WRITE_BIT | GL_MAP_FLUSH_EXPLICIT_BIT;
        if (glUsage == GL_DYNAMIC_DRAW) {
            // GL skips its own synchronisation here, which relies on the fence wait above.
            access |= GL_MAP_UNSYNCHRONIZED_BIT;
        } else {
            access |= discard ? GL_MAP_INVALIDATE_BUFFER_BIT : GL_MAP_INVALIDATE_RANGE_BIT;
        }
        GL.glBindBuffer(target, names[current]);
        result = GL.glMapBufferRange(target, offset, length, access);
        if (result == nullptr) {
            const GLenum error = GL.glGetError();
            common::LogError("glMapBufferRange failed: object = %d, offset = %d, size = %d, errorCode = %x, %s\n",
                             names[current], offset, length, error, GLEnumNameOrEmpty(error));
        }
    } else {
        result = clientCopy + offset;
    }
    lockedOffset = offset;
    lockedSize = length;
    return result;
}

void GLESBufferStorage::Unlock(unsigned offset, unsigned length) {
    if (clientOnly) {
        return;
    }
    // The offset counts from the start of the locked range, not of the buffer: after Lock(1024,
    // 512), Unlock(0, 512) sends bytes 1024 to 1535.
    GL.glBindBuffer(target, names[current]);
    if (GL.glMapBufferRange != nullptr) {
        GL.glFlushMappedBufferRange(target, offset, length);
        GL.glUnmapBuffer(target);
        return;
    }
    if (length == 0 || offset > lockedSize || length > lockedSize - offset) {
        return;
    }
    if (glUsage == GL_DYNAMIC_DRAW) {
        GL.glBufferSubData(target, lockedOffset + offset, length, clientCopy + lockedOffset + offset);
    } else {
        GL.glBufferData(target, size, clientCopy, glUsage);
    }
}

void GLESBufferStorage::Update(unsigned offset, unsigned length, const void* data) {
    if (length == 0 || data == nullptr) {
        return;
    }
    // Writing the whole buffer counts as a discard, which spares the carry-over copy.
    void* destination = Lock(offset, length, length == size);
    if (destination == nullptr) {
        return;
    }
    std::memcpy(destination, data, length);
    Unlock(0, length);
}

GLESVertexBuffer::GLESVertexBuffer(uint32_t size, uint32_t usage)
    : GLESBuffer(size, usage, GL_ARRAY_BUFFER, VertexBufferBytes()) {}

GLESIndexBuffer::GLESIndexBuffer(uint32_t size, uint32_t usage)
    : GLESBuffer(size, usage, GL_ELEMENT_ARRAY_BUFFER, IndexBufferBytes()) {}

}  // namespace zubo::device
