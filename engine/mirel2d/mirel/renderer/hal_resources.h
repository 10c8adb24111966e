#pragma once

#include <cstdint>
#include <memory>

namespace mirel2d::hal {

// A device texture. Filters: 1 point, 2 linear, 3 or 4 linear with mip levels; wraps: 1 and 2
// the device's two address modes, 3 or 4 clamp.
class Texture2D {
public:
    virtual ~Texture2D() = default;
    virtual void getSize(int32_t* width, int32_t* height) const = 0;
    // The low 32 bits of the engine format.
    virtual uint32_t getFormatCode() const = 0;
    // The whole level.
    virtual void updateData(int32_t level, const void* data) = 0;
    // A width or height of 0 reaches to the level's edge from x or y.
    virtual void updateSubData(int32_t level, int32_t x, int32_t y, int32_t width, int32_t height,
                               const void* data) = 0;
    virtual void generateMipmap() = 0;
    virtual void setTexParameters(int32_t filter, int32_t wrapS, int32_t wrapT) = 0;
    // Makes the texture current for drawing on the sampler stage.
    virtual void bind(int32_t stage) = 0;
    virtual uint64_t getEngineFormat() const = 0;
};

// Vertex and index buffers share one shape.
class DeviceBuffer {
public:
    virtual ~DeviceBuffer() = default;
    // Drops the device buffer.
    virtual void release() = 0;
    virtual bool isValid() const = 0;
    virtual uint32_t getSize() const = 0;
    // Copies size bytes in at the byte offset.
    virtual void updateData(const void* data, uint32_t size, uint32_t offset) = 0;
    // False when the device gives no pointer.
    virtual bool map(uint32_t offset, uint32_t size, void** out) = 0;
    virtual bool unmap() = 0;
};

class VertexBuffer : public DeviceBuffer {};
class IndexBuffer : public DeviceBuffer {};

// The vertex streams of a draw.
class BufferSlots {
public:
    virtual ~BufferSlots() = default;
    virtual int32_t getSlotCount() const = 0;
    virtual void setBuffer(int32_t slot, const std::shared_ptr<VertexBuffer>& buffer) = 0;
    // A property of the device's slot set the toolkit only passes on.
    virtual uint32_t getSlotValue() const = 0;
};

// Draws into a texture instead of the screen.
class OffscreenRenderTarget {
public:
    virtual ~OffscreenRenderTarget() = default;
    virtual bool hasDepthSurface() const = 0;
};

}  // namespace mirel2d::hal
