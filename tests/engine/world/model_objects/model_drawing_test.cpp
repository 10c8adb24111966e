// A model's draws into a recording queue, its render levels, its alpha over the material module's own
// group, and the baking of its placement under static merging against numpy's.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <utility>
#include <string>
#include <vector>

#include "engine/render/i_material_group.h"
#include "engine/render/render_context.h"
#include "engine/render/render_state_cache.h"
#include "engine/utils/hashing.h"
#include "engine/world/model/mesh_segment.h"
#include "engine/world/model/mesh_vertex_data.h"
#include "engine/world/model/sub_mesh.h"
#include "engine/world/space/space_node.h"
#include "engine/world/space/world_options.h"
#include "tests/engine/world/model_material_support.h"
#include "tests/engine/world/model_test_support.h"
#include "tests/support/null_scene_context.h"

namespace zubo::world::testing {
namespace {

using render::material_test::RecordingMaterial;

// Each draw item with the model's transparent pass when it arrived.
class PassQueue final : public zubo::testing::NullSceneContext {
public:
    explicit PassQueue(Model& model) : model(model) {}
    void AddRenderContext(render::RenderContext* item) override {
        items.push_back(item);
        passes.push_back(model.GetTransparentPass());
    }
    Model& model;
    std::vector<render::RenderContext*> items;
    std::vector<uint32_t> passes;
};

class ModelDrawingTest : public ModelTest {
protected:
    void TearDown() override {
        for (SpaceNode* node : nodes) {
            root->RemoveChild(node);
            node->Release();
        }
        ModelTest::TearDown();
        GetWorldSwitches() = saved;
    }

    Model* Place(const char* path) {
        Model* model = Create(path);
        EXPECT_NE(model, nullptr);
        SpaceNode* node = SpaceNode::Create("holder");
        EXPECT_TRUE(node->AttachObject(model));
        EXPECT_TRUE(root->AddChild(static_cast<ISpaceNode*>(node), false));
        nodes.push_back(node);
        return model;
    }

