#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/fx/states.h"

namespace zubo::fx {

class BaseEffect;
class DefineMap;
class DefineTemplate;
class Effect;
class IApplied;
class IncludeOpener;
class Pass;
class PipelineContext;
class QuorlineShaderMapLoader;
struct ShaderSource;

// Where a construct of the source ends, for messages.
struct ZFXPosition {
    const std::string* file = nullptr;
    int line = 1;
    int column = 1;
};

// One sampler's states as a scope collects them.
struct SamplerStateRecord {
    uint32_t mask[2] = {};
    std::array<uint32_t, kSamplerStateCount> values{};
};

// The states a node of the effect collects until they are written into it.
struct StateScope {
    uint32_t renderMask[2] = {};
    std::array<uint32_t, kRenderStateCount> renderValues{};
    std::vector<SamplerStateRecord> samplers;
    BaseEffect* target = nullptr;
};

// Where the parser's actions build one effect: errors, state scopes, parameter names, and the shader
// sources of passes, taken from the effect store's caches when they can stand in for a compile.
class EffectParseContext {
public:
    // Without an opener the default one reads files; without a device no cached pipeline is taken.
    EffectParseContext(Effect& effect, std::string effectName, std::string shaderMapKeyPrefix, IncludeOpener* opener,
                       std::shared_ptr<DefineMap> defines, IApplied* device,
                       std::shared_ptr<PipelineContext> pipelineContext);
    ~EffectParseContext();
    EffectParseContext(const EffectParseContext&) = delete;
    EffectParseContext& operator=(const EffectParseContext&) = delete;

    // Counts one error and logs "[shader] file(line:column): " and the formatted text.
    void Error(const ZFXPosition& at, const char* format, ...) __attribute__((format(printf, 3, 4)));
    void CountError() { ++errorCount; }
    int GetErrorCount() const { return errorCount; }

    Effect& GetEffect() { return effect; }
    // False when the name was already declared.
    bool AddParamName(const std::string& name);
    void SetRenderState(unsigned state, uint32_t value);
    void SetSamplerState(uint32_t sampler, unsigned state, uint32_t value);
    BaseEffect* GetTarget() const { return scopes.back().target; }
    // Writes the top scope's states into its target.
    void ApplyStates();
    // A new child of the current target, starting with every state the current scope holds.
    BaseEffect* PushScope();
    void PopScope();
    // Gives the current pass its shader for the stage (0 vertex, 1 pixel) and reads its text.
    bool LoadShaderSource(uint32_t stage, const std::string& file, const std::string& profile,
                          const std::string& entry);
    // The pass takes a cached pipeline made under the effect's check code, when there is one.
    void AttachCachedPipeline();

    size_t GetScopeDepth() const { return scopes.size(); }
    const std::shared_ptr<DefineTemplate>& GetDefineTemplate() const { return defineTemplate; }

private:
    // 1-based technique and pass of the current pass; false when it is not in the effect.
    bool FindPass(const Pass& pass, uint32_t& technique, uint32_t& passIndex) const;
    bool LoadFromShaderMap(const Pass& pass, ShaderSource& source, const std::string& file);

    int errorCount = 0;
    Effect& effect;
    std::deque<StateScope> scopes;
    std::unordered_set<std::string> paramNames;
    std::string effectName;
    std::string shaderMapKeyPrefix;
    IncludeOpener* opener;
    std::shared_ptr<DefineMap> defines;
    std::shared_ptr<DefineTemplate> defineTemplate;
    IApplied* device;
    std::shared_ptr<PipelineContext> pipelineContext;
    // Shader maps by resolved path, read and opened once for every stage that names them.
    std::map<std::string, std::unique_ptr<QuorlineShaderMapLoader>> shaderMaps;
};

}  // namespace zubo::fx
