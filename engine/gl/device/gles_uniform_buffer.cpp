/*
 * Hands out uniform memory that the CPU can write while the GPU still reads earlier data. One
 * class turns through three whole buffers, the other carves blocks from one large buffer, and both
 * map without driver synchronisation and rely on fences instead. In the pool, BeginFrame opens a
 * frame, Allocate and Map serve its draws, and EndFrame closes it.
 */
#include "engine/gl/device/gles_uniform_buffer.h"

#include <memory>

#include "engine/gl/gl_constants.h"
#include "engine/gl/gl_interface.h"

namespace zubo::device {

using namespace gl;

bool GLESUniformBuffer::Init(uint32_t bytes, uint32_t usage, const void* data) {
    size = bytes;
    GL.glGenBuffers(3, names.data());
    // All three get the same data, so a draw reads the initial contents whichever buffer it binds
    // before the first Lock.
    for (GLuint buffer : names) {
        GL.glBindBuffer(GL_UNIFORM_BUFFER, buffer);
        GL.glBufferData(GL_UNIFORM_BUFFER, size, data, usage == 1 ? GL_DYNAMIC_DRAW : GL_STREAM_DRAW);
    }
    return names[0] != 0;
}

GLESUniformBuffer::~GLESUniformBuffer() {
    if (names[0] != 0) {
        GL.glDeleteBuffers(3, names.data());
    }
}

void* GLESUniformBuffer::Lock() {
    GL.glBindBuffer(GL_UNIFORM_BUFFER, names[current]);
    // Must come before the mapping, because the unsynchronised flag stops the driver from waiting
    // for draws that still read this buffer. With current 0, this lock fills buffer 0 and marks
    // buffer 2; the next one fills buffer 1 and marks buffer 0.
    fences[current].Wait();
    void* result = GL.glMapBufferRange(GL_UNIFORM_BUFFER, offset, size, GL_MAP_WRITE_BIT | GL_MAP_UNSYNCHRONIZED_BIT);
    mapped = names[current];
    // The buffer written before this one is left: its draws are behind the mark.
    fences[(current + 2) % 3].Place();
    current = (current + 1) % 3;
    return result;
}

GLuint GLESUniformBuffer::Unlock() {
    const GLuint written = mapped;
    if (written != 0) {
        GL.glBindBuffer(GL_UNIFORM_BUFFER, written);
        GL.glUnmapBuffer(GL_UNIFORM_BUFFER);
        mapped = 0;
    }
    return written;
}

namespace {

std::unique_ptr<TransientUniformPool>& ProcessTransientPool() {
    static std::unique_ptr<TransientUniformPool> pool;
    return pool;
}

}  // namespace

TransientUniformPool& TransientUniformPool::Get() {
    std::unique_ptr<TransientUniformPool>& pool = ProcessTransientPool();
    if (!pool) {
        pool = std::make_unique<TransientUniformPool>();
    }
    return *pool;
}

void TransientUniformPool::Release() { ProcessTransientPool().reset(); }

TransientUniformPool::TransientUniformPool() { CreateBuffer(); }

TransientUniformPool::~TransientUniformPool() {
    for (GLuint old : retired) {
        GL.glDeleteBuffers(1, &old);
    }
    if (name != 0) {
        GL.glDeleteBuffers(1, &name);
    }
}

void TransientUniformPool::CreateBuffer() {
    GL.glGenBuffers(1, &name);
    GL.glBindBuffer(GL_UNIFORM_BUFFER, name);
    GL.glBufferData(GL_UNIFORM_BUFFER, capacity, nullptr, GL_DYNAMIC_DRAW);
}

uint32_t TransientUniformPool::Allocate(uint32_t bytes, uint32_t alignment) {
    if (alignment == 0) {
        alignment = kDefaultAlignment;
    }
    // Position 100 with alignment 64 becomes 128, and the 28 skipped bytes count as in flight,
    // since BeginFrame frees whole frames, padding included.
    const uint64_t aligned = (position + alignment - 1) / alignment * alignment;
    inFlight += static_cast<uint32_t>(aligned - position);
    position = aligned;
    if (position % capacity + bytes > capacity) {
        // No block straddles the end of the buffer.
        const uint64_t nextLap = (position / capacity + 1) * capacity;
        inFlight += static_cast<uint32_t>(nextLap - position);
        position = nextLap;
    }
    // Growing replaces the buffer, so read GetName after Allocate; offsets given out earlier
    // belong to the retired one. The counters restart because no frame has taken space from the
    // new buffer.
    if (static_cast<uint64_t>(inFlight) + bytes > capacity) {
        do {
            capacity *= 2;
        } while (capacity <= bytes);
        retired.push_back(name);
        CreateBuffer();
        position = 0;
        inFlight = 0;
        inFlightAtFrameStart = 0;
        frameBytes.fill(0);
    }
    const uint32_t result = static_cast<uint32_t>(position % capacity);
    position += bytes;
    inFlight += bytes;
    return result;
}

void* TransientUniformPool::Map(uint32_t at, uint32_t bytes) {
    GL.glBindBuffer(GL_UNIFORM_BUFFER, name);
    return GL.glMapBufferRange(GL_UNIFORM_BUFFER, at, bytes, GL_MAP_WRITE_BIT | GL_MAP_UNSYNCHRONIZED_BIT);
}

void TransientUniformPool::Unmap() {
    GL.glBindBuffer(GL_UNIFORM_BUFFER, name);
    GL.glUnmapBuffer(GL_UNIFORM_BUFFER);
}

void TransientUniformPool::EndFrame() {
    frameBytes[slot] = inFlight - inFlightAtFrameStart;
    frameFences[slot].Place();
    slot = static_cast<uint8_t>((slot + 1) % 3);
}

void TransientUniformPool::BeginFrame() {
    position %= capacity;
    // The frame three back gives its space only once the GPU has finished it.
    frameFences[slot].Wait();
    // After frames of 1000, 2000 and 3000 bytes, inFlight falls from 6000 to 5000, and that is the
    // base from which EndFrame measures the new frame.
    inFlight -= frameBytes[slot];
    frameBytes[slot] = 0;
    inFlightAtFrameStart = inFlight;
    for (GLuint old : retired) {
        GL.glDeleteBuffers(1, &old);
    }
    retired.clear();
}

}  // namespace zubo::device
