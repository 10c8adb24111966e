// The model's material group: the group files of its meshes numbered in one list, the materials the
// sub-meshes draw with, and the shadow and skinning macros, over the material module's own group.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render/i_material_group.h"
#include "engine/world/model/sub_mesh.h"
#include "engine/world/space/world_options.h"
#include "tests/engine/world/model_material_support.h"
#include "tests/engine/world/model_test_support.h"

namespace zubo::world::testing {
namespace {

using render::material_test::RecordingMaterial;

class MeshRendererMaterialsTest : public ModelTest {
protected:
    void TearDown() override {
        ModelTest::TearDown();
        GetWorldSwitches() = saved;
    }

    // The group's materials are instances of the group files' materials.
    static std::string SourceName(render::IMaterial* instance) {
        render::IMaterial* source = static_cast<RecordingMaterial*>(instance)->source;
        return source != nullptr ? source->GetName() : "";
    }

    const WorldSwitches saved = GetWorldSwitches();
    PublishedMaterialRenderer published;
    render::material_test::RecordingRenderer& renderer = published.renderer;
};

// While the renderer wants it every material of the group takes the half-extent sum of the model's world
// box (1.5 for head.gim's unit box; no camera divides it without a scene); the value divides by the
// squared distance only beyond a distance of 1.
TEST_F(MeshRendererMaterialsTest, TheScreenSizeGoesToEveryMaterialWhileWanted) {
    Model* model = Create("body.gim");
    ASSERT_NE(model, nullptr);
    ASSERT_TRUE(model->AddMeshFile("head.gim"));
    const auto screenSizes = [&] {
        std::vector<std::string> found;
        for (const std::string& line : renderer.journal.Lines())
            if (line.find(" SetScreenSizeValue ") != std::string::npos)
                found.push_back(line.substr(line.find(" SetScreenSizeValue ") + 20));
        return found;
    };
    model->UpdateScreenSizeParameter();
    EXPECT_TRUE(screenSizes().empty()) << "not wanted";
    renderer.screenSizeWanted = true;
    model->UpdateScreenSizeParameter();
    const math3d::BoundingBox box = model->GetWorldBox();
    const std::string value = std::to_string(box.halfExtents.x + box.halfExtents.y + box.halfExtents.z);
    EXPECT_EQ(screenSizes(), std::vector<std::string>(2, value));
    struct Case {
        Vector3 eye;
        float value;
    };
    const math3d::BoundingBox unit = math3d::BoundingBox::FromCenter({0.0f, 0.0f, 0.0f}, {0.5f, 0.5f, 0.5f});
    for (const Case& c :
         {Case{{0.0f, 0.0f, -3.0f}, 1.5f / 9.0f}, Case{{4.0f, 0.0f, -3.0f}, 1.5f / 25.0f},
          Case{{0.0f, 0.0f, -0.5f}, 1.5f}, Case{{0.0f, 0.0f, -1.0f}, 1.5f}, Case{{1.0f, 0.0f, -1.0f}, 0.75f}})
        EXPECT_FLOAT_EQ(Model::ScreenSizeValue(unit, {0.0f, 0.0f, 0.0f}, &c.eye), c.value) << c.eye.x << " " << c.eye.z;
    EXPECT_FLOAT_EQ(Model::ScreenSizeValue(unit, {0.0f, 0.0f, 0.0f}, nullptr), 1.5f);
}

// Two meshes: the head's group file follows the body's in the model's group, each sub-mesh draws with
// the group's material of its slot, and the slots are numbered again when the meshes go.
TEST_F(MeshRendererMaterialsTest, SlotsNumberTheGroupFilesOfEveryMesh) {
    Model* model = Create("body.gim");
    ASSERT_NE(model, nullptr);
    ASSERT_TRUE(model->AddMeshFile("head.gim"));
    const MeshRenderer& meshRenderer = model->GetMeshRenderer();
    render::IMaterialGroup* group = meshRenderer.GetMaterialGroup();
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->GetMaterialCount(), 2u);
    const uint16_t slots[] = {0, 0, 1};
    const char* sources[] = {"file body.mtg", "file body.mtg", "file head.mtg"};
    ASSERT_EQ(model->GetSubMeshCount(), 3u);
    for (uint32_t i = 0; i < 3; ++i) {
        SubMesh* record = model->GetSubMesh(i);
        EXPECT_EQ(record->GetMaterialSlot(), slots[i]) << i;
        EXPECT_EQ(record->GetMaterial(), group->GetMaterial(slots[i])) << i;
        EXPECT_EQ(meshRenderer.GetSubMeshMaterial(i), group->GetMaterial(slots[i])) << i;
        EXPECT_EQ(SourceName(record->GetMaterial()), sources[i]) << i;
    }
    EXPECT_EQ(model->GetSubMesh(2)->GetMaterialKey(), (render::MaterialId{{10, 11, 12, 13}}));
    EXPECT_EQ(meshRenderer.GetSubMeshMaterial(3), nullptr);
    EXPECT_FALSE(files.log.Contains("invalid material in mtl slot!"));
    model->Release();
}

// A mesh given another group file draws with its materials; none takes back the mesh's own.
TEST_F(MeshRendererMaterialsTest, AMeshTakesAnotherGroupFile) {
    Model* model = Create("body.gim");
    ASSERT_TRUE(model->AddMeshFile("head.gim"));
    render::IMaterialGroupData* other = renderer.groupDataMaker("other.mtg");
    model->SetMaterialGroupData(0, other);
    model->SetMaterialGroupData(7, other);
    const char* withOther[] = {"file other.mtg", "file other.mtg", "file head.mtg"};
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(SourceName(model->GetSubMesh(i)->GetMaterial()), withOther[i]) << i;
    EXPECT_EQ(model->GetMeshRenderer().GetMaterialGroup()->GetMaterialCount(), 2u);
    model->SetBuffMaterialGroupData({0, 1}, {other, other});
    EXPECT_EQ(SourceName(model->GetSubMesh(2)->GetMaterial()), "file other.mtg");
    model->SetBuffMaterialGroupData({0, 1}, {});
    const char* own[] = {"file body.mtg", "file body.mtg", "file head.mtg"};
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(SourceName(model->GetSubMesh(i)->GetMaterial()), own[i]) << i;
    model->SetMaterialGroupData(0, other);
    model->Release();
    other->Release();
}

// A renderer of a model skinned on the GPU switches "GPU_SKIN_ENABLE" on in its group's macro set 0.
TEST_F(MeshRendererMaterialsTest, GpuSkinningSwitchesItsMacroOn) {
    Model* model = Create("head.gim");
    ASSERT_NE(model, nullptr);
    EXPECT_FALSE(model->GetMeshRenderer().GetMaterialGroup()->GetController(0)->HasMacro("GPU_SKIN_ENABLE"));
    {
        MeshRenderer skinned(*model);
        skinned.SetGpuSkinning(true);
        skinned.AddSegment(*model->GetSegment(0), true);
        render::IMaterialController* macros = skinned.GetMaterialGroup()->GetController(0);
        ASSERT_TRUE(macros->HasMacro("GPU_SKIN_ENABLE"));
        EXPECT_STREQ(macros->GetMacro("GPU_SKIN_ENABLE"), "TRUE");
        EXPECT_STREQ(skinned.GetMaterialGroup()->GetMaterial(0)->GetMacro("GPU_SKIN_ENABLE"), "TRUE");
    }
    model->Release();
}

// Set on the group's macro set 0 only when its first material declares "SHADOW_MAP_ENABLE"; on
// while the world draws shadow maps and the model receives them, soft and exponential from the
// shadow-map manager.
TEST_F(MeshRendererMaterialsTest, ShadowMacrosFollowTheDeclarationsAndTheSwitches) {
    InstalledShadowMaps shadows;
    struct Case {
        std::vector<std::string> declared;
        bool worldShadows;
        bool receive;
        bool soft;
        bool esm;
        // "-" for a macro left unset.
        const char* enable;
        const char* softMacro;
        const char* esmMacro;
    } const cases[] = {
        {{"SHADOW_MAP_ENABLE"}, true, true, true, true, "TRUE", "-", "-"},
        {{"SHADOW_MAP_ENABLE"}, false, true, false, false, "FALSE", "-", "-"},
        {{"SHADOW_MAP_ENABLE"}, true, false, false, false, "FALSE", "-", "-"},
        {{"SHADOW_MAP_ENABLE", "SHADOW_MAP_ENABLE_SOFT", "SHADOW_MAP_ESM"},
         true,
         true,
         true,
         false,
         "TRUE",
         "TRUE",
         "FALSE"},
        {{"SHADOW_MAP_ENABLE", "SHADOW_MAP_ENABLE_SOFT", "SHADOW_MAP_ESM"},
         true,
         true,
         false,
         true,
         "TRUE",
         "FALSE",
         "TRUE"},
        {{"SHADOW_MAP_ENABLE_SOFT", "SHADOW_MAP_ESM"}, true, true, true, true, "-", "-", "-"},
        {{}, true, true, true, true, "-", "-", "-"},
    };
    for (const Case& c : cases) {
        Model* model = Create("head.gim");
        ASSERT_NE(model, nullptr);
        render::IMaterialGroup* group = model->GetMeshRenderer().GetMaterialGroup();
        auto* first = static_cast<RecordingMaterial*>(group->GetMaterial(0));
        for (const std::string& name : c.declared)
            first->macros[name] = "declared";
        GetWorldSwitches().shadowMap = c.worldShadows;
        shadows.soft = c.soft;
        shadows.esm = c.esm;
        const size_t before = renderer.journal.Lines().size();
        const_cast<MeshRenderer&>(model->GetMeshRenderer()).SetShadowMacros(c.receive);
        // What reached the group's first material, as "NAME VALUE".
        std::vector<std::string> set;
        bool rebuilt = false;
        const std::vector<std::string> lines = renderer.journal.Lines();
        for (size_t i = before; i < lines.size(); ++i) {
            const std::string prefix = first->name + " SetMacro ";
            if (lines[i].rfind(prefix, 0) == 0)
                set.push_back(lines[i].substr(prefix.size()));
            rebuilt |= lines[i] == first->name + " RebuildTechniques";
        }
        std::vector<std::string> wanted;
        for (const auto& [name, value] :
             {std::pair{"SHADOW_MAP_ENABLE", c.enable}, std::pair{"SHADOW_MAP_ENABLE_SOFT", c.softMacro},
              std::pair{"SHADOW_MAP_ESM", c.esmMacro}}) {
            if (std::string(value) != "-")
                wanted.push_back(std::string(name) + " " + value);
        }
        EXPECT_EQ(set, wanted) << c.declared.size() << c.worldShadows << c.receive << c.soft << c.esm;
        // The group is rebuilt only when the macros were set.
        EXPECT_EQ(rebuilt, !wanted.empty()) << c.declared.size();
        model->Release();
        ModelFactory::Instance().Clear();
        MeshDataMgr::Instance().ClearAll();
    }
}

// A new group of a mesh gives its sub-meshes their materials' layers; a model answers for its sub-meshes'
// materials and its meshes' group data, null out of range.
TEST_F(MeshRendererMaterialsTest, GroupChangesClassifyTheMeshsSubMeshes) {
    renderer.renderLayers = {{"file body.mtg", 6}};
    Model* model = Create("body.gim");
    ASSERT_TRUE(model->AddMeshFile("head.gim"));
    EXPECT_EQ(model->GetSubMesh(0)->GetRenderLayer(), 6u);
    render::IMaterialGroupData* own = model->GetMaterialGroupData(0);
    render::IMaterialGroupData* other = renderer.groupDataMaker("other.mtg");
    model->SetMaterialGroupData(0, other);
    EXPECT_EQ(model->GetSubMesh(0)->GetRenderLayer(), 0u) << "a new material alone keeps the higher layer";
    EXPECT_EQ(model->GetMaterialGroupData(0), other);
    EXPECT_EQ(model->GetMaterialGroupData(1)->GetFileName(), std::string("head.mtg"));
    EXPECT_EQ(model->GetMaterialGroupData(2), nullptr);
    for (uint32_t i = 0; i < model->GetSubMeshCount(); ++i)
        EXPECT_EQ(model->GetSubMaterial(i), model->GetSubMesh(i)->GetMaterial()) << i;
    EXPECT_EQ(model->GetSubMaterial(3), nullptr);
    EXPECT_EQ(model->GetMaterialGroup(), model->GetMeshRenderer().GetMaterialGroup());
    model->SetBuffMaterialGroupData({0}, {own});
    EXPECT_EQ(model->GetSubMesh(0)->GetRenderLayer(), 6u);
    model->Release();
    other->Release();
}

// Reloading reads every mesh's group file anew, by the mesh file's name ("bare" without an extension
// gets ".mtg" appended, a 259-character name still fits); a file that does not load is logged and its mesh
// takes back its own materials; a name of 260 characters is logged and its mesh left as it is; the draw
// list is gathered again.
TEST_F(MeshRendererMaterialsTest, ReloadReadsEveryMeshsGroupFileAgain) {
    std::ifstream nameFile(std::string(ZUBO_MODEL_FIXTURES) + "/long_gim.names");
    std::string fits, tooLong;
    ASSERT_TRUE(std::getline(nameFile, fits) && std::getline(nameFile, tooLong));
    ASSERT_EQ(fits.size(), 259u);
    ASSERT_EQ(tooLong.size(), 260u);
    Model* model = Create("body.gim");
    ASSERT_NE(model, nullptr);
    for (const std::string& mesh : {std::string("head.gim"), std::string("bare"), fits, tooLong})
        ASSERT_TRUE(model->AddMeshFile(mesh.c_str())) << mesh;
    render::IMaterialGroupData* other = renderer.groupDataMaker("other.mtg");
    for (uint32_t segment = 0; segment < 5; ++segment)
        model->SetMaterialGroupData(segment, other);
    renderer.missingFiles = {"head.mtg"};
    // The update a scene's frame runs gathers the draw list.
    const_cast<MeshRenderer&>(model->GetMeshRenderer()).Update();
    ASSERT_FALSE(model->GetMeshRenderer().IsDirty());
    const size_t loadsBefore = renderer.journal.Of("renderer LoadMaterialGroupData").size();
    model->ReloadAllMaterials();
    std::vector<std::string> loads = renderer.journal.Of("renderer LoadMaterialGroupData ");
    loads.erase(loads.begin(), loads.begin() + static_cast<std::ptrdiff_t>(loadsBefore));
    const std::string fitsGroup = model->GetSegment(3)->GetMeshData()->GetName().c_str();
    ASSERT_EQ(fitsGroup.size(), 259u);
    const std::string fitsMtg = fitsGroup.substr(0, 255) + ".mtg";
    EXPECT_EQ(loads, (std::vector<std::string>{
                         "renderer LoadMaterialGroupData body.mtg", "renderer LoadMaterialGroupData head.mtg",
                         "renderer LoadMaterialGroupData bare.mtg", "renderer LoadMaterialGroupData " + fitsMtg}));
    EXPECT_TRUE(files.log.Contains("CreateMaterialGroupData head.mtg failed"));
    EXPECT_TRUE(files.log.Contains("Failed to load head.mtg"));
    const std::string tooLongName = model->GetSegment(4)->GetMeshData()->GetName().c_str();
    EXPECT_TRUE(files.log.Contains("material group file name of " + tooLongName + " is too long"));
    const std::string sources[] = {"file body.mtg", "file body.mtg",   "file head.mtg",
                                   "file bare.mtg", "file " + fitsMtg, "file other.mtg"};
    ASSERT_EQ(model->GetSubMeshCount(), 6u);
    for (uint32_t i = 0; i < 6; ++i)
        EXPECT_EQ(SourceName(model->GetSubMesh(i)->GetMaterial()), sources[i]) << i;
    EXPECT_NE(model->GetMaterialGroupData(0), other);
    EXPECT_EQ(model->GetMaterialGroupData(4), other);
    EXPECT_TRUE(model->GetMeshRenderer().IsDirty());
    model->Release();
    other->Release();
}

}  // namespace
}  // namespace zubo::world::testing
