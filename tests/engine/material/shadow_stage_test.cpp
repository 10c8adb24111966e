#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "engine/material/shadow_stage.h"
#include "engine/render/i_pipeline_stage.h"
#include "engine/render/i_render_target.h"
#include "tests/engine/material/draw_test_support.h"
#include "tests/support/null_renderer.h"
#include "tests/support/null_technique.h"
#include "tests/support/null_texture.h"
#include "tests/support/recording_log.h"

namespace zubo::render {
namespace {

class CountedTexture final : public zubo::testing::NullTexture {
public:
    void AddRef() override { ++references; }
    void Release() override { --references; }
    int references = 0;
};

class CountedTechnique final : public zubo::testing::NullTechnique {
public:
    explicit CountedTechnique(std::string name) : name(std::move(name)) {}
    void AddRef() override { ++references; }
    void Release() override { --references; }
    std::string name;
    int references = 0;
};

// Makes techniques by full name, one reference each, and a material for each technique.
class TechniqueRenderer final : public zubo::testing::NullRenderer {
public:
    ITechnique* CreateTechniqueByFullName(const char* fullName) override {
        if (refuse == fullName) {
            return nullptr;
        }
        CountedTechnique& technique = techniques.emplace_back(fullName);
        technique.AddRef();
        return &technique;
    }
    IMaterial* CreateMaterialFromTechnique(ITechnique* technique) override {
        return &materials.emplace_back(technique);
    }
    std::deque<CountedTechnique> techniques;
    std::deque<material_test::ParamMaterial> materials;
    std::string refuse;
};

class RecordingStage final : public IPipelineStage {
public:
    PassRecord& AddPassRecord(const char* name) override {
        PassRecord& record = records.emplace_back();
        record.name = name;
        return record;
    }
    bool CreateQuadGeometry(uint32_t passes, uint32_t format) override {
        quadPasses = passes;
        quadFormat = format;
        return true;
    }
    bool Init() override { return ++inits == 1; }
    std::deque<PassRecord> records;
    uint32_t quadPasses = 0;
    uint32_t quadFormat = 0;
    int inits = 0;
};

struct StageTarget final : IRenderTarget {
    ITexture* GetTexture() override { return nullptr; }
    void SetTextureRecordFlag(bool) override {}
    void SetClearColor(uint32_t) override {}
    void SetViewport(float, float, float, float, float, float) override {}
    void SetBackBufferViewport(bool) override {}
    void SetNeedPostProcess(bool) override {}
};

TEST(ShadowStageTest, SetsUpTwoBlurPassesAndAQuadForThem) {
    RecordingStage stage;
    TechniqueRenderer renderer;
    CountedTexture shadowMap;
    CountedTexture temporary;
    StageTarget finalTarget;
    StageTarget tempTarget;
    ASSERT_TRUE(ShadowStage(stage).Setup(renderer, &finalTarget, &tempTarget, &shadowMap, &temporary));

    ASSERT_EQ(stage.records.size(), 2U);
    EXPECT_EQ(stage.records[0].name, "esm rt0");
    EXPECT_EQ(stage.records[0].material->GetTechnique(), &renderer.techniques[0]);
    EXPECT_EQ(renderer.techniques[0].name, "common\\pipeline\\smooth_shadow.fx::HorBlur");
    EXPECT_EQ(stage.records[0].inputs[0], &shadowMap);
    EXPECT_EQ(stage.records[0].target, &tempTarget);
    EXPECT_EQ(stage.records[1].name, "esm rt1");
    EXPECT_EQ(renderer.techniques[1].name, "common\\pipeline\\smooth_shadow.fx::VerBlur");
    EXPECT_EQ(stage.records[1].inputs[0], &temporary);
    EXPECT_EQ(stage.records[1].target, &finalTarget);
    EXPECT_EQ(shadowMap.references, 1);
    EXPECT_EQ(temporary.references, 1);
    // The materials keep the techniques; the stage's own references are dropped.
    EXPECT_EQ(renderer.techniques[0].references, 0);
    EXPECT_EQ(renderer.techniques[1].references, 0);
    EXPECT_EQ(stage.quadPasses, 2U);
    EXPECT_EQ(stage.quadFormat, 0x142U);
    EXPECT_EQ(stage.inits, 1);
}

TEST(ShadowStageTest, AMissingTechniqueFailsBeforeTheQuad) {
    zubo::testing::EngineWideLog log;
    RecordingStage stage;
    TechniqueRenderer renderer;
    renderer.refuse = "common\\pipeline\\smooth_shadow.fx::VerBlur";
    CountedTexture texture;
    StageTarget target;
    EXPECT_FALSE(ShadowStage(stage).Setup(renderer, &target, &target, &texture, &texture));
    EXPECT_EQ(stage.records.size(), 1U);
    EXPECT_EQ(stage.inits, 0);
}

}  // namespace
}  // namespace zubo::render
