/*
 * Carries out Direct3D 9 device calls on surfaces held in memory. From CreateTexture on, each call
 * here first goes to the shared machine object, which records it and may hand back a failure; then
 * the arguments are checked and the work is done. The device keeps its own references to the back
 * buffer and automatic depth surface and further ones for whatever is bound. Resources of the
 * default pool share a counter with it, and Reset goes through only when that counter is zero. The
 * lost state links TestCooperativeLevel, Present and Reset.
 */
#include "platform/d3d9/d3d9_device.h"

#include <cstring>
#include <string>

#include "platform/d3d9/d3d9_machine.h"
#include "platform/d3d9/d3d9_query.h"
#include "platform/d3d9/d3d9_surface.h"
#include "platform/d3d9/d3d9_texture.h"
#include "platform/d3d9/d3d9_volume_texture.h"

namespace d3d9api {

namespace {

// The largest side a texture or surface may have.
constexpr UINT kMaxSize = 16384;

bool SizeFits(UINT width, UINT height) { return width != 0 && height != 0 && width <= kMaxSize && height <= kMaxSize; }

// What a texture description needs; levels 0 becomes the full chain.
bool TextureFits(UINT width, UINT height, UINT depth, UINT* levels, DWORD usage, D3DFORMAT format, D3DPOOL pool) {
    // A format is known when it has a size per pixel or per compressed block. The limit of 2^26
    // texels holds for flat textures too: 8192 x 8192 just passes, 16384 x 8192 does not. Sides
    // are checked before the product, which keeps it within 64 bits. Anything to be rendered to
    // must be uncompressed and in the default pool.
    const bool known = BytesPerPixel(format) != 0 || BlockBytes(format) != 0;
    const bool renderable = (usage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL)) != 0;
    // Volumes stay small: their memory grows with the cube of the side.
    if (!SizeFits(width, height) || depth == 0 || uint64_t{width} * height * depth > (uint64_t{1} << 26) || !known ||
        pool > D3DPOOL_SYSTEMMEM || (renderable && (pool != D3DPOOL_DEFAULT || BlockBytes(format) != 0))) {
        return false;
    }
    // The level count is written back through the pointer, so the caller builds the texture with
    // the real number after asking for 0. More levels than the full chain are refused.
    const UINT full = FullLevelCount(width, height, depth);
    if (*levels == 0) {
        *levels = full;
    }
    return *levels <= full;
}

D3DSURFACE_DESC Describe(UINT width, UINT height, D3DFORMAT format, DWORD usage, D3DPOOL pool,
                         D3DMULTISAMPLE_TYPE multisample, DWORD quality) {
    D3DSURFACE_DESC desc{};
    desc.Format = format;
    desc.Type = D3DRTYPE_SURFACE;
    desc.Usage = usage;
    desc.Pool = pool;
    desc.MultiSampleType = multisample;
    desc.MultiSampleQuality = quality;
    desc.Width = width;
    desc.Height = height;
    return desc;
}

// Copies the first bytes of value into each pixel, as many as a pixel has. A pixel must not be
// larger than the four bytes of value, which Clear ensures before calling. A surface without pixel
// memory is left alone.
void Fill(IDirect3DSurface9& surface, uint32_t value) {
    if (surface.Pixels() == nullptr) {
        return;
    }
    const UINT bytes = surface.PixelBytes();
    for (UINT y = 0; y < surface.Desc().Height; ++y) {
        // Rows are reached through the pitch, which need not equal width times pixel size.
        uint8_t* row = surface.Pixels() + static_cast<size_t>(y) * surface.Pitch();
        for (UINT x = 0; x < surface.Desc().Width; ++x) {
            std::memcpy(row + x * bytes, &value, bytes);
        }
    }
}

}  // namespace

// Leaves the surface pointers null and the parameters zeroed. Reset copes with that state, and a
// successful one creates the surfaces.
IDirect3DDevice9::IDirect3DDevice9() = default;

IDirect3DDevice9::IDirect3DDevice9(const D3DPRESENT_PARAMETERS& params) : parameters(params) { MakeSurfaces(); }

IDirect3DDevice9::~IDirect3DDevice9() {
    ReleaseBindings();
    ReleaseSurfaces();
}

