/*
 * Exercises the manager that registers material group data: creation by path, from a buffer, by
 * copy and empty, and what releases and shut-down do to its count. The fixture publishes a
 * renderer in the engine interface table, and that renderer passes destroyed data back to the
 * manager, so a last Release ends in Destroy, which lowers GetCount. The manager is a process-wide
 * singleton, so the fixture empties it after a test to keep its objects out of the next test's
 * counts.
 */
#include "engine/material/material_group_data_mgr.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/game/engine_interfaces.h"
#include "engine/material/material_group_data.h"
#include "engine/material/material_services.h"
#include "engine/render/i_material_group.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/xml_doc_handle.h"
#include "tests/engine/material/recording_materials.h"
#include "tests/engine/material/res_folder.h"
#include "tests/engine/material/statistics_listing.h"
#include "tests/support/recording_log.h"

namespace zubo::render {
namespace {

using material_test::RecordingMaterial;
using material_test::RecordingRenderer;

// Materials come from the recording renderer; released data goes back to the manager, as the
// renderer hands it there.
class ManagedDataRenderer final : public testing::NullRenderer {
public:
    explicit ManagedDataRenderer(RecordingRenderer& materials) : materials(materials) {}
    IMaterialMgr* GetMaterialMgr() override { return &materials; }
    IMaterial* CopyMaterial(IMaterial* material) override { return materials.CopyMaterial(material); }
    void DestroyMaterialGroupData(IMaterialGroupData* data) override {
        MaterialGroupDataMgr::Instance().Destroy(static_cast<MaterialGroupData*>(data));
    }
    const std::vector<uint32_t>& GetSceneContextExtra() override { return extra; }
    std::vector<uint32_t> extra;

private:
    RecordingRenderer& materials;
};

// The cast holds only for materials that came from the recording renderer, by creation or by copy.
std::string DiffuseOfMaterial(IMaterial* material) { return static_cast<RecordingMaterial*>(material)->diffuse; }

class MaterialGroupDataMgrTest : public ::testing::Test {
protected:
    // The constructor body runs once the members are built, so the table receives a complete
    // renderer.
    MaterialGroupDataMgrTest() { SetEngineInterface(EngineInterface::kRenderer, &renderer); }
    ~MaterialGroupDataMgrTest() override {
        // The members are destroyed after this body, so the manager is emptied while the renderer
        // still exists, and the table is cleared before its pointer would go stale.
        MaterialGroupDataMgr::Instance().DestroyAll();
        SetEngineInterface(EngineInterface::kRenderer, nullptr);
    }

    MaterialGroupDataMgr& manager = MaterialGroupDataMgr::Instance();
    testing::EngineWideLog log;
    material_test::ResFolder res;
    RecordingRenderer materials;
    ManagedDataRenderer renderer{materials};
};

TEST_F(MaterialGroupDataMgrTest, EveryRequestOfOnePathMakesANewLoadedObject) {
    // The group document holds one material per letter with that letter as its diffuse text, so
    // "ab" gives material 0 "a" and material 1 "b".
    res.Write("g.mtg", material_test::GroupDocument("ab"), 0);
    MaterialGroupData* first = manager.CreateRes("g.mtg", true);
    MaterialGroupData* second = manager.CreateRes("g.mtg", true);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Data is not shared by path: two requests load twice, and the two callers each own the single
    // reference of their object.
    EXPECT_NE(first, second);
    EXPECT_EQ(first->GetReferenceCount(), 1);
    EXPECT_EQ(DiffuseOfMaterial(second->GetMaterial(1)), "b");
    EXPECT_EQ(manager.GetCount(), 2u);
    first->Release();
    EXPECT_EQ(manager.GetCount(), 1u);
    second->Release();
    EXPECT_EQ(manager.GetCount(), 0u);
}

// Data loaded by path is handed the renderer's scene-context words before it loads; other paths are not.
TEST_F(MaterialGroupDataMgrTest, DataLoadedByPathTakesTheRenderersSceneContextWords) {
    res.Write("g.mtg", material_test::GroupDocument("ab"), 0);
    renderer.extra = {4, 5, 6};
    MaterialGroupData* loaded = manager.LoadGroupData("g.mtg");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetExtraWords(), (std::vector<uint32_t>{4, 5, 6}));
    EXPECT_EQ(loaded->GetMaterialCount(), 2u);
    MaterialGroupData* made = manager.CreateRes("g.mtg", true);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->GetExtraWords().empty());
    loaded->Release();
    made->Release();
    EXPECT_EQ(manager.GetCount(), 0u);
}

TEST_F(MaterialGroupDataMgrTest, AFailedLoadKeepsNothing) {
    EXPECT_EQ(manager.CreateRes("none.mtg", true), nullptr);
    EXPECT_EQ(manager.LoadGroupData("none.mtg"), nullptr);
    // The first buffer is well-formed with a foreign root and the second does not parse; either
    // way the half-made object must leave the register again.
    EXPECT_EQ(manager.CreateFromBuffer("<Other/>", 8), nullptr);
    EXPECT_EQ(manager.CreateFromBuffer("not a document", 14), nullptr);
    EXPECT_EQ(manager.GetCount(), 0u);
    // Unloaded objects wait for the loader.
    MaterialGroupData* later = manager.CreateRes("none.mtg", false);
    // With false the file is not looked at yet, so even a missing one gives a registered, idle
    // object.
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(later->AsResource().GetState(), common::AsyncData::kIdle);
    EXPECT_EQ(manager.GetCount(), 1u);
    later->Release();
}

