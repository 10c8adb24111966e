#pragma once

#include <array>
#include <atomic>
#include <memory>

#include "platform/d3d9/d3d9_states.h"

namespace d3d9api {

class D3DUnknown;
class IDirect3DBaseTexture9;
class IDirect3DCubeTexture9;
class IDirect3DIndexBuffer9;
class IDirect3DPixelShader9;
class IDirect3DQuery9;
class IDirect3DSurface9;
class IDirect3DTexture9;
class IDirect3DVertexBuffer9;
class IDirect3DVertexDeclaration9;
class IDirect3DVertexShader9;
class IDirect3DVolumeTexture9;

// The device, as far as the engine calls it. Made by IDirect3D9::CreateDevice with a back buffer and an
// automatic depth surface; a device made directly has neither and serves texture creation only. Every call
// is recorded in the machine (d3d9_machine.h), which may also make it fail.
class IDirect3DDevice9 {
public:
    IDirect3DDevice9();
    explicit IDirect3DDevice9(const D3DPRESENT_PARAMETERS& params);
    IDirect3DDevice9(const IDirect3DDevice9&) = delete;
    IDirect3DDevice9& operator=(const IDirect3DDevice9&) = delete;
    ~IDirect3DDevice9();

    DWORD AddRef();
    DWORD Release();

