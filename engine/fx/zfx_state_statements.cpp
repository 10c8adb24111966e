/*
 * Carries out the state statements of an effect source by turning a literal into 32-bit state
 * words and handing them to the parse context. The id chooses the path: ids from 0 name plain
 * states that take one word, while composite ids from 64 spread a tuple or preset over several
 * states. Errors go to the context; depending on the statement, a default is then written or the
 * states are left alone. A null value means there was no initialiser, which many statements accept
 * as a request for their defaults.
 */
#include "engine/fx/zfx_state_statements.h"

#include <cstring>

#include "engine/fx/effect.h"
#include "engine/fx/effect_parse_context.h"
#include "engine/fx/log_interface.h"
#include "engine/fx/states.h"
#include "engine/fx/zfx_keywords.h"
#include "engine/fx/zfx_literal.h"
#include "engine/utils/hashing.h"

namespace zubo::fx {

namespace {

// Render-state ids the composite statements write.
enum : unsigned {
    // These ids equal the RS_ row numbers in the keyword table and must change together with them:
    // RS_ZOffsetScale and DepthOffset both write state 3.
    kZOffsetScale = 3,
    kZOffsetUnit = 4,
    kStencilRefState = 5,
    kStencilMaskState = 6,
    kStencilWriteMaskState = 7,
    kStencilPassOp = 9,
    kStencilFailOp = 10,
    kStencilZFailOp = 11,
    kBackStencilRef = 13,
    kBackStencilMask = 14,
    kBackStencilWriteMask = 15,
    kBackStencilPassOp = 17,
    kBackStencilFailOp = 18,
    kBackStencilZFailOp = 19,
    kBlendSrcFactor = 23,
    kBlendDstFactor = 24,
    kBlendOp = 25,
    kBlendSeparateAlpha = 26,
    kBlendSrcAlphaFactor = 27,
    kBlendDstAlphaFactor = 28,
    kBlendAlphaOp = 29,
};

// Sampler-state ids, equal to the SS_ row numbers of the keyword table.
enum : unsigned { kMinFilter = 0, kMagFilter = 1, kMipFilter = 2, kAnisotropy = 7 };

// 6 and 7 are what FactorSrcAlpha and FactorInvSrcAlpha evaluate to, so the default is ordinary
// alpha blending.
constexpr uint32_t kDefaultSrcFactor = 6;
constexpr uint32_t kDefaultDstFactor = 7;
// The factor and operation limits are exclusive, allowing 0 to 15 and 0 to 7; the stencil limit is
// inclusive, so 255 passes.
constexpr uint32_t kFactorLimit = 16;
constexpr uint32_t kOperationLimit = 8;
constexpr uint32_t kStencilValueLimit = 255;

// Copies the bits without conversion, so 1.0 comes out as 0x3F800000. The value must hold at least
// one element; callers check ByteSize first, since Data may be null.
uint32_t FirstWord(const LiteralValue& value) {
    uint32_t word = 0;
    std::memcpy(&word, value.Data(), sizeof(word));
    return word;
}

// Null gives false as well, so callers test for it separately where a missing initialiser is
// allowed.
bool IsIntegers(const LiteralValue* value, size_t least) {
    return value != nullptr && value->kind == LiteralValue::Integers && value->integers.size() >= least;
}

// The value of a plain state: the initialiser's first word, checked against the state's width.
uint32_t PlainValue(EffectParseContext& context, const ZFXPosition& at, unsigned state, const LiteralValue* value,
                    bool render) {
    uint32_t word = 0;
    if (value != nullptr) {
        if (value->ByteSize() < sizeof(uint32_t)) {
            context.Error(at, render ? "Renderstate %d init failed" : "Samplestate %d init failed",
                          static_cast<int>(state));
        } else {
            word = FirstWord(*value);
        }
    }
    // A word left at 0 by a missing or failed initialiser goes through this check too.
    const bool valid = render ? States::IsValidRenderValue(state, word) : States::IsValidSamplerValue(state, word);
    if (!valid) {
        context.Error(at, render ? "Value %d not valid for renderstate %d" : "Value %d not valid for samplestate %d",
                      static_cast<int>(word), static_cast<int>(state));
        // The caller stores the result even after an error, so a refused value becomes 0.
        word = 0;
    }
    return word;
}

// Element i of an integer list when it is below the limit; otherwise the fallback after the message.
uint32_t Bounded(EffectParseContext& context, const ZFXPosition& at, const LiteralValue& value, size_t i,
                 uint32_t limit, uint32_t fallback, const char* message, const char* name = "") {
    // The cast makes negative numbers huge, -1 becoming 4294967295, so one comparison refuses both
    // ends.
    const auto element = static_cast<uint32_t>(value.integers[i]);
    if (element < limit) {
        return element;
    }
    context.Error(at, message, name);
    return fallback;
}

void BlendFactor(EffectParseContext& context, const ZFXPosition& at, const LiteralValue* value) {
    // These serve both as the result of a missing initialiser and as fallbacks for refused
    // elements.
    uint32_t factors[4] = {kDefaultSrcFactor, kDefaultDstFactor, kDefaultSrcFactor, kDefaultDstFactor};
    bool separate = false;
    if (value != nullptr && !IsIntegers(value, 2)) {
        context.Error(at, "BlendFactor needs two or four element tuple for src, dst [, src alpha, dst alpha]!");
    } else if (value != nullptr) {
        separate = value->integers.size() >= 4;
        for (size_t i = 0; i < (separate ? 4U : 2U); ++i) {
            // With {1, 99} the source factor is 1, while 99 fails the limit of 16 and the
            // destination keeps its default 7.
            factors[i] =
                Bounded(context, at, *value, i, kFactorLimit, factors[i],
                        i < 2 ? "BlendFactor invalid value for color!" : "BlendFactor invalid value for alpha!");
        }
    }
    context.SetRenderState(kBlendSeparateAlpha, separate ? 1 : 0);
    context.SetRenderState(kBlendSrcFactor, factors[0]);
    context.SetRenderState(kBlendDstFactor, factors[1]);
    // Without separate alpha the two alpha factors are not written at all.
    if (separate) {
        context.SetRenderState(kBlendSrcAlphaFactor, factors[2]);
        context.SetRenderState(kBlendDstAlphaFactor, factors[3]);
    }
}

void BlendOperation(EffectParseContext& context, const ZFXPosition& at, const LiteralValue* value) {
    uint32_t operation = 0;
    const bool shaped = IsIntegers(value, 1) && value->integers.size() <= 2;
    if (value != nullptr && !shaped) {
        context.Error(at, "BlendOperation needs one or two element tuple for BlendOp or plus with BlendAlphaOp");
    }
    if (shaped) {
        operation = Bounded(context, at, *value, 0, kOperationLimit, 0, "BlendOperation invalid value for color");
    }
    // Written in every case: a missing or refused value gives 0, which is BlendAdd. The alpha
    // operation below needs a second element.
    context.SetRenderState(kBlendOp, operation);
    if (shaped && value->integers.size() == 2) {
        context.SetRenderState(kBlendAlphaOp, Bounded(context, at, *value, 1, kOperationLimit, 0,
                                                      "BlendOperation invalid value for alpha"));
    }
}

void DepthOffset(EffectParseContext& context, const ZFXPosition& at, const LiteralValue* value) {
    uint32_t words[2] = {};
    // Integer tuples are refused, but one float item suffices, because LiteralValue::Append turns
    // the whole list into floats.
    if (value != nullptr && (value->kind != LiteralValue::Floats || value->floats.size() < 2)) {
        context.Error(at, "DepthOffset needs one or two float tuple for ZOffsetScale and ZOffsetUnit");
    } else if (value != nullptr) {
        // The state words hold the floats' bit patterns: {1.0, 0.0} stores 0x3F800000 and 0. Words
        // left at zero therefore mean 0.0.
        std::memcpy(words, value->floats.data(), sizeof(words));
    }
    context.SetRenderState(kZOffsetScale, words[0]);
    context.SetRenderState(kZOffsetUnit, words[1]);
}

void StencilOperation(EffectParseContext& context, const ZFXPosition& at, const LiteralValue* value, bool back) {
    const char* name = back ? "BackStencilOperation" : "StencilOperation";
    // Zero is the value of StencilKeep, used for a missing or refused operation.
    uint32_t operations[3] = {};
    if (value != nullptr && !(IsIntegers(value, 3) && value->integers.size() == 3)) {
        context.Error(at, "%s needs three element tuple for failop, zfailop and pass op!", name);
    } else if (value != nullptr) {
        for (size_t i = 0; i < 3; ++i) {
            operations[i] = Bounded(context, at, *value, i, kOperationLimit, 0, "%s invalid value!", name);
        }
    }
    // The tuple runs fail, depth fail, pass, whereas the state ids run pass, fail, depth fail. For
    // the front face {0, 2, 4} puts 0 in state 10, 2 in state 11 and 4 in state 9.
    context.SetRenderState(back ? kBackStencilFailOp : kStencilFailOp, operations[0]);
    context.SetRenderState(back ? kBackStencilZFailOp : kStencilZFailOp, operations[1]);
    context.SetRenderState(back ? kBackStencilPassOp : kStencilPassOp, operations[2]);
}

void StencilPair(EffectParseContext& context, const ZFXPosition& at, const LiteralValue* value, int32_t id) {
    const char* name = ZFXCompositeName(id);
    // Here the value is required: null is an error too, and neither face is written.
    if (!IsIntegers(value, 1)) {
        context.Error(at, "%s needs one int value", name);
        return;
    }
    auto word = static_cast<uint32_t>(value->integers[0]);
    // Too large a value is clamped, not dropped: 300 stores 255, and so does -1, which the cast
    // made huge.
    if (word > kStencilValueLimit) {
        context.Error(at, "%s value must not greater than 255.", name);
        word = kStencilValueLimit;
    }
    // An id that is neither mask nor reference is taken as the write mask, so callers must pass
    // one of these three ids.
    const unsigned front = id == kStencilMask  ? kStencilMaskState
                           : id == kStencilRef ? kStencilRefState
                                               : kStencilWriteMaskState;
    const unsigned back = id == kStencilMask  ? kBackStencilMask
                          : id == kStencilRef ? kBackStencilRef
                                              : kBackStencilWriteMask;
    // Both faces get the same word; StencilRef writes states 5 and 13.
    context.SetRenderState(front, word);
    context.SetRenderState(back, word);
}

void SamplerFilter(EffectParseContext& context, const ZFXPosition& at, uint32_t sampler, const LiteralValue* value) {
    int32_t preset = kFilterTrilinear;
    if (value != nullptr) {
        if (value->ByteSize() < sizeof(uint32_t)) {
            context.Error(at, "SampleFilter invalid value");
            return;
        }
        preset = static_cast<int32_t>(FirstWord(*value));
    }
    // The order is min, mag, mip; 0 is FilterNearest and 1 is FilterLinear.
    uint32_t filters[3] = {};
    switch (preset) {
        case kFilterTrilinear:
        case kFilterAnisotropic:
            filters[0] = filters[1] = filters[2] = 1;
            break;
        // FilterNearest evaluates to 0 and is handled like the point preset.
        case 0:
        case kFilterPoint:
            break;
        case kFilterBilinear:
            filters[0] = filters[1] = 1;
            break;
        default:
            // Returning ahead of the writes leaves the sampler's states untouched.
            context.Error(at, "Unknown SampleFilter %d", preset);
            return;
    }
    context.SetSamplerState(sampler, kMinFilter, filters[0]);
    context.SetSamplerState(sampler, kMagFilter, filters[1]);
    context.SetSamplerState(sampler, kMipFilter, filters[2]);
    // The other presets do not write the anisotropy state.
    if (preset == kFilterAnisotropic) {
        context.SetSamplerState(sampler, kAnisotropy, 3);
    }
}

bool SamplerInRange(EffectParseContext& context, const ZFXPosition& at, int32_t sampler) {
    // Checked while still signed, so a negative index is refused before callers cast it to
    // unsigned.
    if (sampler >= 0 && sampler < kZFXSamplerCount) {
        return true;
    }
    context.Error(at, "Sampler index %d out of range", sampler);
    return false;
}

}  // namespace

void ApplyRenderStateStatement(EffectParseContext& context, const ZFXPosition& at, int32_t id,
                               const LiteralValue* value) {
    // Plain ids are tried first, so the composite codes from 64 up must stay above the plain
    // range.
    if (id >= 0 && id < static_cast<int32_t>(kRenderStateCount)) {
        const auto state = static_cast<unsigned>(id);
        context.SetRenderState(state, PlainValue(context, at, state, value, true));
        return;
    }
    switch (id) {
        case kAlphaFunc:
        case kEnableAlphaTest:
            // The statement has no effect beyond this log line: no state is written and the value
            // is not looked at.
            LogWarning("%s(%d:%d): %s renderstate has been deprecated!", at.file->c_str(), at.line, at.column,
                       ZFXCompositeName(id));
            return;
        case kBlendFactor:
            return BlendFactor(context, at, value);
        case kBlendOperation:
            return BlendOperation(context, at, value);
        case kDepthOffset:
            return DepthOffset(context, at, value);
        case kStencilOperation:
        case kBackStencilOperation:
            return StencilOperation(context, at, value, id == kBackStencilOperation);
        case kStencilMask:
        case kStencilRef:
        case kStencilWriteMask:
            return StencilPair(context, at, value, id);
        default:
            context.Error(at, "Unknown renderstate %d", id);
    }
}

void ApplySamplerStateStatement(EffectParseContext& context, const ZFXPosition& at, int32_t id, int32_t sampler,
                                const LiteralValue* value) {
    if (!SamplerInRange(context, at, sampler)) {
        return;
    }
    const auto index = static_cast<uint32_t>(sampler);
    if (id >= 0 && id < static_cast<int32_t>(kSamplerStateCount)) {
        const auto state = static_cast<unsigned>(id);
        context.SetSamplerState(index, state, PlainValue(context, at, state, value, false));
    } else if (id == kSamplerFilter) {
        SamplerFilter(context, at, index, value);
    } else {
        context.Error(at, "Unknown samplestate %d", id);
    }
}

void ApplySamplerTextureStatement(EffectParseContext& context, const ZFXPosition& at, int32_t sampler,
                                  const std::string& paramName) {
    if (!SamplerInRange(context, at, sampler)) {
        return;
    }
    // The lookup happens at once, so the parameter must already be in the effect when this
    // statement runs. A result of 0 stands for not found.
    const uint32_t param = context.GetEffect().FindParam(common::HashStdString(paramName));
    if (param == 0) {
        context.Error(at, "Texture binding failed! Can't find param %s", paramName.c_str());
        return;
    }
    context.GetTarget()->SetSamplerBinding(static_cast<uint32_t>(sampler), param);
}

}  // namespace zubo::fx