    const WorldSwitches saved = GetWorldSwitches();
    Journal journal;
    RecordingNodeScene scene{journal};
    SceneRootStandIn root{scene};
    std::vector<SpaceNode*> nodes;
};

// Unbatched, every drawn sub-mesh; batched, only the transparent ones, twice (pass 0, then 1) when the
// first mesh draws depth before blending and transparent sub-meshes are not batched themselves.
TEST_F(ModelDrawingTest, UnbatchedAndBatchedDraws) {
    GetWorldSwitches().mergeStaticModel = false;
    struct Case {
        bool batched;
        bool preZ;
        bool transBatching;
        std::vector<uint32_t> passes;
    } const cases[] = {
        {false, true, false, {0, 0, 0}},
        {true, false, false, {0}},
        {true, true, false, {0, 1}},
        {true, true, true, {0}},
    };
    Model* model = Place("body.gim");
    ASSERT_TRUE(model->AddMeshFile("head.gim"));
    // body0 and head0 are drawn (body1 is hidden by its description); only head0 is transparent.
    model->GetSubMesh(2)->SetTransparent(true);
    ASSERT_TRUE(model->GetSubMesh(1)->IsVisible() == false);
    model->GetSubMesh(1)->SetVisible(true);
    ASSERT_TRUE(model->RefreshVisibility());
    MeshVertexData& first = *model->GetSegment(0)->GetVertexData();
    // A model drawn by itself is drawn without instancing.
    model->SetInstanceType(3);
    for (const Case& c : cases) {
        first.SetFlag(MeshVertexData::kPreZAlphaBlend, c.preZ);
        GetWorldSwitches().transSubMeshBatching = c.transBatching;
        PassQueue queue(*model);
        model->Draw(queue, c.batched);
        EXPECT_EQ(queue.passes, c.passes) << c.batched << c.preZ << c.transBatching;
        EXPECT_EQ(model->GetInstanceType(), 0u);
        if (c.batched) {
            for (render::RenderContext* item : queue.items)
                EXPECT_EQ(item, &model->GetSubMesh(2)->GetRenderContext());
        }
    }
    first.SetFlag(MeshVertexData::kPreZAlphaBlend, false);
}

// An effect model's sub-meshes draw at the order 0xD0.
TEST_F(ModelDrawingTest, EffectModelsDrawLate) {
    Model* model = Place("head.gim");
    ASSERT_TRUE(model->RefreshVisibility());
    PassQueue queue(*model);
    model->Draw(queue, false);
    ASSERT_EQ(queue.items.size(), 1u);
    EXPECT_NE(queue.items[0]->GetQueueId(), MeshRenderer::kEffectModelOrder);
    model->SetEffectModel(true);
    model->Draw(queue, false);
    ASSERT_EQ(queue.items.size(), 2u);
    EXPECT_EQ(queue.items[1]->GetQueueId(), MeshRenderer::kEffectModelOrder);
}

// A stencil value gives the draw flags; stencil parameters give every sub-mesh a custom stencil state
// from the renderer's cache with instancing off, all negative none with instancing on again.
TEST_F(ModelDrawingTest, StencilValueAndParameters) {
    Model* model = Place("body.gim");
    nodes.back()->SetSceneFlag(1 << 23);
    EXPECT_EQ(model->GetDrawFlags(), 128);
    model->SetStencilValue(0x1A5);
    EXPECT_EQ(model->GetDrawFlags(), 0xA5);
    model->SetStencilValue(-1);
    EXPECT_EQ(model->GetDrawFlags(), 128);

    render::RenderStateCache& cache = render::RenderStateCache::Instance();
    const int32_t some[7] = {3, -1, 1, -1, -1, -1, 2};
    model->SetStencilParams(some);
    render::StencilDesc desc = render::kDefaultStencil;
    desc[0] = 3;
    desc[2] = 1;
    desc[6] = 2;
    ASSERT_NE(model->GetCustomStencil(), nullptr);
    EXPECT_EQ(model->GetCustomStencil(), cache.GetStencilStates(desc));
    EXPECT_EQ(model->GetSubMesh(1)->GetRenderContext().GetStates(render::kStencilSlot), model->GetCustomStencil());
    EXPECT_FALSE(model->IsInstancingEnabled());
    const int32_t none[7] = {-1, -1, -1, -1, -1, -1, -1};
    model->SetStencilParams(none);
    EXPECT_EQ(model->GetCustomStencil(), nullptr);
    EXPECT_EQ(model->GetSubMesh(0)->GetRenderContext().GetStates(render::kStencilSlot),
              cache.GetDefault(render::kStencilSlot));
    EXPECT_TRUE(model->IsInstancingEnabled());
}

// The model turns its node about Y: at once when the speed is too small, else by the speed each step,
// the last step taking what remains; the final turn applies what remains at once.
TEST_F(ModelDrawingTest, RotationSteps) {
    struct Case {
        float speed;
        float amount;
        int steps;
        bool final;
        float turned;
        bool rotating;
    };
    const Case cases[] = {
        {0.3f, 1.0f, 3, false, 0.9f, true},      {0.3f, 1.0f, 4, false, 1.0f, false},
        {0.3f, -0.65f, 3, false, -0.65f, false}, {0.3f, 1.0f, 5, false, 1.0f, false},
        {0.005f, 0.8f, 0, false, 0.8f, false},   {0.3f, 0.005f, 2, false, 0.0f, false},
        {0.3f, 1.0f, 1, true, 1.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.speed << " " << c.amount << " " << c.steps);
        Model* model = Place("head.gim");
        model->SetRotateSpeed(c.speed);
        model->SetRotateAmount(c.amount);
        for (int i = 0; i < c.steps; ++i)
            model->StepRotate();
        if (c.final)
            model->ApplyFinalRotate();
        EXPECT_EQ(model->IsRotating(), c.rotating);
        SpaceNode* reference = SpaceNode::Create("reference");
        reference->RotateY(c.turned);
        const Matrix want = reference->GetLocalMatrix();
        const Matrix got = nodes.back()->GetLocalMatrix();
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 4; ++column)
                EXPECT_NEAR(got.m[row][column], want.m[row][column], 1e-5f);
        }
        reference->Release();
    }
}

