#pragma once

namespace zubo::fx {

struct EffectFrontEndInput;
class Effect;

// The effect-source compiler: parses the preprocessed source into the effect; the error count.
int CompileZFX(const EffectFrontEndInput& input, Effect& effect);

// Builds the keyword table and installs the compiler as the effect store's front end; called at
// start-up, before any loader thread compiles.
void InstallZFXCompiler();

}  // namespace zubo::fx
