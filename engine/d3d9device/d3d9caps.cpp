/*
 * Translates the capabilities Direct3D reports into the engine's record and derives the shader
 * profiles from them. FillCaps copies limits and flags, then VertexProfiles and PixelProfiles turn
 * the version numbers and the 2.0 details into ordered lists, from which AddProfiles fills a set
 * of names and picks a best name for each stage.
 */
#include "engine/d3d9device/d3d9caps.h"

#include <initializer_list>

namespace zubo::device {

namespace {

using namespace d3d9api;

// With several bits in the flag one match is enough; a test that needs all of them has to compare
// the masked value.
bool Has(DWORD bits, DWORD flag) { return (bits & flag) != 0; }

// Profiles in order of preference; the first one becomes the best.
void AddProfiles(std::set<std::string>& set, std::string& best,
                 std::initializer_list<std::pair<const char*, bool>> list) {
    for (const auto& [name, wanted] : list) {
        if (!wanted) {
            continue;
        }
        // The set must start out empty, as a name left in it would keep the old best.
        if (set.empty()) {
            best = name;
        }
        set.insert(name);
    }
}

void VertexProfiles(const D3DCAPS9& from, DeviceCaps& caps) {
    // The version token 0xFFFE0300 gives major 3; its high half only marks a vertex shader.
    const DWORD major = from.VertexShaderVersion >> 8 & 0xFF;
    const D3DVSHADERCAPS2_0& vs = from.VS20Caps;
    const bool dynamic = major >= 2 && Has(vs.Caps, D3DVS20CAPS_PREDICATION) && vs.DynamicFlowControlDepth > 0;
    // With dynamic flow control, 12 temporaries give vs_2_x and 13 also give vs_2_a, which is then
    // the best name at major 2.
    const bool flag2x = dynamic && vs.NumTemps >= 12;
    const bool flag2a = dynamic && vs.NumTemps >= 13;
    const bool atLeast2 = major == 2 || major == 3;
    AddProfiles(caps.vertexProfiles, caps.bestVertexProfile,
                {{"vs_3_0", major == 3},
                 {"vs_2_a", atLeast2 && flag2a},
                 {"vs_2_x", atLeast2 && flag2x},
                 {"vs_2_0", atLeast2},
                 {"vs_1_1", major >= 1 && major <= 3}});
}

void PixelProfiles(const D3DCAPS9& from, DeviceCaps& caps) {
    const DWORD major = from.PixelShaderVersion >> 8 & 0xFF;
    const DWORD minor = from.PixelShaderVersion & 0xFF;
    const D3DPSHADERCAPS2_0& ps = from.PS20Caps;
    // Caps of 0x1F with 22 temporaries give ps_2_a alone, caps of 0x10 with 32 give ps_2_b alone,
    // and caps of 0x1F with 32 give both. Either one adds ps_2_x, which is then the best name at
    // major 2.
    const bool flag2b = major >= 2 && Has(ps.Caps, 0x10) && ps.NumTemps >= 32;
    const bool flag2a = major >= 2 && (ps.Caps & 0x1F) == 0x1F && ps.NumTemps >= 22;
    const bool flag2x = flag2a || flag2b;
    const bool atLeast2 = major == 2 || major == 3;
    const bool known = major >= 1 && major <= 3;
    // The token 0xFFFF0104 has major 1 and minor 4, so it yields ps_1_4 down to ps_1_1 with ps_1_4
    // as the best.
    AddProfiles(caps.pixelProfiles, caps.bestPixelProfile,
                {{"ps_3_x", major == 3 && minor != 0},
                 {"ps_3_0", major == 3},
                 {"ps_2_x", atLeast2 && flag2x},
                 {"ps_2_a", atLeast2 && flag2a},
                 {"ps_2_b", atLeast2 && flag2b},
                 {"ps_2_0", atLeast2},
                 {"ps_1_4", known && (major > 1 || minor > 3)},
                 {"ps_1_3", known && (major > 1 || minor > 2)},
                 {"ps_1_2", known && (major > 1 || minor > 1)},
                 {"ps_1_1", known}});
}

}  // namespace

void FillCaps(const D3DCAPS9& from, bool depthTextures, DeviceCaps& caps) {
    caps.maxTextureUnits = 16;
    caps.maxTextureBlendStages = from.MaxTextureBlendStages;
    caps.maxActiveLights = from.MaxActiveLights;
    caps.maxUserClipPlanes = from.MaxUserClipPlanes;
    caps.maxVertexBlendMatrices = from.MaxVertexBlendMatrices;
    caps.maxVertexShaderConstants = from.MaxVertexShaderConst;
    caps.secondTextureUnitLimit = 16;
    caps.maxPointSize = from.MaxPointSize;
    caps.maxAnisotropy = static_cast<float>(from.MaxAnisotropy);
    caps.maxTextureSize = from.MaxTextureWidth;
    // Either bit restricts sizes that are not powers of two, so the flag needs both to be absent.
    caps.SetFlag(kCapAnyTextureSize, !Has(from.TextureCaps, D3DPTEXTURECAPS_POW2 | D3DPTEXTURECAPS_NONPOW2CONDITIONAL));
    caps.SetFlag(kCapTempStageRegister, Has(from.PrimitiveMiscCaps, D3DPMISCCAPS_TSSARGTEMP));
    caps.SetFlag(kCapTwoSidedStencil, Has(from.StencilCaps, D3DSTENCILCAPS_TWOSIDED));
    caps.SetFlag(kCapPerStageConstant, Has(from.PrimitiveMiscCaps, D3DPMISCCAPS_PERSTAGECONSTANT));
    caps.SetFlag(kCapSeparateAlphaBlend, Has(from.PrimitiveMiscCaps, D3DPMISCCAPS_SEPARATEALPHABLEND));
    caps.SetFlag(kCapBorderAddress, Has(from.TextureAddressCaps, D3DPTADDRESSCAPS_BORDER));
    caps.SetFlag(kCapPixelCentersWhole, true);
    // The mask drops the token's high half; without it 0xFFFE0200 would pass as 3.0 or later.
    caps.SetFlag(kCapInstancing, (from.VertexShaderVersion & 0xFFFF) >= 0x0300);
    caps.SetFlag(16, true);
    caps.SetFurtherFlag(kCapDepthTextures, depthTextures);
    caps.supportedFormats[1] = false;
    caps.supportedFormats[28] = caps.supportedFormats[29] = caps.supportedFormats[30] = true;
    VertexProfiles(from, caps);
    PixelProfiles(from, caps);
}

}  // namespace zubo::device
