#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "engine/game/engine_interfaces.h"
#include "engine/render/render_context.h"
#include "engine/world/model/sub_mesh.h"
#include "tests/support/drawing_stand_in/stand_in_material.h"
#include "tests/support/null_renderer.h"
#include "tests/support/recording_log.h"

namespace zubo::world::testing {
namespace {

using render::stand_in::StandInMaterial;

// The draw order of every kind of sub-mesh: the override or the material's kind, forcing, the layer
// floors and the bias.
TEST(SubMeshOrder, RenderOrderTable) {
    struct Case {
        const char* what;
        uint8_t transparentMode;
        bool transparent;
        uint8_t override;
        bool force;
        uint32_t layer;
        uint8_t bias;
        uint8_t order;
    };
    // The rows show the order of the steps. Opaque starts at 48, alpha test at 64, transparent at
    // 96 and forced at 50. The layer's floor then lifts a smaller number, and the bias is added
    // last: layer 6 with bias 2 gives max(48, 89) + 2 = 91. A floor never lowers an order, so
    // transparent stays at 96 on layer 6, while a forced 50 on layer 4 rises to 72.
    const Case cases[] = {
        {"opaque", 1, false, 0, false, 0, 0, 48},
        {"alpha test", 3, false, 0, false, 0, 0, 64},
        {"transparent plus bias", 1, true, 0, false, 0, 5, 101},
        {"override", 1, true, 30, false, 0, 0, 30},
        {"forced", 1, true, 0, true, 0, 0, 50},
        {"forced under the layer 4 floor", 1, false, 0, true, 4, 0, 72},
        {"layer 6 floor with bias", 1, false, 0, false, 6, 2, 91},
        {"transparent above the layer 6 floor", 1, true, 0, false, 6, 0, 96},
        {"other layers have no floor", 1, false, 0, false, 5, 0, 48},
    };
    for (const Case& c : cases) {
        // The material is declared before the record and so outlives it: the record still has a
        // reference to give back when it is destroyed.
        StandInMaterial material;
        material.transparentMode = c.transparentMode;
        SubMesh record;
        record.SetTransparent(c.transparent);
        record.SetMaterial(&material);
        record.SetRenderLayer(c.layer);
        record.SetRenderOrderOverride(c.override);
        record.SetRenderOrderBias(c.bias);
        // Called last, once the override, layer and bias are all in place, because the row expects
        // a result made from all of them.
        record.UpdateRenderOrder(c.force);
        EXPECT_EQ(record.GetRenderOrder(), c.order) << c.what;
        EXPECT_EQ(record.GetRenderContext().GetQueueId(), c.order) << c.what;
    }
}

TEST(SubMeshOrder, WithoutAMaterialTheOrderIsOpaque) {
    SubMesh record;
    record.UpdateRenderOrder(false);
    EXPECT_EQ(record.GetRenderOrder(), 48);
    EXPECT_FALSE(record.IsTransparent());
}

TEST(SubMeshSkin, ConstantCountsAreBounded) {
    zubo::testing::RecordingLog log;
    common::SetEngineLog(&log);
    // One constant more than the limit, at four floats each, so that even the refused call below
    // points at enough real memory.
    std::vector<float> constants(257 * 4, 1.0f);
    SubMesh record;
    EXPECT_TRUE(record.SetSkinConst(constants.data(), 256));
    // The draw inputs hold the caller's own pointer and not a copy, so the array has to stay alive
    // while they refer to it. The 256 constants count as 256 * 4 = 1024 floats.
    EXPECT_EQ(record.GetRenderContext().GetDrawInputs().bones, constants.data());
    EXPECT_EQ(record.GetRenderContext().GetDrawInputs().boneFloatCount, 1024u);

    EXPECT_FALSE(record.SetSkinConst(constants.data(), 257));
    EXPECT_TRUE(log.Contains("[SubMesh::SetSkinConst] count:257 out of range."));
    // A refused call leaves the earlier constants in place.
    EXPECT_EQ(record.GetRenderContext().GetDrawInputs().boneFloatCount, 1024u);

    // A null pointer clears the constants, and the count beside it isn't held against the limit:
    // 100000 is accepted.
    EXPECT_TRUE(record.SetSkinConst(nullptr, 100000));
    EXPECT_EQ(record.GetRenderContext().GetDrawInputs().bones, nullptr);
    // The log is a local object, so the global pointer to it is cleared before it goes out of
    // scope.
    common::SetEngineLog(nullptr);
}

// The mode has three states. Starting from unset, the first call is a change whichever value it
// brings, and repeating a value returns false.
TEST(SubMeshShadow, OnlyAChangeOfModeIsPassedOn) {
    SubMesh record;
    EXPECT_EQ(record.GetShadowMode(), SubMesh::kShadowUnset);
    EXPECT_TRUE(record.SetShadowMode(true));
    EXPECT_FALSE(record.SetShadowMode(true));
    EXPECT_EQ(record.GetShadowMode(), SubMesh::kShadowOn);
    EXPECT_TRUE(record.SetShadowMode(false));
    EXPECT_FALSE(record.SetShadowMode(false));
    EXPECT_EQ(record.GetShadowMode(), SubMesh::kShadowOff);
}

// A record holds one reference of its material and its render context comes from the pool.
TEST(SubMeshLife, MaterialReferencesAndPooledContexts) {
    // Contexts are counted for the whole process, so the test compares with the number alive at
    // its start and not with 0.
    const size_t contexts = render::RenderContext::GetLiveCount();
    StandInMaterial first;
    StandInMaterial second;
    {
        SubMesh record;
        EXPECT_EQ(render::RenderContext::GetLiveCount(), contexts + 1);
        record.SetMaterial(&first);
        EXPECT_GT(first.references, 1);
        record.SetMaterial(&second);
        // Back to 1, the count the material has without the record: taking the second material
        // gave up what was held on the first.
        EXPECT_EQ(first.references, 1);
        EXPECT_EQ(record.GetMaterial(), &second);
    }
    EXPECT_EQ(render::RenderContext::GetLiveCount(), contexts);
    EXPECT_EQ(second.references, 1);
}

// The renderer's layer of each material, published while it lives.
class LayeredRenderer final : public zubo::testing::NullRenderer {
public:
    LayeredRenderer() { SetEngineInterface(EngineInterface::kRenderer, static_cast<render::IRenderer*>(this)); }
    ~LayeredRenderer() override { SetEngineInterface(EngineInterface::kRenderer, nullptr); }
    uint32_t GetMaterialRenderLayer(render::IMaterial* material) override {
        const auto found = layers.find(material);
        // A material without an entry is on layer 0, and so is a null one, which is never entered
        // in the map.
        return found != layers.end() ? found->second : 0;
    }
    std::map<render::IMaterial*, uint32_t> layers;
};

// A new material only raises the layer; classifying takes the current material's own, lower or not, and
// the order follows it (the layer 6 floor is 89).
TEST(SubMeshOrder, ClassifyingTakesTheMaterialsLayer) {
    LayeredRenderer renderer;
    StandInMaterial layered;
    StandInMaterial plain;
    renderer.layers[&layered] = 6;
    struct Step {
        StandInMaterial* material;
        bool classify;
        uint32_t layer;
        uint8_t order;
    };
    // Rows build on each other. The plain material of row two keeps layer 6 because setting it
    // can't lower the layer; row three classifies that same material and falls to layer 0 and
    // order 48. A null material means "keep the current one".
    const Step steps[] = {
        {&layered, false, 6, 89}, {&plain, false, 6, 89}, {nullptr, true, 0, 48},
        {&layered, true, 6, 89},  {&plain, true, 0, 48},
    };
    SubMesh record;
    for (const Step& step : steps) {
        if (step.material != nullptr)
            record.SetMaterial(step.material);
        if (step.classify)
            record.ClassifyMaterial();
        EXPECT_EQ(record.GetRenderLayer(), step.layer);
        EXPECT_EQ(record.GetRenderOrder(), step.order);
    }
    // Without a material the renderer has nothing to classify: layer 0.
    SubMesh bare;
    // Layer 4 is set first so that the 0 below can only come from classifying.
    bare.SetRenderLayer(4);
    bare.ClassifyMaterial();
    EXPECT_EQ(bare.GetRenderLayer(), 0u);
}

}  // namespace
}  // namespace zubo::world::testing
