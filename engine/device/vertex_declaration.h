#pragma once

#include <cstdint>
#include <vector>

namespace zubo::device {

// What a vertex element is; texture coordinates 0 to 7 are 8 to 15.
enum VertexUsage : uint32_t {
    kUsagePosition = 0,
    kUsageBlendWeight = 1,
    kUsageNormal = 2,
    kUsageColor0 = 3,
    kUsageColor1 = 4,
    kUsageColor2 = 5,
    kUsageFog = 6,
    kUsageBlendIndices = 7,
    kUsageTexCoord0 = 8,
    kUsageTangent = 16,
    kUsageBinormal = 17,
    kUsagePosition2 = 18,
};
inline constexpr unsigned kVertexUsageCount = 19;
inline constexpr unsigned kVertexStreamCount = 8;

enum VertexComponentType : uint32_t {
    kComponentFloat = 0,
    kComponentShort = 1,
    kComponentUShort = 2,
    kComponentByte = 3,
    kComponentUByte = 4,
    kComponentPacked32 = 5,
    kComponentHalf = 6,
};

// One element in a 32-bit word: usage (bits 0-4), component type (5-8), component count (9-11),
// normalised (12), packed colour (13), stream (14-16).
struct VertexElement {
    uint32_t word = 0;

    static VertexElement Encode(uint32_t usage, uint32_t componentType, uint32_t componentCount, uint32_t stream,
                                bool normalized, bool packedColor);
    uint32_t Usage() const { return word & 0x1F; }
    uint32_t ComponentType() const { return word >> 5 & 0xF; }
    uint32_t ComponentCount() const { return word >> 9 & 0x7; }
    bool Normalized() const { return (word >> 12 & 1) != 0; }
    bool PackedColor() const { return (word >> 13 & 1) != 0; }
    uint32_t Stream() const { return word >> 14 & 0x7; }
    // Component count times the component's bytes; 0 for an unknown component type.
    uint32_t ByteSize() const;
};

// The list of vertex elements of a vertex, each usage at most once, with a cached hash of the words.
class VertexDeclaration {
public:
    VertexDeclaration() = default;
    VertexDeclaration(const VertexDeclaration& other);
    VertexDeclaration& operator=(const VertexDeclaration& other);

    // False, changing nothing, when an element of that usage is present.
    bool AddElement(uint32_t usage, uint32_t componentType, uint32_t componentCount, uint32_t stream, bool normalized,
                    bool packedColor);
    unsigned GetElementCount() const { return static_cast<unsigned>(elements.size()); }
    VertexElement GetElement(unsigned index) const { return elements[index]; }
    uint32_t GetUsageMask() const { return usageMask; }
    // MurmurHash3 (x86, 32-bit, the engine seed) over the element words.
    uint32_t GetHash() const;

    bool operator==(const VertexDeclaration& other) const;

private:
    std::vector<VertexElement> elements;
    uint32_t usageMask = 0;
    mutable bool dirty = true;
    mutable uint32_t hash = 0;
};

}  // namespace zubo::device
