// Models from the factory drawn out of its vertex pools on llvmpipe, against the numpy rasteriser; skinned
// models against numpy's skinning of the same pose.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/gl/gl_constants.h"
#include "engine/render/render_context.h"
#include "engine/render/vertex/instance_data_mgr.h"
#include "engine/render/vertex/instance_info.h"
#include "engine/render/vertex/vertex_buffer_mgr.h"
#include "engine/render/vertex/vertex_pool.h"
#include "engine/utils/frame_time_control.h"
#include "engine/world/anim/skel_anims_registration.h"
#include "engine/world/model/mesh_segment.h"
#include "engine/world/model/mesh_skeletal_data.h"
#include "engine/world/model/mesh_vertex_data.h"
#include "engine/world/model/model_factory_switches.h"
#include "engine/world/model_objects/model_instance_renderer.h"
#include "engine/world/model_objects/model_skeletal.h"
#include "engine/world/space/space_node.h"
#include "engine/world/space/world_options.h"
#include "tests/engine/gl/device/gles2_draw_test_support.h"
#include "tests/engine/render/numpy_reference.h"
#include "tests/engine/world/model_test_support.h"
#include "tests/support/null_scene_context.h"

namespace zubo::world::testing {
namespace {

using namespace gl;

// Draw items as they reach the queue.
class RecordingQueue final : public zubo::testing::NullSceneContext {
public:
    void AddRenderContext(render::RenderContext* item) override { items.push_back(item); }
    std::vector<render::RenderContext*> items;
};

// Model units to pixels from the top left: x right and y up, 12 pixels a unit, around (100, 128). The
// draw item's translation is added in the vertex shader.
constexpr float kScale = 12.0f;
constexpr float kLeft = 100.0f;
constexpr float kTop = 128.0f;
constexpr std::array<float, 3> kColour = {200.0f, 100.0f, 50.0f};

class ModelPixelsTest : public device::testing::DrawTest {
protected:
    static constexpr int kRegion = 256;
    static constexpr uint32_t kMaxSkinnedBones = 8;

    void TearDown() override {
        ModelFactory::Instance().Clear();
        MeshDataMgr::Instance().ClearAll();
        render::VertexBufferMgr::Instance().ReleaseAll();
        render::InstanceDataMgr::Instance().Clear();
        render::InstanceInfoMgr::Instance().Clear();
        MeshDataMgr::Instance().SetSkeletalFactory(nullptr);
        GetModelFactorySwitches().gpuSkinning = false;
        FrameTimeControl::Instance().SetFixedFrameTime(0.0f);
        GetWorldSwitches() = saved;
        DrawTest::TearDown();
    }

    Model* Place(const char* path, float x, float y) {
        Model* model = ModelFactory::Instance().CreateModelFromFile(path, false);
        EXPECT_NE(model, nullptr);
        SpaceNode* node = SpaceNode::Create("holder");
        EXPECT_TRUE(node->AttachObject(model));
        EXPECT_TRUE(root->AddChild(static_cast<ISpaceNode*>(node), false));
        node->SetPosition(Vector3(x, y, 0.0f));
        nodes.push_back(node);
        return model;
    }

    void RemoveNodes() {
        for (SpaceNode* node : nodes) {
            root->RemoveChild(node);
            node->Release();
        }
        nodes.clear();
    }