// Probe lighting reaches every sub-mesh's draw item through its mesh, blended 70% of the way in.
TEST_F(ModelDrawingTest, ProbeLightingIsBlendedIntoEveryDrawItem) {
    Model* model = Place("body.gim");
    ASSERT_TRUE(model->AddMeshFile("head.gim"));
    float values[11];
    for (int i = 0; i < 11; ++i)
        values[i] = static_cast<float>(i + 1);
    const auto before = model->GetSubMesh(2)->GetRenderContext().GetLighting();
    model->BlendProbeLighting(values);
    for (uint32_t s = 0; s < model->GetSubMeshCount(); ++s) {
        const auto& lighting = model->GetSubMesh(s)->GetRenderContext().GetLighting();
        for (int i = 0; i < 11; ++i)
            EXPECT_NEAR(lighting[i], 0.7f * values[i] + 0.3f * before[i], 1e-5f) << s << " " << i;
        // The shaders' "TodProbeGI" reads the blend.
        const auto& probe = model->GetSubMesh(s)->GetRenderContext().GetDrawInputs().todProbe;
        EXPECT_EQ(std::memcmp(probe.data(), lighting.data(), probe.size()), 0) << s;
    }
    model->BlendProbeLighting(nullptr);
}

// Affect-by-camera reaches every sub-mesh's draw item, of a mesh added after it too: off places the items
// in camera space, on in the world again.
TEST_F(ModelDrawingTest, AffectByCameraSetsEveryDrawItemsViewSpaceFlag) {
    Model* model = Place("body.gim");
    model->SetAffectByCamera(false);
    ASSERT_TRUE(model->AddMeshFile("head.gim"));
    ASSERT_GT(model->GetSubMeshCount(), 1u);
    for (const bool on : {false, true, false}) {
        model->SetAffectByCamera(on);
        EXPECT_EQ(model->IsAffectedByCamera(), on);
        for (uint32_t s = 0; s < model->GetSubMeshCount(); ++s)
            EXPECT_EQ(model->GetSubMesh(s)->GetRenderContext().GetDrawInputs().viewSpace, on ? 0 : 1) << s << on;
    }
}

uint32_t g_frame = 0;

// The frame counter the models read, fixed by the test and given back after it.
class FixedFrames {
public:
    FixedFrames() {
        Model::SetFrameCounter([] { return g_frame; });
        Model::SetRenderFrameCounter([] { return g_frame; });
    }
    ~FixedFrames() {
        Model::SetFrameCounter(nullptr);
        Model::SetRenderFrameCounter(nullptr);
    }
};

// A sample becomes the model's one probe record; the update is due every frame at a rate of 1 or
// below, else every rate-th frame counted from the model's unique id.
TEST_F(ModelDrawingTest, ProbeRecordsAndTheUpdateRate) {
    const FixedFrames frames;
    Model* model = Place("head.gim");
    EXPECT_TRUE(model->GetProbeRecords().empty());
    Vector3 direction, colour, ambient;
    EXPECT_FALSE(model->GetProbeDominantLight(&direction, &colour, &ambient));
    render::ProbeLighting sample{};
    sample[3] = 2.0f;
    model->SetProbeLighting(sample);
    model->SetProbeLighting(sample);
    ASSERT_EQ(model->GetProbeRecords().size(), 1u);
    EXPECT_EQ(model->GetProbeRecords()[0], sample);
    EXPECT_NEAR(model->GetSubMesh(0)->GetRenderContext().GetLighting()[3], 0.7f * 2.0f + 0.3f * 1.4f, 1e-5f);
    // The record's cube, lit from below only, gives a grey light from below (the harmonics themselves are
    // checked against numpy with the math helpers).
    ASSERT_TRUE(model->GetProbeDominantLight(&direction, &colour, &ambient));
    EXPECT_NEAR(direction.y, -1.0f, 1e-6f);
    EXPECT_GT(colour.x, 0.0f);
    EXPECT_FLOAT_EQ(colour.x, colour.z);
    EXPECT_FLOAT_EQ(ambient.y, ambient.z);

    struct Case {
        int32_t rate;
        uint32_t frame;
        bool due;
    };
    const uint32_t id = model->GetUniqueId();
    for (const Case& c : {Case{1, 7, true}, Case{0, 7, true}, Case{-3, 7, true}, Case{3, 3 - id % 3, true},
                          Case{3, 4 - id % 3, false}, Case{3, 5 - id % 3, false}, Case{3, 6 - id % 3, true}}) {
        model->SetProbeLightingUpdateRate(c.rate);
        g_frame = c.frame;
        EXPECT_EQ(model->IsProbeUpdateDue(), c.due) << c.rate << " " << c.frame;
    }
}

