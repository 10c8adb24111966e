// What a real scene hands the models of the model factory (the fixtures of tests/fixtures/meshes) as they
// enter it: the occlusion ids of the map Python's struct wrote (tests/fixtures/world/make_visibility_files.py),
// the physics list, the fog mode, its shader macros and the active camera as the shadow reference.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/i_material_group.h"
#include "engine/world/space/camera.h"
#include "engine/world/effects/i_sfx_scene.h"
#include "engine/world/scene/scene.h"
#include "engine/world/space/scene_macro.h"
#include "engine/world/space/space_node.h"
#include "engine/world/model/mesh_data_mgr.h"
#include "engine/world/model_objects/model_factory.h"
#include "engine/world/model_objects/model_object.h"
#include "tests/engine/material/recording_materials.h"
#include "tests/engine/world/model_material_support.h"
#include "tests/engine/world/render_stand_in.h"
#include "tests/support/res_folder_files.h"
#include "tests/support/temp_path.h"
#include "visibility_files.inc"

namespace zubo::world::testing {
namespace {

SceneMacro Macro(const char* name, const char* value) {
    SceneMacro macro{};
    std::strncpy(macro.name, name, SceneMacro::kFieldSize);
    std::strncpy(macro.value, value, SceneMacro::kFieldSize);
    return macro;
}

// The mesh fixtures and the Python-written binary occlusion id map under "content/vis" of one folder, the
// resource file system over it.
class SceneModelServicesTest : public ::testing::Test {
protected:
    SceneModelServicesTest() {
        for (const char* name : {"body.gim", "body.mesh", "head.gim", "head.mesh", "rigid.gim"})
            std::filesystem::copy_file(std::filesystem::path(ZUBO_MODEL_FIXTURES) / name, folder.Path() / name);
        std::filesystem::create_directories(folder.Path() / "content" / "vis");
        std::filesystem::copy_file(std::filesystem::path(kVisibilityFixtureDir) / "occlude_ids.bin",
                                   folder.Path() / "content" / "vis" / "occlude_ids");
    }
    void TearDown() override {
        scene.reset();
        ModelFactory::Instance().Clear();
        MeshDataMgr::Instance().ClearAll();
    }

    Model* Create(const char* path) { return ModelFactory::Instance().CreateModelFromFile(path, false); }
    // The model on a node of that identifier, added to the scene.
    Model* Enter(const char* path, const ISpaceNode::Identifier& identifier) {
        Model* model = Create(path);
        SpaceNode* node = SpaceNode::Create("holder");
        node->SetIdentifier(identifier);
        EXPECT_TRUE(node->AttachObject(model));
        EXPECT_TRUE(scene->AddNode(node));
        return model;
    }
    static void Leave(Model* model) {
        ISpaceNode* node = model->GetSpaceNode();
        ASSERT_TRUE(node->RemoveFromParent());
        node->Release();
    }

