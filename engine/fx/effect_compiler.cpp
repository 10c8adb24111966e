/*
 * Turns effect source text into an Effect by running a replaceable front end over a preprocessor,
 * then gives the passes either their pipelines or just the context for later. The front end
 * pointer is shared by all compiles and swapped atomically. The define template is only looked up
 * in the EffectStore, so it takes part when something entered it there earlier.
 */
#include "engine/fx/effect_compiler.h"

#include <atomic>

#include "engine/fx/define_map.h"
#include "engine/fx/define_template.h"
#include "engine/fx/effect.h"
#include "engine/fx/effect_store.h"
#include "engine/fx/include_opener.h"
#include "engine/fx/log_interface.h"
#include "engine/fx/shader_preprocessor.h"
#include "engine/fx/zfx_compiler.h"

namespace zubo::fx {

namespace {
std::atomic<EffectFrontEnd> installedFrontEnd{&CompileZFX};
}  // namespace

void SetEffectFrontEnd(EffectFrontEnd frontEnd) {
    installedFrontEnd.store(frontEnd != nullptr ? frontEnd : &CompileZFX, std::memory_order_release);
}

// The map is copied, so macros added while compiling never reach the caller's map, which
// LoadEffect hashes for its key.
EffectCompiler::EffectCompiler(const DefineMap& givenDefines, std::string sourcePath, std::string shaderMapKeyPrefix)
    : sourcePath(std::move(sourcePath)),
      shaderMapKeyPrefix(std::move(shaderMapKeyPrefix)),
      defines(std::make_shared<DefineMap>(givenDefines)) {}

std::shared_ptr<Effect> EffectCompiler::Compile(const std::string& text, bool deferred, IApplied* device,
                                                const std::shared_ptr<PipelineContext>& context) {
    auto effect = std::make_shared<Effect>(device);
    effect->SetSourcePath(sourcePath);
    EffectStore& store = EffectStore::Instance();
    const std::shared_ptr<DefineTemplate> defineTemplate = store.FindDefineTemplate(sourcePath);
    if (store.GetBehavior() != 0 && defineTemplate != nullptr) {
        effect->checkCode = defineTemplate->checkCode;
    }
    IncludeOpener& reader = opener != nullptr ? *opener : *DefaultIncludeOpener::Instance();
    // The main file is "<Unknown>" inside the preprocessor, so its messages carry the source path.
    ShaderPreprocessor preprocessor(text.data(), text.size(), sourcePath, defines.get(), true, &reader);
    // Loaded once, so a swap made during the compile cannot change the front end halfway.
    const EffectFrontEnd frontEnd = installedFrontEnd.load(std::memory_order_acquire);
    // Most members are references to this compiler's fields and to locals here, so a front end
    // must not keep the input after it returns.
    const EffectFrontEndInput input{preprocessor, text,           sourcePath, shaderMapKeyPrefix,
                                    defines,      defineTemplate, reader,     deferred ? nullptr : device,
                                    context,      passThrough};
    const int errors = frontEnd(input, *effect);
    // The partly built effect is released on this return, and no pipeline gets tested.
    if (errors != 0) {
        LogError("[shader] Failed to compile zfx %s, Error Count %d", sourcePath.c_str(), errors);
        return nullptr;
    }
    preprocessor.ResolveDefinitions();
    if (deferred) {
        effect->SetPipelineContexts(context);
    } else if (context == nullptr) {
        effect->TestAllPipelines();
    } else {
        effect->TestAllPipelinesWithContext(context);
    }
    return effect;
}

}  // namespace zubo::fx
