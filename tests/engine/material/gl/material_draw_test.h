#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/device/vertex_declaration.h"
#include "engine/fx/pipeline_context.h"
#include "tests/engine/gl/device/gles2_draw_test_support.h"
#include "tests/engine/material/draw_test_support.h"
#include "tests/engine/material/technique_test_support.h"

namespace zubo::render::material_test {

// The GL pixel suites' fixture: the OpenGL device's draw test, then the material tests' stand-in
// technique host over a folder of .zfx effects (by default the material fixtures, their vertices by
// position) and their draw host installed. What a suite draws with it makes in SetUpScene, once the
// hosts stand; at the end TearDownScene runs first, then the draw host and the technique host go,
// then what must outlive them (ReleaseAfterHosts), and the device last. The tear-down steps run
// only when the set-up reached the hosts.
class MaterialDrawTest : public device::testing::DrawTest {
protected:
    using Attributes = std::vector<std::pair<uint32_t, std::string>>;

    void SetUp() override {
        DrawTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        host = std::make_unique<StandInHost>(Device(), EffectFolder());
        host->effects.GetPipelineContext()->attributes = EffectAttributes();
        drawHost = std::make_unique<StandInDrawHost>(Device());
        SetUpScene();
    }
    void TearDown() override {
        if (host != nullptr) {
            TearDownScene();
            drawHost.reset();
            host.reset();
            ReleaseAfterHosts();
        }
        DrawTest::TearDown();
    }

    // The folder the effects load from, and the vertex attributes their shaders read.
    virtual std::string EffectFolder() const { return TechniqueFixtures(); }
    virtual Attributes EffectAttributes() const { return device::testing::PositionAttributes().attributes; }
    // Position, first colour and first texture coordinate, as the sample and fixture shaders name them.
    static Attributes PositionColourTexCoord(const char* texCoord) {
        return {{device::kUsagePosition, "position"},
                {device::kUsageColor0, "diffuse"},
                {device::kUsageTexCoord0, texCoord}};
    }
    virtual void SetUpScene() {}
    virtual void TearDownScene() {}
    virtual void ReleaseAfterHosts() {}

    std::unique_ptr<StandInHost> host;
    std::unique_ptr<StandInDrawHost> drawHost;
};

}  // namespace zubo::render::material_test
