// The GPU poly-tube's shader "common\pipeline\gpu_polytube.fx" on llvmpipe: its stages pass Debian's
// glslangValidator (glslang-tools) in every variant the effect's macros make, its technique loads on
// the driver, and an eligible poly-tube gets its material of it.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/i_material.h"
#include "engine/render/i_technique.h"
#include "engine/world/gpu_poly_tube_fx.h"
#include "engine/world_sfx/polytube_fx_data.h"
#include "tests/engine/world/gl/effect_pixels_fixture.h"
#include "tests/engine/world/gl/shader_stage_check.h"

namespace zubo::world {
namespace {

using GpuPolyTubeShaderTest = EffectPixelsTest;

// Two independent checks: the validator reads the GLSL stage by stage, then the renderer builds
// the whole technique from the files ServeFiles put under common/pipeline. No frame is drawn.
TEST_F(GpuPolyTubeShaderTest, EveryVariantPassesGlslangAndTheTechniqueLoads) {
    int variants = 0;
    for (const char* color : {"PL_COLOR_CONTROL_LENGTH", "PL_COLOR_CONTROL_TIME", "PL_COLOR_CONTROL_MODE_LIFE"}) {
        for (const char* texture : {"TEX_CONTROL_FULL", "TEX_CONTROL_PART", "TEX_CONTROL_MOVE"}) {
            for (const char* rotate :
                 {"TEX_ROTATE_MODE_0", "TEX_ROTATE_MODE_90", "TEX_ROTATE_MODE_180", "TEX_ROTATE_MODE_270"}) {
                for (const char* align : {"ALIGN_MODE_CAM", "ALIGN_MODE_OTHER"}) {
                    for (const char* inter : {"INTER_MODE_FALSE", "INTER_MODE_TRUE"}) {
                        // The expectation below does not stop the loops, so one run reports every
                        // failing variant; the trace names the macro values of each.
                        SCOPED_TRACE(std::string(color) + " " + texture + " " + rotate + " " + align + " " + inter);
                        EXPECT_TRUE(GlslangAccepts(0, "common/pipeline/gpu_polytube_gl.vs", "VSMain",
                                                   {{"PL_COLOR_CONTROL_MODE", color},
                                                    {"TEX_CONTROL_MODE", texture},
                                                    {"TEX_ROTATE_MODE", rotate},
                                                    {"ALIGN_MODE", align},
                                                    {"INTER_MODE", inter}}));
                        ++variants;
                    }
                }
            }
        }
    }
    // 3 colour modes x 3 texture modes x 4 rotations x 2 alignments x 2 interpolation modes = 144;
    // a value added to or dropped from a list above must change this number too.
    EXPECT_EQ(variants, 144);
    // With no macros passed, the stage must compile on its own defaults.
    EXPECT_TRUE(GlslangAccepts(0, "common/pipeline/gpu_polytube_gl.vs", "VSMain", {})) << "the defaults";
    EXPECT_TRUE(GlslangAccepts(1, "common/pipeline/gpu_polytube_gl.ps", "PSMain", {}));
    render::ITechnique* technique =
        renderer->CreateTechnique("common\\pipeline\\gpu_polytube.fx", "TShader", nullptr, false, "");
    // Fatal, since the next lines dereference the pointer; the placeholder check is not, so
    // Release still runs after it fails.
    ASSERT_NE(technique, nullptr);
    // A non-null technique is not proof enough: it may be a placeholder.
    EXPECT_FALSE(technique->IsPlaceholder());
    technique->Release();
}

TEST_F(GpuPolyTubeShaderTest, AnEligibleTubeGetsItsMaterialOfTheShader) {
    PolytubeFxData data;
    data.dist.AddKey(0.0f, 0.0f);
    data.midIntrpSum = 2;
    // Never added to the scene, so no frame steps it and the test itself must release it.
    auto* effect = new GpuPolyTubeFx;
    ASSERT_TRUE(effect->InitFromData(&data, 0));
    EXPECT_TRUE(effect->IsGpuEnabled());
    ASSERT_NE(effect->GetGpuMaterial(), nullptr);
    // Borrowed from the material, so unlike the created technique above it is not released here.
    render::ITechnique* technique = effect->GetGpuMaterial()->GetTechnique();
    ASSERT_NE(technique, nullptr);
    EXPECT_FALSE(technique->IsPlaceholder());
    effect->Release();
}

}  // namespace
}  // namespace zubo::world
