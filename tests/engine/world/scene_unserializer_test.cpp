// The scene content reader over scene files that Python's ElementTree writes (with struct and base64 for
// the compact vegetation, tests/fixtures/world/make_scene_content_files.py) and xmllint checks, through
// recording makers whose models are the model factory's empty models.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/game/async_data.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/world/i_attribute.h"
#include "engine/world/i_scene_content_makers.h"
#include "engine/world/model_factory.h"
#include "engine/world/model_object.h"
#include "engine/world/object_group.h"
#include "engine/world/scene.h"
#include "engine/world/scene_node.h"
#include "engine/world/scene_unserializer.h"
#include "engine/world/vegetation_data.h"
#include "engine/world/world_options.h"
#include "engine/world_model/mesh_data.h"
#include "scene_content_files.inc"
#include "tests/support/command_output.h"
#include "tests/support/res_folder_files.h"
#include "tests/support/temp_path.h"

namespace zubo::world {
namespace {

// Takes the place of the engine's content makers and notes what the reader asks for. Effects,
// lights and textures come back as null, so the reader also has to cope with content that could
// not be made.
class RecordingMakers final : public ISceneContentMakers {
public:
    common::AsyncData* FetchResource(const char* path, uint32_t type) override {
        fetched.push_back(std::to_string(type) + " " + path);
        auto* mesh = new MeshData;
        // The mesh carries the requested path as its name, which is how the vegetation test finds
        // its pieces again. It is returned with a reference already taken.
        mesh->SetName(common::SharedString(path), 0);
        mesh->AddRef();
        return mesh;
    }
    ISpaceObject* CreateModel(common::AsyncData*) override { return ModelFactory::Instance().CreateEmptyModel(); }
    ISpaceObject* CreateEffect(common::AsyncData*, uint32_t flags) override {
        effects.push_back(flags);
        return nullptr;
    }
    ISpaceObject* CreateLight(SpaceNode&, utils::IXmlDoc&, bool) override { return nullptr; }
    render::ITexture* LoadTexture(const char* path) override {
        textures.push_back(path);
        return nullptr;
    }
    // With level 1, a model of a higher render condition is left out unless the world switches ask
    // for all of them.
    uint32_t GetRenderConditionLevel() override { return 1; }

    std::vector<std::string> fetched;
    std::vector<uint32_t> effects;
    std::vector<std::string> textures;
};

class SceneUnserializerTest : public ::testing::Test {
protected:
    SceneUnserializerTest() {
        std::string paths;
        for (const auto& [name, text] : kSceneContentFiles) {
            const std::filesystem::path file = folder.Path() / name;
            // Names may contain folders, as in a/b/town.scn, so these are created before the file
            // is opened.
            std::filesystem::create_directories(file.parent_path());
            // The stream is a temporary, so the file is flushed and closed at the end of this
            // statement, before xmllint reads it.
            std::ofstream(file) << text;
            paths += " " + file.string();
        }
        zubo::testing::CommandOutput(std::string(ZUBO_XMLLINT) + " --noout" + paths);
    }
    ~SceneUnserializerTest() override {
        // Members would otherwise be destroyed in reverse order of declaration, the scene before
        // the reader. Resetting them here lets the reader go first, and the global switches are
        // restored only when both are gone.
        reader.reset();
        scene.reset();
        GetWorldSwitches() = saved;
    }
    Model* ModelNamed(SpaceNode& node, const char* name) {
        // Returns the first object with the name. The result is null if there is none, or if the
        // object is not a Model.
        for (ISpaceObject* object : reader->GetCreatedObjects()) {
            if (object != nullptr && object->GetName() == name)
                return dynamic_cast<Model*>(object);
        }
        return nullptr;
    }
    bool HasLine(int32_t level, const std::string& text) const { return files.log.Has(level, text); }

