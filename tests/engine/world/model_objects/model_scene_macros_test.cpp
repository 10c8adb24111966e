// Removing and hiding a model's meshes, and the macros it keeps in line with its scene and with a
// scene's macro lists, over the material module's own group.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/render/i_material_group.h"
#include "engine/world/space/i_model_scene_services.h"
#include "engine/world/model/mesh_segment.h"
#include "engine/world/model/sub_mesh.h"
#include "engine/world/space/scene_macro.h"
#include "engine/world/space/space_node.h"
#include "tests/engine/world/model_material_support.h"
#include "tests/engine/world/model_test_support.h"

namespace zubo::world::testing {
namespace {

using render::material_test::RecordingMaterial;

using ModelMeshRemovalTest = ModelTest;

// All three refusals are checked against one model, so the segment count of 1 at the end shows
// that none of them removed anything on the way to its log line.
TEST_F(ModelMeshRemovalTest, RefusalsLeaveTheModelAsItWas) {
    Model* model = Create("body.gim");
    EXPECT_FALSE(model->RemoveMesh("body.gim", true));
    EXPECT_TRUE(files.log.Contains("too few mesh to remove (should have at least 2 meshes, and there's only 1)"));
    // Passing false lifts the demand that a mesh be kept, so this refusal can come only from the
    // name lookup.
    EXPECT_FALSE(model->RemoveMesh("head.gim", false));
    EXPECT_TRUE(files.log.Contains("RemoveMesh mesh with gim_file head.gim not found"));
    EXPECT_FALSE(model->SetMeshVisible("head.gim", false));
    EXPECT_TRUE(files.log.Contains("SetMeshVisible mesh with gim_file head.gim not found"));
    EXPECT_EQ(model->GetSegmentCount(), 1u);
    // Without keeping one, the only mesh goes.
    EXPECT_TRUE(model->RemoveMesh("body.gim", false));
    EXPECT_EQ(model->GetSegmentCount(), 0u);
    EXPECT_EQ(model->GetSubMeshCount(), 0u);
    model->Release();
}

// Removing the first of three meshes: the later meshes' socket bases drop by its two sockets, the
// sub-mesh list keeps the others in order and numbered again, the selected mesh stays in range.
TEST_F(ModelMeshRemovalTest, RemovingTheFirstOfThreeMeshes) {
    // Sub-meshes run armed 0, body 1 and 2, head 3. Once armed and trio are gone, body's two and
    // head's one are left, with head at index 2.
    Model* model = Create("armed.gim");
    ASSERT_TRUE(model->AddMeshFile("body.gim"));
    ASSERT_TRUE(model->AddMeshFile("head.gim"));
    // A socket base is the sum of the sockets in the meshes before it: armed brings two, body
    // none, so meshes 1 and 2 both start at 2.
    ASSERT_EQ(model->GetSocketBase(1), 2);
    ASSERT_EQ(model->GetSocketBase(2), 2);
    SubMesh* head = model->GetSubMesh(3);
    ASSERT_TRUE(model->AddMeshFile("trio.gim"));
    // Words name meshes: the removed one's first holder becomes −1, its others point at that holder,
    // later meshes' names move down.
    model->SetSegmentWord(1, 0);
    model->SetSegmentWord(2, 3);
    model->SetSegmentWord(3, 0);
    ASSERT_TRUE(model->RemoveMesh("armed.gim", true));
    // Old indices are armed 0, body 1, head 2, trio 3. Body is the first holder of 0 and gets −1.
    // Head's 3 becomes 2, because trio moved down. Trio's 0 now names body, whose new index is 0.
    EXPECT_EQ(model->GetSegmentWords(), (std::vector<int32_t>{-1, 2, 0}));
    ASSERT_TRUE(model->RemoveMesh("trio.gim", true));
    EXPECT_EQ(model->GetSegmentCount(), 2u);
    EXPECT_EQ(model->GetSocketBase(0), 0);
    EXPECT_EQ(model->GetSocketBase(1), 0);
    EXPECT_EQ(model->GetSocketCount(), 0u);
    // The model's file name follows whichever mesh is first, so it changes once armed.gim is gone.
    EXPECT_EQ(model->GetFilename(), "body.gim");
    ASSERT_EQ(model->GetSubMeshCount(), 3u);
    // Compared by pointer: removal must move the existing sub-mesh from index 3 to 2, not build
    // another one, or pointers held by callers would go stale.
    EXPECT_EQ(model->GetSubMesh(2), head);
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(model->GetSubMesh(i)->GetModelIndex(), static_cast<int16_t>(i));
    // The mesh renderer has a segment count of its own, which has to stay in step with the
    // model's.
    EXPECT_EQ(model->GetMeshRenderer().GetSegmentCount(), 2u);
    EXPECT_EQ(model->GetMeshByName("head.gim"), 1);
    // The selected mesh, the last one added, moved down with it.
    EXPECT_EQ(model->GetVertexCount(), model->GetSegment(1)->GetVertexCount());
    // Guards the check above: if both meshes had the same vertex count, a selection wrongly left
    // on mesh 0 would pass unnoticed.
    EXPECT_NE(model->GetSegment(1)->GetVertexCount(), model->GetSegment(0)->GetVertexCount());
    model->Release();
}

// The model has three sub-meshes, body's 0 and 1 and head's 2. Hiding a mesh by file name works
// through the visibility of each of its sub-meshes, so head's stays shown.
TEST_F(ModelMeshRemovalTest, MeshAndSubMeshVisibility) {
    Model* model = Create("body.gim");
    ASSERT_TRUE(model->AddMeshFile("head.gim"));
    EXPECT_TRUE(model->SetMeshVisible("body.gim", false));
    EXPECT_FALSE(model->GetSubMeshVisible(0));
    EXPECT_FALSE(model->GetSubMeshVisible(1));
    EXPECT_TRUE(model->GetSubMeshVisible(2));
    EXPECT_TRUE(model->GetMeshRenderer().IsDirty());

    // This hides the last visible sub-mesh. Hiding alone does not set the mark; it is set by the
    // next call that shows one.
    model->SetSubMeshVisible(2, false);
    EXPECT_FALSE(model->IsAllHiddenBefore());
    // Showing one while none shows marks it, and the model prepares itself again before drawing.
    model->SetSubMeshVisible(0, true);
    EXPECT_TRUE(model->IsAllHiddenBefore());
    EXPECT_FALSE(model->IsPrepared());
    EXPECT_TRUE(model->GetSubMeshVisible(0));
    // With valid indices 0 to 2, 3 is one past the end and −1 lies before the start. Nothing is
    // asserted afterwards: the calls only have to return.
    model->SetSubMeshVisible(3, true);
    model->SetSubMeshVisible(-1, true);

    model->SetSubMeshHitMask(1, SubMesh::kHitEnforce);
    EXPECT_EQ(model->GetSubMesh(1)->GetHitMask(), SubMesh::kHitEnforce);
    model->SetSubMeshHitMask(9, SubMesh::kHitSkip);
    model->Release();
}

// Fixture for tests that read back a material's macros and the calls made on it.
class ModelSceneMacrosTest : public ModelTest {
protected:
    // The group's only material, declaring the macros with the values given.
    RecordingMaterial& Material(Model& model, const std::map<std::string, std::string>& macros) {
        // The cast is unchecked, so it relies on material 0 of the group being a
        // RecordingMaterial. The assignment below replaces the whole map, which lets a case start
        // from a material that declares no macros at all.
        auto& material = static_cast<RecordingMaterial&>(*model.GetMeshRenderer().GetMaterialGroup()->GetMaterial(0));
        material.macros = macros;
        return material;
    }