    // Levels 0 asks for the full chain. Render-target and depth-stencil textures live in the default pool, where a
    // texture keeps Reset from succeeding while it lives; volumes are never render targets.
    HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                          IDirect3DTexture9** texture, void* sharedHandle);
    HRESULT CreateCubeTexture(UINT edge, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                              IDirect3DCubeTexture9** texture, void* sharedHandle);
    HRESULT CreateVolumeTexture(UINT width, UINT height, UINT depth, UINT levels, DWORD usage, D3DFORMAT format,
                                D3DPOOL pool, IDirect3DVolumeTexture9** texture, void* sharedHandle);
    HRESULT CreateRenderTarget(UINT width, UINT height, D3DFORMAT format, D3DMULTISAMPLE_TYPE multisample,
                               DWORD quality, int32_t lockable, IDirect3DSurface9** surface, void* sharedHandle);
    HRESULT CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format, D3DMULTISAMPLE_TYPE multisample,
                                      DWORD quality, int32_t discard, IDirect3DSurface9** surface, void* sharedHandle);
    HRESULT CreateOffscreenPlainSurface(UINT width, UINT height, D3DFORMAT format, D3DPOOL pool,
                                        IDirect3DSurface9** surface, void* sharedHandle);
    HRESULT CreateQuery(D3DQUERYTYPE type, IDirect3DQuery9** query);
    HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool, IDirect3DVertexBuffer9** buffer,
                               void* sharedHandle);
    HRESULT CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool, IDirect3DIndexBuffer9** buffer,
                              void* sharedHandle);
    // Elements up to the end marker; each must have a type.
    HRESULT CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements, IDirect3DVertexDeclaration9** declaration);
    HRESULT CreateVertexShader(const DWORD* function, IDirect3DVertexShader9** shader);
    HRESULT CreatePixelShader(const DWORD* function, IDirect3DPixelShader9** shader);

    // The lost state the machine scripts: D3D_OK, D3DERR_DEVICELOST or D3DERR_DEVICENOTRESET.
    HRESULT TestCooperativeLevel();
    // Fails while lost, and while a default-pool resource or an outside reference to the back buffer or the
    // automatic depth surface lives; otherwise makes them again for the new parameters.
    HRESULT Reset(D3DPRESENT_PARAMETERS* params);
    HRESULT Present(const RECT* source, const RECT* destination, void* window, const void* dirtyRegion);
    HRESULT BeginScene();
    HRESULT EndScene();
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value);
    HRESULT SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value);
    HRESULT SetScissorRect(const RECT* rect);
    HRESULT SetViewport(const D3DVIEWPORT9* viewport);

    // Bound objects are held with a reference until they are replaced, Reset runs or the device goes.
    HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture9* texture);
    HRESULT SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration);
    HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset, UINT stride);
    HRESULT SetStreamSourceFreq(UINT stream, UINT setting);
    HRESULT SetIndices(IDirect3DIndexBuffer9* buffer);
    HRESULT SetVertexShader(IDirect3DVertexShader9* shader);
    HRESULT SetPixelShader(IDirect3DPixelShader9* shader);
    // Registers from start; the record lists the values.
    HRESULT SetVertexShaderConstantF(UINT start, const float* data, UINT count);
    HRESULT SetVertexShaderConstantI(UINT start, const int* data, UINT count);
    HRESULT SetVertexShaderConstantB(UINT start, const int* data, UINT count);
    HRESULT SetPixelShaderConstantF(UINT start, const float* data, UINT count);
    HRESULT SetPixelShaderConstantI(UINT start, const int* data, UINT count);
    HRESULT SetPixelShaderConstantB(UINT start, const int* data, UINT count);
    // Need a declaration; indexed draws also indices.
    HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT start, UINT count);
    HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT baseVertex, UINT minIndex, UINT vertices, UINT startIndex,
                                 UINT count);

    // The bound surfaces, with a reference for the caller.
    HRESULT GetRenderTarget(DWORD index, IDirect3DSurface9** surface);
    HRESULT GetDepthStencilSurface(IDirect3DSurface9** surface);
    // Colour target 0 cannot be unbound.
    HRESULT SetRenderTarget(DWORD index, IDirect3DSurface9* surface);
    HRESULT SetDepthStencilSurface(IDirect3DSurface9* surface);
    // Fills the bound colour targets, and the bound depth surface, whole (no rectangles).
    HRESULT Clear(DWORD count, const void* rects, DWORD flags, DWORD color, float z, DWORD stencil);

    // A default-pool render target, not multisampled, into a system-memory surface of its size and format.
    HRESULT GetRenderTargetData(IDirect3DSurface9* target, IDirect3DSurface9* destination);
    // Same format; nearest pixel when the rectangles differ in size.
    HRESULT StretchRect(IDirect3DSurface9* source, const RECT* sourceRect, IDirect3DSurface9* destination,
                        const RECT* destinationRect, D3DTEXTUREFILTERTYPE filter);
    // A system-memory rectangle into a default-pool surface of the same format at a point.
    HRESULT UpdateSurface(IDirect3DSurface9* source, const RECT* sourceRect, IDirect3DSurface9* destination,
                          const POINT* point);

    // The surfaces bound now, without a reference.
    IDirect3DSurface9* BoundTarget(DWORD index) const { return targets[index]; }
    IDirect3DSurface9* BoundDepth() const { return depth; }
    IDirect3DBaseTexture9* BoundTexture(DWORD stage) const { return stage < kStageCount ? textures[stage] : nullptr; }
    IDirect3DVertexBuffer9* BoundStream(UINT stream) const { return stream < kStreamCount ? streams[stream] : nullptr; }
    IDirect3DIndexBuffer9* BoundIndices() const { return indices; }
    IDirect3DVertexDeclaration9* BoundDeclaration() const { return declaration; }
    IDirect3DPixelShader9* BoundPixelShader() const { return pixelShader; }
    const D3DPRESENT_PARAMETERS& Parameters() const { return parameters; }

    static constexpr DWORD kTargetCount = 4;
    static constexpr DWORD kStageCount = 16;
    static constexpr UINT kStreamCount = 16;

private:
    void MakeSurfaces();
    void ReleaseSurfaces();
    void ReleaseBindings();

    std::atomic<DWORD> references{1};
    D3DPRESENT_PARAMETERS parameters{};
    std::shared_ptr<std::atomic<int>> defaultPool = std::make_shared<std::atomic<int>>(0);
    IDirect3DSurface9* backBuffer = nullptr;
    IDirect3DSurface9* autoDepth = nullptr;
    std::array<IDirect3DSurface9*, kTargetCount> targets{};
    IDirect3DSurface9* depth = nullptr;
    std::array<IDirect3DBaseTexture9*, kStageCount> textures{};
    std::array<IDirect3DVertexBuffer9*, kStreamCount> streams{};
    IDirect3DIndexBuffer9* indices = nullptr;
    IDirect3DVertexDeclaration9* declaration = nullptr;
    IDirect3DVertexShader9* vertexShader = nullptr;
    IDirect3DPixelShader9* pixelShader = nullptr;
    HRESULT lostState = D3D_OK;
};

}  // namespace d3d9api
