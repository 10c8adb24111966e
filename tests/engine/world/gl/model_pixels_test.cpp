// Models from the factory drawn out of its vertex pools on llvmpipe, against the numpy rasteriser.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/gl/gl_constants.h"
#include "engine/fx/pipeline_context.h"
#include "engine/material/effect_render_method.h"
#include "engine/material/effect_technique.h"
#include "engine/render/camera_base.h"
#include "engine/render/render_context.h"
#include "engine/render/vertex/instance_data_mgr.h"
#include "engine/render/vertex/vertex_buffer_mgr.h"
#include "engine/render/vertex/vertex_pool.h"
#include "engine/world/model/mesh_segment.h"
#include "engine/world/model/mesh_vertex_data.h"
#include "engine/world/space_node.h"
#include "engine/world/world_options.h"
#include "tests/engine/gl/device/gles2_draw_test_support.h"
#include "tests/engine/material/draw_test_support.h"
#include "tests/engine/material/technique_test_support.h"
#include "tests/engine/render/numpy_reference.h"
#include "tests/engine/world/model_test_support.h"
#include "tests/support/drawing_stand_in/stand_in_material.h"
#include "tests/support/command_output.h"
#include "tests/support/null_scene_context.h"
#include "tests/support/temp_path.h"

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

    void TearDown() override {
        ModelFactory::Instance().Clear();
        MeshDataMgr::Instance().ClearAll();
        render::VertexBufferMgr::Instance().ReleaseAll();
        render::InstanceDataMgr::Instance().Clear();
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

    // Each item's pool uploads its blocks and draws them with the item's translation.
    void DrawItems(const std::vector<render::RenderContext*>& items) {
        fx::AttributeList attributes;
        attributes.attributes = {{device::kUsagePosition, "position"}};
        const std::string vertex =
            "POSITION in vec3 position;\nuniform vec4 place;\nvoid main() {\n"
            "  vec2 p = vec2(100.0, 128.0) + 12.0 * vec2(1.0, -1.0) * (position.xy + place.xy);\n"
            "  gl_Position = vec4(-1.0 + 2.0 * p.x / 1024.0, 1.0 - 2.0 * p.y / 768.0, 0.0, 1.0);\n"
            "}\n";
        const auto pipeline =
            Pipeline(vertex, "void main() { gl_FragColor = vec4(200.0, 100.0, 50.0, 255.0) / 255.0; }\n", attributes);
        ASSERT_TRUE(pipeline);
        for (render::RenderContext* item : items) {
            render::VertexPool* pool = Upload(*item);
            ASSERT_NE(pool, nullptr);
            const std::vector<int32_t> blocks(item->GetGeometry().GetWords().begin(),
                                              item->GetGeometry().GetWords().end());
            params = {device::testing::FloatParam(
                "place", {item->GetWorldMatrix()[12], item->GetWorldMatrix()[13], 0.0f, 0.0f})};
            Use(pipeline);
            pool->Draw(blocks);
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
    for (SpaceNode* node : nodes) {
        root->RemoveChild(node);
        node->Release();
    }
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
    for (SpaceNode* node : nodes) {
        root->RemoveChild(node);
        node->Release();
    }
}

// Models drawn by the effect render method: their sub-meshes' materials use the fixture technique
// flat.zfx, and the geometry renderer draws each item from its pool block through an orthographic
// camera of 12 pixels a unit, whose picture numpy projects and rasterises from the same matrices.
class ModelRendererPixelsTest : public ModelPixelsTest {
protected:
    void SetUp() override {
        ModelPixelsTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        host = std::make_unique<render::material_test::StandInHost>(Device(), ZUBO_WORLD_GL_FIXTURES);
        host->effects.GetPipelineContext()->attributes = device::testing::PositionAttributes().attributes;
        drawHost = std::make_unique<render::material_test::StandInDrawHost>(Device());
        technique = render::material_test::LoadSemanticTechnique(*host, "flat.zfx", "Main");
        ASSERT_NE(technique, nullptr);
        material = std::make_unique<render::stand_in::StandInMaterial>(technique.get());
        camera.SetOrthographic(kWidth / kScale, kHeight / kScale, 1.0f, 50.0f);
        Matrix placement = Matrix::FromDirectionAndUp(Vector3(0.0f, 0.0f, 1.0f), Vector3(0.0f, 1.0f, 0.0f));
        // The model origin lands at pixel (100, 128) from the top left.
        placement.SetTranslation(
            Vector3(kWidth / kScale * 0.5f - kLeft / kScale, -(kHeight / kScale * 0.5f - kTop / kScale), -20.0f));
        camera.SetWorldMatrix(placement);
        drawHost->camera = &camera;
    }
    void TearDown() override {
        material.reset();
        technique.reset();
        drawHost.reset();
        host.reset();
        ModelPixelsTest::TearDown();
    }

    // Every record of the model draws with the fixture technique's material.
    void UseFlatMaterial(Model& model) {
        for (uint32_t i = 0; i < model.GetSubMeshCount(); ++i)
            model.GetSubMesh(i)->SetMaterial(material.get());
    }

    // The render method draws each item; numpy projects the corners it drew (the segment's arrays,
    // baked copies once the pool's upload had them made) by the same matrices.
    void DrawAndExpect(const std::vector<render::RenderContext*>& items, const std::vector<Model*>& models) {
        ASSERT_EQ(items.size(), models.size());
        for (render::RenderContext* item : items) {
            ASSERT_NE(Upload(*item), nullptr);
            render::EffectRenderMethod::Instance().Draw(*item);
        }
        for (size_t i = 0; i < items.size(); ++i) {
            std::ostringstream inputs;
            inputs.precision(9);
            const auto line = [&inputs](const char* name, const float* values, size_t count) {
                inputs << name;
                for (size_t v = 0; v < count; ++v)
                    inputs << ' ' << values[v];
                inputs << '\n';
            };
            line("world", items[i]->GetWorldMatrix().data(), 16);
            line("view", camera.GetViewMatrix().Data(), 16);
            line("projection", camera.GetProjection(false).Data(), 16);
            line("points", models[i]->GetSegment(0)->GetPositions(), 9);
            const float size[2] = {static_cast<float>(kWidth), static_cast<float>(kHeight)};
            line("size", size, 2);
            const std::string path = zubo::testing::TempPath("model_corners.txt");
            std::ofstream(path) << inputs.str();
            std::istringstream points(zubo::testing::CommandOutput(std::string(ZUBO_NUMPY_PYTHON) + " " +
                                                                   ZUBO_MATERIAL_TESTS "/project_points.py " + path));
            for (int k = 0; k < 3; ++k) {
                float x = 0.0f, y = 0.0f;
                ASSERT_TRUE(points >> x >> y);
                expected.insert(expected.end(), {x, y});
            }
            expected.insert(expected.end(), kColour.begin(), kColour.end());
        }
        ExpectPixels();
    }

    std::unique_ptr<render::material_test::StandInHost> host;
    std::unique_ptr<render::material_test::StandInDrawHost> drawHost;
    std::unique_ptr<render::EffectTechnique> technique;
    std::unique_ptr<render::stand_in::StandInMaterial> material;
    render::CameraBase camera{render::DepthRange::MinusOneToOne};
};

// A model of a half-precision mesh, a second model of the same vertex data elsewhere, and a merged
// model drawn where its baked copies stand.
TEST_F(ModelRendererPixelsTest, ModelsDrawnByTheRenderMethodMatchNumpy) {
    for (const bool merged : {false, true}) {
        SCOPED_TRACE(merged ? "merged" : "shared");
        GetWorldSwitches().mergeStaticModel = merged;
        Model* first = Place("half_tri.gim", 0.0f, 0.0f);
        Model* second = Place("half_tri.gim", 5.0f, -2.0f);
        RecordingQueue queue;
        for (Model* model : {first, second}) {
            UseFlatMaterial(*model);
            EXPECT_TRUE(model->RefreshVisibility());
            model->Draw(queue, false);
        }
        Clear();
        ASSERT_EQ(queue.items.size(), 2u);
        EXPECT_EQ(queue.items[0]->GetGeometry().GetWords() == queue.items[1]->GetGeometry().GetWords(), !merged)
            << "one shared block unless merged";
        DrawAndExpect(queue.items, {first, second});
        expected.clear();
        for (SpaceNode* node : nodes) {
            root->RemoveChild(node);
            node->Release();
        }
        nodes.clear();
    }
}

}  // namespace
}  // namespace zubo::world::testing
