/*
 * Packs chunks into shared vertex and index buffers so that neighbours can be drawn together. A
 * chunk's grid position gives a page key; AllocateSlot finds or makes that page and hands out one
 * of its slots, and ReleaseSlot takes it back. An emptied page moves to a free list with its
 * buffers for later use. GroupPoolDraws turns a list of chunks into batches of slot ranges.
 * SetParams has to come before the first allocation, because buffer sizes and slot offsets both
 * follow from the grid size.
 */
#include "engine/terrain/chunk_vertex_pool.h"

#include <algorithm>
#include <cstring>

#include "engine/device/zubo_device.h"
#include "engine/math3d/packed_half.h"
#include "engine/utils/log_front.h"

namespace zubo::terrain {

struct ChunkVertexPool::Page {
    uint32_t key = 0;
    RefPtr<device::DeviceVertexBuffer> positions;
    RefPtr<device::DeviceVertexBuffer> colours;
    RefPtr<device::DeviceVertexBuffer> texCoords;
    RefPtr<device::DeviceVertexBuffer> bake;
    RefPtr<device::DeviceIndexBuffer> indices;
    // One bit per slot, set while the slot is free; all bits set means that the page is empty.
    uint32_t freeSlots = (1u << kSlots) - 1;
    float params[kSlots * kSlotParamFloats] = {};
    // Raised by SetSlotPlacement and SetSlotRect. A page taken from the free list keeps its count
    // and its old parameters.
    uint32_t changes = 0;
    bool hasColours = false;
    bool hasTangents = false;
};

// Bytes per vertex: a triple takes 12 as floats and 8 as halves, so position, normal and tangent
// make 36 or 24. The texture coordinates are four values, the bake coordinates two.
ChunkVertexPool::StreamSizes ChunkVertexPool::SizesFor(bool halfFloats, bool tangents) {
    if (halfFloats)
        return {tangents ? 24u : 16u, 4u, 8u, 4u};
    return {tangents ? 36u : 24u, 4u, 16u, 8u};
}

ChunkVertexPool::ChunkVertexPool(device::ZuboDevice* device, bool halfFloats, bool bakeCoordinates)
    : device(device), halfFloats(halfFloats), bakeCoordinates(bakeCoordinates) {}

// Defined here because Page, which the map owns through unique_ptr, is complete only in this file.
ChunkVertexPool::~ChunkVertexPool() = default;

void ChunkVertexPool::SetParams(uint16_t b, uint8_t layout) {
    gridSize = b;
    uvLayout = layout;
}

// Negative positions are shifted before the division, which cuts towards zero and could put -1
// into the same column as 0. The halves are added, not joined by bits, so a negative row borrows
// from the column: column 1 with row -1 gives 0x0000FFFF.
uint32_t ChunkVertexPool::PageKey(int32_t x, int32_t y) {
    const int32_t column = (x < 0 ? x - kChunksPerSide : x) / kChunksPerSide;
    const int32_t row = (y < 0 ? y - kChunksPerSide : y) / kChunksPerSide;
    return (static_cast<uint32_t>(column) << 16) + static_cast<uint32_t>(row);
}

ChunkVertexPool::Page* ChunkVertexPool::Find(uint32_t pageKey) const {
    const auto found = pages.find(pageKey);
    return found == pages.end() ? nullptr : found->second.get();
}

// Null when there is no device or grid size, or when a buffer the page needs cannot be created;
// the buffers made until then go with the page.
std::unique_ptr<ChunkVertexPool::Page> ChunkVertexPool::MakePage(bool colours, bool tangents) {
    if (device == nullptr || gridSize == 0)
        return nullptr;
    auto page = std::make_unique<Page>();
    page->hasColours = colours;
    page->hasTangents = tangents;
    const StreamSizes sizes = SizesFor(halfFloats, tangents);
    const uint32_t vertices = static_cast<uint32_t>(kSlots) * (gridSize + 1u) * (gridSize + 1u);
    auto makeVertices = [&](uint32_t size) {
        RefPtr<device::DeviceVertexBuffer> buffer(device->CreateVertexBuffer(size * vertices, 0));
        return buffer;
    };
    page->positions = makeVertices(sizes.position);
    if (colours)
        page->colours = makeVertices(sizes.colour);
    if (bakeCoordinates)
        page->bake = makeVertices(sizes.bake);
    page->texCoords = makeVertices(sizes.texCoord);
    // Six indices of two bytes for each cell, in step with the start of slot * b * b * 6 in
    // GroupPoolDraws.
    page->indices = RefPtr<device::DeviceIndexBuffer>(
        device->CreateIndexBuffer(static_cast<uint32_t>(kSlots) * gridSize * gridSize * 12u, 0));
    if (page->positions == nullptr || (colours && page->colours == nullptr) ||
        (bakeCoordinates && page->bake == nullptr) || page->texCoords == nullptr || page->indices == nullptr)
        return nullptr;
    // texCoords is missing from this list because it gets its contents below. They are the same
    // grid for each slot and do not depend on the chunk, so they outlast a change of occupant.
    for (device::DeviceBuffer* buffer :
         {static_cast<device::DeviceBuffer*>(page->positions.Get()),
          static_cast<device::DeviceBuffer*>(page->colours.Get()), static_cast<device::DeviceBuffer*>(page->bake.Get()),
          static_cast<device::DeviceBuffer*>(page->indices.Get())}) {
        if (buffer != nullptr)
            buffer->Init(nullptr);
    }
    const uint32_t slotBytes = sizes.texCoord * (gridSize + 1u) * (gridSize + 1u);
    std::vector<uint8_t> coordinates(static_cast<size_t>(slotBytes) * kSlots);
    for (int32_t slot = 0; slot < kSlots; ++slot)
        FillGridTexCoords(coordinates.data() + static_cast<size_t>(slot) * slotBytes, gridSize, uvLayout, halfFloats);
    page->texCoords->Init(coordinates.data());
    return page;
}

ChunkVertexPool::Placement ChunkVertexPool::AllocateSlot(int32_t x, int32_t y, bool colours, bool tangents) {
    Placement placement;
    placement.pageKey = PageKey(x, y);
    Page* page = Find(placement.pageKey);
    if (page == nullptr) {
        std::unique_ptr<Page> made;
        // Only the last free page is looked at. If its layout differs, a new page is made and the
        // free one stays where it is.
        if (!freePages.empty() && freePages.back()->hasTangents == tangents &&
            freePages.back()->hasColours == colours) {
            made = std::move(freePages.back());
            freePages.pop_back();
        } else {
            made = MakePage(colours, tangents);
        }
        if (made == nullptr)
            return placement;
        made->key = placement.pageKey;
        page = made.get();
        pages[placement.pageKey] = std::move(made);
    }
    // A page's buffers have one stride: a chunk of another layout would be written across its neighbours.
    if (page->hasTangents != tangents || page->hasColours != colours) {
        common::LogError("Terrain: chunk (%d, %d) differs from the vertex layout of its page, it is not drawn", x, y);
        return placement;
    }
    for (int32_t slot = 0; slot < kSlots; ++slot) {
        if ((page->freeSlots >> slot & 1u) != 0) {
            page->freeSlots &= ~(1u << slot);
            placement.slot = slot;
            // In vertices, not bytes: slot 2 with 32 cells a side starts at 2 * 33 * 33 = 2178.
            placement.vertexOffset = static_cast<uint32_t>(slot) * (gridSize + 1u) * (gridSize + 1u);
            return placement;
        }
    }
    return placement;
}

void ChunkVertexPool::ReleaseSlot(uint32_t pageKey, int32_t slot) {
    Page* page = Find(pageKey);
    if (page == nullptr || slot < 0 || slot >= kSlots)
        return;
    page->freeSlots |= 1u << slot;
    // With its last slot free the page leaves the map, so its key finds nothing until a new
    // allocation.
    if (page->freeSlots == (1u << kSlots) - 1) {
        const auto found = pages.find(pageKey);
        freePages.push_back(std::move(found->second));
        pages.erase(found);
    }
}

namespace {

template <typename Page, typename T>
T* BufferOf(const Page* page, RefPtr<T> Page::*member) {
    // Null both for an unknown page and for a stream the page was made without.
    return page == nullptr ? nullptr : (page->*member).Get();
}

}  // namespace

device::DeviceVertexBuffer* ChunkVertexPool::GetPositionBuffer(uint32_t pageKey) const {
    return BufferOf(Find(pageKey), &Page::positions);
}

device::DeviceVertexBuffer* ChunkVertexPool::GetColourBuffer(uint32_t pageKey) const {
    return BufferOf(Find(pageKey), &Page::colours);
}

device::DeviceVertexBuffer* ChunkVertexPool::GetTexCoordBuffer(uint32_t pageKey) const {
    return BufferOf(Find(pageKey), &Page::texCoords);
}

device::DeviceVertexBuffer* ChunkVertexPool::GetBakeBuffer(uint32_t pageKey) const {
    return BufferOf(Find(pageKey), &Page::bake);
}

device::DeviceIndexBuffer* ChunkVertexPool::GetIndexBuffer(uint32_t pageKey) const {
    return BufferOf(Find(pageKey), &Page::indices);
}

void ChunkVertexPool::SetSlotPlacement(uint32_t pageKey, int32_t slot, float u, float v, float scale) {
    Page* page = Find(pageKey);
    if (page == nullptr || slot < 0 || slot >= kSlots)
        return;
    // Floats 4 to 6 of the slot's entry; SetSlotRect writes 0 to 3, so neither disturbs the other.
    float* entry = page->params + slot * kSlotParamFloats;
    entry[4] = u;
    entry[5] = v;
    entry[6] = scale;
    ++page->changes;
}

void ChunkVertexPool::SetSlotRect(uint32_t pageKey, int32_t slot, const float rect[4]) {
    Page* page = Find(pageKey);
    if (page == nullptr || slot < 0 || slot >= kSlots)
        return;
    std::memcpy(page->params + slot * kSlotParamFloats, rect, 4 * sizeof(float));
    ++page->changes;
}

const float* ChunkVertexPool::GetSlotParams(uint32_t pageKey, uint32_t& floatCount) const {
    const Page* page = Find(pageKey);
    floatCount = page == nullptr ? 0 : kSlots * kSlotParamFloats;
    return page == nullptr ? nullptr : page->params;
}

uint32_t ChunkVertexPool::GetChangeCounter(uint32_t pageKey) const {
    const Page* page = Find(pageKey);
    // An unknown page reads as 0, the same as a new page without changes.
    return page == nullptr ? 0 : page->changes;
}

void FillGridTexCoords(uint8_t* out, int32_t b, uint8_t uvLayout, bool halfFloats) {
    const float side = static_cast<float>(b);
    for (int32_t row = 0; row <= b; ++row) {
        for (int32_t col = 0; col <= b; ++col) {
            const float u = static_cast<float>(col) / side;
            const float v = static_cast<float>(row) / side;
            // For b = 4, column 1 and row 2, u is 0.25 and v is 0.5: layout 0 writes 0.25, 0.5,
            // 0.75, 0.5 and any other layout 0.5, 0.25, 0.75, 0.5. The second pair ignores the
            // layout.
            const float values[4] = {uvLayout != 0 ? v : u, uvLayout != 0 ? u : v, 1.0f - u, v};
            const size_t vertex = static_cast<size_t>(row * (b + 1) + col);
            if (halfFloats) {
                uint16_t halves[4];
                for (int i = 0; i < 4; ++i)
                    halves[i] = math3d::PackHalf(values[i]);
                std::memcpy(out + vertex * sizeof(halves), halves, sizeof(halves));
            } else {
                std::memcpy(out + vertex * sizeof(values), values, sizeof(values));
            }
        }
    }
}

// Filters and sorts items in place. A batch's first is an index into the vector as it stands
// afterwards, so a caller must look it up there and not in the former order.
std::vector<PoolBatch> GroupPoolDraws(std::vector<PoolDrawItem>& items, int32_t b) {
    // A hidden chunk must not ride along in a visible neighbour's draw.
    std::erase_if(items, [](const PoolDrawItem& item) { return !item.visible || item.triangles == 0; });
    std::sort(items.begin(), items.end(), [](const PoolDrawItem& l, const PoolDrawItem& r) {
        return l.pageKey != r.pageKey ? l.pageKey < r.pageKey : l.slot < r.slot;
    });
    const auto vertices = static_cast<uint32_t>((b + 1) * (b + 1));
    auto rangeOf = [&](const PoolDrawItem& item) {
        return PoolDrawRange{item.triangles, item.fillers, vertices, static_cast<uint32_t>(item.slot * b * b * 6)};
    };
    std::vector<PoolBatch> batches;
    for (size_t i = 0; i < items.size();) {
        PoolBatch batch;
        batch.first = i;
        batch.ranges.push_back(rangeOf(items[i]));
        int32_t lastSlot = items[i].slot;
        size_t j = i + 1;
        // A batch ends where page or batch key changes and is not resumed: slots 0, 1, 2 with keys
        // A, B, A make three batches. Slots 2, 3 and 5 with one key make one batch of two ranges;
        // at b = 32 the first starts at 2 * 6144 = 12288 with 2178 vertices, the second at 30720
        // with 1089.
        for (; j < items.size() && items[j].pageKey == items[i].pageKey && items[j].batchKey == items[i].batchKey;
             ++j) {
            if (items[j].slot == lastSlot + 1) {
                PoolDrawRange& range = batch.ranges.back();
                range.triangles += items[j].triangles;
                range.fillers += items[j].fillers;
                range.vertices += vertices;
            } else {
                batch.ranges.push_back(rangeOf(items[j]));
            }
            lastSlot = items[j].slot;
        }
        batches.push_back(std::move(batch));
        i = j;
    }
    return batches;
}

}  // namespace zubo::terrain
