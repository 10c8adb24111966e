#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "platform/d3d9/d3d9_device.h"
#include "platform/d3d9/d3d9_texture.h"
#include "platform/d3d9/d3d9_types.h"

namespace d3d9api {
namespace {

// A header that can't be opened gives an empty string, not an error. The caller's emptiness check
// then fires only if nothing was read from the three headers; a single missing one shows up later
// as a name that HeaderValue can't find.
std::string ReadHeader(const char* name) {
    std::ifstream in(std::string(ZUBO_MINGW_INCLUDE) + "/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A value as mingw-w64's headers give it: a macro, an enumerator or a failure code of the D3D facility.
bool HeaderValue(const std::string& text, const std::string& name, int64_t* value) {
    // The three patterns are tried in turn and the first hit wins; value is written only on a hit.
    // The name goes into each pattern unescaped, which works because the table's names hold just
    // letters, digits and underscores.
    std::smatch match;
    const std::regex failure("#define\\s+" + name + "\\s+MAKE_D3DHRESULT\\(\\s*(\\d+)\\s*\\)");
    // The code is joined to the facility bits and then narrowed to a signed 32-bit number, so it
    // comes out negative, as a failing HRESULT does when widened to 64 bits. For example 2156 is
    // 0x86C, giving 0x8876086C.
    if (std::regex_search(text, match, failure)) {
        *value = static_cast<int32_t>(0x88760000u | std::stoul(match[1]));
        return true;
    }
    // Takes flags written as a shift: (1 << 1) gives 2. The plain number pattern below can't read
    // these, as it allows no bare parenthesis before the digits.
    const std::regex shift("#define\\s+" + name + "\\s+\\(\\s*1\\s*<<\\s*(\\d+)\\s*\\)");
    if (std::regex_search(text, match, shift)) {
        *value = int64_t{1} << std::stoi(match[1]);
        return true;
    }
    // Matches either a define, with or without the __MSABI_LONG wrapper, or an enumerator with an
    // explicit value. The space or equals sign required after the name keeps D3DFMT_A8 from
    // matching D3DFMT_A8R8G8B8. An enumerator that merely follows its predecessor has no number to
    // read and is not found.
    const std::regex number("(?:#define\\s+" + name + "\\s+(?:__MSABI_LONG\\()?|\\b" + name +
                            "\\s*=\\s*)(0x[0-9A-Fa-f]+|\\d+)");
    // Base 0 lets the prefix decide, so both 0x10 and 16 give sixteen.
    if (std::regex_search(text, match, number)) {
        *value = std::stoll(match[1], nullptr, 0);
        return true;
    }
    return false;
}

TEST(D3D9Values, MatchMingwHeaders) {
    // Joined into one text so that a row need not say which header defines its name.
    const std::string text = ReadHeader("d3d9types.h") + ReadHeader("d3d9.h") + ReadHeader("d3d9caps.h");
    ASSERT_FALSE(text.empty());
    const struct {
        const char* name;
        int64_t value;
    } rows[] = {
        {"D3DFMT_R8G8B8", D3DFMT_R8G8B8},
        {"D3DFMT_A8R8G8B8", D3DFMT_A8R8G8B8},
        {"D3DFMT_X8R8G8B8", D3DFMT_X8R8G8B8},
        {"D3DFMT_R5G6B5", D3DFMT_R5G6B5},
        {"D3DFMT_X1R5G5B5", D3DFMT_X1R5G5B5},
        {"D3DFMT_A1R5G5B5", D3DFMT_A1R5G5B5},
        {"D3DFMT_A4R4G4B4", D3DFMT_A4R4G4B4},
        {"D3DFMT_A8", D3DFMT_A8},
        {"D3DFMT_A8B8G8R8", D3DFMT_A8B8G8R8},
        {"D3DFMT_X8B8G8R8", D3DFMT_X8B8G8R8},
        {"D3DFMT_L8", D3DFMT_L8},
        {"D3DFMT_A8L8", D3DFMT_A8L8},
        {"D3DPOOL_DEFAULT", D3DPOOL_DEFAULT},
        {"D3DUSAGE_DYNAMIC", D3DUSAGE_DYNAMIC},
        {"D3DLOCK_READONLY", D3DLOCK_READONLY},
        {"D3DLOCK_DISCARD", D3DLOCK_DISCARD},
        {"D3DERR_OUTOFVIDEOMEMORY", D3DERR_OUTOFVIDEOMEMORY},
        {"D3DERR_INVALIDCALL", D3DERR_INVALIDCALL},
        {"D3DFMT_D32", D3DFMT_D32},
        {"D3DFMT_D15S1", D3DFMT_D15S1},
        {"D3DFMT_D24S8", D3DFMT_D24S8},
        {"D3DFMT_D24X8", D3DFMT_D24X8},
        {"D3DFMT_D24X4S4", D3DFMT_D24X4S4},
        {"D3DFMT_D16", D3DFMT_D16},
        {"D3DPOOL_MANAGED", D3DPOOL_MANAGED},
        {"D3DPOOL_SYSTEMMEM", D3DPOOL_SYSTEMMEM},
        {"D3DUSAGE_RENDERTARGET", D3DUSAGE_RENDERTARGET},
        {"D3DUSAGE_DEPTHSTENCIL", D3DUSAGE_DEPTHSTENCIL},
        {"D3DLOCK_NOSYSLOCK", D3DLOCK_NOSYSLOCK},
        {"D3DRTYPE_SURFACE", D3DRTYPE_SURFACE},
        {"D3DRTYPE_TEXTURE", D3DRTYPE_TEXTURE},
        {"D3DDEVTYPE_HAL", D3DDEVTYPE_HAL},
        {"D3DDEVTYPE_REF", D3DDEVTYPE_REF},
        {"D3D_SDK_VERSION", D3D_SDK_VERSION},
        {"D3DADAPTER_DEFAULT", D3DADAPTER_DEFAULT},
        {"D3DCREATE_FPU_PRESERVE", D3DCREATE_FPU_PRESERVE},
        {"D3DCREATE_MULTITHREADED", D3DCREATE_MULTITHREADED},
        {"D3DCREATE_SOFTWARE_VERTEXPROCESSING", D3DCREATE_SOFTWARE_VERTEXPROCESSING},
        {"D3DCREATE_HARDWARE_VERTEXPROCESSING", D3DCREATE_HARDWARE_VERTEXPROCESSING},
        {"D3DCREATE_MIXED_VERTEXPROCESSING", D3DCREATE_MIXED_VERTEXPROCESSING},
        {"D3DMULTISAMPLE_NONE", D3DMULTISAMPLE_NONE},
        {"D3DSWAPEFFECT_DISCARD", D3DSWAPEFFECT_DISCARD},
        {"D3DSWAPEFFECT_FLIP", D3DSWAPEFFECT_FLIP},
        {"D3DPRESENTFLAG_DISCARD_DEPTHSTENCIL", D3DPRESENTFLAG_DISCARD_DEPTHSTENCIL},
        {"D3DPRESENT_INTERVAL_ONE", D3DPRESENT_INTERVAL_ONE},
        {"D3DPRESENT_INTERVAL_IMMEDIATE", D3DPRESENT_INTERVAL_IMMEDIATE},
        {"D3DRS_CULLMODE", D3DRS_CULLMODE},
        {"D3DRS_CLIPPING", D3DRS_CLIPPING},
        {"D3DRS_LIGHTING", D3DRS_LIGHTING},
        {"D3DRS_COLORVERTEX", D3DRS_COLORVERTEX},
        {"D3DCLEAR_TARGET", D3DCLEAR_TARGET},
        {"D3DCLEAR_ZBUFFER", D3DCLEAR_ZBUFFER},
        {"D3DCLEAR_STENCIL", D3DCLEAR_STENCIL},
        {"D3DTEXF_NONE", D3DTEXF_NONE},
        {"D3DQUERYTYPE_OCCLUSION", D3DQUERYTYPE_OCCLUSION},
        {"D3DISSUE_END", D3DISSUE_END},
        {"D3DISSUE_BEGIN", D3DISSUE_BEGIN},
        {"D3DGETDATA_FLUSH", D3DGETDATA_FLUSH},
        {"D3DDEVCAPS_HWTRANSFORMANDLIGHT", D3DDEVCAPS_HWTRANSFORMANDLIGHT},
        {"D3DPMISCCAPS_TSSARGTEMP", D3DPMISCCAPS_TSSARGTEMP},
        {"D3DPMISCCAPS_PERSTAGECONSTANT", D3DPMISCCAPS_PERSTAGECONSTANT},
        {"D3DPMISCCAPS_SEPARATEALPHABLEND", D3DPMISCCAPS_SEPARATEALPHABLEND},
        {"D3DPTADDRESSCAPS_BORDER", D3DPTADDRESSCAPS_BORDER},
        {"D3DPTEXTURECAPS_POW2", D3DPTEXTURECAPS_POW2},
        {"D3DPTEXTURECAPS_NONPOW2CONDITIONAL", D3DPTEXTURECAPS_NONPOW2CONDITIONAL},
        {"D3DSTENCILCAPS_TWOSIDED", D3DSTENCILCAPS_TWOSIDED},
        {"D3DVS20CAPS_PREDICATION", D3DVS20CAPS_PREDICATION},
        {"D3DERR_DRIVERINTERNALERROR", D3DERR_DRIVERINTERNALERROR},
        {"D3DERR_NOTFOUND", D3DERR_NOTFOUND},
        {"D3DERR_DEVICELOST", D3DERR_DEVICELOST},
        {"D3DERR_DEVICENOTRESET", D3DERR_DEVICENOTRESET},
        {"D3DERR_NOTAVAILABLE", D3DERR_NOTAVAILABLE},
    };
    for (const auto& row : rows) {
        int64_t expected = 0;
        // A name that can't be found ends the test here, while a differing value is reported and
        // the loop goes on.
        ASSERT_TRUE(HeaderValue(text, row.name, &expected)) << row.name;
        EXPECT_EQ(row.value, expected) << row.name;
    }
    // An int and a pointer: on a 64-bit build 4 bytes, 4 of padding and 8 make 16, twice the
    // pointer size.
    EXPECT_EQ(sizeof(D3DLOCKED_RECT), 2 * sizeof(void*));
    // Four-character codes are the letters' little-endian value, as the headers' MAKEFOURCC builds them.
    EXPECT_EQ(D3DFMT_NULL, 0x4C4C554Eu);
    // I, N, T and Z are 0x49, 0x4E, 0x54 and 0x5A, with the first letter in the lowest byte.
    EXPECT_EQ(D3DFMT_INTZ, 0x5A544E49u);
}

TEST(D3D9Texture, CreationRefusesWhatTheStandInCannotHold) {
    IDirect3DDevice9 device;
    // Starts as a non-null dummy, so the pointer has to be written by the call and can't pass by
    // having been null.
    IDirect3DTexture9* texture = reinterpret_cast<IDirect3DTexture9*>(1);
    // The first row is accepted. The others bring in turn a zero width, a second level, a
    // compressed format, a pool other than the default and a width of 1048576.
    const struct {
        UINT width, height, levels;
        D3DFORMAT format;
        D3DPOOL pool;
        HRESULT result;
    } rows[] = {
        {5, 3, 1, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, D3D_OK},
        {0, 3, 1, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, D3DERR_INVALIDCALL},
        {5, 3, 2, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, D3DERR_INVALIDCALL},
        {5, 3, 1, 0x31545844 /* DXT1 */, D3DPOOL_DEFAULT, D3DERR_INVALIDCALL},
        {5, 3, 1, D3DFMT_L8, 1, D3DERR_INVALIDCALL},
        {1u << 20, 3, 1, D3DFMT_L8, D3DPOOL_DEFAULT, D3DERR_INVALIDCALL},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(device.CreateTexture(row.width, row.height, row.levels, D3DUSAGE_DYNAMIC, row.format, row.pool,
                                       &texture, nullptr),
                  row.result);
        // A refused call must also null the output. The second row enters with the pointer
        // released by the first still in the variable, so null there shows that the call cleared
        // it.
        EXPECT_EQ(texture != nullptr, row.result == D3D_OK);
        if (texture != nullptr) {
            texture->Release();
        }
    }
}

TEST(D3D9Texture, LockGivesPaddedRowsAndRefusesMisuse) {
    IDirect3DDevice9 device;
    IDirect3DTexture9* dynamic = nullptr;
    IDirect3DTexture9* still = nullptr;
    ASSERT_EQ(device.CreateTexture(5, 3, 1, D3DUSAGE_DYNAMIC, D3DFMT_R8G8B8, D3DPOOL_DEFAULT, &dynamic, nullptr),
              D3D_OK);
    ASSERT_EQ(device.CreateTexture(5, 3, 1, 0, D3DFMT_R8G8B8, D3DPOOL_DEFAULT, &still, nullptr), D3D_OK);
    D3DLOCKED_RECT locked{};
    // The texture was made without D3DUSAGE_DYNAMIC, so a discarding lock is refused; the same
    // flag succeeds on the dynamic one below.
    EXPECT_EQ(still->LockRect(0, &locked, nullptr, D3DLOCK_DISCARD), D3DERR_INVALIDCALL);
    EXPECT_EQ(dynamic->LockRect(1, &locked, nullptr, 0), D3DERR_INVALIDCALL);
    ASSERT_EQ(dynamic->LockRect(0, &locked, nullptr, D3DLOCK_DISCARD), D3D_OK);
    // Five pixels of 3 bytes take 15 bytes, and the row is padded to 16. Code that copies rows
    // must step by Pitch, not by width times pixel size.
    EXPECT_EQ(locked.Pitch, 16);
    // Locks don't nest: a second one is refused until UnlockRect, and a second unlock is refused
    // as well.
    EXPECT_EQ(dynamic->LockRect(0, &locked, nullptr, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(dynamic->UnlockRect(0), D3D_OK);
    EXPECT_EQ(dynamic->UnlockRect(0), D3DERR_INVALIDCALL);
    // The right edge 6 passes the width of 5. The texture is unlocked by now, so the refusal comes
    // from the rectangle and not from a lock still held.
    const RECT outside{0, 0, 6, 1};
    EXPECT_EQ(dynamic->LockRect(0, &locked, &outside, 0), D3DERR_INVALIDCALL);
    // Creation hands over one reference, so AddRef answers 2; this also shows that the locks above
    // left no reference behind.
    EXPECT_EQ(dynamic->AddRef(), 2u);
    EXPECT_EQ(dynamic->Release(), 1u);
    EXPECT_EQ(dynamic->Release(), 0u);
    still->Release();
}

}  // namespace
}  // namespace d3d9api
