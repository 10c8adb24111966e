// The scene content reader over scene files that Python's ElementTree writes (with struct and base64 for
// the compact vegetation, tests/fixtures/world/make_scene_content_files.py) and xmllint checks, through
// recording makers whose models are the model factory's empty models.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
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
#include "engine/utils/xml_doc_handle.h"
#include "engine/game/engine_interfaces.h"
#include "engine/world/objects/area_reverb.h"
#include "engine/world/space/i_decal_object.h"
#include "engine/world/space/i_attribute.h"
#include "engine/world/space/i_scene_content_makers.h"
#include "engine/world/lighting/light.h"
#include "engine/world/model_objects/model_factory.h"
#include "engine/world/model_objects/model_object.h"
#include "engine/world/space/object_group.h"
#include "engine/world/effects/pixel_decal_object.h"
#include "engine/world/scene/scene.h"
#include "engine/world/space/scene_node.h"
#include "engine/world/scene/scene_unserializer.h"
#include "engine/world/effects/sfx_base.h"
#include "engine/world/objects/speaker.h"
#include "engine/world/space/vegetation_data.h"
#include "engine/world/scene/world_content_makers.h"
#include "engine/world/space/world_options.h"
#include "engine/world/model/mesh_data.h"
#include "scene_content_files.inc"
#include "tests/engine/world/null_track.h"
#include "tests/engine/world/render_stand_in.h"
#include "tests/support/command_output.h"
#include "tests/support/memory_material_group_data.h"
#include "tests/support/null_collision.h"
#include "tests/support/null_texture.h"
#include "tests/support/recording_audio/recording_audio.h"
#include "tests/support/res_folder_files.h"
#include "tests/support/temp_path.h"

namespace zubo::world {
namespace {

// Counts the references the reader and its node hold.
class ReaderLightmap final : public zubo::testing::NullTexture {
public:
    void AddRef() override { ++references; }
    void Release() override { --references; }
    // Starts at 0, so the number is exactly the references handed out and not yet given back.
    int references = 0;
};

// Mesh data of a description given as text, for its logic properties.
class DescribedMesh final : public MeshData {
public:
    // The check inside the constructor turns a description that does not parse into a test failure
    // instead of a mesh without properties.
    explicit DescribedMesh(const char* text) {
        utils::XmlDocHandle document;
        EXPECT_TRUE(document.LoadBuffer(text, std::strlen(text)) && ParseDescription(*document.Get()));
    }
};

// An effect with nothing to draw, for what the reader sets on effects.
class PlainEffect final : public SfxBase {};

// A physics listener that keeps its object's physics off.
class IdlePhysics final : public ISpaceObject::IPhysicsListener {
public:
    // Nothing to free: one listener, a member of the makers, serves every model they create.
    void Release() override {}
    void OnEnterScene(INodeScene*) override {}
    void OnLeaveScene(INodeScene*) override {}
    void SetEnabled(bool) override {}
    bool IsEnabled() const override { return false; }
    void GetBoundingBox(math3d::BoundingBox&) const override {}
};

// Tracks the reader places; the reference count tells who still holds one.
class RecordingTrack final : public testing::NullTrack {
public:
    void AddRef() override { ++references; }
    void Release() override { --references; }
    void SetLocalTransform(const math3d::Transform& value) override { base = value; }
    const math3d::Transform& GetLocalTransform() const override { return base; }

    math3d::Transform base;
    // The starting reference belongs to whoever asked for the track, so 0 means that everything
    // was given back. The makers own the object itself, which keeps the count readable afterwards.
    int32_t references = 1;
};

// The collision module's loads of node collision data.
class RecordingCollision final : public zubo::testing::NullCollision {
public:
    void LoadSceneNodeCollision(SceneNode& node) override { loaded.push_back(&node); }

    std::vector<SceneNode*> loaded;
};

// Stands in for the world's makers: it notes what the reader asks for and answers with simple
// objects. The lightmap and the material group are shared members, so their counts sum over every
// path and every reader using these makers, and the makers have to outlive those readers and what
// they created.
class RecordingMakers final : public ISceneContentMakers {
public:
    // Each call makes a new mesh and adds a reference for the caller. One path gets a mesh with
    // logic properties; the others get an empty one under their own name.
    common::AsyncData* FetchResource(const char* path, uint32_t type) override {
        fetched.push_back(std::to_string(type) + " " + path);
        auto* mesh = std::string(path) == "models/logic.gim" ? new DescribedMesh(kLogicDescription) : new MeshData;
        mesh->SetName(common::SharedString(path), 0);
        mesh->AddRef();
        return mesh;
    }
    ISpaceObject* CreateModel(common::AsyncData*) override {
        Model* model = ModelFactory::Instance().CreateEmptyModel();
        // Without a listener the collision flag would have nothing to switch on, which the test of
        // the model solid depends on.
        model->SetPhysicsListener(&physics);
        return model;
    }
    ISpaceObject* CreateEffect(common::AsyncData*, uint32_t flags) override {
        effects.push_back(flags);
        return new PlainEffect;
    }
    // The world's light factory reads lights.
    ISpaceObject* CreateLight(SpaceNode& parent, utils::IXmlDoc& element, bool bakeMode) override {
        return WorldContentMakers::Instance().CreateLight(parent, element, bakeMode);
    }
    render::ITexture* LoadTexture(const char* path) override {
        textures.push_back(path);
        // Every path yields the same texture with one more reference, which the caller has to give
        // back.
        lightmap.AddRef();
        return &lightmap;
    }
    render::IMaterialGroupData* LoadMaterialGroup(const char* path) override {
        groups.push_back(path);
        // Any other path fails, which lets a test see how the reader goes on without its material
        // group.
        if (std::string(path) != "mtg/house.mtg")
            return nullptr;
        group.AddRef();
        return &group;
    }
    ITrack* CreateTrack(const char* path) override {
        trackPaths.push_back(path);
        if (std::string(path) != "tracks/ferry.trk")
            return nullptr;
        // Held through pointers, so the tracks already handed out stay where they are when the
        // vector grows.
        tracks.push_back(std::make_unique<RecordingTrack>());
        return tracks.back().get();
    }
    IDecalObject* CreateDecal(render::ITexture* texture) override { return new PixelDecalObject(texture); }
    collision::ICollision* GetCollision() override { return collisionModule; }
    // Models whose render condition is above this level are left out unless the world switch asks
    // for all of them.
    uint32_t GetRenderConditionLevel() override { return 1; }

