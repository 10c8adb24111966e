/*
 * Describes the contents of a vertex as a list of elements, each packed into one 32-bit word.
 * Adding an element records its usage in a bit mask, which rejects duplicates, and marks the
 * cached hash stale. The hash is worked out on request from the packed words, while equality
 * compares the words themselves.
 */
#include "engine/device/vertex_declaration.h"

#include <algorithm>

#include "engine/utils/hashing.h"

namespace zubo::device {

// Usage and type are masked, count and stream are clamped to 4 and 7, so a large value cannot
// spill into the next field. A normalised, packed-colour UByte4 of usage 3 in stream 0 gives
// 0x3883.
VertexElement VertexElement::Encode(uint32_t usage, uint32_t componentType, uint32_t componentCount, uint32_t stream,
                                    bool normalized, bool packedColor) {
    const uint32_t count = std::min<uint32_t>(componentCount, 4);
    const uint32_t streamField = std::min<uint32_t>(stream, kVertexStreamCount - 1);
    return {(usage & 0x1F) | (componentType & 0xF) << 5 | count << 9 | uint32_t{normalized} << 12 |
            uint32_t{packedColor} << 13 | streamField << 14};
}

uint32_t VertexElement::ByteSize() const {
    switch (ComponentType()) {
        case kComponentFloat:
        case kComponentPacked32:
            return ComponentCount() * 4;
        case kComponentShort:
        case kComponentUShort:
        case kComponentHalf:
            return ComponentCount() * 2;
        case kComponentByte:
        case kComponentUByte:
            return ComponentCount();
        default:
            return 0;
    }
}

// Leaves dirty at its initial true, so the copy works out its own hash on first request.
VertexDeclaration::VertexDeclaration(const VertexDeclaration& other)
    : elements(other.elements), usageMask(other.usageMask) {}

VertexDeclaration& VertexDeclaration::operator=(const VertexDeclaration& other) {
    elements = other.elements;
    usageMask = other.usageMask;
    dirty = true;
    return *this;
}

bool VertexDeclaration::AddElement(uint32_t usage, uint32_t componentType, uint32_t componentCount, uint32_t stream,
                                   bool normalized, bool packedColor) {
    // The range test must come first: a shift by 32 or more is undefined.
    if (usage >= kVertexUsageCount || (usageMask >> usage & 1) != 0) {
        return false;
    }
    usageMask |= uint32_t{1} << usage;
    elements.push_back(VertexElement::Encode(usage, componentType, componentCount, stream, normalized, packedColor));
    dirty = true;
    return true;
}

// Writes the cache although const. Bytes are taken lowest first, so the hash input does not depend
// on the machine's byte order.
uint32_t VertexDeclaration::GetHash() const {
    if (dirty) {
        std::vector<uint8_t> bytes;
        bytes.reserve(elements.size() * 4);
        for (const VertexElement& element : elements) {
            for (int shift = 0; shift < 32; shift += 8) {
                bytes.push_back(static_cast<uint8_t>(element.word >> shift));
            }
        }
        common::MurmurHash3_x86_32(bytes.data(), static_cast<int>(bytes.size()), common::kNameHashSeed, &hash);
        dirty = false;
    }
    return hash;
}

// Order counts: the same elements added in another order have equal masks but compare unequal.
bool VertexDeclaration::operator==(const VertexDeclaration& other) const {
    return usageMask == other.usageMask &&
           std::equal(elements.begin(), elements.end(), other.elements.begin(), other.elements.end(),
                      [](VertexElement a, VertexElement b) { return a.word == b.word; });
}

}  // namespace zubo::device
