#pragma once

#include <cstdint>
#include <string>

namespace zubo::fx {

// Keyword codes of effect sources: 0 to 14 types and structure words, 15 to 49 render states,
// 50 to 58 sampler states, 59 SamplerTexture, 60 to 63 filter presets, 64 to 73 composite render
// statements, 74 SamplerFilter, 75 and above constants (value = code - 75).
enum ZFXKeywordCode : int32_t {
    kKeywordInt2 = 0,
    kKeywordFloat2 = 3,
    kKeywordMatrix2 = 6,
    kKeywordString = 9,
    kKeywordTexture = 10,
    kKeywordTechnique = 11,
    kKeywordPass = 12,
    kKeywordVertexShader = 13,
    kKeywordPixelShader = 14,
    kKeywordFirstRenderState = 15,
    kKeywordFirstSamplerState = 50,
    kKeywordSamplerTexture = 59,
    kKeywordFirstFilterPreset = 60,
    kKeywordFirstComposite = 64,
    kKeywordSamplerFilter = 74,
    kKeywordFirstConstant = 75,
};

// Composite render statements and presets, by the id their token carries.
enum ZFXCompositeId : int32_t {
    kAlphaFunc = 64,
    kBackStencilOperation = 65,
    kBlendFactor = 66,
    kBlendOperation = 67,
    kDepthOffset = 68,
    kEnableAlphaTest = 69,
    kStencilMask = 70,
    kStencilOperation = 71,
    kStencilRef = 72,
    kStencilWriteMask = 73,
    kSamplerFilter = 74,
};

enum ZFXFilterPreset : int32_t {
    kFilterBilinear = 60,
    kFilterTrilinear = 61,
    kFilterAnisotropic = 62,
    kFilterPoint = 63,
};

// Builds the table; compiles on loader threads only read it afterwards.
void BuildZFXKeywords();
// The keyword code of a name, -1 when the name is no keyword.
int32_t FindZFXKeyword(const std::string& name);
// Entries of the table.
size_t ZFXKeywordCount();
// The name of a composite statement (ids 64 to 74), for messages.
const char* ZFXCompositeName(int32_t id);

}  // namespace zubo::fx
