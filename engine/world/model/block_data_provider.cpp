/*
 * Hands a pool block the vertex streams and indices of one sub-mesh out of the adapter's whole
 * arrays. An access runs from BeginAccess, which prepares the adapter, through the element and
 * index requests to EndAccess. Float streams go through StoreStream, which remembers the answer
 * per usage and converts to half floats on request; colours and blend indices are returned
 * directly from the adapter's arrays.
 */
#include "engine/world/model/block_data_provider.h"

#include "engine/device/vertex_declaration.h"
#include "engine/utils/float_to_half.h"
#include "engine/world/model/i_render_data_adapter.h"
#include "engine/world/model/model_factory_switches.h"

namespace zubo::world {

// Adapter and range are kept by reference, so both must outlive the provider.
BlockDataProvider::BlockDataProvider(IRenderDataAdapter& adapter, const SubMeshRange& range, uint32_t entry)
    : adapter(adapter), range(range), entry(entry) {}

const void* BlockDataProvider::GetElementData(uint32_t usage, uint32_t componentType) {
    const uint32_t first = range.firstVertex;
    const uint32_t count = range.vertexCount;
    const float* source = nullptr;
    uint32_t components = 0;
    switch (usage) {
        case device::kUsagePosition:
            source = adapter.GetPositions();
            components = 3;
            break;
        case device::kUsageBlendWeight:
            source = adapter.GetBoneWeights();
            components = 4;
            break;
        case device::kUsageNormal:
            source = adapter.GetNormals();
            components = 3;
            break;
        case device::kUsageTangent:
            source = adapter.GetTangents();
            components = 3;
            break;
        case device::kUsageColor0: {
            const uint32_t* colours = adapter.GetColours();
            // Neither converted nor remembered: componentType plays no part for colours.
            return colours != nullptr ? colours + first : nullptr;
        }
        case device::kUsageBlendIndices: {
            // Four bytes per vertex: palette slots, or bones of the skeleton on the full-matrix path.
            const uint8_t* indices = GetModelFactorySwitches().fullMatrixSkinning.load(std::memory_order_relaxed)
                                         ? adapter.GetBoneIndices()
                                         : adapter.GetPaletteMap();
            return indices != nullptr ? indices + first * 4 : nullptr;
        }
        case device::kUsageTexCoord0:
        case device::kUsageTexCoord0 + 1:
        case device::kUsageTexCoord0 + 2:
        case device::kUsageTexCoord0 + 3: {
            const float* const* layers = adapter.GetUvArrays();
            // A missing layer table and a missing layer both end in a null answer below.
            source = layers != nullptr ? layers[usage - device::kUsageTexCoord0] : nullptr;
            components = 2;
            break;
        }
        default:
            return nullptr;
    }
    if (source == nullptr) {
        return nullptr;
    }
    // For normals with firstVertex 100 and 20 vertices, the stream starts at float 300 and holds
    // 60 floats.
    return StoreStream(usage, componentType, source + static_cast<size_t>(first) * components, count * components);
}

const void* BlockDataProvider::StoreStream(uint32_t usage, uint32_t componentType, const float* source,
                                           uint32_t count) {
    // The usage is the index into both arrays, so it must stay below their 19 slots.
    if (streams[usage] != nullptr) {
        return streams[usage];
    }
    if (componentType != device::kComponentHalf) {
        // The adapter's own array, not a copy: it has to stay in place until the access ends.
        return streams[usage] = source;
    }
    halves[usage] = std::make_unique<uint16_t[]>(count);
    for (uint32_t i = 0; i < count; ++i) {
        halves[usage][i] = FloatToHalf(source[i]);
    }
    return streams[usage] = halves[usage].get();
}

const uint16_t* BlockDataProvider::GetIndices() {
    const uint16_t* indices = adapter.GetIndices();
    // Just the start is moved; the index values stay as the adapter gives them.
    return indices != nullptr ? indices + range.firstIndex : nullptr;
}

void BlockDataProvider::BeginAccess() { adapter.Prepare(); }

void BlockDataProvider::EndAccess() {
    // The remembered pointers go together with the buffers some of them point into, so the next
    // access reads and converts afresh.
    streams.fill(nullptr);
    for (auto& buffer : halves) {
        buffer.reset();
    }
}

}  // namespace zubo::world
