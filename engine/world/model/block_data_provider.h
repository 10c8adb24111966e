#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/render/vertex/vertex_block.h"
#include "engine/world/model/mesh_vertex_data.h"

namespace zubo::world {

class IRenderDataAdapter;

// What a pool block of one sub-mesh reads: the adapter's arrays from the sub-mesh's first vertex,
// converted to half floats where the vertex format asks for them. The pool owns it.
class BlockDataProvider final : public render::IBlockDataProvider {
public:
    BlockDataProvider(IRenderDataAdapter& adapter, const SubMeshRange& range, uint32_t entry);

    // The first answer for a usage stays until EndAccess, whatever type is asked next.
    const void* GetElementData(uint32_t usage, uint32_t componentType) override;
    void BeginAccess() override;
    uint32_t GetIndexBase() override { return range.firstVertex; }
    const uint16_t* GetIndices() override;
    // Drops the conversion buffers.
    void EndAccess() override;

    uint32_t GetEntry() const { return entry; }

private:
    const void* StoreStream(uint32_t usage, uint32_t componentType, const float* source, uint32_t count);

    IRenderDataAdapter& adapter;
    const SubMeshRange& range;
    uint32_t entry;
    std::array<const void*, 19> streams{};
    std::array<std::unique_ptr<uint16_t[]>, 19> halves;
};

}  // namespace zubo::world
