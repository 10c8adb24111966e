#pragma once

#include <cstdint>

namespace zubo::device {
class VertexDeclaration;
}

namespace zubo::render {

// Stream layout flags of primitives: one word per stream, the stride the sum of its fields' sizes.
enum PrimitiveLayoutFlag : uint32_t {
    kLayoutPosition = 0x2,
    kLayoutPositionT = 0x4,
    kLayoutNormal = 0x10,
    kLayoutDiffuse = 0x40,
    kLayoutSpecular = 0x80,
    // Bits 8 to 11 count the two-float texture coordinate pairs.
    kLayoutTexCoordPairs = 0xF00,
    // One four-float texture coordinate, only without pairs.
    kLayoutTexCoord4 = 0x1000,
};

// Byte offsets of the fields within a vertex, in the fixed field order; kNoField where absent.
struct PrimitiveFields {
    static constexpr uint32_t kNoField = 0xFFFFFFFF;

    uint32_t stride = 0;
    uint32_t position = kNoField;
    uint32_t positionT = kNoField;
    uint32_t normal = kNoField;
    uint32_t diffuse = kNoField;
    uint32_t specular = kNoField;
    uint32_t texCoord = kNoField;
};

PrimitiveFields FieldsOfLayout(uint32_t flags);

// Every element packed-colour and in stream 0, colours four normalised bytes.
device::VertexDeclaration DeclarationOfLayout(uint32_t flags);

}  // namespace zubo::render
