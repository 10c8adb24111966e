#pragma once

namespace zubo::fx {

struct EffectFrontEndInput;
class Effect;

// The effect-source compiler: parses the preprocessed source into the effect; the error count.
int CompileZFX(const EffectFrontEndInput& input, Effect& effect);

}  // namespace zubo::fx
