// Skinned models drawn by the scene's model pass through the render module's renderer on llvmpipe: skinned
// on the processor, on the GPU by the draw's bones and through the GPU skin cache (the sample's skinning
// pass, shader/gpu_skin_cache.zfx), each gives numpy's rasterisation of the corners numpy skinned by the
// pose's matrices (skin_bend.corners, tests/fixtures/meshes/skinned_model_fixtures.py).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/render/render_context.h"
#include "engine/render/vertex/gpu_skin_cache_render.h"
#include "engine/utils/frame_time_control.h"
#include "engine/world/anim/animation_component.h"
#include "engine/world/anim/skel_anims_registration.h"
#include "engine/world/model/model_factory_switches.h"
#include "engine/world/model/mesh_skeletal_data.h"
#include "engine/world/model/sub_mesh.h"
#include "engine/world/model_objects/model_skeletal.h"
#include "engine/world/service/world_object_maker.h"
#include "tests/engine/world/gl/model_scene_fixture.h"
#include "tests/engine/world/model_test_support.h"

namespace zubo::world {
namespace {

// A skinned model's material group: one material in the flat skinning technique.
std::string SkinnedMaterials(const std::string& name) {
    return "<MaterialGroup Version='0,0,1,3' Name='" + name +
           "' MaterialCount='1'><Material_0 Type='0' Id='00000000-00000000-00000000-00000000'>"
           "<Material Version='0,0,1,3' Name='Skinned'>"
           "<Technique Type='Effect' TechName='fx/skin_flat.zfx::Main'/><ParamTable/></Material>"
           "</Material_0></MaterialGroup>";
}

class SkinnedScenePixelsTest : public ModelScenePixelsTest {
protected:
    void SetUp() override {
        ModelScenePixelsTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* name : {"skin_bend.gis", "skin_bend.mesh", "skin_bend_cache.gim"})
            std::filesystem::copy_file(std::string(ZUBO_MODEL_FIXTURES) + "/" + name, res->folder.File(name));
        ServeFixtureFiles(*res, "fx", {"skin_flat.zfx", "skin_flat.vs", "flat.ps"});
        ServeSampleFiles(*res, "shader", {"gpu_skin_cache.zfx", "gpu_skin_cache_gl.vs", "gpu_skin_cache_gl.ps"});
        ServeSampleFiles(*res, "common/shader", {"macro_const.xml"});
        res->Write("skin_bend_cache.mtg", SkinnedMaterials("skin_bend_cache").c_str(), 0);
        RegisterSkelAnimsData();
        RegisterSkeletalMeshData();
        FrameTimeControl::Instance().SetFixedFrameTime(10.0f);
        LookAtTheModels();
    }
    void TearDown() override {
        GetModelFactorySwitches().gpuSkinning = false;
        GetModelFactorySwitches().packBonePalettes = true;
        FrameTimeControl::Instance().SetFixedFrameTime(0.0f);
        MeshDataMgr::Instance().SetSkeletalFactory(nullptr);
        ModelScenePixelsTest::TearDown();
    }

    // The bent leg in the scene, posed by "Bend".
    ModelSkeletal* PlaceBentLeg() {
        auto* model =
            dynamic_cast<ModelSkeletal*>(ModelFactory::Instance().CreateModelFromFile("skin_bend_cache.gim", false));
        EXPECT_NE(model, nullptr);
        if (model == nullptr || !scene->AddObject(model))
            return nullptr;
        AnimationComponent& animation = *model->GetAnimation();
        EXPECT_TRUE(animation.PlayAnimation(animation.FindAnimation("Bend"), 0.0f, 0, 0.0f, 4, 1.0f, 1));
        return model;
    }

