/*
 * Maps the reserved names of effect sources to numeric codes, and composite codes back to names.
 * Four tables list rows of a number and its spellings; MakeTable adds a base per table and enters
 * them all in one hash map, so render state 32 becomes 15 + 32 = 47. The map is a function-local
 * static that the first call builds and later calls read. BuildZFXKeywords forces that first call
 * and belongs before compiles start on other threads.
 */
#include "engine/fx/zfx_keywords.h"

#include <initializer_list>
#include <unordered_map>

namespace zubo::fx {

namespace {

// One number with its spellings; ZFXCompositeName gives back the first of them.
struct Row {
    // Relative to the base MakeTable adds, so it does not identify a keyword by itself: 0 occurs
    // in all four tables.
    int32_t code;
    std::initializer_list<const char*> names;
};

// Render states by id (code = 15 + id); aliases share a row.
const Row kRenderStates[] = {
    {0, {"RS_ZTest", "EnableZTest"}},
    {1, {"RS_ZFunc", "ZFunc"}},
    {2, {"RS_ZWritable", "EnableZWritable"}},
    {3, {"RS_ZOffsetScale"}},
    {4, {"RS_ZOffsetUnit"}},
    {5, {"RS_StencilRef"}},
    {6, {"RS_StencilMask"}},
    {7, {"RS_StencilWriteMask"}},
    {8, {"RS_StencilTest", "EnableStencilTest"}},
    {9, {"RS_StencilPassOp"}},
    {10, {"RS_StencilFailOp"}},
    {11, {"RS_StencilZFailOp"}},
    {12, {"RS_StencilFunc", "StencilFunc"}},
    {13, {"RS_BackStencilRef"}},
    {14, {"RS_BackStencilMask"}},
    {15, {"RS_BackStencilWriteMask"}},
    {16, {"RS_BackStencilTest", "EnableTwoSideStencil"}},
    {17, {"RS_BackStencilPassOp"}},
    {18, {"RS_BackStencilFailOp"}},
    {19, {"RS_BackStencilZFailOp"}},
    {20, {"RS_BackStencilFunc", "BackStencilFunc"}},
    {21, {"RS_Blend", "EnableAlphaBlend"}},
    {22, {"RS_BlendColor", "BlendConstant"}},
    {23, {"RS_BlendSrcFactor"}},
    {24, {"RS_BlendDstFactor"}},
    {25, {"RS_BlendOp"}},
    {26, {"RS_BlendSeparateAlpha"}},
    {27, {"RS_BlendSrcAlphaFactor"}},
    {28, {"RS_BlendDstAlphaFactor"}},
    {29, {"RS_BlendAlphaOp"}},
    {30, {"RS_ScissorTest", "EnableScissorTest"}},
    {31, {"RS_ColorWriteMask", "ColorMask"}},
    {32, {"RS_CullMode", "CullMode"}},
    {33, {"RS_FrontFace"}},
    {34, {"RS_FillMode", "FillMode"}},
};

// Sampler states by id (code = 50 + id).
const Row kSamplerStates[] = {
    {0, {"SS_MinFilter"}},
    {1, {"SS_MagFilter"}},
    {2, {"SS_MipFilter"}},
    {3, {"SS_LodBias", "SamplerMipBias"}},
    {4, {"SS_AddressU", "SamplerAddressU"}},
    {5, {"SS_AddressV", "SamplerAddressV"}},
    {6, {"SS_AddressW", "SamplerAddressW"}},
    {7, {"SS_Anisotropy"}},
    {8, {"SS_BorderColor", "SamplerBorderColor"}},
};

// Everything else by its code.
const Row kWords[] = {
    {0, {"int2"}},
    {1, {"int3"}},
    {2, {"int4"}},
    {3, {"float2"}},
    {4, {"float3"}},
    {5, {"float4"}},
    {6, {"matrix2"}},
    {7, {"matrix3"}},
    {8, {"matrix4"}},
    {9, {"string"}},
    {10, {"texture"}},
    {11, {"technique"}},
    {12, {"pass"}},
    {13, {"VertexShader"}},
    {14, {"PixelShader"}},
    {59, {"SamplerTexture"}},
    {60, {"FILTER_BILINEAR"}},
    {61, {"FILTER_TRILINEAR"}},
    {62, {"FILTER_ANISOTROPIC"}},
    {63, {"FILTER_POINT"}},
    {64, {"AlphaFunc"}},
    {65, {"BackStencilOperation"}},
    {66, {"BlendFactor"}},
    {67, {"BlendOperation"}},
    {68, {"DepthOffset"}},
    {69, {"EnableAlphaTest"}},
    {70, {"StencilMask"}},
    {71, {"StencilOperation"}},
    {72, {"StencilRef"}},
    {73, {"StencilWriteMask"}},
    {74, {"SamplerFilter"}},
};

// Constants by value (code = 75 + value).
const Row kConstants[] = {
    {0,
     {"CmpLEqual", "CMP_LESSEQUAL", "StencilKeep", "STENCILOP_KEEP", "FactorZero", "BLEND_ZERO", "BlendAdd",
      "BLENDOP_ADD", "CullNone", "CULL_NONE", "FrontFaceCCW", "FillTriangle", "FILL_SOLID", "FilterNearest",
      "FILTER_POINTER", "AddressClamp", "ADDRESS_CLAMP", "COLORMASK_NONE"}},
    {1,
     {"CmpGEqual", "CMP_GREATEREQUAL", "StencilZero", "STENCILOP_ZERO", "FactorOne", "BLEND_ONE", "BlendSub",
      "BLENDOP_SUBTRACT", "CullFront", "CULL_FRONT", "FrontFaceCW", "FillLine", "FILL_WIREFRAME", "FilterLinear",
      "AddressWrap", "ADDRESS_WRAP", "ColorMaskRed", "COLORMASK_RED"}},
    {2,
     {"CmpLess", "CMP_LESS", "StencilReplace", "STENCILOP_REPLACE", "FactorSrcColor", "BLEND_SRCCOLOR", "BlendInvSub",
      "BLENDOP_REVSUBTRACT", "CullBack", "CULL_BACK", "FilterNone", "AddressMirror", "ADDRESS_MIRROR", "ColorMaskGreen",
      "COLORMASK_GREEN"}},
    {3,
     {"CmpGreater", "CMP_GREATER", "StencilIncr", "FactorInvSrcColor", "BLEND_INVSRCCOLOR", "BlendMin", "BLENDOP_MIN",
      "AddressBorder", "ADDRESS_BORDER"}},
    {4,
     {"CmpEqual", "CMP_EQUAL", "StencilIncrWrap", "STENCILOP_INCRSAT", "FactorDstColor", "BLEND_DESTCOLOR", "BlendMax",
      "BLENDOP_MAX", "ColorMaskBlue", "COLORMASK_BLUE"}},
    {5, {"CmpNotEqual", "CMP_NOTEQUAL", "StencilDecr", "STENCILOP_DECR", "FactorInvDstColor", "BLEND_INVDESTCOLOR"}},
    {6, {"CmpAlways", "CMP_ALWAYS", "StencilDecrWrap", "STENCILOP_DECRSAT", "FactorSrcAlpha", "BLEND_SRCALPHA"}},
    {7,
     {"CmpNever", "CMP_NEVER", "StencilInvert", "STENCILOP_INVERT", "FactorInvSrcAlpha", "BLEND_INVSRCALPHA",
      "ColorMaskRGB"}},
    {8, {"FactorDstAlpha", "BLEND_DESTALPHA", "ColorMaskAlpha", "COLORMASK_ALPHA"}},
    {9, {"FactorInvDstAlpha", "BLEND_INVDESTALPHA"}},
    {10, {"FactorConstantColor", "BLEND_CONSTANT"}},
    {11, {"FactorInvConstantColor", "BLEND_INVCONSTANT"}},
    {12, {"FactorConstantAlpha"}},
    {13, {"FactorInvConstantAlpha"}},
    {14, {"FactorAlphaSaturate", "BLEND_SRCALPHASAT"}},
    {15, {"ColorMaskAll"}},
};

using Table = std::unordered_map<std::string, int32_t>;

// Enters the tables one after another, under bases that give each its own code range. A render
// state in row 35 would get code 50, where the sampler states start, so row 34 is the last that
// fits.
Table MakeTable() {
    Table table;
    const auto enter = [&table](const auto& rows, int32_t base) {
        for (const Row& row : rows) {
            for (const char* name : row.names) {
                // emplace leaves an existing entry alone, so a name listed twice would keep the
                // code entered first.
                table.emplace(name, base + row.code);
            }
        }
    };
    // The word rows already hold final codes, hence base 0.
    enter(kWords, 0);
    enter(kRenderStates, kKeywordFirstRenderState);
    enter(kSamplerStates, kKeywordFirstSamplerState);
    // CullBack, value 2, gets 75 + 2 = 77; MapKeyword in the token bridge subtracts the 75 again.
    enter(kConstants, kKeywordFirstConstant);
    return table;
}

const Table& Keywords() {
    // The language runs this initialiser once even when several threads arrive together; the
    // others wait until the map is complete.
    static const Table table = MakeTable();
    return table;
}

}  // namespace

void BuildZFXKeywords() { Keywords(); }

int32_t FindZFXKeyword(const std::string& name) {
    const Table& table = Keywords();
    const auto found = table.find(name);
    // A miss is -1 rather than 0, because 0 is the code of int2. Matching is exact, including
    // case.
    return found == table.end() ? -1 : found->second;
}

size_t ZFXKeywordCount() { return Keywords().size(); }

// Scans the word rows instead of the map. The result points at a string literal, so it needs no
// freeing and stays valid for the whole run.
const char* ZFXCompositeName(int32_t id) {
    for (const Row& row : kWords) {
        // The lower bound keeps other word codes out: 12 would otherwise yield pass.
        if (row.code == id && id >= kKeywordFirstComposite) {
            return *row.names.begin();
        }
    }
    // Not null, so callers can hand the result to a %s format without a check.
    return "";
}

}  // namespace zubo::fx
