/*
 * Translates engine render states, sampler states, primitive types and cull settings into Direct3D
 * 9 numbers. A caller first looks up the row of a state, which names the Direct3D state and the
 * kind of its value, and then passes that kind with the engine value to TranslateD3D9Value. Both
 * steps are table lookups indexed by the engine's own numbers, so the order of entries in the
 * tables is part of the contract. Nothing here touches a device or keeps state.
 */
#include "engine/d3d9device/d3d9statetables.h"

#include <array>
#include <cstring>
#include <iterator>

#include "engine/utils/log_front.h"

namespace zubo::device {

namespace {

using namespace d3d9api;
using K = D3D9ValueKind;

// The index is the engine state number: row 0 is depth test enable, row 34 fill mode. States
// without a counterpart keep a zero row, because removing one would shift the states after it. The
// array size would not catch that, since missing rows at the end are filled with zeros.
constexpr std::array<D3D9StateRow, 35> kRenderRows = {{
    {D3DRS_ZENABLE, K::Boolean},
    {D3DRS_ZFUNC, K::Compare},
    {D3DRS_ZWRITEENABLE, K::Boolean},
    {D3DRS_SLOPESCALEDEPTHBIAS, K::Unchanged},
    {D3DRS_DEPTHBIAS, K::DepthBias},
    {D3DRS_STENCILREF, K::Unchanged},
    {D3DRS_STENCILMASK, K::Unchanged},
    {D3DRS_STENCILWRITEMASK, K::Unchanged},
    {D3DRS_STENCILENABLE, K::Boolean},
    {D3DRS_STENCILPASS, K::StencilOp},
    {D3DRS_STENCILFAIL, K::StencilOp},
    {D3DRS_STENCILZFAIL, K::StencilOp},
    {D3DRS_STENCILFUNC, K::Compare},
    // One reference and mask pair serves both faces here.
    {0, K::Unchanged},
    {0, K::Unchanged},
    {0, K::Unchanged},
    {D3DRS_TWOSIDEDSTENCILMODE, K::Boolean},
    {D3DRS_CCW_STENCILPASS, K::StencilOp},
    {D3DRS_CCW_STENCILFAIL, K::StencilOp},
    {D3DRS_CCW_STENCILZFAIL, K::StencilOp},
    {D3DRS_CCW_STENCILFUNC, K::Compare},
    {D3DRS_ALPHABLENDENABLE, K::Boolean},
    {D3DRS_BLENDFACTOR, K::Unchanged},
    {D3DRS_SRCBLEND, K::Blend},
    {D3DRS_DESTBLEND, K::Blend},
    {D3DRS_BLENDOP, K::BlendOp},
    {D3DRS_SEPARATEALPHABLENDENABLE, K::Boolean},
    {D3DRS_SRCBLENDALPHA, K::Blend},
    {D3DRS_DESTBLENDALPHA, K::Blend},
    {D3DRS_BLENDOPALPHA, K::BlendOp},
    {D3DRS_SCISSORTESTENABLE, K::Boolean},
    {D3DRS_COLORWRITEENABLE, K::Unchanged},
    {0, K::Unchanged},
    {0, K::Unchanged},
    {D3DRS_FILLMODE, K::Fill},
}};

// Indexed by engine sampler state in the same way. The LOD bias passes unchanged because Direct3D
// expects the bits of a float in its DWORD.
constexpr std::array<D3D9StateRow, 9> kSamplerRows = {{
    {D3DSAMP_MINFILTER, K::Filter},
    {D3DSAMP_MAGFILTER, K::Filter},
    {D3DSAMP_MIPFILTER, K::Filter},
    {D3DSAMP_MIPMAPLODBIAS, K::Unchanged},
    {D3DSAMP_ADDRESSU, K::Address},
    {D3DSAMP_ADDRESSV, K::Address},
    {D3DSAMP_ADDRESSW, K::Address},
    {D3DSAMP_MAXANISOTROPY, K::AnisotropyPlusOne},
    {D3DSAMP_BORDERCOLOR, K::Unchanged},
}};

// One value table with its length, the log format for a value beyond it (which must take one %d)
// and the value used instead.
struct Mapping {
    const DWORD* values;
    size_t count;
    const char* message;
    DWORD fallback;
};

constexpr DWORD kCompare[] = {D3DCMP_LESSEQUAL, D3DCMP_GREATEREQUAL, D3DCMP_LESS,   D3DCMP_GREATER,
                              D3DCMP_EQUAL,     D3DCMP_NOTEQUAL,     D3DCMP_ALWAYS, D3DCMP_NEVER};
// Engine values 3 and 5 are the saturating steps, 4 and 6 the wrapping ones.
constexpr DWORD kStencilOp[] = {D3DSTENCILOP_KEEP, D3DSTENCILOP_ZERO,    D3DSTENCILOP_REPLACE, D3DSTENCILOP_INCRSAT,
                                D3DSTENCILOP_INCR, D3DSTENCILOP_DECRSAT, D3DSTENCILOP_DECR,    D3DSTENCILOP_INVERT};
// Values 10 and 11 give the same results as 12 and 13, since Direct3D 9 has a single blend factor
// for colour and alpha. The repeated pair must stay so that 14 still reaches D3DBLEND_SRCALPHASAT.
constexpr DWORD kBlend[] = {D3DBLEND_ZERO,        D3DBLEND_ONE,
                            D3DBLEND_SRCCOLOR,    D3DBLEND_INVSRCCOLOR,
                            D3DBLEND_DESTCOLOR,   D3DBLEND_INVDESTCOLOR,
                            D3DBLEND_SRCALPHA,    D3DBLEND_INVSRCALPHA,
                            D3DBLEND_DESTALPHA,   D3DBLEND_INVDESTALPHA,
                            D3DBLEND_BLENDFACTOR, D3DBLEND_INVBLENDFACTOR,
                            D3DBLEND_BLENDFACTOR, D3DBLEND_INVBLENDFACTOR,
                            D3DBLEND_SRCALPHASAT};
constexpr DWORD kBlendOp[] = {D3DBLENDOP_ADD, D3DBLENDOP_SUBTRACT, D3DBLENDOP_REVSUBTRACT, D3DBLENDOP_MIN,
                              D3DBLENDOP_MAX};
constexpr DWORD kFill[] = {D3DFILL_SOLID, D3DFILL_WIREFRAME};
constexpr DWORD kPrimitive[] = {D3DPT_POINTLIST,    D3DPT_LINELIST,      D3DPT_LINESTRIP,
                                D3DPT_TRIANGLELIST, D3DPT_TRIANGLESTRIP, D3DPT_TRIANGLEFAN};
constexpr DWORD kAddress[] = {D3DTADDRESS_CLAMP, D3DTADDRESS_WRAP, D3DTADDRESS_MIRROR, D3DTADDRESS_BORDER};
constexpr DWORD kFilter[] = {D3DTEXF_POINT, D3DTEXF_LINEAR, D3DTEXF_NONE};

// The unsigned value needs only an upper check. With kFill, 1 gives wireframe, while 2 logs and
// falls back to solid.
DWORD Map(const Mapping& mapping, uint32_t value) {
    if (value < mapping.count) {
        return mapping.values[value];
    }
    common::LogError(mapping.message, static_cast<int>(value));
    return mapping.fallback;
}

// The depth bias in depth-buffer units, as the float bits the state carries.
DWORD DepthBias(uint32_t value) {
    // The bits are copied, not converted: an input holding the bits of 1.0f comes out as the bits
    // of 1.44e-6f. A numeric cast would turn those bits into a huge integer value instead.
    float bias = 0.0f;
    std::memcpy(&bias, &value, sizeof(bias));
    const float scaled = static_cast<float>(bias * 1.44e-6);
    DWORD bits = 0;
    std::memcpy(&bits, &scaled, sizeof(bits));
    return bits;
}

}  // namespace

// A state past the table gets the same zero row as one without a counterpart, so callers have one
// case to test: d3dState equal to 0.
D3D9StateRow D3D9RenderStateRow(unsigned state) {
    return state < kRenderRows.size() ? kRenderRows[state] : D3D9StateRow{0, K::Unchanged};
}

D3D9StateRow D3D9SamplerStateRow(unsigned state) {
    return state < kSamplerRows.size() ? kSamplerRows[state] : D3D9StateRow{0, K::Unchanged};
}

DWORD TranslateD3D9Value(D3D9ValueKind kind, uint32_t value) {
    switch (kind) {
        case K::Boolean:
            return value != 0 ? 1 : 0;
        case K::Compare:
            return Map({kCompare, std::size(kCompare), "Unknown Compare Func %d", D3DCMP_ALWAYS}, value);
        case K::StencilOp:
            return Map({kStencilOp, std::size(kStencilOp), "Unknown stencil op %d", D3DSTENCILOP_KEEP}, value);
        case K::Blend:
            return Map({kBlend, std::size(kBlend), "Unknown blend %d", D3DBLEND_ONE}, value);
        case K::BlendOp:
            return Map({kBlendOp, std::size(kBlendOp), "Unknown blendop %d", D3DBLENDOP_ADD}, value);
        case K::Fill:
            return Map({kFill, std::size(kFill), "Unkown fill mode %d", D3DFILL_SOLID}, value);
        case K::DepthBias:
            return DepthBias(value);
        case K::Address:
            return Map({kAddress, std::size(kAddress), "Unknown texture address %d", D3DTADDRESS_CLAMP}, value);
        case K::Filter:
            return Map({kFilter, std::size(kFilter), "Unknown texture filter mode %d", D3DTEXF_POINT}, value);
        // The engine counts from 0 where Direct3D counts from 1: 0 becomes 1 and 15 becomes 16.
        case K::AnisotropyPlusOne:
            return value + 1;
        case K::Unchanged:
        default:
            return value;
    }
}

D3DPRIMITIVETYPE TranslateD3D9Primitive(uint32_t primitive) {
    return Map({kPrimitive, std::size(kPrimitive), "Unsupport prim type %d", D3DPT_TRIANGLELIST}, primitive);
}

// Direct3D names the winding to discard, so both inputs are needed. Culling front faces (1) with
// counter-clockwise fronts (1) discards counter-clockwise triangles; culling back faces (2) with
// the same fronts discards clockwise ones. A front face other than 1 counts as clockwise, and a
// cull mode other than 1 or 2 culls nothing.
DWORD D3D9CullMode(uint32_t cullMode, uint32_t frontFace) {
    const bool counterClockwise = frontFace == 1;
    if (cullMode == 1) {
        return counterClockwise ? D3DCULL_CCW : D3DCULL_CW;
    }
    if (cullMode == 2) {
        return counterClockwise ? D3DCULL_CW : D3DCULL_CCW;
    }
    return D3DCULL_NONE;
}

}  // namespace zubo::device
