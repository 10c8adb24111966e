#include "engine/fx/zfx_compiler.h"

#include "engine/fx/effect_compiler.h"
#include "engine/fx/effect.h"
#include "engine/fx/effect_parse_context.h"
#include "engine/fx/shader_preprocessor.h"
#include "engine/fx/zfx_grammar.hpp"
#include "engine/fx/zfx_token_bridge.h"

namespace zubo::fx {

int CompileZFX(const EffectFrontEndInput& input, Effect& effect) {
    EffectParseContext context(effect, input.sourcePath, input.shaderMapKeyPrefix, &input.opener, input.defines,
                               input.device, input.context);
    ZFXTokenBridge bridge(&input.preprocessor);
    ZFXGrammar grammar(bridge, context);
    grammar.parse();
    // A refused source ends early and may still parse; it counts as an error of the compile.
    return context.GetErrorCount() + (input.preprocessor.IsRefused() ? 1 : 0);
}

}  // namespace zubo::fx
