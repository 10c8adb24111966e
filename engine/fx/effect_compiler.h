#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace zubo::fx {

class DefineMap;
class DefineTemplate;
class Effect;
class IApplied;
class IncludeOpener;
class PipelineContext;
class ShaderPreprocessor;

// What one compile hands the effect-source front end (the parse context and the parser, which build
// the effect's parameters, states, techniques and passes from the preprocessed tokens).
struct EffectFrontEndInput {
    ShaderPreprocessor& preprocessor;
    const std::string& text;
    const std::string& sourcePath;
    const std::string& shaderMapKeyPrefix;
    // The compile's own copy; preprocessing adds the macros it values, the definitions that wait for
    // others once the front end counted no error.
    const std::shared_ptr<DefineMap>& defines;
    const std::shared_ptr<DefineTemplate>& defineTemplate;
    IncludeOpener& opener;
    // None when the compile is deferred.
    IApplied* device;
    const std::shared_ptr<PipelineContext>& context;
    const uint32_t* passThrough;
};

// Builds the effect from the source text and returns the number of errors.
using EffectFrontEnd = int (*)(const EffectFrontEndInput& input, Effect& effect);

// Another front end for every compile (tests install stand-ins); none puts the effect-source
// compiler back, which is the front end from the start.
void SetEffectFrontEnd(EffectFrontEnd frontEnd);

// One compile of an effect source under a define map.
class EffectCompiler {
public:
    EffectCompiler(const DefineMap& defines, std::string sourcePath, std::string shaderMapKeyPrefix);

    // None, after "[shader] Failed to compile zfx ...", when the source has errors. A deferred compile
    // only hands every pass the context; otherwise every pass gets its pipeline.
    std::shared_ptr<Effect> Compile(const std::string& text, bool deferred, IApplied* device,
                                    const std::shared_ptr<PipelineContext>& context);

    // Where includes are read from; the default opener when none.
    IncludeOpener* opener = nullptr;
    // Handed to the parse context as they are.
    uint32_t passThrough[2] = {};

private:
    std::string sourcePath;
    std::string shaderMapKeyPrefix;
    std::shared_ptr<DefineMap> defines;
};

}  // namespace zubo::fx