    // Each item's pool uploads its blocks and draws them placed by the item's world matrix; an
    // instanced item's copies are placed by the rows of their instance records instead, and a GPU-skinned
    // item's vertices are first skinned by its bone constants: per bone a rotation quaternion, then the
    // translation and the uniform scale, each vertex taking the weighted sum of its bones.
    void DrawItems(const std::vector<render::RenderContext*>& items) {
        fx::AttributeList attributes;
        attributes.attributes = {{device::kUsagePosition, "position"},
                                 {device::kUsageTexCoord0 + 5, "row0"},
                                 {device::kUsageTexCoord0 + 6, "row1"},
                                 {device::kUsageBlendWeight, "boneWeight"},
                                 {device::kUsageBlendIndices, "boneIndex"}};
        const std::string screen =
            "  vec2 p = vec2(100.0, 128.0) + 12.0 * vec2(1.0, -1.0) * world;\n"
            "  gl_Position = vec4(-1.0 + 2.0 * p.x / 1024.0, 1.0 - 2.0 * p.y / 768.0, 0.0, 1.0);\n}\n";
        const std::string colour = "void main() { gl_FragColor = vec4(200.0, 100.0, 50.0, 255.0) / 255.0; }\n";
        const auto place = [](const std::string& point) {
            return "  vec2 world = vec2(dot(placeX, vec4(" + point + ", 1.0)), dot(placeY, vec4(" + point +
                   ", 1.0)));\n";
        };
        const auto placed =
            Pipeline("POSITION in vec3 position;\nuniform vec4 placeX;\nuniform vec4 placeY;\nvoid main() {\n" +
                         place("position") + screen,
                     colour, attributes);
        const auto instanced = Pipeline(
            "POSITION in vec3 position;\nTEXCOORD5 in vec4 row0;\nTEXCOORD6 in vec4 row1;\nvoid main() {\n"
            "  vec2 world = vec2(dot(row0, vec4(position, 1.0)), dot(row1, vec4(position, 1.0)));\n" +
                screen,
            colour, attributes);
        const auto skinned = Pipeline(
            "POSITION in vec3 position;\nBLENDWEIGHT in vec4 boneWeight;\nBLENDINDICES in vec4 boneIndex;\n"
            "uniform vec4 placeX;\nuniform vec4 placeY;\nuniform vec4 bones[" +
                std::to_string(2 * kMaxSkinnedBones) +
                "];\n"
                "vec3 Turn(vec4 q, vec3 v) { return v + 2.0 * cross(q.xyz, cross(q.xyz, v) + q.w * v); }\n"
                "void main() {\n  vec3 posed = vec3(0.0);\n  for (int i = 0; i < 4; ++i) {\n"
                "    if (boneWeight[i] > 0.0) {\n      int b = 2 * int(boneIndex[i]);\n"
                "      posed += boneWeight[i] * (bones[b + 1].w * Turn(bones[b], position) + bones[b + 1].xyz);\n"
                "    }\n  }\n" +
                place("posed") + screen,
            colour, attributes);
        ASSERT_TRUE(placed);
        ASSERT_TRUE(instanced);
        ASSERT_TRUE(skinned);
        for (render::RenderContext* item : items) {
            render::VertexPool* pool = Upload(*item);
            ASSERT_NE(pool, nullptr);
            const std::vector<int32_t> blocks(item->GetGeometry().GetWords().begin(),
                                              item->GetGeometry().GetWords().end());
            pool->EnableDrawStatistics();
            const auto& world = item->GetWorldMatrix();
            params = {device::testing::FloatParam("placeX", {world[0], world[4], world[8], world[12]}),
                      device::testing::FloatParam("placeY", {world[1], world[5], world[9], world[13]})};
            const render::DrawInputs& inputs = item->GetDrawInputs();
            if (inputs.bones != nullptr) {
                ASSERT_LE(inputs.boneFloatCount, 8 * kMaxSkinnedBones);
                std::vector<float> bones(inputs.bones, inputs.bones + inputs.boneFloatCount);
                bones.resize(8 * kMaxSkinnedBones);
                params.push_back(device::testing::FloatParam("bones", bones));
            }
            render::IInstanceInfo* instances = item->GetGeometry().GetInstanceSource();
            Use(inputs.bones != nullptr ? skinned : instances != nullptr ? instanced : placed);
            const uint32_t before = pool->GetStatistics().drawCalls;
            pool->SetInstanceSource(instances);
            pool->Draw(blocks);
            pool->SetInstanceSource(nullptr);
            deviceDraws += pool->GetStatistics().drawCalls - before;
        }
    }

