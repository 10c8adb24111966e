#include "engine/d3d9device/d3d9vertexformat.h"

#include <vector>

#include "engine/d3d9device/d3d9errors.h"
#include "engine/device/vertex_layout.h"
#include "engine/utils/log_front.h"
#include "platform/d3d9/d3d9_device.h"
#include "platform/d3d9/d3d9_shader.h"

namespace zubo::device {

namespace {

using namespace d3d9api;

struct Usage {
    uint8_t usage;
    uint8_t index;
};

Usage UsageOf(uint32_t usage) {
    if (usage >= kUsageColor0 && usage <= kUsageColor2) {
        return {D3DDECLUSAGE_COLOR, static_cast<uint8_t>(usage - kUsageColor0)};
    }
    if (usage >= kUsageTexCoord0 && usage < kUsageTangent) {
        return {D3DDECLUSAGE_TEXCOORD, static_cast<uint8_t>(usage - kUsageTexCoord0)};
    }
    switch (usage) {
        case kUsageBlendWeight:
            return {D3DDECLUSAGE_BLENDWEIGHT, 0};
        case kUsageNormal:
            return {D3DDECLUSAGE_NORMAL, 0};
        case kUsageFog:
            return {D3DDECLUSAGE_FOG, 0};
        case kUsageBlendIndices:
            return {D3DDECLUSAGE_BLENDINDICES, 0};
        case kUsageTangent:
            return {D3DDECLUSAGE_TANGENT, 0};
        case kUsageBinormal:
            return {D3DDECLUSAGE_BINORMAL, 0};
        default:
            return {D3DDECLUSAGE_POSITION, 0};
    }
}

// D3DDECLTYPE_UNUSED when the component type and count have no Direct3D 9 type.
uint8_t TypeOf(uint32_t componentType, uint32_t count, bool normalized) {
    switch (componentType) {
        case kComponentFloat:
            return count >= 1 && count <= 4 ? static_cast<uint8_t>(D3DDECLTYPE_FLOAT1 + count - 1) : D3DDECLTYPE_UNUSED;
        case kComponentShort:
            if (count == 2) {
                return normalized ? D3DDECLTYPE_SHORT2N : D3DDECLTYPE_SHORT2;
            }
            return count == 4 ? (normalized ? D3DDECLTYPE_SHORT4N : D3DDECLTYPE_SHORT4) : D3DDECLTYPE_UNUSED;
        case kComponentUShort:
            if (!normalized) {
                return D3DDECLTYPE_UNUSED;
            }
            return count == 2 ? D3DDECLTYPE_USHORT2N : (count == 4 ? D3DDECLTYPE_USHORT4N : D3DDECLTYPE_UNUSED);
        case kComponentByte:
        case kComponentUByte:
            return count == 4 ? (normalized ? D3DDECLTYPE_UBYTE4N : D3DDECLTYPE_UBYTE4) : D3DDECLTYPE_UNUSED;
        case kComponentPacked32:
            return count == 1 ? (normalized ? D3DDECLTYPE_UBYTE4N : D3DDECLTYPE_UBYTE4) : D3DDECLTYPE_UNUSED;
        default:
            return D3DDECLTYPE_UNUSED;
    }
}

}  // namespace

bool ConvertVertexElement(VertexElement element, uint32_t offset, D3DVERTEXELEMENT9* out) {
    const uint32_t usage = element.Usage();
    *out = D3DVERTEXELEMENT9{
        static_cast<uint16_t>(element.Stream()), static_cast<uint16_t>(offset), 0, D3DDECLMETHOD_DEFAULT, 0, 0};
    if (element.PackedColor() && usage >= kUsageColor0 && usage <= kUsageColor2) {
        out->Type = D3DDECLTYPE_D3DCOLOR;
        out->Usage = D3DDECLUSAGE_COLOR;
        out->UsageIndex = static_cast<uint8_t>(usage - kUsageColor0);
        return true;
    }
    const Usage converted = UsageOf(usage);
    out->Usage = converted.usage;
    out->UsageIndex = converted.index;
    out->Type = TypeOf(element.ComponentType(), element.ComponentCount(), element.Normalized());
    return out->Type != D3DDECLTYPE_UNUSED;
}

D3D9VertexFormat::D3D9VertexFormat(IDirect3DDevice9* device, const VertexLayout& layout) : DeviceVertexFormat(layout) {
    const VertexDeclaration& declarationWords = layout.GetDeclaration();
    std::vector<D3DVERTEXELEMENT9> elements(declarationWords.GetElementCount() + 1);
    for (unsigned i = 0; i < declarationWords.GetElementCount(); ++i) {
        ConvertVertexElement(declarationWords.GetElement(i), layout.GetElementOffset(i), &elements[i]);
    }
    elements.back() = D3DVERTEXELEMENT9{0xFF, 0, D3DDECLTYPE_UNUSED, 0, 0, 0};
    if (device == nullptr || FAILED(device->CreateVertexDeclaration(elements.data(), &declaration))) {
        common::LogError("[D3D9VertexFormat::Initialize] Failed to initialize D3D9VertexFormat.");
    }
}

D3D9VertexFormat::~D3D9VertexFormat() { ReleaseAndClear(declaration); }

}  // namespace zubo::device