// Drawn in a frame, the model counts as drawn in it and the next one; a model whose camera occlusion is
// on but which stands in no scene with a camera is drawn.
TEST_F(ModelDrawingTest, DrawsMarkTheirFrame) {
    const FixedFrames frames;
    Model* model = Place("head.gim");
    ASSERT_TRUE(model->RefreshVisibility());
    PassQueue queue(*model);
    g_frame = 10;
    EXPECT_FALSE(model->WasRenderedLastFrame());
    model->SetCamAutoOcclusion(true);
    model->Draw(queue, false);
    EXPECT_FALSE(queue.items.empty());
    EXPECT_FALSE(model->IsOccludingCamera());
    for (const auto& [frame, drawn] : {std::pair{10u, true}, std::pair{11u, true}, std::pair{12u, false}}) {
        g_frame = frame;
        EXPECT_EQ(model->WasRenderedLastFrame(), drawn) << frame;
    }
}

// Levels outside −8 to 7 are not stored; the records take the stored level.
TEST_F(ModelDrawingTest, RenderLevels) {
    Model* model = Place("body.gim");
    const struct {
        int8_t level;
        int8_t stored;
    } cases[] = {{-8, -8}, {8, -8}, {7, 7}, {-9, 7}, {0, 0}};
    for (const auto& c : cases) {
        model->SetRenderLevel(c.level);
        EXPECT_EQ(model->GetRenderLevel(), c.stored) << int(c.level);
        for (uint32_t i = 0; i < model->GetSubMeshCount(); ++i)
            EXPECT_EQ(model->GetSubMesh(i)->GetRenderLevel(), c.stored) << int(c.level);
    }
}

// Under static merging the node's placement is baked once, kept while the node stands still, and
// baked again after it moves; numpy baked body.matrix.
TEST_F(ModelDrawingTest, StaticMergingBakesOnceAndAgainAfterAMove) {
    GetWorldSwitches().mergeStaticModel = true;
    Model* model = Place("body.gim");
    MeshSegment& segment = *model->GetSegment(0);
    const std::vector<float> source = ReadModelExpectation<float>("body.positions");
    model->RefreshVisibility();
    EXPECT_TRUE(segment.HasTransformToApply());
    segment.PrepareVertexArrays();
    segment.UpdateVertices();
    ASSERT_TRUE(segment.OwnsCopies());
    EXPECT_EQ(std::vector<float>(segment.GetPositions(), segment.GetPositions() + source.size()), source);
    // Standing still: no new transform, the copies stay up to date.
    model->RefreshVisibility();
    EXPECT_TRUE(segment.AreCopiesUpToDate());

    const std::vector<float> values = ReadModelExpectation<float>("body.matrix");
    Matrix placement;
    std::copy(values.begin(), values.end(), &placement.m[0][0]);
    nodes.back()->SetLocalMatrix(placement);
    nodes.back()->Flush();
    model->RefreshVisibility();
    EXPECT_FALSE(segment.AreCopiesUpToDate());
    segment.UpdateVertices();
    const std::vector<float> baked = ReadModelExpectation<float>("body.baked_positions");
    for (size_t i = 0; i < baked.size(); ++i)
        EXPECT_NEAR(segment.GetPositions()[i], baked[i], 1e-5f) << i;

    // Without static merging the segment drops what it had to apply.
    GetWorldSwitches().mergeStaticModel = false;
    nodes.back()->Flush();
    model->NotifyMoved();
    model->RefreshVisibility();
    EXPECT_FALSE(segment.HasTransformToApply());
}

// Refresh marks the keys and the merge state for rebuilding; whether the model may be drawn instanced
// follows its selected segment's vertex data.
TEST_F(ModelDrawingTest, RefreshFollowsTheSelectedSegment) {
    Model* model = Place("body.gim");
    ASSERT_TRUE(model->AddMeshFile("head.gim"));
    model->GetSegment(1)->GetVertexData()->SetFlag(MeshVertexData::kHwInstancingEnable, true);
    EXPECT_FALSE(model->CanInstance());
    model->SetVisible(true, false, false);
    EXPECT_TRUE(model->CanInstance());
    model->GetSegment(1)->GetVertexData()->SetFlag(MeshVertexData::kHwInstancingEnable, false);
    model->SetVisible(true, false, false);
    EXPECT_FALSE(model->CanInstance());
}

