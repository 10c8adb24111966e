/*
 * Drives a pass from shader sources to committed values on a recording device, whose call log
 * shows what ran and in which order. TestPipeline compiles the sources, links the parameters and
 * sizes the expression buffers; ApplyPass goes through the same step, then applies pipeline and
 * states, evaluates the expressions and commits them. The last test reads parameters straight from
 * a material render context. The effect store and the time source are shared by the whole process,
 * so tests that depend on them set them first.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "effect_test_support.h"
#include "engine/fx/effect.h"
#include "engine/fx/effect_store.h"
#include "engine/fx/param.h"
#include "engine/fx/pass.h"
#include "engine/fx/quorline_material_render_context.h"
#include "engine/fx/shader_source.h"
#include "engine/fx/vespra_curve_animation.h"
#include "engine/fx/states.h"
#include "engine/fx/vespra_expression_kinds.h"
#include "engine/fx/vespra_time_source.h"
#include "engine/fx/vespra_uniform_expression_set.h"
#include "tests/engine/fx/capturing_log_sink.h"
#include "tests/support/recording_device/recording_device.h"
#include "tests/support/recording_device/recording_pipeline.h"

namespace zubo::fx {
namespace {

// Makes a parameter of four-component elements, so the number of values must be a multiple of 4:
// eight floats give a count of 2 and a copy of 32 bytes. Leftover values would not be copied.
std::shared_ptr<Param> FloatParam(const std::string& name, std::vector<float> values) {
    auto param = std::make_shared<Param>();
    param->SetName(name);
    param->Init(ParamKind::Float, 4, static_cast<uint32_t>(values.size() / 4));
    std::memcpy(param->value.data(), values.data(), param->size);
    return param;
}

// Fills all four components alike, so the scalar result is the same whichever component is read.
Vespra::ExpressionRef Constant(float value) {
    const float values[4] = {value, value, value, value};
    return Vespra::MakeConstant(values, 0);
}

// An effect whose pass reads five scalar and two vector expressions.
struct ExpressionEffect {
    // Members are initialised in this order: the effect needs the device's address, and pass
    // refers into the effect. Destruction runs backwards, so the device outlives the effect.
    zubo::testing::RecordingDevice device;
    std::shared_ptr<Effect> effect = fx::testing::MakeEffect(&device, "water.vs", "water.ps");
    // Children are counted from 1 here, which makes this the pass that ApplyPass(1, 1) runs.
    Pass& pass = static_cast<Pass&>(*effect->GetChild(1)->GetChild(1));
    std::shared_ptr<Vespra::UniformExpressionSet> expressions = std::make_shared<Vespra::UniformExpressionSet>();

    ExpressionEffect() {
        // A scalar expression should take the first component, 0.25. A 9 in the results would mean
        // a wrong component, and a 7 the expression's default.
        effect->AddParam(FloatParam("Gloss", {0.25f, 9, 9, 9}));
        effect->AddParam(FloatParam("Tint", {1, 2, 3, 4}));
        expressions->scalars = {Constant(1), Constant(2), Constant(3), Vespra::MakeScalarParameter("Gloss", 7),
                                Vespra::MakeTime(false)};
        // Shared by both vector expressions, but only Missing should end up with it, since the
        // effect has a Tint.
        const float fallback[4] = {5, 6, 7, 8};
        expressions->vectors = {Vespra::MakeVectorParameter("Tint", fallback),
                                Vespra::MakeVectorParameter("Missing", fallback)};
        pass.shaderSources[0]->uniformInfo = expressions;
    }
    // Call this only after TestPipeline or ApplyPass has created the pipeline, because the pointer
    // is dereferenced unchecked.
    zubo::testing::RecordingPipeline& Pipeline() {
        return static_cast<zubo::testing::RecordingPipeline&>(*pass.pipeline);
    }
};

TEST(Pass, TestsCompileLinkOnceAndBindExpressions) {
    ExpressionEffect fixture;
    EffectStore::Instance().SetBehavior(0);
    ASSERT_TRUE(fixture.pass.TestPipeline(fixture.effect->GetParams(), &fixture.device));
    EXPECT_EQ(fixture.device.log->Count("CreatePipelineFromSource"), 1u);
    EXPECT_EQ(fixture.device.log->Count("LinkParams"), 1u);
    EXPECT_EQ(fixture.pass.uniformExpressions, fixture.expressions);
    // Sources are dropped once the pipeline exists; names stay.
    EXPECT_TRUE(fixture.pass.shaderSources[0]->text.empty());
    EXPECT_EQ(fixture.pass.shaderSources[1]->name, "water.ps");
    EXPECT_EQ(fixture.pass.pipelineContext, nullptr);

    ASSERT_NE(fixture.pass.scalarParamsA, nullptr);
    // Scalars are packed four to an element, so five need 2; each vector fills an element of its
    // own.
    EXPECT_EQ(fixture.pass.scalarParamsA->count, 2u);
    EXPECT_EQ(fixture.pass.scalarParamsB->count, 2u);
    EXPECT_EQ(fixture.pass.vectorParamsA->count, 2u);
    const auto& tint = static_cast<Vespra::ParameterExpression&>(*fixture.expressions->vectors[0]);
    const auto& missing = static_cast<Vespra::ParameterExpression&>(*fixture.expressions->vectors[1]);
    const auto& gloss = static_cast<Vespra::ParameterExpression&>(*fixture.expressions->scalars[3]);
    // Linking stores each parameter's position in the effect's list: Gloss was added first, Tint
    // second, and -1 marks a name that was not found.
    EXPECT_EQ(tint.index, 1);
    EXPECT_EQ(gloss.index, 0);
    EXPECT_EQ(missing.index, -1);

    ASSERT_TRUE(fixture.pass.TestPipeline(fixture.effect->GetParams(), &fixture.device));
    EXPECT_EQ(fixture.device.log->Count("LinkParams"), 1u);
    // Setting a pipeline, even the same one, makes the next test link again without compiling. The
    // counts are running totals, hence 2 links and still 1 creation.
    fixture.pass.SetPipeline(fixture.pass.pipeline);
    ASSERT_TRUE(fixture.pass.TestPipeline(fixture.effect->GetParams(), &fixture.device));
    EXPECT_EQ(fixture.device.log->Count("LinkParams"), 2u);
    EXPECT_EQ(fixture.device.log->Count("CreatePipelineFromSource"), 1u);
}

TEST(Pass, AppliesPipelineStatesThenCommitsEvaluatedExpressions) {
    ExpressionEffect fixture;
    EffectStore::Instance().SetBehavior(0);
    Vespra::SetTimeSource(nullptr);
    // Two values go with the two bits set in the mask 0x3, and each yields one ApplyRenderState
    // call below.
    const uint32_t render[2] = {1, 0};
    fixture.pass.SetRenderStates(0x3, 0, render);
    const uint32_t sampler[2] = {2, 1};
    fixture.pass.SetSamplerStates(1, 0x3, 0, sampler);
    fixture.device.log->Clear();
    fixture.effect->ApplyPass(1, 1, fixture.device, true, true, true);

    std::vector<std::string> names = fixture.device.log->Names();
    EXPECT_EQ(names,
              (std::vector<std::string>{"CreatePipelineFromSource", "LinkParams", "ApplyPipeline", "ApplyRenderState",
                                        "ApplyRenderState", "ApplySamplerState", "ApplySamplerState", "CommitParams"}));
    // Five scalars in two elements, the rest zero; the time is 0 without a time source.
    EXPECT_EQ(fixture.Pipeline().scalars, (std::vector<float>{1, 2, 3, 0.25f, 0, 0, 0, 0}));
    // Tint supplies 1 to 4, and the fallback of Missing supplies 5 to 8.
    EXPECT_EQ(fixture.Pipeline().vectors, (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(fixture.pass.scalarParamsB->value, fixture.pass.scalarParamsA->value);
    EXPECT_EQ(fixture.pass.vectorParamsB->value, fixture.pass.vectorParamsA->value);

    // The source counts in thousandths of the expression's unit: 2500 becomes 2.5, the fifth
    // scalar.
    Vespra::SetTimeSource([] { return 2500.0; });
    fixture.device.log->Clear();
    // With all three flags off, the pipeline and states are left alone, but expressions are still
    // evaluated and committed.
    fixture.effect->ApplyPass(1, 1, fixture.device, false, false, false);
    Vespra::SetTimeSource(nullptr);
    EXPECT_EQ(fixture.device.log->Names(), std::vector<std::string>{"CommitParams"});
    EXPECT_EQ(fixture.Pipeline().scalars[4], 2.5f);
}

TEST(Pass, WithoutAPipelineNothingIsApplied) {
    zubo::testing::RecordingDevice device;
    // Makes pipeline creation fail, so applying must stop after that one call, with no linking,
    // states or commit.
    device.answers.compilePipelines = false;
    EffectStore::Instance().SetBehavior(0);
    const std::shared_ptr<Effect> effect = fx::testing::MakeEffect(&device, "broken.vs", "broken.ps");
    fx::testing::CapturingLogSink log;
    effect->ApplyPass(1, 1, device, true, true, true);
    EXPECT_EQ(device.log->Names(), std::vector<std::string>{"CreatePipelineFromSource"});
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"[Pass::TestPipeline]Failed to comiple pipeline"});
    // Passes past the end are skipped.
    effect->ApplyPass(1, 2, device, true, true, true);
    effect->ApplyPass(3, 1, device, true, true, true);
    // Still the single call from the first ApplyPass: neither index past the end reached the
    // device.
    EXPECT_EQ(device.log->Calls().size(), 1u);
}

TEST(QuorlineMaterialRenderContext, ReadsParametersCurvesAndTime) {
    const ParamList params = {FloatParam("Tint", {1, 2, 3, 4}), FloatParam("Pair", {5, 6, 7, 8, 9, 10, 11, 12})};
    auto small = std::make_shared<Param>();
    small->SetName("Small");
    small->Init(ParamKind::Float, 1, 1);
    const float smallValue = 0.5f;
    std::memcpy(small->value.data(), &smallValue, 4);
    ParamList withSmall = params;
    withSmall.push_back(small);
    const std::vector<RefPtr<Vespra::CurveAnimation>> curves;
    QuorlineMaterialRenderContext context(withSmall, curves);

    float vector[4] = {9, 9, 9, 9};
    // Pair holds eight floats, but only its first element is copied, as the output has room for
    // four.
    EXPECT_TRUE(context.GetVectorParameter(params[1]->nameHash, vector));
    EXPECT_EQ(std::vector<float>(vector, vector + 4), (std::vector<float>{5, 6, 7, 8}));
    EXPECT_FALSE(context.GetVectorParameter(12345, vector));
    // A smaller parameter fills only its own components.
    EXPECT_TRUE(context.GetVectorParameter(small->nameHash, vector));
    EXPECT_EQ(std::vector<float>(vector, vector + 4), (std::vector<float>{0.5f, 6, 7, 8}));
    context.GetVectorParameterByIndex(0, vector);
    EXPECT_EQ(std::vector<float>(vector, vector + 4), (std::vector<float>{1, 2, 3, 4}));
    // Valid indices are 0 to 2; one past the end and a negative one must both leave the output as
    // it was.
    context.GetVectorParameterByIndex(3, vector);
    context.GetVectorParameterByIndex(-2, vector);
    EXPECT_EQ(vector[0], 1.0f);
    float scalar = 0;
    EXPECT_TRUE(context.GetScalarParameter(params[0]->nameHash, scalar));
    EXPECT_EQ(scalar, 1.0f);
    context.GetScalarParameterByIndex(1, scalar);
    EXPECT_EQ(scalar, 5.0f);
    Vespra::CurveAnimation* animation = nullptr;
    context.GetCurveAnimation(0, animation);
    EXPECT_EQ(animation, nullptr);
    EXPECT_EQ(context.GetTime(), 0.0f);
    EXPECT_EQ(context.GetRealTime(), 0.0f);
}

}  // namespace
}  // namespace zubo::fx