    // The values mix two property types: a boolean given as text, an integer 0 and an integer 7,
    // which has to count as set although it is not 1.
    static constexpr const char* kLogicDescription =
        R"(<Model><SubMesh><Part/></SubMesh><LogicProperties><CastShadow type="0" value="true"/><Pickable type="1" value="0"/>)"
        R"(<RecieveShadow type="1" value="7"/></LogicProperties></Model>)";
    std::vector<std::string> fetched;
    std::vector<uint32_t> effects;
    std::vector<std::string> textures;
    std::vector<std::string> groups;
    std::vector<std::string> trackPaths;
    std::vector<std::unique_ptr<RecordingTrack>> tracks;
    collision::ICollision* collisionModule = nullptr;
    ReaderLightmap lightmap;
    zubo::testing::MemoryMaterialGroupData group;
    IdlePhysics physics;
};

class SceneUnserializerTest : public ::testing::Test {
protected:
    // Writes every scene file of the table into the scratch folder, then runs xmllint once over
    // all of them. The names may contain folders, so these are made first.
    SceneUnserializerTest() {
        std::string paths;
        for (const auto& [name, text] : kSceneContentFiles) {
            const std::filesystem::path file = folder.Path() / name;
            std::filesystem::create_directories(file.parent_path());
            // The stream is a temporary, closed at the end of the statement, so the text is on
            // disk before xmllint reads it.
            std::ofstream(file) << text;
            paths += " " + file.string();
        }
        zubo::testing::CommandOutput(std::string(ZUBO_XMLLINT) + " --noout" + paths);
    }
    // The reader and the scene go before the switches are restored, so they are taken down under
    // the settings they worked with. The makers, an earlier member, still exist then.
    ~SceneUnserializerTest() override {
        reader.reset();
        scene.reset();
        GetWorldSwitches() = saved;
    }
    // Goes through the objects the reader created, some of which may be null, and returns the
    // first of that name. The result is null when there is none or when that object is not a
    // model, so callers check it before use.
    Model* ModelNamed(SpaceNode& node, const char* name) {
        for (ISpaceObject* object : reader->GetCreatedObjects()) {
            if (object != nullptr && object->GetName() == name)
                return dynamic_cast<Model*>(object);
        }
        return nullptr;
    }
    bool HasLine(int32_t level, const std::string& text) const { return files.log.Has(level, text); }