// Below 0.99 the materials draw blended and "AlphaMtl" is the alpha; at 0.99 they take their modes
// back and "AlphaMtl" is 1.
TEST_F(ModelDrawingTest, TheAlphaRule) {
    PublishedMaterialRenderer published;
    Model* model = Place("head.gim");
    render::IMaterialGroup* group = model->GetMeshRenderer().GetMaterialGroup();
    ASSERT_NE(group, nullptr);
    auto* instance = static_cast<RecordingMaterial*>(group->GetMaterial(0));
    const uint32_t alphaHash = common::HashString("AlphaMtl");
    const struct {
        float alpha;
        const char* mode;
        float alphaMtl;
    } cases[] = {{0.98f, "OverrideTransparentMode 2 1", 0.98f},
                 {0.99f, "RestoreTransparentMode", 1.0f},
                 {0.5f, "OverrideTransparentMode 2 1", 0.5f},
                 {1.0f, "RestoreTransparentMode", 1.0f}};
    for (const auto& c : cases) {
        const size_t before = published.CallsOf(instance->name).size();
        model->SetAlpha(c.alpha);
        const std::vector<std::string> calls = published.CallsOf(instance->name, before);
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls[0], c.mode) << c.alpha;
        render::IShaderParam* param = group->GetController(1)->GetParam(alphaHash);
        ASSERT_NE(param, nullptr);
        EXPECT_FLOAT_EQ(param->GetFloat(), c.alphaMtl) << c.alpha;
        EXPECT_FLOAT_EQ(model->GetAlpha(), c.alpha);
    }
    // A model on a child node takes the rule on its materials and keeps its own alpha.
    Model* attached = Create("head.gim");
    ASSERT_NE(attached, nullptr);
    SpaceNode* child = SpaceNode::Create("attached");
    ASSERT_TRUE(child->AttachObject(attached));
    ASSERT_TRUE(model->GetSpaceNode()->AddChild(static_cast<ISpaceNode*>(child), false));
    render::IMaterialGroup* attachedGroup = attached->GetMeshRenderer().GetMaterialGroup();
    ASSERT_NE(attachedGroup, nullptr);
    for (const auto& c : cases) {
        model->SetAlpha(c.alpha);
        render::IShaderParam* param = attachedGroup->GetController(1)->GetParam(alphaHash);
        ASSERT_NE(param, nullptr);
        EXPECT_FLOAT_EQ(param->GetFloat(), c.alphaMtl) << c.alpha;
        EXPECT_FLOAT_EQ(attached->GetAlpha(), 1.0f);
    }
    for (SpaceNode* node : nodes) {
        root->RemoveChild(node);
        node->Release();
    }
    nodes.clear();
    ModelFactory::Instance().Clear();
    MeshDataMgr::Instance().ClearAll();
}

// The fade-in on an injected clock: start + (1 − start) × (t / 1.5)², at 1 the group reset and
// instancing on again.
TEST_F(ModelDrawingTest, TheFadeInCurve) {
    static double now = 0.0;
    Model::SetFadeClock([] { return now; });
    PublishedMaterialRenderer published;
    Model* model = Place("head.gim");
    render::IMaterialController* alphaSet = model->GetMeshRenderer().GetMaterialGroup()->GetController(1);
    model->EnableInstancing(false);
    now = 1000.0;
    model->StartFadeIn(0.2f);
    const struct {
        double ms;
        float alpha;
        bool fading;
    } steps[] = {{1000.0, 0.2f, true},
                 {1750.0, 0.2f + 0.8f * 0.25f, true},
                 {2200.0, 0.2f + 0.8f * 0.64f, true},
                 {2500.0, 0.2f + 0.8f * 0.64f, false}};
    for (const auto& step : steps) {
        now = step.ms;
        model->RefreshVisibility();
        EXPECT_EQ(model->IsFadingIn(), step.fading) << step.ms;
        if (step.fading) {
            EXPECT_NEAR(alphaSet->GetAlpha(), step.alpha, 1e-6f) << step.ms;
        }
    }
    EXPECT_TRUE(model->IsInstancingEnabled());
    Model::SetFadeClock(nullptr);
    for (SpaceNode* node : nodes) {
        root->RemoveChild(node);
        node->Release();
    }
    nodes.clear();
    ModelFactory::Instance().Clear();
    MeshDataMgr::Instance().ClearAll();
}

}  // namespace
}  // namespace zubo::world::testing
