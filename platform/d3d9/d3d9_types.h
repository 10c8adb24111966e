/*
 * Declares the Direct3D 9 integers, constants and structures that the rest of the d3d9 code
 * shares, without the platform's own headers. Enumerations are plain 32-bit integers, so the
 * compiler does not stop a value of one kind being passed as another. Result codes are signed,
 * which lets FAILED test the sign alone. The surface and volume code fills the lock structures,
 * and the shader reader relies on the version layout built here.
 */
#pragma once

#include <cstdint>

// The Direct3D 9 types and values the engine uses, in the sizes and numbers the interfaces carry.
namespace d3d9api {

using HRESULT = int32_t;
using DWORD = uint32_t;
using UINT = uint32_t;
using INT = int32_t;

// Values of the format enumeration; a four-character code is the little-endian value of its letters.
using D3DFORMAT = uint32_t;
// Names list the channels from the highest bits down, and their widths add up to the pixel size:
// R5G6B5 is 5 + 6 + 5 = 16 bits, the 2 bytes BytesPerPixel answers. A format added here also needs
// a case there or in BlockBytes, or surfaces of it get no memory.
inline constexpr D3DFORMAT D3DFMT_R8G8B8 = 20;
inline constexpr D3DFORMAT D3DFMT_A8R8G8B8 = 21;
inline constexpr D3DFORMAT D3DFMT_X8R8G8B8 = 22;
inline constexpr D3DFORMAT D3DFMT_R5G6B5 = 23;
inline constexpr D3DFORMAT D3DFMT_X1R5G5B5 = 24;
inline constexpr D3DFORMAT D3DFMT_A1R5G5B5 = 25;
inline constexpr D3DFORMAT D3DFMT_A4R4G4B4 = 26;
// An 8-bit format of alpha only; L8 below is the same size but holds luminance.
inline constexpr D3DFORMAT D3DFMT_A8 = 28;
inline constexpr D3DFORMAT D3DFMT_A8B8G8R8 = 32;
inline constexpr D3DFORMAT D3DFMT_X8B8G8R8 = 33;
inline constexpr D3DFORMAT D3DFMT_L8 = 50;
inline constexpr D3DFORMAT D3DFMT_A8L8 = 51;
inline constexpr D3DFORMAT D3DFMT_D32 = 71;
// The depth formats split their bits between depth, stencil and unused X bits: D15S1 fills 16 bits
// and D24X4S4 fills 32.
inline constexpr D3DFORMAT D3DFMT_D15S1 = 73;
inline constexpr D3DFORMAT D3DFMT_D24S8 = 75;
inline constexpr D3DFORMAT D3DFMT_D24X8 = 77;
inline constexpr D3DFORMAT D3DFMT_D24X4S4 = 79;
inline constexpr D3DFORMAT D3DFMT_D16 = 80;
// Each letter goes through uint8_t so that a negative char cannot spread its sign over the other
// bytes, and the last is widened before its shift so that it stays unsigned. 'D', 'X', 'T', '1'
// gives 0x31545844.
inline constexpr D3DFORMAT MakeFourCC(char a, char b, char c, char d) {
    return static_cast<uint8_t>(a) | static_cast<uint8_t>(b) << 8 | static_cast<uint8_t>(c) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(d)) << 24;
}
// Formats drivers answer for by code: a colour target that takes no memory, and a readable depth surface.
inline constexpr D3DFORMAT D3DFMT_NULL = MakeFourCC('N', 'U', 'L', 'L');
inline constexpr D3DFORMAT D3DFMT_INTZ = MakeFourCC('I', 'N', 'T', 'Z');
// Block-compressed formats: 4 x 4 pixels in 8 (DXT1) or 16 bytes.
inline constexpr D3DFORMAT D3DFMT_DXT1 = MakeFourCC('D', 'X', 'T', '1');
inline constexpr D3DFORMAT D3DFMT_DXT3 = MakeFourCC('D', 'X', 'T', '3');
inline constexpr D3DFORMAT D3DFMT_DXT5 = MakeFourCC('D', 'X', 'T', '5');
// For index buffers, not pixels: BytesPerPixel answers 0 for it.
inline constexpr D3DFORMAT D3DFMT_INDEX16 = 101;

