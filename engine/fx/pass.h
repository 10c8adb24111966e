#pragma once

#include <array>
#include <memory>

#include "engine/fx/base_effect.h"
#include "engine/fx/i_pipeline.h"

namespace Vespra {
struct UniformExpressionSet;
}

namespace zubo::fx {

class IApplied;
class IPipeline;
class PipelineContext;
struct ShaderSource;

// One draw of a technique: its shader stages, the pipeline made of them and the uniform expressions
// evaluated for it.
class Pass : public BaseEffect {
public:
    using BaseEffect::BaseEffect;

    // Also reads whether the annotation's "RenderStage" is "PRE_Z".
    void SetAnnotation(std::shared_ptr<Annotation> annotation) override;
    // Passes have no children.
    std::shared_ptr<BaseEffect> CreateChild() override { return nullptr; }
    bool IsPreZ() const { return preZ; }

    // Gives the pass a pipeline (from the pipeline cache or compiled from its sources) and links it
    // once; whether it holds one.
    bool TestPipeline(const ParamList& params, IApplied* device);
    // The pass links the new pipeline at its next test.
    void SetPipeline(std::shared_ptr<IPipeline> given);
    void Apply(const ParamList& params, IApplied& device, bool applyPipeline, bool applyRenderStates,
               bool applySamplerStates);
    // Makes the expression parameters and points parameter expressions at the effect's parameters.
    void BindUniformExpressions(const ParamList& params);
    // Scalar results four to an element, vector results one to an element; B copies A.
    void EvaluateUniformExpressions(const ParamList& params);

    std::shared_ptr<Vespra::UniformExpressionSet> uniformExpressions;
    std::shared_ptr<Param> scalarParamsA;
    std::shared_ptr<Param> vectorParamsA;
    std::shared_ptr<Param> scalarParamsB;
    std::shared_ptr<Param> vectorParamsB;
    std::shared_ptr<IPipeline> pipeline;
    // [0] vertex stage, [1] pixel stage.
    std::array<std::shared_ptr<ShaderSource>, 2> shaderSources;
    std::shared_ptr<PipelineContext> pipelineContext;
    bool linked = false;

private:
    bool preZ = false;
};

}  // namespace zubo::fx