DWORD IDirect3DDevice9::AddRef() { return ++references; }

// The new count is kept in a local because the object may be gone by the return; reading the
// member again after the delete would touch freed memory. The count starts at 1 for the creator,
// so the device must live on the heap when it is released this way.
DWORD IDirect3DDevice9::Release() {
    const DWORD left = --references;
    if (left == 0) {
        delete this;
    }
    return left;
}

// Overwrites backBuffer and autoDepth without releasing what they held, so both must be null on
// entry. The constructor meets that by the member defaults, Reset by calling ReleaseSurfaces
// first. The null passed as the last argument keeps these surfaces out of the default-pool count.
void IDirect3DDevice9::MakeSurfaces() {
    const D3DPRESENT_PARAMETERS& p = parameters;
    // Back buffers and the automatic depth surface do not count as default-pool resources: Reset remakes them.
    backBuffer =
        new IDirect3DSurface9(Describe(p.BackBufferWidth, p.BackBufferHeight, p.BackBufferFormat, D3DUSAGE_RENDERTARGET,
                                       D3DPOOL_DEFAULT, p.MultiSampleType, p.MultiSampleQuality),
                              false, nullptr);
    // This binding is the second reference to the back buffer, next to the one in backBuffer.
    // Reset counts on exactly these two.
    Hold(targets[0], backBuffer);
    if (p.EnableAutoDepthStencil != 0) {
        autoDepth = new IDirect3DSurface9(
            Describe(p.BackBufferWidth, p.BackBufferHeight, p.AutoDepthStencilFormat, D3DUSAGE_DEPTHSTENCIL,
                     D3DPOOL_DEFAULT, p.MultiSampleType, p.MultiSampleQuality),
            false, nullptr);
        Hold(depth, autoDepth);
    }
}

// Drops the bindings as well as the device's own references and leaves the pointers null. A
// surface that someone else still references lives on after this.
void IDirect3DDevice9::ReleaseSurfaces() {
    for (IDirect3DSurface9*& target : targets) {
        Hold(target, nullptr);
    }
    Hold(depth, nullptr);
    Hold(backBuffer, nullptr);
    Hold(autoDepth, nullptr);
}

