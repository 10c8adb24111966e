#pragma once

#include "engine/device/device_vertex_format.h"
#include "platform/d3d9/d3d9_states.h"

namespace d3d9api {
class IDirect3DDevice9;
class IDirect3DVertexDeclaration9;
}  // namespace d3d9api

namespace zubo::device {

// One Direct3D 9 element for an element word at a stream offset; false when the word has no Direct3D 9 type
// (the element then carries D3DDECLTYPE_UNUSED).
bool ConvertVertexElement(VertexElement element, uint32_t offset, d3d9api::D3DVERTEXELEMENT9* out);

// A vertex layout with its Direct3D 9 declaration, made at once.
class D3D9VertexFormat final : public DeviceVertexFormat {
public:
    D3D9VertexFormat(d3d9api::IDirect3DDevice9* device, const VertexLayout& layout);
    ~D3D9VertexFormat() override;

    // Null when the declaration could not be made.
    d3d9api::IDirect3DVertexDeclaration9* GetDeclaration() const { return declaration; }

private:
    d3d9api::IDirect3DVertexDeclaration9* declaration = nullptr;
};

}  // namespace zubo::device