    // The item's pool uploads its blocks and lists the item's for drawing; null for an item of no pool.
    static render::VertexPool* Upload(render::RenderContext& item) {
        if (item.GetGeometry().GetSourceKind() != 1)
            return nullptr;
        auto* pool = reinterpret_cast<render::VertexPool*>(item.GetGeometry().GetSource());
        const std::vector<int32_t> blocks(item.GetGeometry().GetWords().begin(), item.GetGeometry().GetWords().end());
        pool->Update();
        pool->AddToDrawList(blocks.data(), static_cast<uint32_t>(blocks.size()));
        pool->PrepareDraw();
        return pool;
    }

    // One triangle of model-space corners (x, y, z each) at the placement.
    void AddTriangle(const float* corners, float x, float y) {
        for (int i = 0; i < 3; ++i) {
            expected.push_back(kLeft + kScale * (corners[3 * i] + x));
            expected.push_back(kTop - kScale * (corners[3 * i + 1] + y));
        }
        expected.insert(expected.end(), kColour.begin(), kColour.end());
    }

    void ExpectPixels() {
        std::vector<float> inputs = {kRegion, kRegion};
        inputs.insert(inputs.end(), expected.begin(), expected.end());
        const std::vector<float> reference = render::numpy::RunReference("triangle_raster_reference.py", inputs);
        ASSERT_EQ(reference.size(), static_cast<size_t>(kRegion * kRegion * 4));
        std::vector<uint8_t> pixels(kRegion * kRegion * 4);
        // Read where the device draws, after what it queued.
        OnContextThread(
            [&] { GL.glReadPixels(0, kHeight - kRegion, kRegion, kRegion, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data()); });
        int compared = 0, coloured = 0, wrong = 0;
        for (int y = 0; y < kRegion; ++y) {
            for (int x = 0; x < kRegion; ++x) {
                const float* want = &reference[(y * kRegion + x) * 4];
                if (want[3] == 0.0f)
                    continue;
                const uint8_t* actual = &pixels[((kRegion - 1 - y) * kRegion + x) * 4];
                ++compared;
                coloured += want[0] != 0.0f ? 1 : 0;
                for (int c = 0; c < 3; ++c)
                    wrong += actual[c] != static_cast<uint8_t>(want[c]) ? 1 : 0;
            }
        }
        EXPECT_GT(compared, kRegion * kRegion / 2);
        EXPECT_GT(coloured, 20);
        EXPECT_EQ(wrong, 0);
    }