    // Taken as the first member, before a test can change a switch, so a test may set switches
    // freely and leave them.
    WorldSwitches saved = GetWorldSwitches();
    zubo::testing::ScratchFolder folder{"scene-content"};
    zubo::testing::ResFolderFiles files{folder.Path().c_str()};
    RecordingMakers makers;
    std::unique_ptr<SceneUnserializer> reader = std::make_unique<SceneUnserializer>(makers);
    std::unique_ptr<Scene> scene = std::make_unique<Scene>(1, 2, 3);
    // The value -1 means that no load has reported yet, which tells it apart from the 0 a failed
    // load leaves.
    std::atomic<int32_t> progress{-1};
};

TEST_F(SceneUnserializerTest, ModelsTakeTheirFlagsLightmapsAndAttributes) {
    // Turned off so that render conditions count; otherwise the model of condition 5 would be read
    // too.
    GetWorldSwitches().loadAllRenderConditionObjects = false;
    ASSERT_TRUE(reader->Load("a/b/town.scn", nullptr, &progress, nullptr));
    EXPECT_EQ(reader->GetContentPath(), "a/b/town_content");
    // The lost path keeps its place as an empty string, so tree.dds stays number 2.
    EXPECT_EQ(reader->GetLightmapPaths(), (std::vector<std::string>{"a/b/town_content/lightmap/house.dds", "",
                                                                    "a/b/town_content/lightmap/tree.dds"}));
    EXPECT_TRUE(HasLine(common::kLogLevelError, "[ERROR] Lightmap path lost!"));
    // Integer division, 19660: the two entities that are left out are part of the three, so the
    // step follows what the file lists and not what is created.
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
    // Counted rather than merely found: the uneven scale of the house is reported once, and no
    // other node adds a line.
    EXPECT_EQ(files.log.Count("set sceneunserializer LoadTransform scale"), 1u);
    EXPECT_STREQ(node->GetAttributes().GetAttribute("kind"), "home");
    EXPECT_EQ(ModelNamed(*reader->GetRoot(), "bare"), nullptr);
    EXPECT_EQ(reader->GetRoot()->GetPointCloudName(), "a/b/town_content/lightmap/cloud.bin");

    ASSERT_TRUE(reader->AddToScene(*scene));
    // Joining hands the root over to the scene. The reader lets go of it, while the model pointer
    // taken earlier remains good, as the scene now holds the node.
    EXPECT_EQ(reader->GetRoot(), nullptr);
    EXPECT_EQ(house->GetSpaceNode()->GetScene(), scene.get());
}

TEST_F(SceneUnserializerTest, LightmapEntriesKeepTheNumberOfTheirNamesFirstEntry) {
    ASSERT_TRUE(reader->Load("a/b/order.scn", nullptr, &progress, nullptr));
    // The number of a lightmap is its place in this list. The gap at 1 is kept, or c.dds would
    // move up and models using number 2 would miss it.
    EXPECT_EQ(reader->GetLightmapPaths(),
              (std::vector<std::string>{"a/b/order_content/lightmap/a.dds", "", "a/b/order_content/lightmap/c.dds"}));
}

TEST_F(SceneUnserializerTest, ModelsTakeLightmapsColoursGroupsAndTheirDescriptionsFlags) {
    ASSERT_TRUE(reader->Load("a/b/lit.scn", nullptr, &progress, nullptr));
    // Entries keep their numbers; the weather's indirect lightmaps stand at the same numbers.
    EXPECT_EQ(reader->GetIndirectLightmapPaths(),
              (std::vector<std::string>{"a/b/lit_content/lightmap/indirect/house.dds", "",
                                        "a/b/lit_content/lightmap/indirect/tree.dds"}));
    SceneNode& root = *reader->GetRoot();
    Model* lit = ModelNamed(root, "lit");
    ASSERT_NE(lit, nullptr);
    // Starts at a value the model does not use, so the check shows that the call wrote it. In this
    // test 0 stands for no lightmap, 2 for a lightmap and 3 for the model's own colours.
    int32_t kind = -1;
    std::array<float, 3> scale{};
    std::array<float, 4> uv{};
    lit->GetLightmapParams(kind, scale);
    EXPECT_EQ(kind, 2);
    EXPECT_EQ(scale, (std::array<float, 3>{2, 3, 4}));
    EXPECT_EQ(lit->GetLightChannel(), 5);
    EXPECT_EQ(lit->GetCollisionGroup(), 3);
    EXPECT_EQ(lit->GetCollisionMask(), 5) << "the filter is 16 bits wide";
    EXPECT_STREQ(lit->GetLodGroupName(), "tree");
    float distance = 0.0f;
    // Fails only if the call succeeds with 50, so it accepts both a model without distances of its
    // own and one with other distances.
    EXPECT_FALSE(lit->GetLodDistance(distance, 0) && distance == 50.0f) << "the preset's distances stand";
    EXPECT_EQ(lit->GetSpaceNode()->GetIdentifier(), (ISpaceNode::Identifier{0xA, 0xB, 0xC, 0xD}));
    // Four words of 32 bits. The occlusion test further down writes the same identifier as
    // hexadecimal text, A0B1C2D3 and so on.
    EXPECT_EQ(ModelNamed(root, "radiant")->GetSpaceNode()->GetIdentifier(),
              (ISpaceNode::Identifier{0xa0b1c2d3, 0xe4f50617, 0x28394a5b, 0x6c7d8e9f}));
    // A model without a usable identifier ends up with all four words zero.
    EXPECT_EQ(ModelNamed(root, "faked")->GetSpaceNode()->GetIdentifier(), (ISpaceNode::Identifier{}));

    // The radiance-normal maps beside lightmap 0 hang on the model.
    Model* radiant = ModelNamed(root, "radiant");
    EXPECT_EQ(radiant->GetLightmapTexture(), &makers.lightmap);
    for (const char* name : {"house_rnm0.dds", "house_rnm1.dds", "house_rnm2.dds"}) {
        const std::string path = std::string("a/b/lit_content/lightmap/") + name;
        // Exactly one load for each map, so a path is not fetched again for another model.
        EXPECT_EQ(std::count(makers.textures.begin(), makers.textures.end(), path), 1) << path;
    }
    EXPECT_EQ(std::count(makers.textures.begin(), makers.textures.end(), "a/b/lit_content/lightmap/indirect/tree.dds"),
              1);

    // Own colours: a fake one before the lightmap, a detail colour when the fake one is not whole.
    Model* faked = ModelNamed(root, "faked");
    faked->GetLightmapParams(kind, scale);
    faked->GetLightmapUVTransform(uv);
    EXPECT_EQ(kind, 3);
    EXPECT_EQ(uv, (std::array<float, 4>{0.5f, 0.25f, 0.0f, 1.0f}));
    Model* detailed = ModelNamed(root, "detailed");
    detailed->GetLightmapParams(kind, scale);
    detailed->GetLightmapUVTransform(uv);
    EXPECT_EQ(kind, 3);
    // The last component is the byte 128 divided by 255, about 0.502.
    EXPECT_EQ(uv, (std::array<float, 4>{1.0f, 0.0f, 0.0f, 128.0f / 255.0f}));
    // A hidden model takes no lightmap unless its flag keeps it.
    ModelNamed(root, "hidden")->GetLightmapParams(kind, scale);
    // The variable still holds 3 from the model before, so a 0 here was written by this call.
    EXPECT_EQ(kind, 0);
    ModelNamed(root, "kept")->GetLightmapParams(kind, scale);
    EXPECT_EQ(kind, 2);

    // The missing group is asked for and logged, and the load still goes on to the end.
    EXPECT_EQ(makers.groups, (std::vector<std::string>{"mtg/house.mtg", "mtg/missing.mtg"}));
    // The one left is the group's own starting reference; the one added by LoadMaterialGroup has
    // been returned.
    EXPECT_EQ(makers.group.references, 1) << "the reader gives its reference back";
    EXPECT_TRUE(HasLine(common::kLogLevelError, "[ERROR] Failed to load mtg file mtg/missing.mtg!"));

    // The description adds cast and receive shadow; its pickable property is 0 and the file has the bit.
    Model* described = ModelNamed(root, "described");
    EXPECT_TRUE(described->IsCastShadow());
    EXPECT_TRUE(described->IsReceiveShadow());
    // A description can add a flag but its zero does not take away one that the file sets.
    EXPECT_TRUE(described->IsPickable());
    // The same flags as the house has in the test above plus 0x800000, and this model, unlike the
    // house, receives shadows.
    EXPECT_EQ(described->GetSpaceNode()->GetSceneFlag(), 0x2 | 0x100 | 0x400000 | 0x800000);
    EXPECT_FALSE(lit->IsCastShadow());
    // Collision goes on for a flagged model with a physics listener.
    EXPECT_TRUE(ModelNamed(root, "solid")->IsCollisionActive());
    // This model has the same physics listener from CreateModel, so it is the flag in the file
    // that makes the difference.
    EXPECT_FALSE(lit->IsCollisionActive());

    // Effects: distances, or a preset.
    std::vector<SfxBase*> effects;
    for (ISpaceObject* object : reader->GetCreatedObjects()) {
        if (auto* effect = dynamic_cast<SfxBase*>(object))
            effects.push_back(effect);
    }
    ASSERT_EQ(effects.size(), 2u);
    float farthest = 0.0f;
    float nearest = 0.0f;
    // The farther distance comes first in this call, the nearer one second.
    effects[0]->GetLodDistance(farthest, nearest);
    EXPECT_EQ(farthest, 80.0f);
    EXPECT_EQ(nearest, 30.0f);
    EXPECT_STREQ(effects[1]->GetLodGroup(), "far");
}

TEST_F(SceneUnserializerTest, TracksDecalsAndCollisionHangUnderTheNode) {
    // Declared before the other readers of this test, so it outlives them and the decals they
    // hold.
    testing::RenderStandIn renderer;
    RecordingCollision collision;
    Matrix placement;
    // Raises the whole node by 10, which shows again in the height of the ferry track.
    placement.SetTranslation({0, 10, 0});
    ASSERT_TRUE(reader->Load("placed.scn", &placement, &progress, nullptr));
    // There is no collision module yet, so the collision data are passed over with a note and the
    // load still succeeds.
    EXPECT_TRUE(HasLine(0, "Collision information is unavailable, because collision.dll is not loaded!"));
    SceneNode* root = reader->GetRoot();
    // The lost track ends the list: the one after it is not read.
    EXPECT_EQ(makers.trackPaths, (std::vector<std::string>{"tracks/ferry.trk", "tracks/lost.trk"}));
    EXPECT_TRUE(HasLine(common::kLogLevelError, "[ERROR] Failed to load track tracks/lost.trk!"));
    ASSERT_EQ(root->GetTrackCount(), 1u);
    ITrack* ferry = root->GetTrack("ferry");
    ASSERT_NE(ferry, nullptr);
    EXPECT_EQ(ferry->GetLocalTransform().translation, (Vector3{4, 10, 0}));

    // One decal: no flag, no texture and a texture outside the list make none.
    std::vector<IDecalObject*> decals;
    // Children carry other objects too, so the cast sorts out the decals.
    for (int32_t i = 0; i < root->GetChildCount(); ++i) {
        if (auto* decal = dynamic_cast<IDecalObject*>(root->GetChild(i)->GetObject()))
            decals.push_back(decal);
    }
    ASSERT_EQ(decals.size(), 1u);
    IDecalObject& crack = *decals[0];
    EXPECT_EQ(crack.GetName(), "crack");
    EXPECT_EQ(crack.GetTexture(), &makers.lightmap);
    EXPECT_FALSE(crack.GetDecalFlag());
    Vector2 low;
    Vector2 high;
    ASSERT_TRUE(crack.GetUVRect(&low, &high));
    EXPECT_EQ(low, (Vector2{0.25f, 0.5f}));
    EXPECT_EQ(high, (Vector2{0.75f, 1.0f}));
    EXPECT_EQ(crack.GetSpaceNode()->GetSceneFlag(), 0x100);
    EXPECT_EQ(crack.GetSpaceNode()->GetPosition(), (Vector3{1, 2, 3}));
    // Textures loaded on the way to decals that were not made have to be given back as well, or
    // the count would be higher.
    EXPECT_EQ(makers.lightmap.references, 1) << "only the decal holds its texture";

    // With a collision module the node's collision data load; the legacy section name reads too.
    makers.collisionModule = &collision;
    // Shares the makers with the first reader, so from here on its references add to the same
    // counts.
    SceneUnserializer second(makers);
    ASSERT_TRUE(second.Load("placed.scn", nullptr, &progress, nullptr));
    // The whole list is compared: the data are loaded once, and for the node of this reader.
    EXPECT_EQ(collision.loaded, (std::vector<SceneNode*>{second.GetRoot()}));
    SceneUnserializer old(makers);
    ASSERT_TRUE(old.Load("old_decals.scn", nullptr, &progress, nullptr));
    ASSERT_EQ(old.GetRoot()->GetChildCount(), 1);
    EXPECT_EQ(old.GetRoot()->GetChild(0)->GetObject()->GetName(), "old");
    // Still the single entry that the reader before it added.
    EXPECT_EQ(collision.loaded.size(), 1u) << "a file without collision data loads none";

    // The node gives its tracks and decals back when it goes.
    reader.reset();
    // The first track belongs to the first reader. The second reader read the same file and holds
    // a ferry track of its own.
    EXPECT_EQ(makers.tracks[0]->references, 0);
    EXPECT_EQ(makers.lightmap.references, 2) << "the decals of the other two readers";
}

TEST_F(SceneUnserializerTest, AnIndexOutsideTheFileListEndsTheLoad) {
    EXPECT_FALSE(reader->Load("bad_index.scn", nullptr, &progress, nullptr));
    // The reader keeps nothing half built: the progress drops to 0, there is no root, and a later
    // AddToScene refuses, naming the file in its log line.
    EXPECT_TRUE(HasLine(common::kLogLevelError, "[ERROR] Invalid resource path index, load scene failed!!!"));
    EXPECT_EQ(progress.load(), 0);
    EXPECT_EQ(reader->GetRoot(), nullptr);
    EXPECT_FALSE(reader->AddToScene(*scene));
    EXPECT_TRUE(HasLine(common::kLogLevelError, "[ERROR] Unable add loaded data to scene! [bad_index.scn]"));
}

TEST_F(SceneUnserializerTest, FilesThatDoNotReadFail) {
    // A case without a line checks just the failure itself, not what is logged.
    const std::pair<const char*, const char*> cases[] = {
        {"missing.scn", "[ERROR] Unable to read scene file"},
        {"no_scene.scn", "[ERROR] Failed to load scene file! It contains no scene data!"},
        {"flat.scn", nullptr},
    };
    for (const auto& [name, line] : cases) {
        SceneUnserializer one(makers);
        // Put back before each case, so the 0 comes from this load and not from the one before.
        progress = -1;
        EXPECT_FALSE(one.Load(name, nullptr, &progress, nullptr)) << name;
        EXPECT_EQ(progress.load(), 0) << name;
        EXPECT_EQ(one.GetRoot(), nullptr);
        if (line != nullptr) {
            EXPECT_TRUE(HasLine(common::kLogLevelError, line)) << name;
        }
    }
    EXPECT_TRUE(HasLine(common::kLogLevelError, "[ERROR] Unable to open file missing.scn"));
    // A null file name has to be refused like a missing file, not followed.
    SceneUnserializer noName(makers);
    EXPECT_FALSE(noName.Load(nullptr, nullptr, &progress, nullptr));

    ASSERT_TRUE(reader->Load("boxed.scn", nullptr, &progress, nullptr));
    EXPECT_EQ(reader->GetRoot()->GetBoundingBox(kLocalSpace).max, (Vector3{3, 4, 5}));
}

TEST_F(SceneUnserializerTest, ALightWithoutAttenuationFallsOffLinearly) {
    testing::RenderStandIn renderer;
    ASSERT_TRUE(reader->Load("lights.scn", nullptr, &progress, nullptr));
    SceneNode& root = *reader->GetRoot();
    ASSERT_EQ(root.GetChildCount(), 1);
    auto* lamp = dynamic_cast<Light*>(root.GetChild(0)->GetObject());
    ASSERT_NE(lamp, nullptr);
    LightInfo info;
    lamp->GetLightInfo(info);
    // The first and third terms are zero, which leaves the middle, linear one to do all the
    // falling off.
    EXPECT_EQ(info.attenuation[0], 0.0f);
    EXPECT_FLOAT_EQ(info.attenuation[1], 0.045f);
    EXPECT_EQ(info.attenuation[2], 0.0f);
    // The light goes before the renderer that made its render light.
    reader.reset();
}

TEST_F(SceneUnserializerTest, WithoutEntitiesTheStepIsZero) {
    ASSERT_TRUE(reader->Load("empty.scn", nullptr, &progress, nullptr));
    EXPECT_EQ(reader->GetContentPath(), "town/content");
    // With no entities there is nothing to divide by, so the step has to be set to 0 without the
    // division. The progress still ends at the same value as for a full file.
    EXPECT_EQ(reader->GetProgressStep(), 0);
    EXPECT_EQ(progress.load(), SceneUnserializer::kProgressLate);
}

// The pieces of the vegetation data by mesh path, those without a lightmap first.
std::map<std::string, std::vector<VegetationInstance>> Pieces(SceneNode& node) {
    // Joins the keys that share a mesh but differ in lightmap under the mesh's name. The instances
    // are copied, so the result stays usable after the node is released.
    std::map<std::string, std::vector<VegetationInstance>> out;
    // A node that read no vegetation has no data at all, which counts as no pieces.
    if (node.GetVegetationData() == nullptr)
        return out;
    for (auto& [key, pieces] : node.GetVegetationData()->GetKeys())
        out[key.first->GetName().c_str()].insert(out[key.first->GetName().c_str()].end(), pieces.instances.begin(),
                                                 pieces.instances.end());
    return out;
}

TEST_F(SceneUnserializerTest, CompactVegetationReadsWholeRecordsInsideItsBytes) {
    // The compact vegetation is read under this switch; the fixture's destructor restores it.
    GetWorldSwitches().vegetation = true;
    ASSERT_TRUE(reader->Load("veg.scn", nullptr, &progress, nullptr));
    EXPECT_TRUE(HasLine(common::kLogLevelError, "[ERROR] load veg error, path idx: 5, total idx: 3"));
    EXPECT_TRUE(HasLine(common::kLogLevelError, "[ERROR] load veg error, the path is NULL, path idx: 1, total idx: 3"));
    // Unlike GetRoot, this passes the node to the caller, who has to release it. That is what lets
    // it outlive the reader below.
    SceneNode* root = reader->TakeRoot();
    ASSERT_NE(root, nullptr);
    const auto pieces = Pieces(*root);
    // Grass without a lightmap: the instanced entry, then the -1 and -2 records; grass of lightmap 0: the
    // last record.
    ASSERT_EQ(pieces.count("veg/grass.gim"), 1u);
    std::vector<VegetationInstance> grass = pieces.at("veg/grass.gim");
    // The file promises 1000 records but its bytes hold three. With the instanced entry that makes
    // four.
    ASSERT_EQ(grass.size(), 4u) << "the count of 1000 reads the three whole records only";
    EXPECT_EQ(grass[0].cluster, 3);
    EXPECT_FLOAT_EQ(grass[0].lighting[0], 1.0f);
    EXPECT_FLOAT_EQ(grass[0].lighting[3], 128.0f / 255.0f);
    EXPECT_EQ(grass[0].parameters[0], 3.0f);
    EXPECT_EQ(grass[1].lighting, (std::array<float, 4>{}));
    EXPECT_EQ(grass[1].parameters, (std::array<float, 4>{4, 0, 0, 0}));
    // Records of the compact form belong to no cluster, while the instanced entry above carries
    // number 3.
    EXPECT_EQ(grass[1].cluster, VegetationInstance::kNoCluster);
    EXPECT_EQ(grass[2].lighting, (std::array<float, 4>{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_EQ(grass[2].parameters, (std::array<float, 4>{3, 0, 0, 0}));
    EXPECT_EQ(grass[3].lighting, (std::array<float, 4>{0.3f, 0.4f, 0.1f, 0.2f}));
    EXPECT_EQ(grass[3].parameters, (std::array<float, 4>{2, 2, 3, 4}));
    // Row 3 of the placement holds the translation, so this is the x of the record.
    EXPECT_EQ(grass[3].placement.m[3][0], 3.0f);
    // The node keeps the lightmap its vegetation draws with after the reader has gone.
    reader.reset();
    // The one reference left is the node's, so releasing the node must bring it to 0.
    EXPECT_EQ(makers.lightmap.references, 1);
    root->Release();
    EXPECT_EQ(makers.lightmap.references, 0);

    SceneUnserializer second(makers);
    ASSERT_TRUE(second.Load("veg_v2.scn", nullptr, &progress, nullptr));
    root = second.TakeRoot();
    // The load itself succeeds. Indexing the map makes an empty list for a mesh that is not there,
    // so this holds whether or not the node has vegetation data.
    EXPECT_TRUE(Pieces(*root)["veg/grass.gim"].empty()) << "version 2 is not read";
    root->Release();
    SceneUnserializer third(makers);
    // Here a bad index costs the records from that point on, not the load, which still returns
    // true. In bad_index.scn above, an index outside the file list ends everything.
    ASSERT_TRUE(third.Load("veg_bad_index.scn", nullptr, &progress, nullptr));
    EXPECT_TRUE(HasLine(common::kLogLevelError, "[ERROR] Invalid vege file index, load scene failed!!!"));
    root = third.TakeRoot();
    EXPECT_EQ(Pieces(*root)["veg/grass.gim"].size(), 1u) << "records before the bad one stay";
    root->Release();
    SceneUnserializer fourth(makers);
    ASSERT_TRUE(fourth.Load("veg_huge_size.scn", nullptr, &progress, nullptr));
    root = fourth.TakeRoot();
    EXPECT_EQ(Pieces(*root)["veg/grass.gim"].size(), 1u);
    // The room reserved has to follow the bytes really present. Trusting the size in the file
    // could ask for an enormous block for a single record.
    for (auto& [key, pieces] : root->GetVegetationData()->GetKeys())
        EXPECT_LT(pieces.instances.capacity(), 1024u) << "a huge promised size allocates nothing ahead";
    root->Release();
    // An instanced entry stands where the file's placement puts it.
    Matrix placement;
    placement.SetTranslation({0, 10, 0});
    SceneUnserializer placed(makers);
    ASSERT_TRUE(placed.Load("veg_huge_size.scn", &placement, &progress, nullptr));
    root = placed.TakeRoot();
    ASSERT_EQ(Pieces(*root)["veg/grass.gim"].size(), 1u);
    // The 5 comes from the file and the 10 from the placement.
    EXPECT_EQ(Pieces(*root)["veg/grass.gim"][0].placement.GetTranslation(), (Vector3{5, 10, 0}));
    root->Release();
}

// Models read with their identifiers take the ids the scene's occlusion id map has for them when the
// content joins the scene; one the map does not name keeps -1.
TEST_F(SceneUnserializerTest, ModelsTakeTheirOcclusionIdsAsTheContentJoinsTheScene) {
    // Written before LoadOccludeIds is called, which looks for it under the content path set on
    // the scene. Each line pairs an identifier with a number: the first has the words A, B, C and
    // D, which is the model lit, the second is radiant.
    std::filesystem::create_directories(folder.Path() / "lit_content" / "vis");
    std::ofstream(folder.Path() / "lit_content" / "vis" / "occlude_ids")
        << "Model 2\n0000000A-0000000B-0000000C-0000000D 41\nA0B1C2D3-E4F50617-28394A5B-6C7D8E9F 42\n";
    // The path comes first, since the ids are looked up under it, and both steps come before the
    // content joins, as that is when the models ask for their ids.
    scene->SetContentPath("lit_content");
    scene->LoadOccludeIds();
    ASSERT_TRUE(reader->Load("a/b/lit.scn", nullptr, &progress, nullptr));
    SceneNode& root = *reader->GetRoot();
    Model* lit = ModelNamed(root, "lit");
    Model* radiant = ModelNamed(root, "radiant");
    Model* faked = ModelNamed(root, "faked");
    ASSERT_TRUE(lit != nullptr && radiant != nullptr && faked != nullptr);
    EXPECT_EQ(lit->GetOccludeId(), -1) << "not in the scene yet";
    ASSERT_TRUE(reader->AddToScene(*scene));
    EXPECT_EQ(lit->GetOccludeId(), 41);
    EXPECT_EQ(radiant->GetOccludeId(), 42);
    // This model has no identifier of its own, so the map cannot name it.
    EXPECT_EQ(faked->GetOccludeId(), -1);
}

TEST_F(SceneUnserializerTest, ComponentAndObjectGroupsJoinTheSceneWithTheNode) {
    ASSERT_TRUE(reader->Load("groups.scn", nullptr, &progress, nullptr));
    ASSERT_EQ(reader->GetComponentGroups().size(), 1u);
    // A component group stands beside the root in a list of its own and is not found among the
    // root's children.
    SpaceNode* yard = reader->GetComponentGroups()[0];
    EXPECT_EQ(yard->GetName(), "groups/yard");
    EXPECT_EQ(yard->GetSceneFlag(), 0x10);
    EXPECT_EQ(yard->GetPosition(), (Vector3{10, 0, 0}));
    ASSERT_EQ(yard->GetChildCount(), 2) << "the lost and the skipped members are left out";
    EXPECT_EQ(yard->GetChild(0)->GetObject()->GetName(), "yard_well");
    auto* bare = dynamic_cast<Model*>(yard->GetChild(1)->GetObject());
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->GetName(), "bare");
    EXPECT_EQ(bare->GetSpaceNode()->GetSceneFlag() & 0x300, 0) << "the node keeps the model's own flags";
    // The position is relative to the group's node, which itself stands at x 10.
    EXPECT_EQ(bare->GetSpaceNode()->GetPosition(), (Vector3{}));
    EXPECT_FALSE(bare->IsPickable());
    EXPECT_TRUE(HasLine(common::kLogLevelError, "[ERROR] Invalid object group name!"));
    // Five entities: two models and three groups.
    EXPECT_EQ(reader->GetProgressStep(), 58981 / 5);
    // The members wait on the root until the content joins the scene, which is when the scene's
    // own group is filled from them.
    const std::vector<ISpaceObject*>* cached = reader->GetRoot()->GetCachedGroup("village");
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(cached->size(), 3u) << "a component named again adds nothing more";

    ASSERT_TRUE(reader->AddToScene(*scene));
    ObjectGroup* village = scene->GetObjectGroup("village", false);
    ASSERT_NE(village, nullptr);
    std::vector<std::string> members;
    for (ISpaceObject* member : village->GetMembers())
        members.push_back(member->GetName());
    // The file's own model comes first, then the members of the component in their order.
    EXPECT_EQ(members, (std::vector<std::string>{"well", "yard_well", "bare"}));
}

TEST_F(SceneUnserializerTest, TheProgressFallsWhileALoaderThreadReads) {
    // Atomic because both threads use it while the loader runs. The plain loaded flag is read
    // after the join, which orders it after the write.
    std::atomic<bool> done{false};
    bool loaded = false;
    std::thread loader([&] {
        loaded = reader->Load("many.scn", nullptr, &progress, nullptr);
        done = true;
    });
    // The progress counts down, so each value seen becomes the upper limit for the next. The loop
    // may miss values between two looks, but a rise among those it does see is caught.
    int32_t last = SceneUnserializer::kProgressStart;
    bool rising = false;
    while (!done) {
        const int32_t now = progress.load();
        // Negative values are passed over: the loader has not yet reported anything.
        if (now >= 0 && now > last)
            rising = true;
        if (now >= 0)
            last = now;
    }
    // The thread works on this test's locals by reference, so it has to end before they do. The
    // checks wait until then as well.
    loader.join();
    EXPECT_TRUE(loaded);
    EXPECT_FALSE(rising);
    // Integer division gives 294 for each of the 200 entities.
    EXPECT_EQ(reader->GetProgressStep(), 58981 / 200);
    EXPECT_EQ(progress.load(), SceneUnserializer::kProgressLate);
}

class SceneAudioContentTest : public SceneUnserializerTest {
protected:
    SceneAudioContentTest() {
        // The cast picks the IAudio base explicitly before the address is stored as the engine's
        // audio interface.
        SetEngineInterface(EngineInterface::kAudio, static_cast<audio::IAudio*>(&audio));
        // The names this audio knows: the cue that the river speaker plays and the preset that
        // makes the cave reverb possible.
        audio.cueNames = {"night"};
        audio.reverbPresets = {"cave"};
    }
    // Runs before the base destructor and before the audio member goes. The reader has to be
    // dropped here, since its speakers and reverbs would otherwise outlive the audio they were
    // made with.
    ~SceneAudioContentTest() override {
        reader.reset();
        SetEngineInterface(EngineInterface::kAudio, nullptr);
    }
    // The kinds of the objects on the root's children, in order.
    std::vector<std::string> Kinds(SceneNode& node) {
        std::vector<std::string> kinds;
        for (int32_t i = 0; i < node.GetChildCount(); ++i) {
            if (ISpaceObject* object = node.GetChild(i)->GetObject())
                kinds.push_back(object->GetTypeName());
        }
        return kinds;
    }

    // Declared before the audio, which keeps a pointer to it.
    std::vector<std::string> journal;
    zubo::testing::RecordingAudio audio{&journal};
};

TEST_F(SceneAudioContentTest, SpeakersAndReverbsHangUnderTheNode) {
    ASSERT_TRUE(reader->Load("audio.scn", nullptr, &progress, nullptr));
    ASSERT_NE(audio.FindProject("sound/town.fev"), nullptr);
    SceneNode& root = *reader->GetRoot();
    // The hall reverb leaves no child behind. Its failure is logged and the load goes on, whereas
    // a failed speaker ends the load in the next test.
    EXPECT_EQ(Kinds(root), (std::vector<std::string>{"Speaker", "Speaker", "Reverb"}));
    auto* wind = static_cast<Speaker*>(root.GetChild(0)->GetObject());
    EXPECT_EQ(wind->GetSpaceNode()->GetPosition(), (Vector3{5, 0, 0}));
    // A 3D event takes its distances in place of the shape; a speaker given a shape does not play by itself.
    EXPECT_EQ(wind->GetAreaShape(), nullptr);
    EXPECT_FALSE(wind->IsAutoPlay());
    auto* river = static_cast<Speaker*>(root.GetChild(1)->GetObject());
    EXPECT_TRUE(river->IsAutoPlay());
    EXPECT_STREQ(river->GetCueName(1), "night");
    auto* cave = static_cast<AreaReverb*>(root.GetChild(2)->GetObject());
    float minimum = 0;
    float maximum = 0;
    cave->GetMinMaxDistance(&minimum, &maximum);
    // Both distances come out the same here, which the cuboid shape does not prevent.
    EXPECT_EQ(minimum, 2.0f);
    EXPECT_EQ(maximum, 2.0f);
    EXPECT_EQ(cave->GetShape()->GetType(), GeoObject::kCuboid);
    EXPECT_EQ(cave->GetSpaceNode()->GetPosition(), (Vector3{0, 0, 7}));
    EXPECT_TRUE(HasLine(common::kLogLevelError, "[ERROR] Failed to create area-reverb hall!"));
}

TEST_F(SceneAudioContentTest, AChunkReadsItsOwnPartAndAFailedSpeakerFailsTheLoad) {
    // Set before Load, which uses it to choose the part of the file to read.
    reader->SetChunk(1, 2);
    ASSERT_TRUE(reader->Load("audio_chunks.scn", nullptr, &progress, nullptr));
    EXPECT_EQ(Kinds(*reader->GetRoot()), (std::vector<std::string>{"Speaker", "Speaker", "Reverb"}));
    SceneUnserializer other(makers);
    other.SetChunk(3, 3);
    ASSERT_TRUE(other.Load("audio_chunks.scn", nullptr, &progress, nullptr));
    // A chunk without a part of its own is no error; it simply has no audio.
    EXPECT_TRUE(Kinds(*other.GetRoot()).empty());
    // With global audio, chunks read no audio of their own.
    GetWorldSwitches().useGlobalAudio = true;
    SceneUnserializer global(makers);
    global.SetChunk(1, 2);
    ASSERT_TRUE(global.Load("audio_chunks.scn", nullptr, &progress, nullptr));
    EXPECT_TRUE(Kinds(*global.GetRoot()).empty());
    // Put back at once instead of leaving it to the destructor, as the next file has to read its
    // audio to fail.
    GetWorldSwitches().useGlobalAudio = false;

    // Noted just before the bad load, since the readers above still hold events of their own. An
    // unchanged number afterwards shows that the failed one left none behind.
    const size_t events = audio.events.size();
    SceneUnserializer bad(makers);
    EXPECT_FALSE(bad.Load("audio_bad.scn", nullptr, &progress, nullptr));
    EXPECT_TRUE(HasLine(common::kLogLevelError, "[ERROR] Failed to load speaker forest/birds!"));
    EXPECT_TRUE(HasLine(common::kLogLevelError, "[ERROR] Fail to load speaker or reverb"));
    EXPECT_EQ(audio.events.size(), events) << "the failed speaker went with what it had loaded";
}

}  // namespace
}  // namespace zubo::world
