#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <vector>

#include "engine/device/device_buffers.h"
#include "engine/utils/ref_ptr.h"

namespace zubo::device {
class ZuboDevice;
}
namespace zubo::render {
class ISceneContext;
}

namespace zubo::terrain {

class ChunkLod;

// The merged terrain's vertex pages: one page holds the vertices and indices of 3 x 3 chunks, a slot each,
// so that like chunks of a page draw with one call. All chunks of a page share its vertex layout. Main
// thread.
class ChunkVertexPool {
public:
    static constexpr int32_t kChunksPerSide = 3;
    static constexpr int32_t kSlots = kChunksPerSide * kChunksPerSide;
    static constexpr int32_t kSlotParamFloats = 8;

    struct Placement {
        uint32_t pageKey = 0;
        // -1 when no slot is free or the chunk's layout differs from its page's.
        int32_t slot = -1;
        uint32_t vertexOffset = 0;
    };

    // Bytes a vertex takes in each stream.
    struct StreamSizes {
        uint32_t position;
        uint32_t colour;
        uint32_t texCoord;
        uint32_t bake;
    };
    static StreamSizes SizesFor(bool halfFloats, bool tangents);

    ChunkVertexPool(device::ZuboDevice* device, bool halfFloats, bool bakeCoordinates);
    ~ChunkVertexPool();

    void SetParams(uint16_t gridSize, uint8_t uvLayout);
    // The page of chunk (x, y): columns and rows in threes, negative ones rounded away from zero.
    static uint32_t PageKey(int32_t x, int32_t y);

    Placement AllocateSlot(int32_t x, int32_t y, bool colours, bool tangents);
    // A page whose slots are all free keeps its buffers in the free list for the next new page.
    void ReleaseSlot(uint32_t pageKey, int32_t slot);

    device::DeviceVertexBuffer* GetPositionBuffer(uint32_t pageKey) const;
    device::DeviceVertexBuffer* GetColourBuffer(uint32_t pageKey) const;
    device::DeviceVertexBuffer* GetTexCoordBuffer(uint32_t pageKey) const;
    device::DeviceVertexBuffer* GetBakeBuffer(uint32_t pageKey) const;
    device::DeviceIndexBuffer* GetIndexBuffer(uint32_t pageKey) const;

    void SetSlotPlacement(uint32_t pageKey, int32_t slot, float u, float v, float scale);
    void SetSlotRect(uint32_t pageKey, int32_t slot, const float rect[4]);
    // The page's eight floats a slot, and their count; null for a page that does not exist.
    const float* GetSlotParams(uint32_t pageKey, uint32_t& floatCount) const;
    uint32_t GetChangeCounter(uint32_t pageKey) const;

    // The chunks to draw this frame, listed as their indices are updated (once each); the first chunk
    // that draws draws them all in batches and empties the list.
    void AddToDrawList(ChunkLod* chunk);
    void RemoveFromDrawList(ChunkLod* chunk);
    void DrawBatches(render::ISceneContext& context);
    size_t GetDrawListSize() const { return drawList.size(); }

    size_t GetPageCount() const { return pages.size(); }
    size_t GetFreePageCount() const { return freePages.size(); }
    uint16_t GetGridSize() const { return gridSize; }

private:
    struct Page;

    Page* Find(uint32_t pageKey) const;
    std::unique_ptr<Page> MakePage(bool colours, bool tangents);

    device::ZuboDevice* device;
    bool halfFloats;
    bool bakeCoordinates;
    uint16_t gridSize = 0;
    uint8_t uvLayout = 0;
    std::map<uint32_t, std::unique_ptr<Page>> pages;
    std::vector<std::unique_ptr<Page>> freePages;
    std::vector<ChunkLod*> drawList;
};

// The four texture coordinates of every vertex of a (b + 1)^2 grid, at the full stride: (col/b, row/b,
// 1 - col/b, row/b), or with the layout flag (row/b, col/b, 1 - col/b, row/b); halves or floats.
void FillGridTexCoords(uint8_t* out, int32_t b, uint8_t uvLayout, bool halfFloats);

// One draw of merged chunks: ranges of consecutive slots of one page and batch key.
struct PoolDrawRange {
    uint32_t triangles = 0;
    uint32_t fillers = 0;
    uint32_t vertices = 0;
    uint32_t firstIndex = 0;
};
struct PoolDrawItem {
    uint32_t pageKey = 0;
    int32_t slot = 0;
    uint32_t batchKey = 0;
    uint32_t triangles = 0;
    uint32_t fillers = 0;
    bool visible = true;
    ChunkLod* chunk = nullptr;
};
struct PoolBatch {
    // The item that draws the batch, in the sorted order.
    size_t first = 0;
    std::vector<PoolDrawRange> ranges;
};
// Drops hidden items and items without triangles, sorts by (page, slot) and groups the rest.
std::vector<PoolBatch> GroupPoolDraws(std::vector<PoolDrawItem>& items, int32_t b);

}  // namespace zubo::terrain