    const WorldSwitches saved = GetWorldSwitches();
    zubo::testing::ResFolderFiles files{ZUBO_MODEL_FIXTURES};
    Journal journal;
    RecordingNodeScene scene{journal};
    SceneRootStandIn root{scene};
    std::vector<SpaceNode*> nodes;
    std::vector<float> expected;
    uint32_t deviceDraws = 0;
};

// Two models of one vertex data share its block and draw it at their own placements.
TEST_F(ModelPixelsTest, ModelsSharingVertexDataDrawAtTheirPlacements) {
    GetWorldSwitches().mergeStaticModel = false;
    Model* first = Place("head.gim", 0.0f, 0.0f);
    Model* second = Place("head.gim", 5.0f, -2.0f);
    RecordingQueue queue;
    for (Model* model : {first, second}) {
        EXPECT_TRUE(model->RefreshVisibility());
        model->Draw(queue, false);
    }
    ASSERT_EQ(queue.items.size(), 2u);
    EXPECT_EQ(queue.items[0]->GetGeometry().GetWords(), queue.items[1]->GetGeometry().GetWords());
    Clear();
    DrawItems(queue.items);
    const float* corners = first->GetSegment(0)->GetVertexData()->GetPositions().data();
    AddTriangle(corners, 0.0f, 0.0f);
    AddTriangle(corners, 5.0f, -2.0f);
    ExpectPixels();
    RemoveNodes();
}

// With static merging the model bakes its node's placement into its segment's copies, which fill a
// private block and are drawn where they stand; numpy baked the same placement.
TEST_F(ModelPixelsTest, AMergedModelDrawsItsBakedPositions) {
    GetWorldSwitches().mergeStaticModel = true;
    Model* model = Place("body.gim", 0.0f, 0.0f);
    const std::vector<float> values = ReadModelExpectation<float>("body.matrix");
    Matrix placement;
    std::copy(values.begin(), values.end(), &placement.m[0][0]);
    nodes.back()->SetLocalMatrix(placement);
    RecordingQueue queue;
    EXPECT_TRUE(model->RefreshVisibility());
    model->Draw(queue, false);
    // body1 is hidden by its description.
    ASSERT_EQ(queue.items.size(), 1u);
    EXPECT_EQ(queue.items[0]->GetWorldMatrix()[12], 0.0f);
    Clear();
    // The pool's upload has the segment make and bake its copies.
    DrawItems(queue.items);
    EXPECT_TRUE(model->GetSegment(0)->OwnsCopies());
    AddTriangle(ReadModelExpectation<float>("body.baked_positions").data(), 0.0f, 0.0f);
    ExpectPixels();
    RemoveNodes();
}

// Eight copies of one instancing mesh, placed and turned by quarter turns, go to one kind-2 basket and
// are drawn by one instanced draw of eight 48-byte records; with instancing off they merge into one
// kind-1 basket, and without merging either the front end refuses them and each draws alone, as the
// view draws them. All three give numpy's rasterisation of the eight placed triangles.
TEST_F(ModelPixelsTest, EightInstancedCopiesDrawAsTheirPlacementsMergedOrAlone) {
    struct Placement {
        float x, y;
        int quarterTurns;
    };
    const Placement placements[] = {{-4, -6, 0}, {0, -6, 1}, {4, -6, 2}, {8, -6, 3},
                                    {-4, 5, 3},  {0, 5, 2},  {4, 5, 1},  {8, 5, 0}};
    const float turns[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    struct Case {
        const char* label;
        bool hardware;
        bool merge;
        uint32_t kind;
        size_t items;
        uint32_t draws;
    };
    const Case cases[] = {{"instanced", true, true, ModelInstanceRenderer::kInstanceKind, 1, 1},
                          {"merged", false, true, ModelInstanceRenderer::kStaticMergeKind, 1, 1},
                          {"alone", false, false, 0, 8, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        WorldSwitches& switches = GetWorldSwitches();
        switches.subMeshBatching = false;
        switches.mergeStaticModel = c.merge;
        switches.hardwareInstancing = c.hardware;
        switches.shaderInstancing = false;
        std::vector<Model*> models;
        for (const Placement& placement : placements) {
            models.push_back(Place("flock.gim", 0.0f, 0.0f));
            const float* turn = turns[placement.quarterTurns];
            Matrix local;
            local.m[0][0] = turn[0];
            local.m[0][1] = turn[1];
            local.m[1][0] = -turn[1];
            local.m[1][1] = turn[0];
            local.m[3][0] = placement.x;
            local.m[3][1] = placement.y;
            nodes.back()->SetLocalMatrix(local);
        }
        ASSERT_TRUE(models[0]->AllowsInstancing());
        ModelInstanceRenderer frontEnd;
        RecordingQueue queue;
        render::InstanceDataMgr::Instance().BeginFrame();
        for (Model* model : models) {
            ASSERT_EQ(frontEnd.AddModel(model), c.kind != 0);
            if (c.kind == 0) {
                model->RefreshVisibility();
                model->DrawAlone(queue);
            }
        }
        if (c.kind != 0) {
            ASSERT_EQ(frontEnd.GetBasketCount(c.kind), 1u);
            frontEnd.PrepareBaskets();
            EXPECT_EQ(frontEnd.GetMemberCount(), 8u);
            frontEnd.Render(queue, ModelInstanceBasket::kOrdinaryPass);
        }
        render::InstanceDataMgr::Instance().Flush();
        ASSERT_EQ(queue.items.size(), c.items);
        render::IInstanceInfo* instances = queue.items[0]->GetGeometry().GetInstanceSource();
        if (c.hardware) {
            ASSERT_NE(instances, nullptr);
            EXPECT_EQ(instances->GetInstancingType(), ModelInstanceBasket::kTypePrs);
            EXPECT_EQ(instances->GetInstanceCount(), 8u);
        } else {
            EXPECT_EQ(instances, nullptr);
            EXPECT_EQ(queue.items[0]->GetGeometry().GetWords().size(), c.merge ? 8u : 1u);
        }
        Clear();
        deviceDraws = 0;
        DrawItems(queue.items);
        EXPECT_EQ(deviceDraws, c.draws);
        expected.clear();
        const float* corners = models[0]->GetSegment(0)->GetVertexData()->GetPositions().data();
        for (const Placement& placement : placements) {
            const float* turn = turns[placement.quarterTurns];
            float turned[9];
            for (int i = 0; i < 3; ++i) {
                turned[3 * i] = corners[3 * i] * turn[0] - corners[3 * i + 1] * turn[1];
                turned[3 * i + 1] = corners[3 * i] * turn[1] + corners[3 * i + 1] * turn[0];
                turned[3 * i + 2] = corners[3 * i + 2];
            }
            AddTriangle(turned, placement.x, placement.y);
        }
        ExpectPixels();
        render::InstanceInfoMgr::Instance().EndFrame();
        frontEnd.Refresh(true);
        RemoveNodes();
        ModelFactory::Instance().Clear();
    }
}

// skin_bend.gim posed by "Bend" (a scaled root, turned hip, knee and foot; corners of one or two bones):
// skinned on the GPU its draw carries each bone as a quaternion, a translation and a scale, with which
// the test's GLSL skins the rest positions of its block by their palette slots; skinned on the processor
// (static merging off, so only skinning makes it copy) it draws its posed copies. Both give numpy's
// rasterisation of the corners numpy skinned by the matrices of the pose.
TEST_F(ModelPixelsTest, GpuAndProcessorSkinnedPosesDrawAsNumpySkinsThem) {
    RegisterSkelAnimsData();
    RegisterSkeletalMeshData();
    FrameTimeControl::Instance().SetFixedFrameTime(10.0f);
    GetWorldSwitches().mergeStaticModel = false;
    const std::vector<float> corners = ReadModelExpectation<float>("skin_bend.corners");
    ASSERT_EQ(corners.size(), 36u);
    for (const bool gpu : {true, false}) {
        SCOPED_TRACE(gpu ? "GPU" : "processor");
        GetModelFactorySwitches().gpuSkinning = gpu;
        auto* model = dynamic_cast<ModelSkeletal*>(Place("skin_bend.gim", 0.0f, 0.0f));
        ASSERT_NE(model, nullptr);
        ASSERT_EQ(model->IsGpuSkinning(), gpu);
        AnimationComponent& animation = *model->GetAnimation();
        ASSERT_TRUE(animation.PlayAnimation(animation.FindAnimation("Bend"), 0.0f, 0, 0.0f, 4, 1.0f, 1));
        for (int i = 0; i < 3; ++i)
            model->Update();
        RecordingQueue queue;
        EXPECT_TRUE(model->RefreshVisibility());
        model->Draw(queue, false);
        ASSERT_EQ(queue.items.size(), 1u);
        EXPECT_EQ(queue.items[0]->GetDrawInputs().bones != nullptr, gpu);
        if (gpu) {
            EXPECT_EQ(queue.items[0]->GetDrawInputs().boneFloatCount, 5u * 8u) << "two constants a bone";
        }
        Clear();
        DrawItems(queue.items);
        expected.clear();
        for (size_t t = 0; t < 4; ++t)
            AddTriangle(corners.data() + 9 * t, 0.0f, 0.0f);
        ExpectPixels();
        RemoveNodes();
        ModelFactory::Instance().Clear();
        MeshDataMgr::Instance().ClearAll();
    }
}

}  // namespace
}  // namespace zubo::world::testing