using D3DPOOL = uint32_t;
// Default-pool resources must be released before a device Reset, which is why DefaultPoolMark
// counts them; managed and system-memory ones survive it.
inline constexpr D3DPOOL D3DPOOL_DEFAULT = 0;
inline constexpr D3DPOOL D3DPOOL_MANAGED = 1;
inline constexpr D3DPOOL D3DPOOL_SYSTEMMEM = 2;

// Usage values are bits that can be combined. The dynamic bit is what lets a default-pool texture
// level be locked, and what a discard lock requires.
inline constexpr DWORD D3DUSAGE_RENDERTARGET = 0x00000001;
inline constexpr DWORD D3DUSAGE_DEPTHSTENCIL = 0x00000002;
inline constexpr DWORD D3DUSAGE_DYNAMIC = 0x00000200;
inline constexpr DWORD D3DLOCK_READONLY = 0x0010;
inline constexpr DWORD D3DLOCK_NOSYSLOCK = 0x0800;
inline constexpr DWORD D3DLOCK_DISCARD = 0x2000;

using D3DRESOURCETYPE = uint32_t;
// The types here are what GetType and the surface description report.
inline constexpr D3DRESOURCETYPE D3DRTYPE_SURFACE = 1;
inline constexpr D3DRESOURCETYPE D3DRTYPE_TEXTURE = 3;
inline constexpr D3DRESOURCETYPE D3DRTYPE_VOLUMETEXTURE = 4;
inline constexpr D3DRESOURCETYPE D3DRTYPE_CUBETEXTURE = 5;

using D3DDEVTYPE = uint32_t;
inline constexpr D3DDEVTYPE D3DDEVTYPE_HAL = 1;
inline constexpr D3DDEVTYPE D3DDEVTYPE_REF = 2;

inline constexpr UINT D3D_SDK_VERSION = 32;
inline constexpr UINT D3DADAPTER_DEFAULT = 0;

// Bits that are combined for device creation, where exactly one of the three vertex processing
// modes must be chosen.
inline constexpr DWORD D3DCREATE_FPU_PRESERVE = 0x00000002;
inline constexpr DWORD D3DCREATE_MULTITHREADED = 0x00000004;
inline constexpr DWORD D3DCREATE_SOFTWARE_VERTEXPROCESSING = 0x00000020;
inline constexpr DWORD D3DCREATE_HARDWARE_VERTEXPROCESSING = 0x00000040;
inline constexpr DWORD D3DCREATE_MIXED_VERTEXPROCESSING = 0x00000080;

using D3DMULTISAMPLE_TYPE = uint32_t;
inline constexpr D3DMULTISAMPLE_TYPE D3DMULTISAMPLE_NONE = 0;

using D3DSWAPEFFECT = uint32_t;
inline constexpr D3DSWAPEFFECT D3DSWAPEFFECT_DISCARD = 1;
inline constexpr D3DSWAPEFFECT D3DSWAPEFFECT_FLIP = 2;
inline constexpr DWORD D3DPRESENTFLAG_DISCARD_DEPTHSTENCIL = 0x00000002;
inline constexpr UINT D3DPRESENT_INTERVAL_ONE = 0x00000001;
// Uses the top bit, so it has to stay in an unsigned type.
inline constexpr UINT D3DPRESENT_INTERVAL_IMMEDIATE = 0x80000000;

using D3DRENDERSTATETYPE = uint32_t;
inline constexpr D3DRENDERSTATETYPE D3DRS_CULLMODE = 22;
inline constexpr D3DRENDERSTATETYPE D3DRS_CLIPPING = 136;
inline constexpr D3DRENDERSTATETYPE D3DRS_LIGHTING = 137;
inline constexpr D3DRENDERSTATETYPE D3DRS_COLORVERTEX = 141;

