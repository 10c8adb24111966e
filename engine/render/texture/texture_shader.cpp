/*
 * Collects the stages of a painting job and runs it at once or hands it over as a request. A
 * stage's code fixes the types of its parameters when it is added, and the setters go through one
 * lookup that compares the type before anything is written, so a stage must be added before its
 * parameters are set. Stages and target live in a ShaderData, of which the shader holds one
 * reference. A threaded Shade passes that object to the caller and starts a new one.
 */
#include "engine/render/texture/texture_shader.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/math3d/matrix4.h"
#include "engine/render/i_texture.h"
#include "engine/render/texture/shader_data.h"
#include "engine/render/texture/texture_mgr.h"
#include "engine/render/texture/texture_shader_texels.h"
#include "engine/utils/log_front.h"

namespace zubo::render {
namespace {

// The loader's ordinary priority.
constexpr int32_t kShadePriority = 5;

// The codes of the ready-made kinds 0 to 7.
constexpr uint32_t kKindCodes[] = {
    kShaderOpZero,
    kShaderOpTexture | kShaderBlendCopy | kShaderAlphaCopy,
    kShaderOpTexture | kShaderBlendCopy,
    kShaderOpTexture | kShaderBlendLerp,
    kShaderOpColor | kShaderBlendAdd,
    kShaderOpMulColor | kShaderBlendLerp,
    kShaderOpChangeHsl | kShaderBlendLerp,
    kShaderOpMulMatrix | kShaderBlendLerp,
};

struct ParamTypes {
    ShaderParamType first;
    ShaderParamType second;
};

// Custom and unlisted operations get no parameters, so FindParam turns down a setter for them.
// Kind 5, code 0x230, takes a texture as parameter 0 and a colour as parameter 1.
ParamTypes ParamTypesOf(uint32_t code) {
    if (code == kShaderCustom) {
        return {ShaderParamType::kNone, ShaderParamType::kNone};
    }
    switch (ShaderOperation(code)) {
        case kShaderOpTexture:
            return {ShaderParamType::kTexture, ShaderParamType::kNone};
        case kShaderOpColor:
            return {ShaderParamType::kColor, ShaderParamType::kNone};
        case kShaderOpMulColor:
            return {ShaderParamType::kTexture, ShaderParamType::kColor};
        case kShaderOpChangeHsl:
            return {ShaderParamType::kTexture, ShaderParamType::kHsl};
        case kShaderOpMulMatrix:
            return {ShaderParamType::kTexture, ShaderParamType::kMatrix};
        default:
            return {ShaderParamType::kNone, ShaderParamType::kNone};
    }
}

// These strings serve as the format for LogError, so each must take exactly two integers, the
// stage and then the parameter.
const char* RequirementText(ShaderParamType type) {
    switch (type) {
        case ShaderParamType::kTexture:
            return "stage %d param %d require a Texture";
        case ShaderParamType::kColor:
            return "stage %d param %d require a Color";
        case ShaderParamType::kFloat:
            return "stage %d param %d require a Float";
        case ShaderParamType::kMatrix:
            return "stage %d param %d require a Matrix";
        default:
            return "stage %d param %d require a HSL Vector";
    }
}

// The float times 32768, saturating at the ends of 32 bits; not a number gives 0.
int32_t ToHslFixed(float value) {
    const double scaled = static_cast<double>(value) * kShaderHslOne;
    // The clamp works on the double because converting an out-of-range value to an integer is
    // undefined. NaN would pass through the clamp, so it is caught first. An input of 0.5 gives
    // 16384.
    if (std::isnan(scaled)) {
        return 0;
    }
    return static_cast<int32_t>(std::clamp(scaled, static_cast<double>(std::numeric_limits<int32_t>::min()),
                                           static_cast<double>(std::numeric_limits<int32_t>::max())));
}

}  // namespace

TextureShader::TextureShader(TextureMgr& textures) : textures(textures), data(ShaderData::New(textures.GetLoader())) {}

TextureShader::~TextureShader() { data->Release(); }

// Kind 3 becomes 0x210, while 8 and above are returned unchanged.
uint32_t TextureShader::StageCode(uint32_t operation) {
    return operation < std::size(kKindCodes) ? kKindCodes[operation] : operation;
}

uint32_t TextureShader::GetStageCount() const { return static_cast<uint32_t>(data->GetStages().size()); }

bool TextureShader::AddStage(uint32_t operation, const Rect& rect) {
    // The rectangle is checked here only when a target is already set, and a refusal leaves the
    // stage list as it was.
    if (ITexture* target = data->GetTarget()) {
        uint32_t width = 0;
        uint32_t height = 0;
        target->GetSize(&width, &height);
        if (!RectLiesInside(rect, width, height)) {
            return false;
        }
    }
    ShaderStage& stage = data->GetStages().emplace_back();
    stage.code = StageCode(operation);
    stage.rect = rect;
    const ParamTypes types = ParamTypesOf(stage.code);
    stage.params[0].type = types.first;
    stage.params[1].type = types.second;
    return true;
}

void TextureShader::ClearStages() { data->GetStages().clear(); }

void TextureShader::SetTarget(ITexture* target) { data->SetTarget(target); }

// The pointer goes into the stage list, so it holds only until a stage is added or the list is
// cleared.
ShaderParam* TextureShader::FindParam(uint32_t stage, uint32_t param, ShaderParamType type) {
    std::vector<ShaderStage>& stages = data->GetStages();
    if (stage >= stages.size()) {
        common::LogError("stage index %d error", static_cast<int>(stage));
        return nullptr;
    }
    // The index is compared first, so the type is not read past the end of the array.
    if (param >= std::size(stages[stage].params) || stages[stage].params[param].type != type) {
        common::LogError(RequirementText(type), static_cast<int>(stage), static_cast<int>(param));
        return nullptr;
    }
    return &stages[stage].params[param];
}

// With no source given, the whole texture is taken at the size it reports now; a null texture
// gives an empty rectangle.
void TextureShader::SetTextureParam(uint32_t stage, uint32_t param, ITexture* texture, const Rect* source) {
    ShaderParam* found = FindParam(stage, param, ShaderParamType::kTexture);
    if (found == nullptr) {
        return;
    }
    found->texture = texture;
    if (source != nullptr) {
        found->source = *source;
        return;
    }
    uint32_t width = 0;
    uint32_t height = 0;
    if (texture != nullptr) {
        texture->GetSize(&width, &height);
    }
    // Beyond 32 bits no texture reaches; such a size fails the run's check.
    found->source = Rect{0, 0, static_cast<int32_t>(std::min<uint32_t>(width, std::numeric_limits<int32_t>::max())),
                         static_cast<int32_t>(std::min<uint32_t>(height, std::numeric_limits<int32_t>::max()))};
}

// 0x80FF0000 gives red 1, green and blue 0 and alpha 128/255, about 0.502.
void TextureShader::SetColorParam(uint32_t stage, uint32_t param, uint32_t argb) {
    const auto channel = [argb](int shift) { return static_cast<float>(argb >> shift & 0xFFu) / 255.0f; };
    SetColor4Param(stage, param, channel(16), channel(8), channel(0), channel(24));
}

void TextureShader::SetColor4Param(uint32_t stage, uint32_t param, float red, float green, float blue, float alpha) {
    if (ShaderParam* found = FindParam(stage, param, ShaderParamType::kColor)) {
        found->color[0] = red;
        found->color[1] = green;
        found->color[2] = blue;
        found->color[3] = alpha;
    }
}

void TextureShader::SetHslParam(uint32_t stage, uint32_t param, float hue, float saturation, float luminance) {
    if (ShaderParam* found = FindParam(stage, param, ShaderParamType::kHsl)) {
        found->hsl[0] = ToHslFixed(hue);
        found->hsl[1] = ToHslFixed(saturation);
        found->hsl[2] = ToHslFixed(luminance);
    }
}

void TextureShader::SetFloatParam(uint32_t stage, uint32_t param, float value) {
    if (ShaderParam* found = FindParam(stage, param, ShaderParamType::kFloat)) {
        found->value = value;
    }
}

void TextureShader::SetMatrixParam(uint32_t stage, uint32_t param, const math3d::_Matrix4<float>& matrix) {
    if (ShaderParam* found = FindParam(stage, param, ShaderParamType::kMatrix)) {
        // The 16 floats are allocated when a matrix is first set and reused afterwards; they are
        // copied, so the caller's matrix need not stay alive.
        if (found->matrix == nullptr) {
            found->matrix = std::make_unique<std::array<float, 16>>();
        }
        std::copy(matrix.Data(), matrix.Data() + 16, found->matrix->begin());
    }
}

void TextureShader::Shade(bool threading, common::AsyncData** task) {
    // Without a place for the task the request cannot be handed over, so the work runs on the
    // calling thread even when threading is asked for.
    if (!threading || task == nullptr) {
        if (task != nullptr) {
            *task = nullptr;
        }
        data->Load();
        return;
    }
    data->SetPriority(kShadePriority);
    *task = data;
    // The shader's reference went to the caller with the task, so it is not released here. A new
    // object takes its place, which keeps later stage changes out of the request.
    data = ShaderData::New(textures.GetLoader());
}

}  // namespace zubo::render
