/*
 * Answers the device's create, bind, constant and draw calls from argument checks and a few bound
 * pointers, and renders nothing. An API call first goes to Machine().Call, which records it and
 * may hand back a failure queued under its name; the call's own effects come after that. Texture,
 * buffer, declaration and shader bindings stay on the device, while sampler states, rectangles,
 * viewports and constants end in the record alone. The draws read the bindings, so a vertex
 * declaration, and for indexed draws an index buffer too, has to be set before them.
 */
#include <cstdio>
#include <string>

#include "platform/d3d9/d3d9_buffer.h"
#include "platform/d3d9/d3d9_device.h"
#include "platform/d3d9/d3d9_machine.h"
#include "platform/d3d9/d3d9_shader.h"
#include "platform/d3d9/d3d9_texture.h"

// The device's states, bindings, shader constants and draws.
namespace d3d9api {

namespace {

// A declaration longer than this has lost its end marker.
constexpr size_t kMaxElements = 64;
constexpr UINT kFloatRegisters = 256;
constexpr UINT kOtherRegisters = 16;

// Builds the argument text of a constant call from count * perRegister values: start 4 with one
// register of 1, 0, 0, 1 gives "4, [1, 0, 0, 1]". Null data gives an empty list, "4, []".
template <typename T>
std::string Registers(UINT start, const T* data, UINT count, UINT perRegister) {
    std::string text = std::to_string(start) + ", [";
    for (UINT i = 0; data != nullptr && i < count * perRegister; ++i) {
        char value[32];
        // %g keeps six significant digits, so an integer constant of 1234567 is recorded as
        // 1.23457e+06.
        std::snprintf(value, sizeof(value), "%g", static_cast<double>(data[i]));
        text += (i == 0 ? "" : ", ") + std::string(value);
    }
    return text + "]";
}

// Common body of the six constant setters. The values are read for the record before the range is
// tested, so non-null data must hold count * perRegister values even when the call is refused.
template <typename T>
HRESULT SetConstants(const char* name, UINT start, const T* data, UINT count, UINT perRegister, UINT registers) {
    const HRESULT injected = Machine().Call(name, Registers(start, data, count, perRegister));
    if (FAILED(injected)) {
        return injected;
    }
    // The sum is widened to 64 bits so that a large start cannot wrap round to a small one. With
    // 256 registers, start 252 and count 4 reach 256 and pass; start 253 reaches 257 and fails.
    return data == nullptr || uint64_t{start} + count > registers ? D3DERR_INVALIDCALL : D3D_OK;
}

}  // namespace

// Passes null to Hold for every binding the setters below can fill; a new kind of binding needs
// its own line here. The loops take references so that the slots themselves, not copies, reach
// Hold.
void IDirect3DDevice9::ReleaseBindings() {
    for (IDirect3DBaseTexture9*& texture : textures) {
        Hold(texture, nullptr);
    }
    for (IDirect3DVertexBuffer9*& stream : streams) {
        Hold(stream, nullptr);
    }
    Hold(indices, nullptr);
    Hold(declaration, nullptr);
    Hold(vertexShader, nullptr);
    Hold(pixelShader, nullptr);
}

// A null out pointer is answered before the queued failure, since there is nothing to clear.
// Otherwise the out pointer is null after any failure, injected or not.
HRESULT IDirect3DDevice9::CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                             IDirect3DVertexBuffer9** buffer, void* sharedHandle) {
    const HRESULT injected = Machine().Call("CreateVertexBuffer", FormatNumbers({length, usage, fvf, pool}));
    if (buffer == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *buffer = nullptr;
    if (FAILED(injected)) {
        return injected;
    }
    // Buffers stay below 256 MiB here.
    if (length == 0 || length > (1u << 28) || pool > D3DPOOL_SYSTEMMEM || sharedHandle != nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *buffer = new IDirect3DVertexBuffer9(length, usage, pool);
    return D3D_OK;
}

// Takes 16-bit indices only, which DrawIndexedPrimitive relies on when it turns an index position
// into a byte offset. Lengths from 1 to 1 << 28 = 268435456 bytes pass.
HRESULT IDirect3DDevice9::CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                            IDirect3DIndexBuffer9** buffer, void* sharedHandle) {
    const HRESULT injected = Machine().Call("CreateIndexBuffer", FormatNumbers({length, usage, format, pool}));
    if (buffer == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *buffer = nullptr;
    if (FAILED(injected)) {
        return injected;
    }
    if (length == 0 || length > (1u << 28) || format != D3DFMT_INDEX16 || pool > D3DPOOL_SYSTEMMEM ||
        sharedHandle != nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *buffer = new IDirect3DIndexBuffer9(length, usage, format, pool);
    return D3D_OK;
}

// Copies the elements up to and including the end marker, the one with Stream 0xFF, and hands the
// copy to the new declaration. A list of nothing but the marker is accepted; a null pointer leaves
// the copy empty and is refused.
HRESULT IDirect3DDevice9::CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements,
                                                  IDirect3DVertexDeclaration9** out) {
    std::vector<D3DVERTEXELEMENT9> read;
    // The <= leaves room for 64 elements and the marker after them. Without a bound, a list with
    // no marker would be read on and on.
    for (size_t i = 0; elements != nullptr && i <= kMaxElements; ++i) {
        read.push_back(elements[i]);
        if (elements[i].Stream == 0xFF) {
            break;
        }
    }
    std::string text;
    for (const D3DVERTEXELEMENT9& element : read) {
        text += (text.empty() ? "" : "; ") + FormatNumbers({element.Stream, element.Offset, element.Type,
                                                            element.Method, element.Usage, element.UsageIndex});
    }
    const HRESULT injected = Machine().Call("CreateVertexDeclaration", text);
    if (out == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *out = nullptr;
    if (FAILED(injected)) {
        return injected;
    }
    if (read.empty() || read.back().Stream != 0xFF) {
        return D3DERR_INVALIDCALL;
    }
    // The end marker is left out of this test, because D3DDECL_END carries the type
    // D3DDECLTYPE_UNUSED, which is refused here.
    for (size_t i = 0; i + 1 < read.size(); ++i) {
        if (read[i].Type >= D3DDECLTYPE_UNUSED || read[i].Stream >= kStreamCount) {
            return D3DERR_INVALIDCALL;
        }
    }
    *out = new IDirect3DVertexDeclaration9(std::move(read));
    return D3D_OK;
}

// An empty result from ReadShaderTokens means the byte code is refused. Apart from names and
// types, only 0xFFFE here and 0xFFFF in CreatePixelShader set the two methods apart.
HRESULT IDirect3DDevice9::CreateVertexShader(const DWORD* function, IDirect3DVertexShader9** shader) {
    const HRESULT injected = Machine().Call("CreateVertexShader");
    if (shader == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *shader = nullptr;
    if (FAILED(injected)) {
        return injected;
    }
    std::vector<DWORD> tokens = ReadShaderTokens(function, 0xFFFE);
    if (tokens.empty()) {
        return D3DERR_INVALIDCALL;
    }
    *shader = new IDirect3DVertexShader9(std::move(tokens));
    return D3D_OK;
}

HRESULT IDirect3DDevice9::CreatePixelShader(const DWORD* function, IDirect3DPixelShader9** shader) {
    const HRESULT injected = Machine().Call("CreatePixelShader");
    if (shader == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *shader = nullptr;
    if (FAILED(injected)) {
        return injected;
    }
    std::vector<DWORD> tokens = ReadShaderTokens(function, 0xFFFF);
    if (tokens.empty()) {
        return D3DERR_INVALIDCALL;
    }
    *shader = new IDirect3DPixelShader9(std::move(tokens));
    return D3D_OK;
}

// Only the sampler number is checked; type and value go into the record as they are.
HRESULT IDirect3DDevice9::SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) {
    const HRESULT injected = Machine().Call("SetSamplerState", FormatNumbers({sampler, type, value}));
    return FAILED(injected) ? injected : (sampler < kStageCount ? D3D_OK : D3DERR_INVALIDCALL);
}

// The edges are signed, so they go through std::to_string; FormatNumbers takes uint64_t, which
// cannot show a negative edge.
HRESULT IDirect3DDevice9::SetScissorRect(const RECT* rect) {
    const HRESULT injected = Machine().Call(
        "SetScissorRect", rect == nullptr ? "null"
                                          : std::to_string(rect->left) + ", " + std::to_string(rect->top) + ", " +
                                                std::to_string(rect->right) + ", " + std::to_string(rect->bottom));
    return FAILED(injected) ? injected : (rect != nullptr ? D3D_OK : D3DERR_INVALIDCALL);
}

// FormatNumbers has no fractions, so the depths are formatted apart: a 1280 x 720 viewport at the
// origin with depths 0 to 1 is recorded as "0, 0, 1280, 720, 0, 1".
HRESULT IDirect3DDevice9::SetViewport(const D3DVIEWPORT9* viewport) {
    std::string text = "null";
    if (viewport != nullptr) {
        char depths[64];
        std::snprintf(depths, sizeof(depths), ", %g, %g", viewport->MinZ, viewport->MaxZ);
        text = FormatNumbers({viewport->X, viewport->Y, viewport->Width, viewport->Height}) + depths;
    }
    const HRESULT injected = Machine().Call("SetViewport", text);
    return FAILED(injected) ? injected : (viewport != nullptr ? D3D_OK : D3DERR_INVALIDCALL);
}

// A failed call leaves the former binding in place. The stage has to be tested before Hold because
// it indexes the array.
HRESULT IDirect3DDevice9::SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) {
    const HRESULT injected = Machine().Call("SetTexture", std::to_string(stage) + ", " + FormatPointer(texture));
    if (FAILED(injected)) {
        return injected;
    }
    if (stage >= kStageCount) {
        return D3DERR_INVALIDCALL;
    }
    Hold(textures[stage], texture);
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetVertexDeclaration(IDirect3DVertexDeclaration9* bound) {
    const HRESULT injected = Machine().Call("SetVertexDeclaration", FormatPointer(bound));
    if (FAILED(injected)) {
        return injected;
    }
    Hold(declaration, bound);
    return D3D_OK;
}

// A null buffer clears the stream and skips the offset test. An offset equal to the buffer's
// length still passes, one byte more does not. Offset and stride are recorded but not kept with
// the binding.
HRESULT IDirect3DDevice9::SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset, UINT stride) {
    const HRESULT injected = Machine().Call("SetStreamSource", std::to_string(stream) + ", " + FormatPointer(buffer) +
                                                                   ", " + FormatNumbers({offset, stride}));
    if (FAILED(injected)) {
        return injected;
    }
    if (stream >= kStreamCount || (buffer != nullptr && offset > buffer->Length())) {
        return D3DERR_INVALIDCALL;
    }
    Hold(streams[stream], buffer);
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetStreamSourceFreq(UINT stream, UINT setting) {
    const HRESULT injected = Machine().Call("SetStreamSourceFreq", FormatNumbers({stream, setting}));
    return FAILED(injected) ? injected : (stream < kStreamCount ? D3D_OK : D3DERR_INVALIDCALL);
}

HRESULT IDirect3DDevice9::SetIndices(IDirect3DIndexBuffer9* buffer) {
    const HRESULT injected = Machine().Call("SetIndices", FormatPointer(buffer));
    if (FAILED(injected)) {
        return injected;
    }
    Hold(indices, buffer);
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetVertexShader(IDirect3DVertexShader9* shader) {
    const HRESULT injected = Machine().Call("SetVertexShader", FormatPointer(shader));
    if (FAILED(injected)) {
        return injected;
    }
    Hold(vertexShader, shader);
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetPixelShader(IDirect3DPixelShader9* shader) {
    const HRESULT injected = Machine().Call("SetPixelShader", FormatPointer(shader));
    if (FAILED(injected)) {
        return injected;
    }
    Hold(pixelShader, shader);
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetVertexShaderConstantF(UINT start, const float* data, UINT count) {
    return SetConstants("SetVertexShaderConstantF", start, data, count, 4, kFloatRegisters);
}

HRESULT IDirect3DDevice9::SetVertexShaderConstantI(UINT start, const int* data, UINT count) {
    return SetConstants("SetVertexShaderConstantI", start, data, count, 4, kOtherRegisters);
}

HRESULT IDirect3DDevice9::SetVertexShaderConstantB(UINT start, const int* data, UINT count) {
    return SetConstants("SetVertexShaderConstantB", start, data, count, 1, kOtherRegisters);
}

HRESULT IDirect3DDevice9::SetPixelShaderConstantF(UINT start, const float* data, UINT count) {
    return SetConstants("SetPixelShaderConstantF", start, data, count, 4, kFloatRegisters);
}

HRESULT IDirect3DDevice9::SetPixelShaderConstantI(UINT start, const int* data, UINT count) {
    return SetConstants("SetPixelShaderConstantI", start, data, count, 4, kOtherRegisters);
}

HRESULT IDirect3DDevice9::SetPixelShaderConstantB(UINT start, const int* data, UINT count) {
    return SetConstants("SetPixelShaderConstantB", start, data, count, 1, kOtherRegisters);
}

// Asks for a bound vertex declaration and a primitive type from point list to triangle fan;
// shaders, streams, start and count are not examined.
HRESULT IDirect3DDevice9::DrawPrimitive(D3DPRIMITIVETYPE type, UINT start, UINT count) {
    const HRESULT injected = Machine().Call("DrawPrimitive", FormatNumbers({type, start, count}));
    if (FAILED(injected)) {
        return injected;
    }
    return declaration != nullptr && type >= D3DPT_POINTLIST && type <= D3DPT_TRIANGLEFAN ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT IDirect3DDevice9::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT baseVertex, UINT minIndex, UINT vertices,
                                               UINT startIndex, UINT count) {
    const HRESULT injected =
        Machine().Call("DrawIndexedPrimitive", std::to_string(type) + ", " + std::to_string(baseVertex) + ", " +
                                                   FormatNumbers({minIndex, vertices, startIndex, count}));
    if (FAILED(injected)) {
        return injected;
    }
    // An index takes two bytes, so startIndex * 2 is where the first one begins, and that has to
    // lie inside the buffer: with 12 bytes, startIndex 5 gives 10 and passes, 6 gives 12 and
    // fails. The 64-bit product keeps a large startIndex from wrapping.
    return declaration != nullptr && indices != nullptr && type >= D3DPT_POINTLIST && type <= D3DPT_TRIANGLEFAN &&
                   uint64_t{startIndex} * 2 < indices->Length()
               ? D3D_OK
               : D3DERR_INVALIDCALL;
}

}  // namespace d3d9api