// Bits that can be combined, to clear colour, depth and stencil in one call.
inline constexpr DWORD D3DCLEAR_TARGET = 0x00000001;
inline constexpr DWORD D3DCLEAR_ZBUFFER = 0x00000002;
inline constexpr DWORD D3DCLEAR_STENCIL = 0x00000004;

using D3DTEXTUREFILTERTYPE = uint32_t;
inline constexpr D3DTEXTUREFILTERTYPE D3DTEXF_NONE = 0;

using D3DQUERYTYPE = uint32_t;
inline constexpr D3DQUERYTYPE D3DQUERYTYPE_OCCLUSION = 9;
// Begin and end are separate bits, so Issue masks for this one instead of comparing the whole
// value.
inline constexpr DWORD D3DISSUE_END = 1 << 0;
inline constexpr DWORD D3DISSUE_BEGIN = 1 << 1;
// Has the same value as D3DISSUE_END but belongs to GetData's flags, not Issue's.
inline constexpr DWORD D3DGETDATA_FLUSH = 1 << 0;

using D3DCUBEMAP_FACES = uint32_t;

// Capability bits the engine reads.
inline constexpr DWORD D3DDEVCAPS_HWTRANSFORMANDLIGHT = 0x00010000;
inline constexpr DWORD D3DPMISCCAPS_TSSARGTEMP = 0x00000400;
inline constexpr DWORD D3DPMISCCAPS_PERSTAGECONSTANT = 0x00008000;
inline constexpr DWORD D3DPMISCCAPS_SEPARATEALPHABLEND = 0x00020000;
inline constexpr DWORD D3DPTADDRESSCAPS_BORDER = 0x08;
// Alone, this bit means texture sides must be powers of two. With the conditional bit below also
// set, other sizes are allowed under restrictions.
inline constexpr DWORD D3DPTEXTURECAPS_POW2 = 0x00000002;
inline constexpr DWORD D3DPTEXTURECAPS_NONPOW2CONDITIONAL = 0x00000100;
inline constexpr DWORD D3DSTENCILCAPS_TWOSIDED = 0x100;
inline constexpr DWORD D3DVS20CAPS_PREDICATION = 1 << 0;

inline constexpr HRESULT D3D_OK = 0;
inline constexpr HRESULT S_OK = 0;
// A success code that is not 0: FAILED lets it through, so a caller polling a query must compare
// with S_OK to know the data has arrived.
inline constexpr HRESULT S_FALSE = 1;
// Failure codes: severity bit, facility 0x876, code.
inline constexpr HRESULT MakeD3DHResult(uint32_t code) { return static_cast<HRESULT>(0x88760000u | code); }
// The codes are decimal: 2156 is 0x86C, so D3DERR_INVALIDCALL becomes 0x8876086C, negative as an
// HRESULT.
inline constexpr HRESULT D3DERR_OUTOFVIDEOMEMORY = MakeD3DHResult(380);
inline constexpr HRESULT D3DERR_DRIVERINTERNALERROR = MakeD3DHResult(2087);
inline constexpr HRESULT D3DERR_NOTFOUND = MakeD3DHResult(2150);
// A lost device cannot be reset yet; the not-reset code that follows means it now can be.
inline constexpr HRESULT D3DERR_DEVICELOST = MakeD3DHResult(2152);
inline constexpr HRESULT D3DERR_DEVICENOTRESET = MakeD3DHResult(2153);
inline constexpr HRESULT D3DERR_NOTAVAILABLE = MakeD3DHResult(2154);
inline constexpr HRESULT D3DERR_INVALIDCALL = MakeD3DHResult(2156);

inline constexpr bool FAILED(HRESULT result) { return result < 0; }

