#pragma once

#include <memory>

#include "engine/fx/pipeline_context.h"
#include "tests/engine/gl/device/gles2_draw_test_support.h"
#include "tests/engine/material/draw_test_support.h"
#include "tests/engine/material/technique_test_support.h"

namespace zubo::render::material_test {

// The OpenGL device's draw test with the material tests' stand-in technique host over the .zfx
// fixtures (their vertices by position) and their draw host installed.
class MaterialDrawTest : public device::testing::DrawTest {
protected:
    void SetUp() override {
        DrawTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        host = std::make_unique<StandInHost>(Device(), TechniqueFixtures());
        host->effects.GetPipelineContext()->attributes = device::testing::PositionAttributes().attributes;
        drawHost = std::make_unique<StandInDrawHost>(Device());
    }
    void TearDown() override {
        drawHost.reset();
        host.reset();
        DrawTest::TearDown();
    }

    std::unique_ptr<StandInHost> host;
    std::unique_ptr<StandInDrawHost> drawHost;
};

}  // namespace zubo::render::material_test