    // numpy's rasterisation of the bent corners, projected by the camera, in the flat colour, with the
    // further triangles given (screen corners and colour each).
    void ExpectTheBentLeg(const std::vector<uint8_t>& pixels, const Model& model, const std::vector<float>& more = {}) {
        const std::vector<float> corners = testing::ReadModelExpectation<float>("skin_bend.corners");
        ASSERT_EQ(corners.size(), 36u);
        const std::vector<float> screen =
            ProjectedPoints(model.GetSpaceNode()->GetWorldMatrix(), *camera->GetRenderCamera(), corners.data(), 12);
        ASSERT_EQ(screen.size(), 24u);
        std::vector<float> inputs = {kWidth, kHeight};
        for (size_t t = 0; t < 4; ++t) {
            inputs.insert(inputs.end(), screen.begin() + 6 * t, screen.begin() + 6 * t + 6);
            inputs.insert(inputs.end(), {200.0f, 100.0f, 50.0f});
        }
        inputs.insert(inputs.end(), more.begin(), more.end());
        const auto [compared, coloured, wrong] = CompareWithRaster(pixels, inputs, 0);
        EXPECT_GT(compared, kWidth * kHeight / 2);
        EXPECT_GT(coloured, 1000);
        EXPECT_EQ(wrong, 0);
    }
};

// GPU skinning draws with the shared packed palette by default; unpacked, each sub-mesh with its own.
TEST_F(SkinnedScenePixelsTest, ProcessorGpuAndSkinCacheSkinningDrawNumpysPose) {
    enum class Skinning { Processor, Gpu, Unpacked, Cache };
    for (const Skinning way : {Skinning::Processor, Skinning::Gpu, Skinning::Unpacked, Skinning::Cache}) {
        SCOPED_TRACE(way == Skinning::Processor  ? "processor"
                     : way == Skinning::Gpu      ? "GPU"
                     : way == Skinning::Unpacked ? "GPU unpacked"
                                                 : "skin cache");
        GetModelFactorySwitches().gpuSkinning = way != Skinning::Processor;
        GetModelFactorySwitches().packBonePalettes = way != Skinning::Unpacked;
        ModelSkeletal* model = PlaceBentLeg();
        ASSERT_NE(model, nullptr);
        ASSERT_EQ(model->IsGpuSkinning(), way != Skinning::Processor);
        EXPECT_EQ(model->IsPackingBones(), way == Skinning::Gpu || way == Skinning::Cache);
        EXPECT_EQ(model->GetSubMesh(0)->GetPaletteIndex() == 0, way == Skinning::Gpu || way == Skinning::Cache);
        model->EnableGpuSkinCache(way == Skinning::Cache);
        // The world's update steps the model before each frame.
        for (int i = 0; i < 3; ++i) {
            model->Update();
            WorldFrame();
        }
        model->Update();
        const std::vector<uint8_t> pixels = WorldFrame();
        const render::RenderContext& item = model->GetSubMesh(0)->GetRenderContext();
        // Skinned by the cache, the item reads its vertices there and carries no bones of its own.
        EXPECT_EQ(item.GetDrawInputs().geometryRenderer == &render::GPUSkinCacheRender::Instance(),
                  way == Skinning::Cache);
        EXPECT_EQ(item.GetDrawInputs().bones != nullptr, way == Skinning::Gpu || way == Skinning::Unpacked);
        ExpectTheBentLeg(pixels, *model);
        ASSERT_TRUE(scene->RemoveObject(model));
        ModelFactory::Instance().Clear();
        MeshDataMgr::Instance().ClearAll();
    }
}

// A sword on a socket of the bent leg's head (skin_sword.gim carries the half triangle there) is drawn where
// numpy's socket matrix in the pose (skin_sword.socket) times the model's world matrix puts its corners,
// beside numpy's bent leg.
TEST_F(SkinnedScenePixelsTest, ASwordOnASocketIsDrawnWhereNumpyPlacesTheSocket) {
    std::filesystem::copy_file(std::string(ZUBO_MODEL_FIXTURES) + "/skin_sword.gim",
                               res->folder.File("skin_sword.gim"));
    res->Write("skin_sword.mtg", SkinnedMaterials("skin_sword").c_str(), 0);
    WorldObjectMaker maker;
    SetModelObjectMaker(&maker);
    auto* model = dynamic_cast<ModelSkeletal*>(ModelFactory::Instance().CreateModelFromFile("skin_sword.gim", true));
    ASSERT_NE(model, nullptr);
    ASSERT_TRUE(scene->AddObject(model));
    AnimationComponent& animation = *model->GetAnimation();
    ASSERT_TRUE(animation.PlayAnimation(animation.FindAnimation("Bend"), 0.0f, 0, 0.0f, 4, 1.0f, 1));
    auto* sword = dynamic_cast<Model*>(model->GetSocketObj(0, 0, false, nullptr));
    ASSERT_NE(sword, nullptr) << "made with the model";
    for (int i = 0; i < 3; ++i) {
        model->Update();
        WorldFrame();
    }
    model->Update();
    const std::vector<uint8_t> pixels = WorldFrame();
    const std::vector<float> socket = testing::ReadModelExpectation<float>("skin_sword.socket");
    ASSERT_EQ(socket.size(), 16u);
    Matrix placed;
    std::copy(socket.begin(), socket.end(), &placed.m[0][0]);
    const std::vector<float> screen =
        ProjectedPoints(placed * model->GetSpaceNode()->GetWorldMatrix(), *camera->GetRenderCamera(),
                        sword->GetSegment(0)->GetVertexData()->GetPositions().data(), 3);
    ASSERT_EQ(screen.size(), 6u);
    std::vector<float> triangle(screen.begin(), screen.end());
    triangle.insert(triangle.end(), {200.0f, 100.0f, 50.0f});
    ExpectTheBentLeg(pixels, *model, triangle);
    EXPECT_TRUE(scene->RemoveObject(model));
    SetModelObjectMaker(nullptr);
}

// Skinned on the processor, a pose that comes after the blocks were made still reaches the pool: the posed
// copies are read again after every skinning, not only when the blocks are first filled.
TEST_F(SkinnedScenePixelsTest, AProcessorPoseAfterTheFirstFramesIsDrawn) {
    GetModelFactorySwitches().gpuSkinning = false;
    auto* model =
        dynamic_cast<ModelSkeletal*>(ModelFactory::Instance().CreateModelFromFile("skin_bend_cache.gim", false));
    ASSERT_NE(model, nullptr);
    ASSERT_TRUE(scene->AddObject(model));
    ASSERT_FALSE(model->IsGpuSkinning());
    // Drawn unposed first.
    for (int i = 0; i < 2; ++i) {
        model->Update();
        WorldFrame();
    }
    AnimationComponent& animation = *model->GetAnimation();
    ASSERT_TRUE(animation.PlayAnimation(animation.FindAnimation("Bend"), 0.0f, 0, 0.0f, 4, 1.0f, 1));
    for (int i = 0; i < 3; ++i) {
        model->Update();
        WorldFrame();
    }
    model->Update();
    ExpectTheBentLeg(WorldFrame(), *model);
    ASSERT_TRUE(scene->RemoveObject(model));
}

}  // namespace
}  // namespace zubo::world