    // A fixture member, so it exists before a test creates its first model and outlives the test
    // body.
    PublishedMaterialRenderer published;
};

// Each row starts from a fresh model, applies the scene's settings once, then compares the whole
// macro map and the number of technique rebuilds.
TEST_F(ModelSceneMacrosTest, SceneSettingsAsATable) {
    InstalledShadowMaps shadows;
    using Macros = std::map<std::string, std::string>;
    const struct {
        const char* label;
        Macros before;
        // With fog on, 1 and 4 give linear, 2 exponential and 3 squared exponential, while 0
        // leaves FOG_MODE untouched. FOG_MODE is written even where the material lacks it,
        // provided FOG_ENABLE is there.
        int32_t fogMode;
        // These reach the code by three routes: fog and sky are set on the model, lighting and
        // weather on the scene, and receives as a flag on the node.
        bool fog, lighting, weather, sky, receives;
        Macros after;
        // A change of FOG_MODE alone expects no rebuild, as the rows for modes 1 to 4 show; a
        // switch macro that flips between TRUE and FALSE expects one.
        bool rebuilt;
    } cases[] = {
        {"fog mode 0 keeps the mode",
         {{"FOG_ENABLE", "FALSE"}, {"FOG_MODE", "X"}},
         0,
         true,
         false,
         false,
         false,
         false,
         {{"FOG_ENABLE", "TRUE"}, {"FOG_MODE", "X"}},
         true},
        {"fog mode 1",
         {{"FOG_ENABLE", "TRUE"}},
         1,
         true,
         false,
         false,
         false,
         false,
         {{"FOG_ENABLE", "TRUE"}, {"FOG_MODE", "FOG_MODE_LINEAR"}},
         false},
        {"fog mode 2",
         {{"FOG_ENABLE", "TRUE"}},
         2,
         true,
         false,
         false,
         false,
         false,
         {{"FOG_ENABLE", "TRUE"}, {"FOG_MODE", "FOG_MODE_EXP"}},
         false},
        {"fog mode 3",
         {{"FOG_ENABLE", "TRUE"}},
         3,
         true,
         false,
         false,
         false,
         false,
         {{"FOG_ENABLE", "TRUE"}, {"FOG_MODE", "FOG_MODE_EXP2"}},
         false},
        {"fog mode 4",
         {{"FOG_ENABLE", "TRUE"}},
         4,
         true,
         false,
         false,
         false,
         false,
         {{"FOG_ENABLE", "TRUE"}, {"FOG_MODE", "FOG_MODE_LINEAR"}},
         false},
        {"fog off",
         {{"FOG_ENABLE", "TRUE"}, {"FOG_MODE", "X"}},
         4,
         false,
         false,
         false,
         false,
         false,
         {{"FOG_ENABLE", "FALSE"}, {"FOG_MODE", "X"}},
         true},
        {"no fog macro", {}, 4, true, true, true, true, true, {}, false},
        {"shadows received",
         {{"SHADOW_MAP_ENABLE", "FALSE"}},
         0,
         true,
         false,
         false,
         false,
         true,
         {{"SHADOW_MAP_ENABLE", "TRUE"}},
         true},
        {"shadows not received",
         {{"SHADOW_MAP_ENABLE", "TRUE"}},
         0,
         true,
         false,
         false,
         false,
         false,
         {{"SHADOW_MAP_ENABLE", "FALSE"}},
         true},
        {"lighting and weather",
         {{"LIT_ENABLE", "FALSE"}, {"WEATHER_ENABLE", "TRUE"}, {"LIGHT_MAP_SWAP_CHANNEL", "TRUE"}},
         0,
         true,
         true,
         false,
         false,
         false,
         {{"LIT_ENABLE", "TRUE"}, {"WEATHER_ENABLE", "FALSE"}, {"LIGHT_MAP_SWAP_CHANNEL", "FALSE"}},
         true},
        {"sky off keeps a true sky",
         {{"SKY_ENABLE", "TRUE"}},
         0,
         true,
         false,
         false,
         false,
         false,
         {{"SKY_ENABLE", "TRUE"}},
         false},
        {"sky on", {{"SKY_ENABLE", "FALSE"}}, 0, true, false, false, true, false, {{"SKY_ENABLE", "TRUE"}}, true},
    };
    Journal journal;
    ModelServicesScene scene(journal);
    for (const auto& c : cases) {
        Model* model = Create("head.gim");
        SpaceNode* node = SpaceNode::Create("holder");
        ASSERT_TRUE(node->AttachObject(model));
        node->SetSceneFlag(c.receives ? 0x800000 : 0);
        RecordingMaterial& material = Material(*model, c.before);
        model->SetFogEnable(c.fog);
        model->SetSkyEnable(c.sky);
        // The whole settings value is replaced, so nothing carries over from the previous row.
        scene.settings = {c.fogMode, c.lighting, c.weather};
        // Calls are looked up by material name, and every row loads the same file, so earlier
        // calls are counted first and skipped below.
        const size_t before = published.CallsOf(material.name).size();
        model->ApplySceneSettings(&scene);
        EXPECT_EQ(material.macros, c.after) << c.label;
        const std::vector<std::string> calls = published.CallsOf(material.name, before);
        // Several changes still share one rebuild: the lighting and weather row alters three
        // macros and expects 1.
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "RebuildTechniques"), c.rebuilt ? 1 : 0) << c.label;
        model->ApplySceneSettings(nullptr);
        // The node takes its attached model with it, so the model needs no release of its own.
        node->Release();
    }
}