TEST_F(MaterialGroupDataMgrTest, BuffersCopiesAndEmptyObjectsAreRegistered) {
    const std::string document = material_test::GroupDocument("xy");
    MaterialGroupData* read = manager.CreateFromBuffer(document.data(), document.size());
    ASSERT_NE(read, nullptr);
    MaterialGroupData* copy = manager.CreateCopy(*read);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->GetMaterialCount(), 2u);
    // The prefix shows that the material went through the renderer's CopyMaterial and is not
    // shared with the source.
    EXPECT_STREQ(copy->GetMaterial(0)->GetName(), "copy:m0");
    EXPECT_EQ(DiffuseOfMaterial(copy->GetMaterial(1)), "y");
    MaterialGroupData* empty = manager.CreateEmpty();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->GetMaterialCount(), 0u);
    EXPECT_EQ(manager.GetCount(), 3u);
    for (MaterialGroupData* data : {read, copy, empty}) {
        data->Release();
    }
    EXPECT_EQ(manager.GetCount(), 0u);
}

TEST_F(MaterialGroupDataMgrTest, ASecondDestroyIsRefused) {
    MaterialGroupData* data = manager.CreateEmpty();
    data->Release();
    // The manager has already dropped this data, so the pointer serves only as a value to look up,
    // and the call is answered with one logged error.
    manager.Destroy(data);
    EXPECT_EQ(log.Count("Fatal Error! invalid memory!"), 1u);
}

TEST_F(MaterialGroupDataMgrTest, ShutDownWarnsOfHeldObjectsWhichStayUsableUntilReleased) {
    res.Write("held.mtg", material_test::GroupDocument("q"), 0);
    MaterialGroupData* held = manager.CreateRes("held.mtg", true);
    ASSERT_NE(held, nullptr);
    // One reference comes from CreateRes and one from here, which makes the 2 in the warning.
    held->AddRef();
    // This drops the registration of a held object but not the object: the count falls to 0 while
    // its materials stay readable.
    manager.DestroyAll();
    EXPECT_TRUE(log.Contains("MaterialGroup held.mtg ref count is 2!"));
    EXPECT_EQ(manager.GetCount(), 0u);
    EXPECT_EQ(DiffuseOfMaterial(held->GetMaterial(0)), "q");
    held->Release();
    EXPECT_EQ(DiffuseOfMaterial(held->GetMaterial(0)), "q");
    // The last release of an object the manager has let go must not be taken for a second destroy,
    // which would log the fatal error.
    held->Release();
    EXPECT_FALSE(log.Contains("Fatal Error"));
}

// A script may hold group data and a group of it past the renderer's shut-down (the interpreter goes after
// the renderer): their last releases reach no renderer.
TEST_F(MaterialGroupDataMgrTest, HeldDataAndGroupsOutliveTheirRenderer) {
    res.Write("kept.mtg", material_test::GroupDocument("k"), 0);
    // A renderer of its own, separate from the fixture's, can be destroyed in the middle of the
    // test.
    auto gone = std::make_unique<ManagedDataRenderer>(materials);
    SetEngineInterface(EngineInterface::kRenderer, gone.get());
    MaterialGroupData* data = manager.CreateRes("kept.mtg", true);
    ASSERT_NE(data, nullptr);
    IMaterialGroup* group = MaterialServices::Instance().CreateMaterialGroup(*gone);
    // The group takes a reference besides the test's, hence the count of 2 in the warning below.
    group->AddData(data);
    MaterialServices::Instance().GroupDataRole().Shutdown();
    EXPECT_TRUE(log.Contains("MaterialGroup kept.mtg ref count is 2!"));
    // The table is pointed back at the fixture's renderer before the other one dies, so it never
    // holds a dangling pointer.
    SetEngineInterface(EngineInterface::kRenderer, &renderer);
    gone.reset();
    // After this the test's reference is the last one, so the final release happens with the
    // data's first renderer already gone.
    group->Release();
    data->Release();
    EXPECT_EQ(manager.GetCount(), 0u);
    EXPECT_FALSE(log.Contains("Fatal Error"));
}

TEST_F(MaterialGroupDataMgrTest, StatisticsListEveryObject) {
    res.Write("s.mtg", material_test::GroupDocument("abc"), 0);
    MaterialGroupData* data = manager.CreateRes("s.mtg", true);
    utils::XmlDocHandle document;
    ASSERT_TRUE(document.NewDocument("Renderer"));
    manager.DumpStatistics(*document.Get());
    // The listing gives one line per element, its path followed by its attributes; mtl_count is 3
    // for the three letters of the document.
    EXPECT_EQ(material_test::ListStatistics(*document.Get()),
              "Renderer\n"
              "Renderer/MaterialGroupDataMgr\n"
              "Renderer/MaterialGroupDataMgr/MaterialGroupData name=s.mtg ref_count=1 mtl_count=3\n");
    data->Release();
}

}  // namespace
}  // namespace zubo::render