HRESULT IDirect3DDevice9::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                                        D3DPOOL pool, IDirect3DTexture9** texture, void* sharedHandle) {
    // The call is recorded before any check, so bad calls show up too, and with levels as the
    // caller gave it: a request for 0 is recorded as 0. The other creation methods follow the same
    // order: record, refuse a null result pointer, clear the result, return an injected failure,
    // check the arguments, create.
    const HRESULT injected =
        Machine().Call("CreateTexture", FormatNumbers({width, height, levels, usage, format, pool}));
    if (texture == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *texture = nullptr;
    if (FAILED(injected)) {
        return injected;
    }
    // Shared handles are not supported, so anything but null is refused. TextureFits may change
    // levels here, which is why it must run before the texture is made.
    if (!TextureFits(width, height, 1, &levels, usage, format, pool) || sharedHandle != nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *texture = new IDirect3DTexture9(width, height, levels, usage, format, pool,
                                     pool == D3DPOOL_DEFAULT ? defaultPool : nullptr);
    return D3D_OK;
}

HRESULT IDirect3DDevice9::CreateCubeTexture(UINT edge, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                            IDirect3DCubeTexture9** texture, void* sharedHandle) {
    const HRESULT injected = Machine().Call("CreateCubeTexture", FormatNumbers({edge, levels, usage, format, pool}));
    if (texture == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *texture = nullptr;
    if (FAILED(injected)) {
        return injected;
    }
    // A cube's faces are square, so the edge serves as both width and height and the texel limit
    // applies to a single face.
    if (!TextureFits(edge, edge, 1, &levels, usage, format, pool) || sharedHandle != nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *texture =
        new IDirect3DCubeTexture9(edge, levels, usage, format, pool, pool == D3DPOOL_DEFAULT ? defaultPool : nullptr);
    return D3D_OK;
}

HRESULT IDirect3DDevice9::CreateVolumeTexture(UINT width, UINT height, UINT depth, UINT levels, DWORD usage,
                                              D3DFORMAT format, D3DPOOL pool, IDirect3DVolumeTexture9** texture,
                                              void* sharedHandle) {
    const HRESULT injected =
        Machine().Call("CreateVolumeTexture", FormatNumbers({width, height, depth, levels, usage, format, pool}));
    if (texture == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *texture = nullptr;
    if (FAILED(injected)) {
        return injected;
    }
    // Stricter than for flat textures: with the default pool refused as well, only managed and
    // system memory remain, so no pool counter is handed over. Block-compressed formats pass
    // TextureFits but fail here, as they have no size per pixel.
    if (!TextureFits(width, height, depth, &levels, usage, format, pool) || sharedHandle != nullptr ||
        pool == D3DPOOL_DEFAULT || (usage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL)) != 0 ||
        BytesPerPixel(format) == 0) {
        return D3DERR_INVALIDCALL;
    }
    *texture = new IDirect3DVolumeTexture9(width, height, depth, levels, usage, format, pool);
    return D3D_OK;
}

HRESULT IDirect3DDevice9::CreateRenderTarget(UINT width, UINT height, D3DFORMAT format, D3DMULTISAMPLE_TYPE multisample,
                                             DWORD quality, int32_t lockable, IDirect3DSurface9** surface,
                                             void* sharedHandle) {
    const HRESULT injected =
        Machine().Call("CreateRenderTarget",
                       FormatNumbers({width, height, format, multisample, quality, static_cast<uint64_t>(lockable)}));
    if (surface == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *surface = nullptr;
    if (FAILED(injected)) {
        return injected;
    }
    // D3DFMT_NULL is let through by name, even with no bytes per pixel. The surface is always in
    // the default pool, so it gets the counter and must be released before Reset can succeed.
    if (!SizeFits(width, height) || sharedHandle != nullptr || (BytesPerPixel(format) == 0 && format != D3DFMT_NULL)) {
        return D3DERR_INVALIDCALL;
    }
    *surface = new IDirect3DSurface9(
        Describe(width, height, format, D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT, multisample, quality), lockable != 0,
        defaultPool);
    return D3D_OK;
}

HRESULT IDirect3DDevice9::CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format,
                                                    D3DMULTISAMPLE_TYPE multisample, DWORD quality, int32_t discard,
                                                    IDirect3DSurface9** surface, void* sharedHandle) {
    const HRESULT injected =
        Machine().Call("CreateDepthStencilSurface",
                       FormatNumbers({width, height, format, multisample, quality, static_cast<uint64_t>(discard)}));
    if (surface == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *surface = nullptr;
    if (FAILED(injected)) {
        return injected;
    }
    // The discard argument is only recorded; it has no effect on the surface. Unlike for a render
    // target, D3DFMT_NULL gets no exception here.
    if (!SizeFits(width, height) || sharedHandle != nullptr || BytesPerPixel(format) == 0) {
        return D3DERR_INVALIDCALL;
    }
    *surface = new IDirect3DSurface9(
        Describe(width, height, format, D3DUSAGE_DEPTHSTENCIL, D3DPOOL_DEFAULT, multisample, quality), false,
        defaultPool);
    return D3D_OK;
}

HRESULT IDirect3DDevice9::CreateOffscreenPlainSurface(UINT width, UINT height, D3DFORMAT format, D3DPOOL pool,
                                                      IDirect3DSurface9** surface, void* sharedHandle) {
    const HRESULT injected =
        Machine().Call("CreateOffscreenPlainSurface", FormatNumbers({width, height, format, pool}));
    if (surface == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *surface = nullptr;
    if (FAILED(injected)) {
        return injected;
    }
    // Plain surfaces have usage 0, so SetRenderTarget and SetDepthStencilSurface turn them down.
    // In system memory they can receive GetRenderTargetData or be the source of UpdateSurface;
    // only those in the default pool count against Reset.
    if (!SizeFits(width, height) || sharedHandle != nullptr || BytesPerPixel(format) == 0 || pool == D3DPOOL_MANAGED) {
        return D3DERR_INVALIDCALL;
    }
    *surface = new IDirect3DSurface9(Describe(width, height, format, 0, pool, D3DMULTISAMPLE_NONE, 0), true,
                                     pool == D3DPOOL_DEFAULT ? defaultPool : nullptr);
    return D3D_OK;
}

HRESULT IDirect3DDevice9::CreateQuery(D3DQUERYTYPE type, IDirect3DQuery9** query) {
    const HRESULT injected = Machine().Call("CreateQuery", FormatNumbers({type}));
    if (query == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *query = nullptr;
    if (FAILED(injected)) {
        return injected;
    }
    // A type other than occlusion gets D3DERR_NOTAVAILABLE rather than D3DERR_INVALIDCALL, so a
    // caller can tell a missing feature from a bad argument. The query's behaviour comes from the
    // values set in the machine at this moment.
    if (type != D3DQUERYTYPE_OCCLUSION) {
        return D3DERR_NOTAVAILABLE;
    }
    *query = new IDirect3DQuery9(Machine().queryBusyCount, Machine().queryResult);
    return D3D_OK;
}

HRESULT IDirect3DDevice9::TestCooperativeLevel() {
    D3D9Machine& machine = Machine();
    const HRESULT injected = machine.Call("TestCooperativeLevel");
    // Each call takes one scripted level, even when an injected failure hides it from the caller.
    // Once the script is empty the last level stays: with D3DERR_DEVICELOST and
    // D3DERR_DEVICENOTRESET queued, the first call returns the former, and later ones the latter
    // until Reset succeeds.
    if (!machine.cooperativeLevels.empty()) {
        lostState = machine.cooperativeLevels.front();
        machine.cooperativeLevels.pop_front();
    }
    return FAILED(injected) ? injected : lostState;
}

HRESULT IDirect3DDevice9::Reset(D3DPRESENT_PARAMETERS* params) {
    const HRESULT injected = Machine().Call(
        "Reset", params == nullptr ? "null" : FormatNumbers({params->BackBufferWidth, params->BackBufferHeight}));
    // Up to here and through the next check nothing has changed, so a failure leaves all bindings
    // in place. A failure further down comes after they have been dropped.
    if (FAILED(injected)) {
        return injected;
    }
    if (params == nullptr || lostState == D3DERR_DEVICELOST) {
        return params == nullptr ? D3DERR_INVALIDCALL : D3DERR_DEVICELOST;
    }
    // Reset unbinds everything itself; what else holds the surfaces must have let go.
    ReleaseBindings();
    // Extra targets are unbound and the device's own surfaces bound again. This lets go of any
    // surface the caller had bound, which could otherwise keep the default-pool count above zero,
    // and brings the back buffer and automatic depth surface to the two references the next check
    // expects.
    for (DWORD index = 1; index < kTargetCount; ++index) {
        Hold(targets[index], nullptr);
    }
    Hold(targets[0], backBuffer);
    Hold(depth, autoDepth);
    const auto outsideReferences = [](IDirect3DSurface9* surface) {
        // The device holds two: its own and the binding.
        return surface != nullptr && surface->References() > 2;
    };
    // One surface obtained from GetRenderTarget and not released makes three references and fails
    // the Reset. The device then counts as not reset, so Present fails until a later Reset
    // succeeds.
    if (*defaultPool != 0 || outsideReferences(backBuffer) || outsideReferences(autoDepth)) {
        lostState = D3DERR_DEVICENOTRESET;
        return D3DERR_INVALIDCALL;
    }
    // The old surfaces must go before the new parameters are used, because MakeSurfaces overwrites
    // the pointers.
    ReleaseSurfaces();
    parameters = *params;
    MakeSurfaces();
    lostState = D3D_OK;
    return D3D_OK;
}

// Shows nothing; the rectangles and region are ignored and the window is only recorded. A device
// waiting for Reset is reported as lost too, so callers have to ask TestCooperativeLevel which of
// the two it is.
HRESULT IDirect3DDevice9::Present(const RECT*, const RECT*, void* window, const void*) {
    const HRESULT injected = Machine().Call("Present", FormatPointer(window));
    if (FAILED(injected)) {
        return injected;
    }
    return lostState == D3D_OK ? D3D_OK : D3DERR_DEVICELOST;
}

HRESULT IDirect3DDevice9::BeginScene() { return Machine().Call("BeginScene"); }

HRESULT IDirect3DDevice9::EndScene() { return Machine().Call("EndScene"); }

// The value is recorded but not kept in the device, so it has no influence on Clear or the copying
// methods.
HRESULT IDirect3DDevice9::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
    return Machine().Call("SetRenderState", FormatNumbers({state, value}));
}

HRESULT IDirect3DDevice9::GetRenderTarget(DWORD index, IDirect3DSurface9** surface) {
    const HRESULT injected = Machine().Call("GetRenderTarget", FormatNumbers({index}));
    if (surface == nullptr || index >= kTargetCount) {
        return D3DERR_INVALIDCALL;
    }
    *surface = nullptr;
    if (FAILED(injected)) {
        return injected;
    }
    // An empty slot is an error of its own, D3DERR_NOTFOUND, and leaves the caller's pointer null.
    // Slots 1 to 3 are empty until SetRenderTarget fills them.
    if (targets[index] == nullptr) {
        return D3DERR_NOTFOUND;
    }
    // The caller receives a reference and must release it, or Reset will find the back buffer
    // still in use.
    Hold(*surface, targets[index]);
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetDepthStencilSurface(IDirect3DSurface9** surface) {
    const HRESULT injected = Machine().Call("GetDepthStencilSurface");
    if (surface == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *surface = nullptr;
    if (FAILED(injected)) {
        return injected;
    }
    // Happens when the device was made without an automatic depth surface or when
    // SetDepthStencilSurface was given null.
    if (depth == nullptr) {
        return D3DERR_NOTFOUND;
    }
    Hold(*surface, depth);
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetRenderTarget(DWORD index, IDirect3DSurface9* surface) {
    const HRESULT injected = Machine().Call("SetRenderTarget", std::to_string(index) + ", " + FormatPointer(surface));
    if (FAILED(injected)) {
        return injected;
    }
    // The index is tested first and the usage flag is read only for a surface that is not null.
    // Null is accepted for targets 1 to 3 and empties them.
    if (index >= kTargetCount || (index == 0 && surface == nullptr) ||
        (surface != nullptr && (surface->Desc().Usage & D3DUSAGE_RENDERTARGET) == 0)) {
        return D3DERR_INVALIDCALL;
    }
    Hold(targets[index], surface);
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetDepthStencilSurface(IDirect3DSurface9* surface) {
    const HRESULT injected = Machine().Call("SetDepthStencilSurface", FormatPointer(surface));
    if (FAILED(injected)) {
        return injected;
    }
    // Null is allowed and leaves no depth surface bound. Otherwise the surface must have been
    // created for depth use; a render target is refused.
    if (surface != nullptr && (surface->Desc().Usage & D3DUSAGE_DEPTHSTENCIL) == 0) {
        return D3DERR_INVALIDCALL;
    }
    Hold(depth, surface);
    return D3D_OK;
}

HRESULT IDirect3DDevice9::Clear(DWORD count, const void* rects, DWORD flags, DWORD color, float z, DWORD stencil) {
    const HRESULT injected = Machine().Call("Clear", FormatNumbers({count, flags, color, stencil}));
    if (FAILED(injected)) {
        return injected;
    }
    // Clearing by rectangles is not offered, so a count or a rectangle pointer is refused before
    // any pixel changes.
    if (count != 0 || rects != nullptr) {
        return D3DERR_INVALIDCALL;
    }
    if ((flags & D3DCLEAR_TARGET) != 0) {
        for (IDirect3DSurface9* target : targets) {
            // The colour is a 32-bit value, so it is written only to targets with four-byte
            // pixels. Targets with another pixel size keep their contents, and the call still
            // succeeds.
            if (target != nullptr && target->PixelBytes() == 4) {
                Fill(*target, color);
            }
        }
    }
    if ((flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) != 0 && depth != nullptr && depth->PixelBytes() == 4) {
        // 24 depth bits above 8 stencil bits.
        const float clamped = z < 0.0f ? 0.0f : (z > 1.0f ? 1.0f : z);
        Fill(*depth, static_cast<uint32_t>(clamped * 0xFFFFFF + 0.5f) << 8 | (stencil & 0xFF));
    }
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetRenderTargetData(IDirect3DSurface9* target, IDirect3DSurface9* destination) {
    const HRESULT injected =
        Machine().Call("GetRenderTargetData", FormatPointer(target) + ", " + FormatPointer(destination));
    if (FAILED(injected)) {
        return injected;
    }
    if (target == nullptr || destination == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    const D3DSURFACE_DESC& from = target->Desc();
    const D3DSURFACE_DESC& to = destination->Desc();
    // The target's pool needs no test of its own: the creation methods above allow render-target
    // usage only in the default pool. The sizes must agree because the whole surface is copied
    // pixel for pixel, with the same rectangle on both sides.
    if ((from.Usage & D3DUSAGE_RENDERTARGET) == 0 || from.MultiSampleType != D3DMULTISAMPLE_NONE ||
        to.Pool != D3DPOOL_SYSTEMMEM || from.Width != to.Width || from.Height != to.Height ||
        from.Format != to.Format) {
        return D3DERR_INVALIDCALL;
    }
    const RECT whole{0, 0, static_cast<int32_t>(from.Width), static_cast<int32_t>(from.Height)};
    StretchPixels(*target, whole, *destination, whole);
    return D3D_OK;
}

HRESULT IDirect3DDevice9::StretchRect(IDirect3DSurface9* source, const RECT* sourceRect, IDirect3DSurface9* destination,
                                      const RECT* destinationRect, D3DTEXTUREFILTERTYPE filter) {
    const HRESULT injected = Machine().Call(
        "StretchRect", FormatPointer(source) + ", " + FormatPointer(destination) + ", " + std::to_string(filter));
    if (FAILED(injected)) {
        return injected;
    }
    RECT from{};
    RECT to{};
    // The order of the tests matters: both pointers are checked before any description is read,
    // and the rectangles come last, filling from and to as they pass. The source may be
    // multisampled, the destination may not. The filter is recorded but does not affect the copy.
    if (source == nullptr || destination == nullptr || source->Desc().Format != destination->Desc().Format ||
        source->Desc().Pool != D3DPOOL_DEFAULT || destination->Desc().Pool != D3DPOOL_DEFAULT ||
        destination->Desc().MultiSampleType != D3DMULTISAMPLE_NONE ||
        !RectInside(sourceRect, source->Desc().Width, source->Desc().Height, &from) ||
        !RectInside(destinationRect, destination->Desc().Width, destination->Desc().Height, &to)) {
        return D3DERR_INVALIDCALL;
    }
    StretchPixels(*source, from, *destination, to);
    return D3D_OK;
}

HRESULT IDirect3DDevice9::UpdateSurface(IDirect3DSurface9* source, const RECT* sourceRect,
                                        IDirect3DSurface9* destination, const POINT* point) {
    const HRESULT injected = Machine().Call("UpdateSurface", FormatPointer(source) + ", " + FormatPointer(destination));
    if (FAILED(injected)) {
        return injected;
    }
    RECT from{};
    // The copy goes one way only, from system memory to the default pool, the reverse of
    // GetRenderTargetData.
    if (source == nullptr || destination == nullptr || source->Desc().Format != destination->Desc().Format ||
        source->Desc().Pool != D3DPOOL_SYSTEMMEM || destination->Desc().Pool != D3DPOOL_DEFAULT ||
        !RectInside(sourceRect, source->Desc().Width, source->Desc().Height, &from)) {
        return D3DERR_INVALIDCALL;
    }
    const POINT at = point == nullptr ? POINT{0, 0} : *point;
    const UINT width = destination->Desc().Width;
    const UINT height = destination->Desc().Height;
    // Checking the point before the corner is computed keeps the sums below small. A point on the
    // right or bottom edge passes here and is left to the rectangle check.
    if (at.x < 0 || at.y < 0 || static_cast<UINT>(at.x) > width || static_cast<UINT>(at.y) > height) {
        return D3DERR_INVALIDCALL;
    }
    // The destination takes the source rectangle's size, so nothing is scaled: 64 x 32 pixels
    // placed at (100, 50) cover 100 to 164 across and 50 to 82 down. A rectangle reaching past the
    // destination is refused, not clipped.
    const RECT to{at.x, at.y, at.x + (from.right - from.left), at.y + (from.bottom - from.top)};
    RECT checked{};
    if (!RectInside(&to, width, height, &checked)) {
        return D3DERR_INVALIDCALL;
    }
    StretchPixels(*source, from, *destination, to);
    return D3D_OK;
}

}  // namespace d3d9api