// Records whose 32-byte fields run to their end are read within them; only macros a material has
// change; the walk stops at a sub-mesh without a material.
TEST_F(ModelSceneMacrosTest, SceneMacroLists) {
    Model* model = Create("head.gim");
    RecordingMaterial& material = Material(*model, {{"A", "1"}, {"LONG_NAME_THAT_FILLS_ITS_FIELD_X", "old"}});
    std::vector<SceneMacro> list(3);
    // Filling with a non-zero byte first means no stray zero can end a string early or hide a read
    // past a field's end.
    std::memset(list.data(), 'x', sizeof(SceneMacro) * list.size());
    // Two bytes, the letter and its terminator; the rest of the field stays 'x', so reading must
    // stop at the terminator.
    std::memcpy(list[0].name, "A", 2);
    std::memcpy(list[0].value, "2", 2);
    // No terminator in either field.
    std::memcpy(list[1].name, "LONG_NAME_THAT_FILLS_ITS_FIELD_X", 32);
    std::memcpy(list[1].value, "VALUE_THAT_FILLS_ALL_OF_ITS_32_B", 32);
    std::memcpy(list[2].name, "NEVER_ADDED", 12);
    std::memcpy(list[2].value, "TRUE", 5);
    const size_t before = published.CallsOf(material.name).size();
    model->ApplySceneMacros(list.data(), 3);
    EXPECT_EQ(material.macros,
              (std::map<std::string, std::string>{
                  {"A", "2"}, {"LONG_NAME_THAT_FILLS_ITS_FIELD_X", "VALUE_THAT_FILLS_ALL_OF_ITS_32_B"}}));
    const std::vector<std::string> calls = published.CallsOf(material.name, before);
    // Two macros changed, yet the techniques are rebuilt once for the whole list.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "RebuildTechniques"), 1);
    // The same list again changes nothing.
    model->ApplySceneMacros(list.data(), 3);
    // The complete call list is compared, so a repeat may not cause even one further recorded call
    // on the material.
    EXPECT_EQ(published.CallsOf(material.name, before), calls);
    model->ApplySceneMacros(list.data(), 0);
    model->Release();
}

