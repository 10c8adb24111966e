#pragma once

#include <cstdint>
#include <memory>

namespace zubo::device {
class DeviceVertexFormat;
class VertexLayout;
}  // namespace zubo::device

namespace zubo::render {

// Offset reported for an element or usage a format does not have.
inline constexpr uint32_t kNoElement = 65535;

class IVertexFormat {
public:
    virtual ~IVertexFormat() = default;
    virtual uint32_t GetElementCount() const = 0;
    // The element's size in bytes; its offset in its stream goes to offset (kNoElement out of range).
    virtual uint32_t GetElement(uint32_t index, uint32_t* offset) const = 0;
    virtual uint32_t GetStreamCount() const = 0;
    virtual uint32_t GetStreamStride(uint32_t stream) const = 0;
    virtual uint32_t GetStreamFlags(uint32_t stream) const = 0;
    // Types 0, 7, 8 and 10 the plain format; the other instancing types their variant; null for 4, 6
    // and unknown types, and when the device cannot make the format.
    virtual device::DeviceVertexFormat* GetDeviceFormat(uint32_t instancingType) = 0;
    virtual std::shared_ptr<const device::VertexLayout> GetLayout() const = 0;
};

}  // namespace zubo::render
