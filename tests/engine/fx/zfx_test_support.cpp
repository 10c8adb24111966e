/*
 * Assembles the inputs the effect compiler needs, runs it over one source text and gathers the
 * effect with its error count and log lines. Callers get the device along with the effect, which
 * was built on a raw pointer to it.
 */
#include "zfx_test_support.h"

#include <cstdint>

#include "engine/fx/define_map.h"
#include "engine/fx/effect.h"
#include "engine/fx/effect_compiler.h"
#include "engine/fx/shader_preprocessor.h"
#include "engine/fx/zfx_compiler.h"
#include "capturing_log_sink.h"
#include "effect_test_support.h"

namespace zubo::fx::testing {

ZFXResult CompileSource(const std::string& text, IncludeOpener* opener) {
    // Stands in when the caller passes no opener; it must outlive the reference below.
    MemoryOpener none;
    IncludeOpener& files = opener != nullptr ? *opener : none;
    const std::string path = "test.zfx";
    const std::string prefix = "Mat_";
    auto defines = std::make_shared<DefineMap>();
    const std::shared_ptr<DefineTemplate> noTemplate;
    const std::shared_ptr<PipelineContext> noContext;
    const uint32_t passThrough[2] = {};
    ZFXResult result;
    // Created before the preprocessor so that messages from preprocessing are captured as well.
    CapturingLogSink log;
    result.device = std::make_shared<DefaultsDevice>();
    result.effect = std::make_shared<Effect>(result.device.get());
    ShaderPreprocessor preprocessor(text.c_str(), text.size(), path, defines.get(), true, &files);
    const EffectFrontEndInput input{preprocessor, text,  path,    prefix,    defines,
                                    noTemplate,   files, nullptr, noContext, passThrough};
    result.errors = CompileZFX(input, *result.effect);
    result.errorLog = log.Errors();
    result.warningLog = log.Warnings();
    return result;
}

}  // namespace zubo::fx::testing
