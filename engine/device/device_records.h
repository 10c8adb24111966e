#pragma once

#include <array>
#include <cstdint>

namespace zubo::device {

class DeviceIndexBuffer;
class DeviceVertexBuffer;
class DeviceVertexFormat;

enum class DeviceState : uint32_t { Ok = 0, Lost = 1, NotReset = 2, DriverError = 3 };

inline constexpr int kDeviceTypeD3D9 = 0;
inline constexpr int kDeviceTypeOpenGLES = 2;

// Clear flags.
inline constexpr unsigned kClearColor = 1;
inline constexpr unsigned kClearDepth = 2;
inline constexpr unsigned kClearStencil = 4;

// Options the device's users read and write.
struct DeviceOptions {
    uint32_t value = 256;
    // The OpenGL back end flushes in FlushForDepthBuffer.
    bool flushForDepthBuffer = false;
    bool floatRenderTargets = true;
};

// A width or height of 0 means the whole current swap chain with depth 0 to 1.
struct Viewport {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    float minDepth = 0.0f;
    float maxDepth = 0.0f;

    bool operator==(const Viewport&) const = default;
};

enum class PrimitiveType : uint8_t {
    PointList = 0,
    LineList = 1,
    LineStrip = 2,
    TriangleList = 3,
    TriangleStrip = 4,
    TriangleFan = 5
};

// What one draw consumes.
struct StreamBoundState {
    struct Stream {
        uint32_t offset = 0;
        DeviceVertexBuffer* buffer = nullptr;
    };

    // Bytes; indices are 16-bit, so the first index is this halved.
    uint32_t indexOffset = 0;
    // Null for a draw without indices.
    DeviceIndexBuffer* indexBuffer = nullptr;
    std::array<Stream, 8> streams{};
    DeviceVertexFormat* vertexFormat = nullptr;
    PrimitiveType primitiveType = PrimitiveType::PointList;
    uint32_t primitiveCount = 0;
    uint32_t minVertexIndex = 0;
    uint32_t vertexCount = 0;
    // 0 without instancing.
    uint32_t instanceCount = 0;
    // Transform feedback: the range of outputBuffer that captured vertices go to; null when the draw
    // does not capture.
    uint32_t outputOffset = 0;
    uint32_t outputSize = 0;
    DeviceVertexBuffer* outputBuffer = nullptr;
    uint32_t captureVertexCount = 0;
};

}  // namespace zubo::device
