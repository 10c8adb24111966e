#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/device/vertex_declaration.h"

namespace zubo::device {

// Where each element of a declaration lies inside its stream's vertex, how wide each stream's vertex
// is, and a hash that identifies the layout.
class VertexLayout {
public:
    struct Stream {
        uint32_t stride = 0;
        // The stream advances once per instance.
        bool instanced = false;
        // Declaration indices of the stream's elements, in order.
        std::vector<uint32_t> elementIndices;
    };

    explicit VertexLayout(const VertexDeclaration& declaration);

    uint16_t GetStreamCount() const { return streamCount; }
    uint16_t GetVertexSize() const { return vertexSize; }
    uint32_t GetHash() const { return hash; }
    const Stream& GetStream(unsigned stream) const { return streams[stream]; }
    const VertexDeclaration& GetDeclaration() const { return declaration; }
    // 0xFFFF when the element is out of range.
    uint32_t GetStreamIndex(unsigned element) const;
    uint32_t GetElementOffset(unsigned element) const { return elementOffsets[element]; }
    // Marks a stream per-instance; the hash follows, so the two variants get different device formats.
    void SetInstanced(unsigned stream, bool instanced);

private:
    void ComputeHash();

    uint16_t streamCount = 0;
    uint16_t vertexSize = 0;
    uint32_t hash = 0;
    std::vector<uint32_t> elementOffsets;
    std::array<Stream, kVertexStreamCount> streams;
    VertexDeclaration declaration;
};

// The process-wide layouts of simple geometry, all in stream 0 with packed colours.
enum class PredefinedLayout {
    Position,
    PositionColor,
    PositionTexture,
    PositionColorTexture,
    PositionNormalColorTexture,
};
std::shared_ptr<const VertexLayout> GetPredefinedLayout(PredefinedLayout which);

}  // namespace zubo::device