    zubo::testing::ScratchFolder folder{"scene-model-services"};
    zubo::testing::ResFolderFiles files{folder.Path().c_str()};
    std::unique_ptr<Scene> scene = std::make_unique<Scene>(1, 2, 3);
};

TEST_F(SceneModelServicesTest, ModelsTakeTheirOcclusionIdsFromTheScenesMap) {
    scene->SetContentPath("content");
    Model* early =
        Enter("body.gim", {kModelIds[0].words[0], kModelIds[0].words[1], kModelIds[0].words[2], kModelIds[0].words[3]});
    EXPECT_EQ(early->GetOccludeId(), -1) << "no map was read yet";
    scene->LoadOccludeIds();
    ASSERT_TRUE(scene->GetOccludeIdMap().IsLoaded());
    EXPECT_EQ(early->GetOccludeId(), -1) << "a model in the scene keeps what it had";
    for (const ModelIdCase& c : kModelIds) {
        Model* model = Enter("body.gim", {c.words[0], c.words[1], c.words[2], c.words[3]});
        EXPECT_EQ(model->GetOccludeId(), c.id);
        Leave(model);
    }
    Model* unknown = Enter("body.gim", {1, 2, 3, 4});
    EXPECT_EQ(unknown->GetOccludeId(), -1);
    // The map answers on entering: a model that left and comes back takes its id then.
    Leave(early);
    Model* again =
        Enter("body.gim", {kModelIds[1].words[0], kModelIds[1].words[1], kModelIds[1].words[2], kModelIds[1].words[3]});
    EXPECT_EQ(again->GetOccludeId(), kModelIds[1].id);
    Leave(unknown);
    Leave(again);
    EXPECT_EQ(ModelFactory::Instance().GetLiveCount(), 0);
}

// The scene's cell lookup reads the same map by a model's 16 identity bytes, the words in memory order.
TEST_F(SceneModelServicesTest, CellLookupsFindTheMapsIdsByIdentityBytes) {
    const auto bytes = [](const ModelIdCase& c) {
        std::array<uint8_t, 16> key{};
        std::memcpy(key.data(), c.words, key.size());
        return key;
    };
    const std::array<uint8_t, 16> first = bytes(kModelIds[0]);
    EXPECT_EQ(scene->LookupCellIndex(first.data(), first.size()), -1) << "no map was read yet";
    scene->SetContentPath("content");
    scene->LoadOccludeIds();
    ASSERT_TRUE(scene->GetOccludeIdMap().IsLoaded());
    for (const ModelIdCase& c : kModelIds) {
        const std::array<uint8_t, 16> key = bytes(c);
        EXPECT_EQ(scene->LookupCellIndex(key.data(), key.size()), c.id);
    }
    EXPECT_EQ(scene->LookupCellIndex(first.data(), 15), -1) << "a key of another size";
    EXPECT_EQ(scene->LookupCellIndex(nullptr, 16), -1);
    const std::array<uint8_t, 16> unknown{0xEE, 0xEE, 0xEE};
    EXPECT_EQ(scene->LookupCellIndex(unknown.data(), unknown.size()), -1);
}

// The physics list holds the models with the flag's physics bit whose mesh data describes physics,
// whether they enter with the bit or it is set while they are in the scene, and none once they left.
TEST_F(SceneModelServicesTest, ThePhysicsListFollowsTheFlagAndTheScene) {
    Model* rigid = Create("rigid.gim");
    Model* body = Create("body.gim");
    ASSERT_TRUE(rigid->HasPhysics());
    ASSERT_FALSE(body->HasPhysics());
    rigid->SetFlag(Model::kScenePhysicsBit);
    body->SetFlag(Model::kScenePhysicsBit);
    ASSERT_TRUE(scene->AddObject(rigid));
    ASSERT_TRUE(scene->AddObject(body));
    EXPECT_EQ(scene->GetPhysicsModels(), std::vector<IModelBase*>{rigid});
    rigid->SetFlag(0);
    EXPECT_TRUE(scene->GetPhysicsModels().empty());
    rigid->SetFlag(Model::kScenePhysicsBit | 1);
    body->SetFlag(1);
    body->SetFlag(Model::kScenePhysicsBit);
    EXPECT_EQ(scene->GetPhysicsModels(), std::vector<IModelBase*>{rigid});
    // The scene holds no shared objects: a name finds none.
    body->SetSharedObjectName("rock");
    EXPECT_EQ(body->GetSharedObject(), nullptr);
    ISpaceNode* node = rigid->GetSpaceNode();
    ASSERT_TRUE(scene->RemoveObject(rigid));
    node->Release();
    EXPECT_TRUE(scene->GetPhysicsModels().empty());
    // The model still in the scene goes with it.
    scene.reset();
    EXPECT_EQ(ModelFactory::Instance().GetLiveCount(), 0);
}

// The fog mode and the scene's macros reach the model's materials as it enters; the lighting and weather
// switches, which nothing sets, stay off. Effects get the same macro list.
TEST_F(SceneModelServicesTest, TheScenesFogAndMacrosReachAnEnteringModel) {
    PublishedMaterialRenderer published;
    std::array<float, 12> fog{};
    scene->SetFog(3, 0xFF808080u, fog);
    const std::vector<SceneMacro> macros = {Macro("A", "2"), Macro("NEVER_ADDED", "TRUE")};
    scene->SetSceneMacros(macros.data(), static_cast<uint32_t>(macros.size()));
    Model* model = Create("head.gim");
    auto& material = static_cast<render::material_test::RecordingMaterial&>(
        *model->GetMeshRenderer().GetMaterialGroup()->GetMaterial(0));
    material.macros = {{"FOG_ENABLE", "FALSE"}, {"A", "1"}, {"LIT_ENABLE", "TRUE"}, {"WEATHER_ENABLE", "TRUE"}};
    model->SetFogEnable(true);
    ASSERT_TRUE(scene->AddObject(model));
    EXPECT_EQ(material.macros, (std::map<std::string, std::string>{{"FOG_ENABLE", "TRUE"},
                                                                   {"FOG_MODE", "FOG_MODE_EXP2"},
                                                                   {"A", "2"},
                                                                   {"LIT_ENABLE", "FALSE"},
                                                                   {"WEATHER_ENABLE", "FALSE"}}));
    ISfxSceneServices* effects = scene->GetSfxSceneServices();
    ASSERT_EQ(effects->GetSceneMacroCount(), 2u);
    EXPECT_STREQ(effects->GetSceneMacros()[0].name, "A");
    ISpaceNode* node = model->GetSpaceNode();
    ASSERT_TRUE(scene->RemoveObject(model));
    node->Release();
}

// A model casting shadows automatically does so exactly while it stands within the active camera's
// shadow distance; without an active camera, or at the camera's default distance, its flag stays.
TEST_F(SceneModelServicesTest, TheActiveCameraIsTheShadowReference) {
    RenderStandIn renderer;
    Model* model = Create("body.gim");
    model->SetAutoShadow(true);
    ASSERT_TRUE(scene->AddObject(model));
    ISpaceNode* node = model->GetSpaceNode();
    auto Casts = [&](float x) {
        node->SetPosition(Vector3(x, 0.0f, 0.0f));
        model->RefreshLighting();
        return (node->GetSceneFlag() & Model::kCastsShadowsFlag) != 0;
    };
    node->SetSceneFlag(Model::kCastsShadowsFlag);
    EXPECT_TRUE(Casts(0.0f)) << "no active camera";
    ICamera* camera = scene->CreateCamera(true);
    ASSERT_NE(camera, nullptr);
    camera->GetSpaceNode()->SetPosition(Vector3(100.0f, 0.0f, 0.0f));
    EXPECT_TRUE(Casts(0.0f)) << "the camera's distance is negative until set";
    camera->SetShadowDistance(20.0f);
    EXPECT_FALSE(Casts(0.0f));
    EXPECT_TRUE(Casts(90.0f));
    EXPECT_FALSE(Casts(121.0f));
    ASSERT_TRUE(scene->RemoveObject(model));
    node->Release();
    // The camera gives its render camera back while the renderer is there.
    scene.reset();
}

}  // namespace
}  // namespace zubo::world::testing
