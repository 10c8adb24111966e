/*
 * Flattens a vertex layout into per-stream strides, two stream bitmasks and a table indexed by
 * usage, so later lookups need no walk of the layout.
 */
#include "engine/device/device_vertex_format.h"

#include "engine/device/vertex_layout.h"

namespace zubo::device {

DeviceVertexFormat::DeviceVertexFormat(const VertexLayout& layout) {
    for (unsigned s = 0; s < kVertexStreamCount; ++s) {
        const VertexLayout::Stream& stream = layout.GetStream(s);
        strides[s] = stream.stride;
        // Bit s stands for stream s: strides 32, 0, 16 in the first three streams set mask 0b101.
        streamMask |= stream.stride != 0 ? 1u << s : 0;
        instanceMask |= stream.instanced ? 1u << s : 0;
        for (uint32_t index : stream.elementIndices) {
            const VertexElement word = layout.GetDeclaration().GetElement(index);
            elements[word.Usage()] = {
                static_cast<uint8_t>(word.ComponentCount()), static_cast<uint8_t>(word.Normalized()),
                static_cast<uint8_t>(word.ComponentType()), static_cast<uint8_t>(s), layout.GetElementOffset(index)};
        }
    }
}

}  // namespace zubo::device
