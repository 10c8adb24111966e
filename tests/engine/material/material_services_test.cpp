/*
 * Drives a null renderer's material calls and checks that, with the material services installed,
 * they end up in the material manager and the group data manager. The fixture registers the
 * renderer as the engine's renderer interface, and tests that expect objects from it hand it the
 * services singleton first. Both managers are singletons that outlive a test, so the tests release
 * what they obtain and compare the managers' counts, and the fixture empties both afterwards. A
 * resource has to finish loading before the renderer hands out the material or group data behind
 * it.
 */
#include "engine/material/material_services.h"

#include <gtest/gtest.h>

#include "engine/game/engine_interfaces.h"
#include "engine/material/material.h"
#include "engine/material/material_group_data.h"
#include "engine/material/material_group_data_mgr.h"
#include "engine/material/material_mgr.h"
#include "engine/material/param_types.h"
#include "tests/engine/material/res_folder.h"
#include "tests/support/null_renderer.h"
#include "tests/support/null_technique.h"
#include "tests/support/recording_log.h"

namespace zubo::render {
namespace {

// Makes the one technique every material document names.
class OneTechniqueRenderer final : public testing::NullRenderer {
public:
    // Each call returns the address of the same member, so a technique obtained here is valid just
    // as long as this renderer lives.
    ITechnique* CreateTechnique(const char*, const char*, ShaderMacro*, bool, const char*) override { return &made; }

    testing::NullTechnique made;
};

// The renderer's material operations reach the managers once the services are installed.
class MaterialServicesTest : public ::testing::Test {
protected:
    MaterialServicesTest() { SetEngineInterface(EngineInterface::kRenderer, static_cast<IRenderer*>(&renderer)); }
    // The managers are emptied in the destructor body, before the members are destroyed, so
    // materials go while the renderer and its technique still exist. The interface is cleared
    // last, since the global pointer would otherwise refer to a destroyed renderer once the test
    // ends.
    ~MaterialServicesTest() override {
        MaterialGroupDataMgr::Instance().DestroyAll();
        MaterialMgr::Instance().DestroyAll();
        SetEngineInterface(EngineInterface::kRenderer, nullptr);
    }

