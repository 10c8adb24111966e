#pragma once

#include <cstdint>
#include <string>

namespace zubo::fx {

class EffectParseContext;
struct LiteralValue;
struct ZFXPosition;

// Samplers an effect source may address; an index past them is refused so that a number cannot
// grow the sampler lists without bound.
inline constexpr int32_t kZFXSamplerCount = 16;

// A render-state statement (a plain state or a composite one) into the current scope; value is null
// without an initialiser.
void ApplyRenderStateStatement(EffectParseContext& context, const ZFXPosition& at, int32_t id,
                               const LiteralValue* value);
// A sampler-state statement, or SamplerFilter, for the sampler index.
void ApplySamplerStateStatement(EffectParseContext& context, const ZFXPosition& at, int32_t id, int32_t sampler,
                                const LiteralValue* value);
// Binds the sampler slot of the current node and its children to the named parameter.
void ApplySamplerTextureStatement(EffectParseContext& context, const ZFXPosition& at, int32_t sampler,
                                  const std::string& paramName);

}  // namespace zubo::fx
