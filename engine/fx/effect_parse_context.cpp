/*
 * Keeps a stack of state scopes while a parser builds the effect tree, and fills passes with
 * shader text or cached pipelines. PushScope makes a child node that starts from the current
 * states, the setters change the top scope, ApplyStates writes that scope into its node and
 * PopScope goes back to the parent. The loading methods work on the top scope's target and do
 * nothing useful unless it is a Pass. AttachCachedPipeline has to come before LoadShaderSource for
 * a cached pipeline to spare reading the shader text.
 */
#include "engine/fx/effect_parse_context.h"

#include <bit>
#include <cstdarg>
#include <cstdio>

#include "engine/fx/define_template.h"
#include "engine/fx/effect.h"
#include "engine/fx/effect_store.h"
#include "engine/fx/include_opener.h"
#include "engine/fx/log_interface.h"
#include "engine/fx/pass.h"
#include "engine/fx/quorline_shader_map.h"
#include "engine/fx/shader_source.h"
#include "engine/fx/technique.h"
#include "engine/fx/vespra_uniform_expression_set.h"

namespace zubo::fx {

namespace {

bool Empty(const uint32_t mask[2]) { return mask[0] == 0 && mask[1] == 0; }

// State 37 lands in word 37 / 32 = 1 at bit 37 % 32 = 5. The mask has two words, so bit must stay
// below 64.
void SetBit(uint32_t mask[2], unsigned bit) { mask[bit / 32] |= 1U << (bit % 32); }

// Calls visit(bit) for every set bit below count, ascending.
template <typename Visit>
void ForEachBit(const uint32_t mask[2], unsigned count, Visit&& visit) {
    for (unsigned word = 0; word < 2; ++word) {
        // Each round clears the lowest set bit: 0b1100 visits bit 2, becomes 0b1000, visits bit 3,
        // then ends at 0.
        for (uint32_t rest = mask[word]; rest != 0; rest &= rest - 1) {
            const unsigned bit = word * 32 + static_cast<unsigned>(std::countr_zero(rest));
            if (bit < count) {
                visit(bit);
            }
        }
    }
}

}  // namespace

EffectParseContext::EffectParseContext(Effect& effect, std::string effectName, std::string shaderMapKeyPrefix,
                                       IncludeOpener* givenOpener, std::shared_ptr<DefineMap> defines, IApplied* device,
                                       std::shared_ptr<PipelineContext> pipelineContext)
    : effect(effect),
      effectName(std::move(effectName)),
      shaderMapKeyPrefix(std::move(shaderMapKeyPrefix)),
      opener(givenOpener != nullptr ? givenOpener : DefaultIncludeOpener::Instance().get()),
      defines(std::move(defines)),
      device(device),
      pipelineContext(std::move(pipelineContext)) {
    // The bottom scope targets the effect itself, so states set before any PushScope belong to the
    // effect and GetTarget has a scope to read.
    scopes.emplace_back().target = &effect;
    EffectStore& store = EffectStore::Instance();
    if (store.GetBehavior() != 0) {
        // The parameter effectName was moved from above, so the member must be named through this.
        // With behavior 0 the template stays null, which also turns off the cache lookups below.
        defineTemplate = store.GetDefineTemplate(this->effectName, opener);
    }
    effect.SetSourcePath(this->effectName);
    if (defineTemplate != nullptr) {
        effect.checkCode = defineTemplate->checkCode;
    }
}

EffectParseContext::~EffectParseContext() = default;

// Counts the error before formatting it. A message longer than 1023 characters is cut to fit the
// buffer, and a position without a file is reported under the effect's name.
void EffectParseContext::Error(const ZFXPosition& at, const char* format, ...) {
    ++errorCount;
    char text[1024];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof(text), format, arguments);
    va_end(arguments);
    LogError("[shader] %s(%d:%d): %s", at.file != nullptr ? at.file->c_str() : effectName.c_str(), at.line, at.column,
             text);
}

bool EffectParseContext::AddParamName(const std::string& name) { return paramNames.insert(name).second; }