// Automatic shadows: cast exactly while the node lies within the shadow distance of the scene's
// shadow reference; no reference or a negative distance leaves the flag alone.
TEST_F(ModelSceneMacrosTest, AutomaticShadowsFollowTheReferenceDistance) {
    Journal journal;
    ModelServicesScene scene(journal);
    SceneRootStandIn root(scene);
    Model* model = Create("head.gim");
    SpaceNode* node = SpaceNode::Create("holder");
    ASSERT_TRUE(node->AttachObject(model));
    ASSERT_TRUE(root->AddChild(static_cast<ISpaceNode*>(node), false));
    // At distance 5 of 10 the flag is turned on, at 15 of 10 turned off. The other rows must keep
    // the flag they began with: negative distance, no reference, and automatic shadows off, where
    // 15 would otherwise clear it.
    const struct {
        bool automatic;
        bool reference;
        float distance;
        float x;
        bool before;
        bool casts;
    } cases[] = {
        {true, true, 10.0f, 5.0f, false, true},  {true, true, 10.0f, 15.0f, true, false},
        {true, true, -1.0f, 5.0f, false, false}, {true, false, 10.0f, 5.0f, false, false},
        {false, true, 10.0f, 15.0f, true, true},
    };
    for (const auto& c : cases) {
        model->SetAutoShadow(c.automatic);
        scene.settings.hasShadowReference = c.reference;
        scene.settings.shadowReference = Vector3(0.0f, 0.0f, 0.0f);
        scene.settings.shadowDistance = c.distance;
        // The reference sits at the origin, so x alone is the node's distance from it.
        node->SetPosition(Vector3(c.x, 0.0f, 0.0f));
        // The starting flag is written last before the refresh, so the result does not depend on
        // what the setters above did to it.
        node->SetSceneFlag(c.before ? Model::kCastsShadowsFlag : 0);
        model->RefreshLighting();
        EXPECT_EQ((node->GetSceneFlag() & Model::kCastsShadowsFlag) != 0, c.casts) << c.x << " " << c.distance;
    }
    // The node leaves while the scene, a local of this test, is still alive.
    ASSERT_TRUE(root->RemoveChild(node));
    node->Release();
}

}  // namespace
}  // namespace zubo::world::testing