    testing::EngineWideLog log;
    material_test::ResFolder res;
    OneTechniqueRenderer renderer;
};

// The fixture builds a new renderer per test and this test never calls SetMaterialServices, so the
// calls have nothing to forward to and must answer null.
TEST_F(MaterialServicesTest, WithoutServicesTheRendererMakesNothing) {
    EXPECT_EQ(renderer.GetMaterialMgr(), nullptr);
    EXPECT_EQ(renderer.LoadMaterialGroupData("g.mtg"), nullptr);
    EXPECT_EQ(renderer.CreateMaterialGroup(), nullptr);
    EXPECT_EQ(renderer.CreateShaderParam("Gloss", kParamFloat, 1), nullptr);
    EXPECT_EQ(renderer.CreateShaderParamById(13, kParamFloat, 1), nullptr);
}

TEST_F(MaterialServicesTest, MaterialsInstancesAndCopiesComeFromTheManager) {
    renderer.SetMaterialServices(&MaterialServices::Instance());
    ASSERT_EQ(renderer.GetMaterialMgr(), &MaterialMgr::Instance());
    IMaterial* material = renderer.GetMaterialMgr()->CreateMaterial();
    ASSERT_NE(material, nullptr);
    static_cast<Material*>(material)->SetName("Stone");
    IMaterial* instance = renderer.CreateMaterialInstance(material);
    IMaterial* copy = renderer.CopyMaterial(material);
    ASSERT_NE(instance, nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(instance->GetName(), "Stone");
    EXPECT_STREQ(copy->GetName(), "Stone");
    // An instance cannot be the base of another instance. The refusal must leave no object behind
    // either: the count stays at three for material, instance and copy.
    EXPECT_EQ(renderer.CreateMaterialInstance(instance), nullptr);
    EXPECT_EQ(MaterialMgr::Instance().GetObjectCount(), 3u);
    // One release per object has to empty the manager, so neither the instance nor the copy may
    // leave an extra reference on its source.
    for (IMaterial* object : {instance, copy, material}) {
        object->Release();
    }
    EXPECT_EQ(MaterialMgr::Instance().GetObjectCount(), 0u);
}

TEST_F(MaterialServicesTest, GroupDataGoesBackThroughTheRenderer) {
    renderer.SetMaterialServices(&MaterialServices::Instance());
    res.Write("g.mtg", "<MaterialGroup Version='0,0,1,3' Name='rock' MaterialCount='0'/>", 0);
    IMaterialGroupData* data = renderer.LoadMaterialGroupData("g.mtg");
    ASSERT_NE(data, nullptr);
    EXPECT_STREQ(data->GetName(), "rock");
    IMaterialGroupData* copy = renderer.CloneMaterialGroupData(data);
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy->GetName(), "rock");
    // The file is already loaded as data, yet CreateRes gives a second, still unloaded object for
    // it. That makes three in the count below: data, copy and this one.
    MaterialGroupData* unloaded = MaterialGroupDataMgr::Instance().CreateRes("g.mtg", false);
    EXPECT_EQ(renderer.CreateMaterialGroupDataFromResource(&unloaded->AsResource()), nullptr);
    EXPECT_TRUE(log.Contains("MaterialGroup [g.mtg] is not loaded(0, 0)."));
    ASSERT_TRUE(unloaded->AsResource().SyncLoad());
    EXPECT_EQ(renderer.CreateMaterialGroupDataFromResource(&unloaded->AsResource()), unloaded);
    EXPECT_EQ(MaterialGroupDataMgr::Instance().GetCount(), 3u);
    // The object named unloaded is listed twice because it carries two references, one from
    // CreateRes and one from the accepted request. The refused request before loading added none,
    // or the count would not reach zero.
    for (IMaterialGroupData* held :
         {data, copy, static_cast<IMaterialGroupData*>(unloaded), static_cast<IMaterialGroupData*>(unloaded)}) {
        held->Release();
    }
    EXPECT_EQ(MaterialGroupDataMgr::Instance().GetCount(), 0u);
}

// A material the loader made is handed out only once it is loaded, as group data is.
TEST_F(MaterialServicesTest, MaterialsOfLoadedResourcesOnly) {
    EXPECT_EQ(renderer.CreateMaterialFromResource(nullptr), nullptr) << "no services";
    renderer.SetMaterialServices(&MaterialServices::Instance());
    res.Write(
        "m.mtl",
        "<Material Version=\"0,0,1,1\" Name=\"Stone\"><Technique Type=\"Effect\" TechName=\"a.fx::T\"/></Material>", 0);
    // Create makes the entry without loading it, so the same resource is refused first and
    // accepted after SyncLoad.
    common::AsyncData* resource = MaterialMgr::Instance().Create("m.mtl", 0);
    ASSERT_NE(resource, nullptr);
    EXPECT_EQ(renderer.CreateMaterialFromResource(resource), nullptr);
    EXPECT_TRUE(log.Contains("Material [m.mtl] is not loaded(0, 0)."));
    ASSERT_TRUE(resource->SyncLoad());
    IMaterial* material = renderer.CreateMaterialFromResource(resource);
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material, Material::FromResource(resource));
    EXPECT_STREQ(material->GetName(), "Stone");
    // The file's other faces are no material; a failed load is refused with its state and code.
    MaterialGroupData* group = MaterialGroupDataMgr::Instance().CreateRes("g.mtg", false);
    EXPECT_EQ(renderer.CreateMaterialFromResource(&group->AsResource()), nullptr);
    // No such file was written to the folder, so the load fails and the message carries 3 and -1
    // instead of the 0 and 0 of a resource that was not loaded yet.
    common::AsyncData* missing = MaterialMgr::Instance().Create("none.mtl", 0);
    EXPECT_FALSE(missing->SyncLoad());
    EXPECT_EQ(renderer.CreateMaterialFromResource(missing), nullptr);
    EXPECT_TRUE(log.Contains("Material [none.mtl] is not loaded(3, -1)."));
    for (common::AsyncData* held : {resource, &group->AsResource(), missing}) {
        held->Release();
    }
    // The accepted request added its own reference to the resource, so the loop above leaves the
    // material alive and this release drops the last one.
    material->Release();
    EXPECT_EQ(MaterialMgr::Instance().GetFileCount(), 0u);
}

// The game's update reaches the animated materials through the manager's role.
TEST_F(MaterialServicesTest, TheMaterialRoleUpdateMovesAnimatedMaterials) {
    Material* material = MaterialMgr::Instance().CreateEmptyMaterial();
    // This first pass runs while the material is not animated. The later update can reach the
    // material only if enabling its controller makes the manager look again.
    MaterialMgr::Instance().UpdateAnimatedMaterials();
    material->GetTexTransController().SetEnabled(true);
    ASSERT_TRUE(material->GetTexTransController().IsChanged());
    MaterialServices::Instance().MaterialRole().Update();
    EXPECT_FALSE(material->GetTexTransController().IsChanged());
    material->Release();
}

}  // namespace
}  // namespace zubo::render