void EffectParseContext::SetRenderState(unsigned state, uint32_t value) {
    // An unknown state is dropped silently and counts no error; the check also keeps the index
    // inside renderValues.
    if (state >= kRenderStateCount) {
        return;
    }
    StateScope& top = scopes.back();
    SetBit(top.renderMask, state);
    top.renderValues[state] = value;
}

void EffectParseContext::SetSamplerState(uint32_t sampler, unsigned state, uint32_t value) {
    if (state >= kSamplerStateCount) {
        return;
    }
    StateScope& top = scopes.back();
    // Samplers may come in any order. Setting sampler 3 first makes four records, and 0 to 2 keep
    // empty masks that ApplyStates skips.
    if (top.samplers.size() <= sampler) {
        top.samplers.resize(size_t{sampler} + 1);
    }
    SetBit(top.samplers[sampler].mask, state);
    top.samplers[sampler].values[state] = value;
}

// Reads the scope without clearing it, so children pushed later still inherit these states. A node
// or sampler with an empty mask is not touched at all, not even reset.
void EffectParseContext::ApplyStates() {
    const StateScope& top = scopes.back();
    BaseEffect& target = *top.target;
    if (!Empty(top.renderMask)) {
        // The reset gets the whole mask and must come before the values, which are then set one
        // state at a time.
        target.ResetRenderStates(top.renderMask[0], top.renderMask[1]);
        ForEachBit(top.renderMask, kRenderStateCount,
                   [&](unsigned state) { target.SetRenderState(state, top.renderValues[state]); });
    }
    for (uint32_t sampler = 0; sampler < top.samplers.size(); ++sampler) {
        const SamplerStateRecord& record = top.samplers[sampler];
        if (Empty(record.mask)) {
            continue;
        }
        target.ResetSamplerStates(sampler);
        ForEachBit(record.mask, kSamplerStateCount,
                   [&](unsigned state) { target.SetSamplerState(sampler, state, record.values[state]); });
    }
}

// On null the stack is unchanged, so the caller must not match the failed push with a PopScope,
// which would drop the parent's scope.
BaseEffect* EffectParseContext::PushScope() {
    BaseEffect& parent = *scopes.back().target;
    std::shared_ptr<BaseEffect> child = parent.CreateChild();
    if (child == nullptr || !parent.AddChild(child)) {
        return nullptr;
    }
    // A copy, so later changes in either scope do not reach the other. It holds the child as a raw
    // pointer and relies on the parent to keep the child alive.
    StateScope scope = scopes.back();
    scope.target = child.get();
    scopes.push_back(std::move(scope));
    return child.get();
}

void EffectParseContext::PopScope() {
    // The bottom scope stays for the context's life.
    if (scopes.size() > 1) {
        scopes.pop_back();
    }
}

// Walks the two levels below the effect and compares passes by address. The outputs are written
// only on success; the first pass of the second technique gives technique 2, passIndex 1.
bool EffectParseContext::FindPass(const Pass& pass, uint32_t& technique, uint32_t& passIndex) const {
    for (uint32_t t = 1; t <= effect.GetChildCount(); ++t) {
        const BaseEffect* node = effect.GetChild(t);
        for (uint32_t p = 1; p <= node->GetChildCount(); ++p) {
            if (node->GetChild(p) == &pass) {
                technique = t;
                passIndex = p;
                return true;
            }
        }
    }
    return false;
}

// Does nothing, and logs nothing, when the target is no pass, there is no template or device,
// pipeline reading is off, or the pass is not yet linked into the effect.
void EffectParseContext::AttachCachedPipeline() {
    auto* pass = dynamic_cast<Pass*>(GetTarget());
    EffectStore& store = EffectStore::Instance();
    uint32_t technique = 0;
    uint32_t passIndex = 0;
    if (pass == nullptr || defineTemplate == nullptr || device == nullptr ||
        (store.GetBehavior() & kCacheReadPipelines) == 0 || !FindPass(*pass, technique, passIndex)) {
        return;
    }
    std::shared_ptr<IPipeline> pipeline = store.LoadCachedPipeline(effectName, *defineTemplate, defines.get(),
                                                                   technique, passIndex, device, pipelineContext);
    // A pipeline made under another check code is ignored, which leaves the pass without one so
    // that LoadShaderSource goes on to read the text.
    if (pipeline != nullptr && pipeline->identity == effect.checkCode) {
        pass->SetPipeline(std::move(pipeline));
    }
}

