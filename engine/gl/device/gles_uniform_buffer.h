#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/device/device_uniform_buffer.h"
#include "engine/gl/device/gl_sync_fence.h"

namespace zubo::device {

// A ring of three GL uniform buffers of one size; each lock writes the next, unsynchronised once the
// draws that read it last have run.
class GLESUniformBuffer : public DeviceUniformBuffer {
public:
    // False when GL gave no buffers.
    bool Init(uint32_t size, uint32_t usage, const void* data);
    ~GLESUniformBuffer() override;

    void* Lock();
    // The name of the GL buffer written, or 0 when none was mapped.
    gl::GLuint Unlock();

    uint32_t GetSize() const { return size; }
    uint32_t GetOffset() const { return offset; }
    gl::GLuint GetName(unsigned index) const { return names[index]; }
    uint32_t GetCurrent() const { return current; }

private:
    std::array<gl::GLuint, 3> names{};
    std::array<GLSyncFence, 3> fences;
    uint32_t offset = 0;
    uint32_t size = 0;
    uint32_t current = 0;
    gl::GLuint mapped = 0;
};

// One large GL uniform buffer from which the draws of a frame take their per-draw blocks, recycled
// when the frame three frames back has finished on the GPU.
class TransientUniformPool {
public:
    static constexpr uint32_t kInitialCapacity = 0x100000;
    static constexpr uint32_t kDefaultAlignment = 64;

    // The process's pool, created on first use on a thread with the drawing context.
    static TransientUniformPool& Get();
    // Drops the pool's GL buffers (the context is going away); the next use creates it again.
    static void Release();

    TransientUniformPool();
    ~TransientUniformPool();

    uint32_t Allocate(uint32_t bytes, uint32_t alignment = kDefaultAlignment);
    void* Map(uint32_t at, uint32_t bytes);
    void Unmap();
    void BeginFrame();
    void EndFrame();

    gl::GLuint GetName() const { return name; }
    uint32_t GetCapacity() const { return capacity; }
    const std::vector<gl::GLuint>& GetRetired() const { return retired; }

private:
    void CreateBuffer();

    uint64_t position = 0;
    uint32_t inFlight = 0;
    uint32_t inFlightAtFrameStart = 0;
    gl::GLuint name = 0;
    uint32_t capacity = kInitialCapacity;
    std::array<uint32_t, 3> frameBytes{};
    std::array<GLSyncFence, 3> frameFences;
    uint8_t slot = 0;
    std::vector<gl::GLuint> retired;
};

}  // namespace zubo::device