    // Copied before a test body can change the global switches; the destructor puts the copy back.
    WorldSwitches saved = GetWorldSwitches();
    zubo::testing::ScratchFolder folder{"scene-content"};
    // Uses the folder's path, so it has to be declared after the folder. In the same way the
    // makers come before the reader that is built on them.
    zubo::testing::ResFolderFiles files{folder.Path().c_str()};
    RecordingMakers makers;
    std::unique_ptr<SceneUnserializer> reader = std::make_unique<SceneUnserializer>(makers);
    std::unique_ptr<Scene> scene = std::make_unique<Scene>(1, 2, 3);
    // The value -1 means that no load has stored anything yet, which a failed load's 0 can be told
    // from.
    std::atomic<int32_t> progress{-1};
};

TEST_F(SceneUnserializerTest, ModelsTakeTheirFlagsLightmapsAndAttributes) {
    // Switched off so that the render condition is applied; otherwise the model of condition 5
    // would be created too.
    GetWorldSwitches().loadAllRenderConditionObjects = false;
    ASSERT_TRUE(reader->Load("a/b/town.scn", nullptr, &progress, nullptr));
    EXPECT_EQ(reader->GetContentPath(), "a/b/town_content");
    EXPECT_EQ(reader->GetLightmapPaths(),
              (std::vector<std::string>{"a/b/town_content/lightmap/house.dds", "a/b/town_content/lightmap/tree.dds"}));
    EXPECT_TRUE(HasLine(common::kLogLevelError, "[ERROR] Lightmap path lost!"));
    // The step is an integer division by the number of entities, 58981 / 3 = 19660. Entities that
    // end up skipped still count, as three are counted here and one object is created.
    EXPECT_EQ(reader->GetProgressStep(), 58981 / 3);
    EXPECT_EQ(progress.load(), SceneUnserializer::kProgressLate);

    // Flag 0x200 skips the entity; the model of render condition 5 stands above the level 1.
    ASSERT_EQ(reader->GetCreatedObjects().size(), 1u);
    Model* house = ModelNamed(*reader->GetRoot(), "house");
    ASSERT_NE(house, nullptr);
    EXPECT_TRUE(house->IsPickable());
    EXPECT_TRUE(house->IsCastShadow());
    EXPECT_FALSE(house->IsReceiveShadow());
    ISpaceNode* node = house->GetSpaceNode();
    EXPECT_EQ(node->GetSceneFlag(), 0x2 | 0x100 | 0x400000);
    EXPECT_EQ(node->GetScale(), (Vector3{1, 2, 1}));
    EXPECT_EQ(node->GetPosition(), (Vector3{1, 2, 3}));
    EXPECT_EQ(files.log.Count("set sceneunserializer LoadTransform scale"), 1u);
    EXPECT_STREQ(node->GetAttributes().Get("kind"), "home");
    EXPECT_EQ(ModelNamed(*reader->GetRoot(), "bare"), nullptr);
    EXPECT_EQ(reader->GetRoot()->GetPointCloudName(), "a/b/town_content/lightmap/cloud.bin");

    ASSERT_TRUE(reader->AddToScene(*scene));
    // AddToScene hands the node tree over to the scene, so the reader no longer has a root, while
    // the house pointer stays valid as part of the scene.
    EXPECT_EQ(reader->GetRoot(), nullptr);
    EXPECT_EQ(house->GetSpaceNode()->GetScene(), scene.get());
}

TEST_F(SceneUnserializerTest, AnIndexOutsideTheFileListEndsTheLoad) {
    // One bad index gives up the whole load: the progress goes to 0, no root is left, and adding
    // to the scene fails with a message that names the file.
    EXPECT_FALSE(reader->Load("bad_index.scn", nullptr, &progress, nullptr));
    EXPECT_TRUE(HasLine(common::kLogLevelError, "[ERROR] Invalid resource path index, load scene failed!!!"));
    EXPECT_EQ(progress.load(), 0);
    EXPECT_EQ(reader->GetRoot(), nullptr);
    EXPECT_FALSE(reader->AddToScene(*scene));
    EXPECT_TRUE(HasLine(common::kLogLevelError, "[ERROR] Unable add loaded data to scene! [bad_index.scn]"));
}

TEST_F(SceneUnserializerTest, FilesThatDoNotReadFail) {
    // The second value is the log line to expect; null means that only the failure itself is
    // checked.
    const std::pair<const char*, const char*> cases[] = {
        {"missing.scn", "[ERROR] Unable to read scene file"},
        {"no_scene.scn", "[ERROR] Failed to load scene file! It contains no scene data!"},
        {"flat.scn", nullptr},
    };
    for (const auto& [name, line] : cases) {
        SceneUnserializer one(makers);
        // Put back to -1 for each file, so the 0 checked below must come from this load and not
        // from the one before.
        progress = -1;
        EXPECT_FALSE(one.Load(name, nullptr, &progress, nullptr)) << name;
        EXPECT_EQ(progress.load(), 0) << name;
        EXPECT_EQ(one.GetRoot(), nullptr);
        if (line != nullptr)
            EXPECT_TRUE(HasLine(common::kLogLevelError, line)) << name;
    }
    EXPECT_TRUE(HasLine(common::kLogLevelError, "[ERROR] Unable to open file missing.scn"));
    SceneUnserializer noName(makers);
    EXPECT_FALSE(noName.Load(nullptr, nullptr, &progress, nullptr));

    ASSERT_TRUE(reader->Load("boxed.scn", nullptr, &progress, nullptr));
    EXPECT_EQ(reader->GetRoot()->GetBoundingBox(kLocalSpace).max, (Vector3{3, 4, 5}));
}

TEST_F(SceneUnserializerTest, WithoutEntitiesTheStepIsZero) {
    ASSERT_TRUE(reader->Load("empty.scn", nullptr, &progress, nullptr));
    EXPECT_EQ(reader->GetContentPath(), "town/content");
    // With no entities to share the progress there is nothing to divide by, so the step is 0, and
    // the load still ends at the late mark.
    EXPECT_EQ(reader->GetProgressStep(), 0);
    EXPECT_EQ(progress.load(), SceneUnserializer::kProgressLate);
}

// The pieces of the vegetation data by mesh path and lightmap.
std::map<std::string, std::vector<VegetationInstance>> Pieces(SceneNode& node) {
    std::map<std::string, std::vector<VegetationInstance>> out;
    // A node without vegetation gives an empty map, so callers need no null check of their own.
    if (node.GetVegetationData() == nullptr)
        return out;
    // Each key is filed under the path of its mesh, and its instances are copied, so the result
    // stays usable after the node is released.
    for (auto& [key, pieces] : node.GetVegetationData()->GetKeys())
        out[key.first->GetName().c_str()] = pieces.instances;
    return out;
}

TEST_F(SceneUnserializerTest, CompactVegetationReadsWholeRecordsInsideItsBytes) {
    // Turned on before the loads, and it stays on for the two further readers below.
    GetWorldSwitches().vegetation = true;
    ASSERT_TRUE(reader->Load("veg.scn", nullptr, &progress, nullptr));
    EXPECT_TRUE(HasLine(common::kLogLevelError, "[ERROR] load veg error, path idx: 5, total idx: 3"));
    EXPECT_TRUE(HasLine(common::kLogLevelError, "[ERROR] load veg error, the path is NULL, path idx: 1, total idx: 3"));
    // TakeRoot passes the node to the test, which is why each root in this test is released by
    // hand.
    SceneNode* root = reader->TakeRoot();
    ASSERT_NE(root, nullptr);
    const auto pieces = Pieces(*root);
    // One key of grass without a lightmap: the instanced entry, then the -1 and -2 records; the record of
    // lightmap 0 belongs to a key whose texture the recording makers never load, so it shares the null one.
    ASSERT_EQ(pieces.count("veg/grass.gim"), 1u);
    const std::vector<VegetationInstance>& grass = pieces.at("veg/grass.gim");
    // One instanced entry plus three compact records makes four. The claimed count of 1000 is
    // limited by the bytes that are present, and a partial record at the end is not read. It is an
    // ASSERT because the lines below index up to 3.
    ASSERT_EQ(grass.size(), 4u) << "the count of 1000 reads the three whole records only";
    EXPECT_EQ(grass[0].cluster, 3);
    EXPECT_FLOAT_EQ(grass[0].lighting[0], 1.0f);
    // Lighting of the instanced entry is stored as bytes and scaled by 255, so 128 becomes about
    // 0.502.
    EXPECT_FLOAT_EQ(grass[0].lighting[3], 128.0f / 255.0f);
    EXPECT_EQ(grass[0].parameters[0], 3.0f);
    EXPECT_EQ(grass[1].lighting, (std::array<float, 4>{}));
    EXPECT_EQ(grass[1].parameters, (std::array<float, 4>{4, 0, 0, 0}));
    EXPECT_EQ(grass[1].cluster, VegetationInstance::kNoCluster);
    EXPECT_EQ(grass[2].lighting, (std::array<float, 4>{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_EQ(grass[2].parameters, (std::array<float, 4>{3, 0, 0, 0}));
    EXPECT_EQ(grass[3].lighting, (std::array<float, 4>{0.3f, 0.4f, 0.1f, 0.2f}));
    EXPECT_EQ(grass[3].parameters, (std::array<float, 4>{2, 2, 3, 4}));
    EXPECT_EQ(grass[3].placement.m[3][0], 3.0f);
    root->Release();

    SceneUnserializer second(makers);
    ASSERT_TRUE(second.Load("veg_v2.scn", nullptr, &progress, nullptr));
    root = second.TakeRoot();
    // An unsupported version does not fail the load; it only leaves the pieces out. Indexing the
    // map makes an empty list when the path is absent.
    EXPECT_TRUE(Pieces(*root)["veg/grass.gim"].empty()) << "version 2 is not read";
    root->Release();
    SceneUnserializer third(makers);
    // Unlike a bad index in the scene's own file list, a bad one among the vegetation records is
    // logged and ends only their reading: Load still returns true and the one record before it is
    // kept.
    ASSERT_TRUE(third.Load("veg_bad_index.scn", nullptr, &progress, nullptr));
    EXPECT_TRUE(HasLine(common::kLogLevelError, "[ERROR] Invalid vege file index, load scene failed!!!"));
    root = third.TakeRoot();
    EXPECT_EQ(Pieces(*root)["veg/grass.gim"].size(), 1u) << "records before the bad one stay";
    root->Release();
}

TEST_F(SceneUnserializerTest, ComponentAndObjectGroupsJoinTheSceneWithTheNode) {
    ASSERT_TRUE(reader->Load("groups.scn", nullptr, &progress, nullptr));
    ASSERT_EQ(reader->GetComponentGroups().size(), 1u);
    // Still held by the reader's tree at this point, so the group can be inspected before anything
    // joins the scene.
    SpaceNode* yard = reader->GetComponentGroups()[0];
    EXPECT_EQ(yard->GetName(), "groups/yard");
    EXPECT_EQ(yard->GetSceneFlag(), 0x10);
    EXPECT_EQ(yard->GetPosition(), (Vector3{10, 0, 0}));
    ASSERT_EQ(yard->GetChildCount(), 1) << "the lost and the skipped members are left out";
    EXPECT_EQ(yard->GetChild(0)->GetObject()->GetName(), "yard_well");
    EXPECT_TRUE(HasLine(common::kLogLevelError, "[ERROR] Invalid object group name!"));
    // Five entities: two models and three groups.
    EXPECT_EQ(reader->GetProgressStep(), 58981 / 5);

    // The object group is looked up in the scene only after this call, since its members join
    // together with the node.
    ASSERT_TRUE(reader->AddToScene(*scene));
    ObjectGroup* village = scene->GetObjectGroup("village", false);
    ASSERT_NE(village, nullptr);
    std::vector<std::string> members;
    for (ISpaceObject* member : village->GetMembers())
        members.push_back(member->GetName());
    // The order is checked too: the model that stands by itself comes before the one inside the
    // component group.
    EXPECT_EQ(members, (std::vector<std::string>{"well", "yard_well"}));
}

TEST_F(SceneUnserializerTest, TheProgressFallsWhileALoaderThreadReads) {
    // Atomic because both threads use it. The plain bool beside it is written by the loader and
    // read only after join, which makes that read well ordered.
    std::atomic<bool> done{false};
    bool loaded = false;
    std::thread loader([&] {
        loaded = reader->Load("many.scn", nullptr, &progress, nullptr);
        done = true;
    });
    // Begins at the start mark, so even the first value seen may not lie above it.
    int32_t last = SceneUnserializer::kProgressStart;
    bool rising = false;
    while (!done) {
        const int32_t now = progress.load();
        // Negative values are skipped, since progress is still -1 until the loader stores its
        // first value. Polling may miss steps, but whatever it does see must never go up.
        if (now >= 0 && now > last)
            rising = true;
        if (now >= 0)
            last = now;
    }
    loader.join();
    EXPECT_TRUE(loaded);
    EXPECT_FALSE(rising);
    // 200 entities give a step of 294, with the remainder dropped. The final value is the same
    // late mark as for the other files, so it does not depend on that rounding.
    EXPECT_EQ(reader->GetProgressStep(), 58981 / 200);
    EXPECT_EQ(progress.load(), SceneUnserializer::kProgressLate);
}

}  // namespace
}  // namespace zubo::world
