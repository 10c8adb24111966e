#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace zubo::render {

// Hands a block's data to its pool when the pool uploads it.
class IBlockDataProvider {
public:
    virtual ~IBlockDataProvider() = default;
    // The element's data for the block's vertices; null when there is none.
    virtual const void* GetElementData(uint32_t usage, uint32_t componentType) = 0;
    virtual void BeginAccess() = 0;
    // The vertex number the indices count from.
    virtual uint32_t GetIndexBase() = 0;
    virtual const uint16_t* GetIndices() = 0;
    virtual void EndAccess() = 0;
};

// A block lies in one segment of each kind.
enum SegmentKind : uint32_t { kVertexSegmentKind = 0, kIndexSegmentKind = 1 };

enum BlockState : uint32_t { kBlockFree = 0, kBlockAllocated = 1, kBlockNeedsArranging = 2, kBlockArranged = 3 };

inline constexpr int32_t kNoBlock = -1;
inline constexpr int32_t kNoSegment = -1;
inline constexpr uint32_t kUnsetClass = 0xFFFFFFFF;
inline constexpr uint32_t kAllStreamsDirty = 0xFF;

// One block of a vertex pool, or a hole in a segment (state 0).
struct VertexBlock {
    std::array<int32_t, 2> segment{kNoSegment, kNoSegment};
    uint32_t firstVertex = 0;
    uint32_t primitiveCount = 0;
    uint32_t vertexCount = 0;
    uint32_t firstIndex = 0;
    uint32_t baseVertex = 0;
    std::vector<const void*> elementSources;
    std::vector<const void*> streamSources;
    uint32_t dirtyStreams = 0;
    std::unique_ptr<IBlockDataProvider> provider;
    const uint16_t* indices = nullptr;
    uint8_t indicesDirty = 1;
    uint32_t indexBase = 0;
    uint32_t state = kBlockFree;
    std::array<int32_t, 2> previous{kNoBlock, kNoBlock};
    std::array<int32_t, 2> next{kNoBlock, kNoBlock};
    uint32_t classLow = kUnsetClass;
    uint32_t classHigh = kUnsetClass;
    uint32_t repeat = 1;
    // Where the block starts in its segment of each kind, in vertices or primitives.
    std::array<uint32_t, 2> offset{};

    uint32_t SizeIn(uint32_t kind) const { return kind == kVertexSegmentKind ? vertexCount : primitiveCount; }
    // Its data in a segment of this kind is written again at the next upload.
    void MarkDirtyIn(uint32_t kind) {
        if (kind == kVertexSegmentKind) {
            dirtyStreams = kAllStreamsDirty;
        } else {
            indicesDirty = 1;
        }
    }
};

}  // namespace zubo::render
