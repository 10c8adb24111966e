#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/vertex/i_vertex_format.h"

namespace zubo::render {

// Streams with this flag get no device buffer from the pools: their data comes from elsewhere.
inline constexpr uint32_t kStreamFlagExternal = 0x8;
// The per-instance elements of the instancing variants lie in this stream.
inline constexpr uint32_t kInstanceStream = 4;
inline constexpr uint32_t kInstancingTypeCount = 15;

struct VertexFormatDesc {
    std::shared_ptr<const device::VertexLayout> layout;
    // One word per stream of the layout; null means all zero.
    const uint32_t* streamFlags = nullptr;
    // The pools draw geometry of this format with indices.
    uint8_t indexed = 0;
};

// The renderer's vertex format: a layout, its stream flags, and the device formats of its plain form
// and of its instancing variants, each made on first use.
class VertexFormat final : public IVertexFormat {
public:
    explicit VertexFormat(const VertexFormatDesc& desc);

    uint32_t GetElementCount() const override;
    uint32_t GetElement(uint32_t index, uint32_t* offset) const override;
    uint32_t GetStreamCount() const override { return streamCount; }
    uint32_t GetStreamStride(uint32_t stream) const override;
    uint32_t GetStreamFlags(uint32_t stream) const override;
    device::DeviceVertexFormat* GetDeviceFormat(uint32_t instancingType) override;
    std::shared_ptr<const device::VertexLayout> GetLayout() const override { return layout; }

    // The stream of the element with that usage; kNoElement when there is none.
    uint32_t GetStreamOfUsage(uint32_t usage) const;
    // The element's stream and offset; kNoElement out of range.
    uint32_t GetElementStream(uint32_t index) const;
    uint32_t GetElementOffset(uint32_t index) const;
    // The declaration index of the element with that usage; kNoElement when there is none.
    uint32_t FindUsage(uint32_t usage) const;
    bool IsIndexed() const { return indexed != 0; }
    // Highest stream in use plus one: the size of per-stream tables.
    uint32_t GetStreamSlots() const { return static_cast<uint32_t>(strides.size()); }
    // Same layout, indexing and stream flags.
    bool Matches(const VertexFormatDesc& desc) const;

private:
    device::DeviceVertexFormat* GetVariant(uint32_t type);

    std::shared_ptr<const device::VertexLayout> layout;
    // Handles the device caches per layout hash; 0 is the plain format.
    std::array<device::DeviceVertexFormat*, kInstancingTypeCount> deviceFormats{};
    std::array<std::shared_ptr<device::VertexLayout>, kInstancingTypeCount> variantLayouts;
    bool created = false;
    uint8_t indexed = 0;
    uint32_t streamCount = 0;
    std::vector<uint32_t> strides;
    std::vector<uint32_t> streamFlags;
};

}  // namespace zubo::render
