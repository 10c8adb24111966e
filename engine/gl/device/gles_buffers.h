#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "engine/device/device_buffers.h"
#include "engine/gl/device/gl_sync_fence.h"

namespace zubo::device {

// Bytes held by the buffers of one kind, and the most ever held. Loader threads create buffers too.
class BufferByteCounter {
public:
    void Add(uint32_t bytes);
    void Subtract(uint32_t bytes) { current.fetch_sub(bytes, std::memory_order_relaxed); }
    uint32_t GetCurrent() const { return current.load(std::memory_order_relaxed); }
    uint32_t GetPeak() const { return peak.load(std::memory_order_relaxed); }

private:
    std::atomic<uint32_t> current{0};
    std::atomic<uint32_t> peak{0};
};

BufferByteCounter& VertexBufferBytes();
BufferByteCounter& IndexBufferBytes();

// The GL side of a vertex or index buffer. Below 1 KiB it lives only in client memory; dynamic buffers
// rotate through three GL buffers so that the CPU never waits for a draw of the previous frames, and a
// GL buffer is written again unsynchronised only once the draws issued before it was left have run.
class GLESBufferStorage {
public:
    static constexpr uint32_t kClientOnlyLimit = 1024;

    GLESBufferStorage(gl::GLenum target, uint32_t size, uint32_t usage, BufferByteCounter& counter);
    ~GLESBufferStorage();

    void Init(const void* data);
    void* Lock(unsigned offset, unsigned size, bool discard);
    void Unlock(unsigned offset, unsigned size);
    void Update(unsigned offset, unsigned size, const void* data);

    // What a draw binds: 0 for a client-only buffer, whose data is GetClientCopy().
    gl::GLuint GetCurrentName() const { return names[current]; }
    const uint8_t* GetClientCopy() const { return clientCopy; }
    bool IsClientOnly() const { return clientOnly; }
    uint8_t GetCount() const { return count; }
    gl::GLuint GetName(unsigned index) const { return names[index]; }

private:
    // Copies what a partial write leaves untouched from the buffer written before.
    void CarryOverOutside(unsigned previous, unsigned offset, unsigned size);

    BufferByteCounter& counter;
    gl::GLenum target;
    uint32_t size;
    gl::GLenum glUsage;
    uint32_t lockedOffset = 0;
    uint32_t lockedSize = 0;
    std::array<gl::GLuint, 3> names{};
    std::array<GLSyncFence, 3> fences;
    uint8_t* clientCopy = nullptr;
    uint32_t countedBytes = 0;
    uint8_t count;
    uint8_t current = 0;
    bool clientOnly;
};

// The base's size and usage, then the GL storage of the kind's target.
template <typename Base>
class GLESBuffer : public Base {
public:
    GLESBuffer(uint32_t size, uint32_t usage, gl::GLenum target, BufferByteCounter& counter)
        : Base(size, usage), storage(target, size, usage, counter) {}

    void Init(const void* data) override { storage.Init(data); }
    void* Lock(unsigned offset, unsigned size, bool discard) override { return storage.Lock(offset, size, discard); }
    void Unlock(unsigned offset, unsigned size) override { storage.Unlock(offset, size); }
    void Update(unsigned offset, unsigned size, const void* data) override { storage.Update(offset, size, data); }

    const GLESBufferStorage& GetStorage() const { return storage; }

private:
    GLESBufferStorage storage;
};

class GLESVertexBuffer : public GLESBuffer<DeviceVertexBuffer> {
public:
    GLESVertexBuffer(uint32_t size, uint32_t usage);
};

class GLESIndexBuffer : public GLESBuffer<DeviceIndexBuffer> {
public:
    GLESIndexBuffer(uint32_t size, uint32_t usage);
};

}  // namespace zubo::device
