#pragma once

#include <array>
#include <cstdint>

#include "engine/device/device_resource.h"
#include "engine/device/vertex_declaration.h"

namespace zubo::device {

class VertexLayout;

// The device's form of a vertex layout: streams in use, per-instance streams, strides, and each
// usage's element (count 0 when the usage is absent).
class DeviceVertexFormat : public DeviceResource {
public:
    struct Element {
        uint8_t count = 0;
        uint8_t normalized = 0;
        uint8_t componentType = 0;
        uint8_t stream = 0;
        uint32_t offset = 0;
    };

    explicit DeviceVertexFormat(const VertexLayout& layout);

    uint32_t GetStreamMask() const { return streamMask; }
    uint32_t GetInstanceMask() const { return instanceMask; }
    uint32_t GetStride(unsigned stream) const { return strides[stream]; }
    const Element& GetElement(unsigned usage) const { return elements[usage]; }

protected:
    uint32_t streamMask = 0;
    uint32_t instanceMask = 0;
    std::array<uint32_t, kVertexStreamCount> strides{};
    std::array<Element, kVertexUsageCount> elements{};
};

}  // namespace zubo::device
