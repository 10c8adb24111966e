/*
 * Ties an effect's tree of techniques and passes to the parameters they share, and drives the
 * passes' pipelines with both. Techniques and passes are numbered from 1. Settings and tests for
 * the whole effect go through ForEachPass, while ApplyPass picks one pass, tests its pipeline and
 * applies it only if the test succeeds. The binary form is left to a separate writer and reader.
 */
#include "engine/fx/effect.h"

#include "engine/fx/effect_binary_reader.h"
#include "engine/fx/effect_binary_writer.h"
#include "engine/fx/i_pipeline.h"
#include "engine/fx/pass.h"
#include "engine/fx/technique.h"
#include "engine/fx/vespra_curve_animation.h"

namespace zubo::fx {

Effect::Effect(IApplied* device) : BaseEffect(device) {}

Effect::~Effect() = default;

std::shared_ptr<Effect> Effect::CreateSimple(IApplied* device, std::shared_ptr<IPipeline> pipeline) {
    auto effect = std::make_shared<Effect>(device);
    const std::shared_ptr<BaseEffect> technique = effect->CreateChild();
    // The cast is unchecked, so a technique's CreateChild has to return a Pass.
    const auto pass = std::static_pointer_cast<Pass>(technique->CreateChild());
    pass->pipeline = pipeline;
    technique->AddChild(pass);
    effect->AddChild(technique);
    // A null pipeline is allowed: the tree is built all the same, but no params are created from
    // it.
    if (pipeline) {
        pipeline->CreateEffectParams(*effect);
    }
    return effect;
}

// The technique is only made here; the caller attaches it with AddChild.
std::shared_ptr<BaseEffect> Effect::CreateChild() { return std::make_shared<Technique>(GetDevice()); }

uint32_t Effect::GetMemSize() const {
    // The sum is a fixed base, the size of each param and the capacity of the path string;
    // techniques and passes are not counted.
    uint32_t bytes = 184;
    for (const auto& param : params.GetParams()) {
        bytes += param->size;
    }
    return bytes + static_cast<uint32_t>(sourcePath.capacity());
}

uint32_t Effect::AddParam(std::shared_ptr<Param> param) { return params.Append(std::move(param)); }

void* Effect::GetParamValue(uint32_t index, uint32_t* size) const {
    Param* param = params.Get(index);
    // For an unknown index the caller's size stays untouched. A null size is allowed for callers
    // who want only the value.
    if (param == nullptr) {
        return nullptr;
    }
    if (size != nullptr) {
        *size = param->size;
    }
    return param->GetValue();
}

void* Effect::GetParamDesc(uint32_t index, ParamDesc* desc) const {
    Param* param = params.Get(index);
    // desc is filled only when the param exists, and must not be null then.
    if (param == nullptr) {
        return nullptr;
    }
    *desc = {param->name, param->semantic, param->kind, param->dimension, param->count, param->size, param->annotation};
    return param->GetValue();
}

void Effect::ResetTextureParams() {
    for (const auto& param : params.GetParams()) {
        // Params of other kinds keep their values.
        if (param->kind == ParamKind::Sampler) {
            param->Init(ParamKind::Sampler, 0, 0);
        }
    }
}

// Unchecked as well: the children of an effect have to be techniques. A null child stays null.
Technique* Effect::GetTechnique(uint32_t index) const { return static_cast<Technique*>(GetChild(index)); }

bool Effect::IsPreZPass(uint32_t technique, uint32_t pass) const {
    const Technique* found = GetTechnique(technique);
    // A technique or pass that does not exist gives false.
    const auto* node = found != nullptr ? static_cast<const Pass*>(found->GetChild(pass)) : nullptr;
    return node != nullptr && node->IsPreZ();
}

template <typename Visit>
void Effect::ForEachPass(Visit&& visit) const {
    // The count itself is a valid number, hence "<=" in both loops; stopping before it would miss
    // the last child. The numbers stay in range, so the children are used without a null test.
    for (uint32_t technique = 1; technique <= GetChildCount(); ++technique) {
        const Technique& node = *GetTechnique(technique);
        for (uint32_t pass = 1; pass <= node.GetChildCount(); ++pass) {
            visit(*static_cast<Pass*>(node.GetChild(pass)));
        }
    }
}

void Effect::SetPipelineContexts(const std::shared_ptr<PipelineContext>& context) {
    // All passes share the one context object.
    ForEachPass([&context](Pass& pass) { pass.pipelineContext = context; });
}

void Effect::TestAllPipelines() {
    // The results are not looked at, so a pipeline that fails does not keep the others from being
    // tested.
    ForEachPass([this](Pass& pass) { pass.TestPipeline(GetParams(), GetDevice()); });
}

void Effect::TestAllPipelinesWithContext(const std::shared_ptr<PipelineContext>& context) {
    ForEachPass([this, &context](Pass& pass) {
        // Set before the test, so that each pass is tested with the new context in place.
        pass.pipelineContext = context;
        pass.TestPipeline(GetParams(), GetDevice());
    });
}

void Effect::ApplyPass(uint32_t technique, uint32_t pass, IApplied& device, bool applyPipeline, bool applyRenderStates,
                       bool applySamplerStates) {
    const Technique* found = GetTechnique(technique);
    auto* node = found != nullptr ? static_cast<Pass*>(found->GetChild(pass)) : nullptr;
    // The test uses the device passed in, not the effect's own as TestAllPipelines does. When the
    // pass is missing or its test fails, nothing is applied and the caller is not told.
    if (node != nullptr && node->TestPipeline(GetParams(), &device)) {
        node->Apply(GetParams(), device, applyPipeline, applyRenderStates, applySamplerStates);
    }
}

std::vector<uint8_t> Effect::ToBinary(const DefineTemplate* defineTemplate) const {
    return EffectBinaryWriter(defineTemplate).Write(*this);
}

std::shared_ptr<Effect> Effect::FromBinary(const uint8_t* data, size_t size, const std::string& sourcePath,
                                           const std::shared_ptr<PipelineContext>& context, IApplied* device) {
    return EffectBinaryReader(data, size).Read(sourcePath, context, device);
}

}  // namespace zubo::fx
