/*
 * Turns one word of layout flags into either the byte offsets and stride of a vertex or the
 * device's vertex declaration. Both functions walk the fields in the same fixed order, which keeps
 * CPU writes and device reads in step.
 */
#include "engine/render/primitives/primitive_layout.h"

#include "engine/device/vertex_declaration.h"

namespace zubo::render {
namespace {

uint32_t TexCoordPairs(uint32_t flags) { return (flags & kLayoutTexCoordPairs) >> 8; }

}  // namespace

// Packs the present fields without gaps by moving a running offset on. Flags 0x142 put the
// position at 0, the diffuse colour at 12 and one coordinate pair at 16, with a stride of 24.
PrimitiveFields FieldsOfLayout(uint32_t flags) {
    PrimitiveFields fields;
    uint32_t offset = 0;
    const auto place = [&](uint32_t flag, uint32_t size, uint32_t& field) {
        if ((flags & flag) != 0) {
            field = offset;
            offset += size;
        }
    };
    place(kLayoutPosition, 12, fields.position);
    place(kLayoutPositionT, 16, fields.positionT);
    place(kLayoutNormal, 12, fields.normal);
    place(kLayoutDiffuse, 4, fields.diffuse);
    place(kLayoutSpecular, 4, fields.specular);
    // Pairs take precedence over the four-float coordinate, as both would start at the same
    // texCoord offset.
    if (const uint32_t pairs = TexCoordPairs(flags); pairs != 0) {
        fields.texCoord = offset;
        offset += 8 * pairs;
    } else {
        place(kLayoutTexCoord4, 16, fields.texCoord);
    }
    fields.stride = offset;
    return fields;
}

device::VertexDeclaration DeclarationOfLayout(uint32_t flags) {
    using namespace device;
    VertexDeclaration declaration;
    const auto add = [&](uint32_t flag, uint32_t usage, uint32_t type, uint32_t count, bool normalized) {
        if ((flags & flag) != 0) {
            declaration.AddElement(usage, type, count, 0, normalized, true);
        }
    };
    add(kLayoutPosition, kUsagePosition, kComponentFloat, 3, false);
    add(kLayoutPositionT, kUsagePosition2, kComponentFloat, 4, false);
    add(kLayoutNormal, kUsageNormal, kComponentFloat, 3, false);
    add(kLayoutDiffuse, kUsageColor0, kComponentUByte, 4, true);
    add(kLayoutSpecular, kUsageColor1, kComponentUByte, 4, true);
    const uint32_t pairs = TexCoordPairs(flags);
    for (uint32_t i = 0; i < pairs && i < 8; ++i) {
        declaration.AddElement(kUsageTexCoord0 + i, kComponentFloat, 2, 0, false, true);
    }
    if (pairs == 0) {
        add(kLayoutTexCoord4, kUsageTexCoord0, kComponentFloat, 4, false);
    }
    return declaration;
}

}  // namespace zubo::render