// Right and bottom lie one past the last pixel, so the width is right - left. RectInside fills it
// by position, which ties it to this field order.
struct RECT {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

struct POINT {
    int32_t x;
    int32_t y;
};

// Pitch is the step in bytes from one row to the next, padding included; for block formats a row
// is a row of blocks.
struct D3DLOCKED_RECT {
    INT Pitch;
    void* pBits;
};

// Ends are exclusive as in RECT, but the depth pair comes last, and LockBox's default box is
// written in that order. The fields are unsigned, so no check for negatives is needed.
struct D3DBOX {
    UINT Left;
    UINT Top;
    UINT Right;
    UINT Bottom;
    UINT Front;
    UINT Back;
};

// Pixel (x, y, z) lies z * SlicePitch + y * RowPitch + x * pixel size bytes past the start of the
// locked box.
struct D3DLOCKED_BOX {
    INT RowPitch;
    INT SlicePitch;
    void* pBits;
};

struct D3DDISPLAYMODE {
    UINT Width;
    UINT Height;
    UINT RefreshRate;
    D3DFORMAT Format;
};

// The texts are fixed arrays, so whoever fills them must leave room for the ending zero.
struct D3DADAPTER_IDENTIFIER9 {
    char Driver[512];
    char Description[512];
    char DeviceName[32];
    uint64_t DriverVersion;
    DWORD VendorId;
    DWORD DeviceId;
    DWORD SubSysId;
    DWORD Revision;
};

struct D3DVSHADERCAPS2_0 {
    DWORD Caps;
    INT DynamicFlowControlDepth;
    INT NumTemps;
    INT StaticFlowControlDepth;
};

struct D3DPSHADERCAPS2_0 {
    DWORD Caps;
    INT DynamicFlowControlDepth;
    INT NumTemps;
    INT StaticFlowControlDepth;
    INT NumInstructionSlots;
};

// The capability fields the engine reads.
struct D3DCAPS9 {
    DWORD DevCaps;
    DWORD PrimitiveMiscCaps;
    DWORD TextureCaps;
    DWORD TextureAddressCaps;
    DWORD StencilCaps;
    DWORD MaxTextureWidth;
    DWORD MaxAnisotropy;
    DWORD MaxTextureBlendStages;
    DWORD MaxActiveLights;
    DWORD MaxUserClipPlanes;
    DWORD MaxVertexBlendMatrices;
    float MaxPointSize;
    DWORD VertexShaderVersion;
    DWORD MaxVertexShaderConst;
    DWORD PixelShaderVersion;
    DWORD NumSimultaneousRTs;
    D3DVSHADERCAPS2_0 VS20Caps;
    D3DPSHADERCAPS2_0 PS20Caps;
};

// Major goes in bits 8 to 15 and minor below it: version 3.0 gives 0xFFFE0300. The high half is
// the stage that ReadShaderTokens compares; pixel shaders differ only there. A minor above 255
// would run into the major.
inline constexpr DWORD D3DVS_VERSION(DWORD major, DWORD minor) { return 0xFFFE0000u | major << 8 | minor; }
inline constexpr DWORD D3DPS_VERSION(DWORD major, DWORD minor) { return 0xFFFF0000u | major << 8 | minor; }

struct D3DPRESENT_PARAMETERS {
    UINT BackBufferWidth;
    UINT BackBufferHeight;
    D3DFORMAT BackBufferFormat;
    UINT BackBufferCount;
    D3DMULTISAMPLE_TYPE MultiSampleType;
    DWORD MultiSampleQuality;
    D3DSWAPEFFECT SwapEffect;
    void* hDeviceWindow;
    // The two switches are 32-bit integers rather than bool, to keep the size the interface's BOOL
    // has.
    int32_t Windowed;
    int32_t EnableAutoDepthStencil;
    D3DFORMAT AutoDepthStencilFormat;
    DWORD Flags;
    UINT FullScreen_RefreshRateInHz;
    UINT PresentationInterval;
};

// Describes one surface. LockRect reads the pool, format and size from it; the pitch is not part
// of it and comes from the surface itself.
struct D3DSURFACE_DESC {
    D3DFORMAT Format;
    D3DRESOURCETYPE Type;
    DWORD Usage;
    D3DPOOL Pool;
    D3DMULTISAMPLE_TYPE MultiSampleType;
    DWORD MultiSampleQuality;
    UINT Width;
    UINT Height;
};

}  // namespace d3d9api
