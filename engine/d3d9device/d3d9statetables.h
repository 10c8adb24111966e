#pragma once

#include <cstdint>

#include "platform/d3d9/d3d9_states.h"

namespace zubo::device {

// How an engine state value becomes a Direct3D 9 value.
enum class D3D9ValueKind {
    Unchanged,
    Boolean,
    Compare,
    StencilOp,
    Blend,
    BlendOp,
    Fill,
    DepthBias,
    Address,
    Filter,
    AnisotropyPlusOne
};

struct D3D9StateRow {
    // 0 for states Direct3D 9 has no counterpart for.
    uint32_t d3dState;
    D3D9ValueKind kind;
};

// Rows for engine render states 0 to 34 (cull mode and front face have none: they are combined) and sampler
// states 0 to 8.
D3D9StateRow D3D9RenderStateRow(unsigned state);
D3D9StateRow D3D9SamplerStateRow(unsigned state);

// The Direct3D 9 value; an engine value outside a mapping logs its message and gives the fallback.
d3d9api::DWORD TranslateD3D9Value(D3D9ValueKind kind, uint32_t value);
d3d9api::D3DPRIMITIVETYPE TranslateD3D9Primitive(uint32_t primitive);
// Cull mode 0 none, 1 front faces, 2 back faces; front face 1 counter-clockwise.
d3d9api::DWORD D3D9CullMode(uint32_t cullMode, uint32_t frontFace);

}  // namespace zubo::device