bool EffectParseContext::LoadShaderSource(uint32_t stage, const std::string& file, const std::string& profile,
                                          const std::string& entry) {
    auto* pass = dynamic_cast<Pass*>(GetTarget());
    if (pass == nullptr || stage > 1) {
        return false;
    }
    auto source = std::make_shared<ShaderSource>();
    source->defineMap = defines;
    source->entryPoint = entry;
    source->profile = profile;
    source->name = file;
    // Attached before any text is loaded, so the pass keeps the stage's name, profile and entry
    // point even when a pipeline makes the text needless or loading fails.
    pass->shaderSources[stage] = source;
    if (pass->pipeline != nullptr) {
        return true;
    }
    EffectStore& store = EffectStore::Instance();
    uint32_t technique = 0;
    uint32_t passIndex = 0;
    // A refused cache lookup may already have put the cache's path into fullPath; Locate is then
    // handed the same field.
    if (defineTemplate != nullptr && (store.GetBehavior() & kCacheReadShaderSources) != 0 &&
        FindPass(*pass, technique, passIndex) &&
        store.LoadCachedShaderSource(effectName, *defineTemplate, defines.get(), technique, passIndex, stage,
                                     effect.checkCode, source->fullPath, source->text)) {
        return true;
    }
    if (!opener->Locate(effectName, file, &source->fullPath)) {
        LogError("[shader] Failed to locate shader file %s", file.c_str());
        return false;
    }
    // The test finds ".smp" anywhere in the name, not just at its end. Other names are read as
    // plain shader text.
    if (file.find(".smp") == std::string::npos) {
        if (!opener->Open(source->fullPath, &source->text)) {
            LogError("Failed to open shader file %s", source->fullPath.c_str());
            return false;
        }
        return true;
    }
    return LoadFromShaderMap(*pass, *source, file);
}

bool EffectParseContext::LoadFromShaderMap(const Pass& pass, ShaderSource& source, const std::string& file) {
    // The file is read only if its resolved path has no loader yet, so a vertex and a pixel stage
    // naming the same map share one.
    auto opened = shaderMaps.find(source.fullPath);
    std::string bytes;
    if (opened == shaderMaps.end() && !opener->Open(source.fullPath, &bytes)) {
        LogError("Failed to open shader file %s", source.fullPath.c_str());
        return false;
    }
    // Load below takes the set by reference, so it must exist first.
    if (source.uniformInfo == nullptr) {
        source.uniformInfo = std::make_shared<Vespra::UniformExpressionSet>();
    }
    source.fromShaderMap = true;
    if (opened == shaderMaps.end()) {
        auto loader = std::make_unique<QuorlineShaderMapLoader>();
        if (!OpenQuorlineShaderMapArchive(*loader, bytes.data(), static_cast<uint32_t>(bytes.size()))) {
            LogError("Failed to create qrx loader with smp file %s.", file.c_str());
            return false;
        }
        // Entered only once the archive has opened, so a failed one is tried again by the next
        // stage that names it.
        opened = shaderMaps.emplace(source.fullPath, std::move(loader)).first;
    }
    // The prefix and pass name are joined with nothing between them: "a_" and "p0" look up "a_p0".
    const std::string shaderName = shaderMapKeyPrefix + pass.GetName();
    if (!opened->second->Load(shaderName, source.text, *source.uniformInfo, *defines, source.profile)) {
        LogError("Failed to get shader '%s', from smp file %s. Forgot to export target usages from Quorline?",
                 shaderName.c_str(), file.c_str());
        return false;
    }
    return true;
}

}  // namespace zubo::fx
