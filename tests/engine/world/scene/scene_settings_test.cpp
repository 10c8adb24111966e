// The scene's settings and its frame update: listener and terrain rules, shader macros, fog words,
// weather, light-map colours, the per-depth list compaction, scene files, object bindings and the
// convex-area callback into the game's script module.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/python/python.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/world/space/depth_slots.h"
#include "engine/world/space/i_camera.h"
#include "engine/world/space/i_physics_constraints.h"
#include "engine/world/effects/i_sfx_scene.h"
#include "engine/world/space/i_streaming_unit.h"
#include "engine/world/scene/scene.h"
#include "engine/world/scene/scene_trigger.h"
#include "engine/world/space/space_node.h"
#include "engine/world/space/world_services.h"
#include "engine/world/interface/i_world_units.h"
#include "tests/engine/python/support/host_harness.h"
#include "tests/engine/python/support/script_eval.h"
#include "tests/engine/world/recording_terrain.h"
#include "tests/engine/world/render_stand_in.h"
#include "tests/engine/world/scene_test_support.h"
#include "tests/support/recording_log.h"
#include "tests/support/res_folder_files.h"
#include "tests/support/temp_path.h"

namespace zubo::world::testing {
namespace {

SceneMacro Macro(const std::string& name, const std::string& value) {
    SceneMacro macro{};
    // The struct starts zeroed and the copy stops at the field size, so a shorter text ends in a
    // zero, while one of 32 characters fills the field without a terminator.
    std::memcpy(macro.name, name.data(), std::min(name.size(), SceneMacro::kFieldSize));
    std::memcpy(macro.value, value.data(), std::min(value.size(), SceneMacro::kFieldSize));
    return macro;
}

// Reads at most 32 characters: "FOG" ends at its zero after 3, and a full field gives all 32
// without reading past its end.
std::string Field(const char (&field)[SceneMacro::kFieldSize]) { return std::string(field, strnlen(field, 32)); }

class SceneSettingsTest : public ::testing::Test {
protected:
    // Puts the level's prefix before the text, so callers pass the bare message.
    bool HasError(const std::string& text) const { return log.Has(common::kLogLevelError, "[ERROR] " + text); }

    zubo::testing::EngineWideLog log;
    RenderStandIn renderer;
    Journal journal;
    // Declared last and so destroyed first, while the log, the renderer and the journal still
    // exist.
    std::unique_ptr<Scene> scene = std::make_unique<Scene>(1, 2, 3);
};

TEST_F(SceneSettingsTest, OneListenerAndOneTerrainPerScene) {
    KindObject first(journal, 0x4000, "first"), second(journal, 0x4000, "second");
    EXPECT_TRUE(scene->SetListener(&first));
    // The place is taken until it is emptied: a second listener is refused and the first one
    // stays, and only after SetListener(nullptr) is the second accepted.
    EXPECT_FALSE(scene->SetListener(&second));
    EXPECT_TRUE(HasError("You can have one listener in a scene only!"));
    EXPECT_EQ(scene->GetListener(), &first);
    EXPECT_TRUE(scene->SetListener(nullptr));
    EXPECT_TRUE(scene->SetListener(&second));
    EXPECT_EQ(scene->GetListener(), &second);
    scene->SetListener(nullptr);

    RecordingTerrain terrain, other;
    EXPECT_TRUE(scene->SetTerrain(&terrain));
    // Only a different terrain counts as a conflict; setting the one already held succeeds.
    EXPECT_TRUE(scene->SetTerrain(&terrain)) << "the same terrain again";
    EXPECT_FALSE(scene->SetTerrain(&other));
    EXPECT_TRUE(HasError("Scene already has terrain in it!"));
    EXPECT_EQ(scene->GetSceneTerrain(), &terrain);
    scene->SetRenderQuality(2);
    scene->SetTerrainVisible(false);
    EXPECT_EQ(scene->GetRenderQuality(), 2);
    // The comparison is exact, so it also shows that the accepted, repeated and refused SetTerrain
    // calls left no note on the terrain.
    EXPECT_EQ(terrain.calls, (std::vector<std::string>{"quality 2", "hidden"}));
    EXPECT_TRUE(scene->SetTerrain(nullptr));
    EXPECT_TRUE(scene->SetTerrain(&other));
    scene->SetTerrain(nullptr);
}

TEST_F(SceneSettingsTest, MacrosOfAKnownNameReplaceTheirValueWithinTheirFields) {
    RecordingTerrain terrain;
    scene->SetTerrain(&terrain);
    // A null list with a count and a real list with a count of 0 are both ignored: nothing is
    // stored and the terrain is not told.
    scene->SetSceneMacros(nullptr, 3);
    const SceneMacro none = Macro("FOG", "TRUE");
    scene->SetSceneMacros(&none, 0);
    EXPECT_TRUE(scene->GetSceneMacros().empty());
    EXPECT_TRUE(terrain.calls.empty());

    // A name that fills its field has no terminator: it must not run on into the value.
    const std::string full(32, 'N');
    const SceneMacro first[] = {Macro("FOG", "TRUE"), Macro(full, "1")};
    scene->SetSceneMacros(first, 2);
    // Two names are known and one is new. The known entries change their value in place and the
    // new one goes to the end, so the list grows from 2 to 3 and keeps its order.
    const SceneMacro again[] = {Macro("FOG", "FALSE"), Macro(full, std::string(32, 'V')), Macro("SHADOW", "TRUE")};
    scene->SetSceneMacros(again, 3);
    const std::vector<SceneMacro>& held = scene->GetSceneMacros();
    ASSERT_EQ(held.size(), 3u);
    EXPECT_EQ(Field(held[0].name), "FOG");
    EXPECT_EQ(Field(held[0].value), "FALSE");
    // Both fields of this entry are now full, 32 characters of name and 32 of value, and each
    // still reads back on its own.
    EXPECT_EQ(Field(held[1].name), full);
    EXPECT_EQ(Field(held[1].value), std::string(32, 'V'));
    EXPECT_EQ(Field(held[2].name), "SHADOW");
    EXPECT_EQ(terrain.calls, (std::vector<std::string>{"macros 2", "macros 3"}));
    // Effects entering the scene are handed the same list.
    ISfxSceneServices* services = scene->GetSfxSceneServices();
    ASSERT_NE(services, nullptr);
    // The pointers are equal, so the services hand out the scene's own storage rather than a copy.
    EXPECT_EQ(services->GetSceneMacros(), held.data());
    EXPECT_EQ(services->GetSceneMacroCount(), 3u);
    scene->SetTerrain(nullptr);
}

TEST_F(SceneSettingsTest, FogSettersFillTheirWordsOfTheBlock) {
    FogInfo before;
    scene->GetFogBlock(before);
    // The twelve values all differ, so a word of the block tells which argument filled it: 0.25
    // can only be the third one, 0.75 only the sixth.
    const std::array<float, 12> f = {1.5f, 2.5f, 0.25f, 3.5f, 4.5f, 0.75f, 6.5f, 7.5f, 8.5f, 9.5f, 10.5f, 11.5f};
    scene->SetFog(3, 0x80FF0000u, f);
    scene->SetSkyFog(100.0f, 200.0f, 300.0f, 400.0f);
    FogInfo fog;
    scene->GetFogBlock(fog);
    // Comparing bit patterns lets one table hold both integer words, such as the fog type 3, and
    // floats.
    const auto word = [](float value) { return std::bit_cast<uint32_t>(value); };
    struct Expected {
        size_t word;
        uint32_t bits;
    };
    // Words 0 and 40 must keep what they held before. The first value fills all of 24 to 27 and
    // the fourth all of 31 to 34, of which the table checks the ends. The sky fog's middle two
    // arguments change places: 100, 200, 300, 400 are stored as 100, 300, 200, 400 in words 43 to
    // 46.
    const Expected cases[] = {{0, before.Word(0)},   {1, 3},
                              {2, word(0.0f)},       {3, word(-1.0f)},
                              {20, word(0.25f)},     {21, word(0.75f)},
                              {22, word(0.0f)},      {23, word(-1.0f)},
                              {24, word(1.5f)},      {27, word(1.5f)},
                              {28, word(2.5f)},      {29, word(0.0f)},
                              {30, word(-1.0f)},     {31, word(3.5f)},
                              {34, word(3.5f)},      {35, word(4.5f)},
                              {36, word(6.5f)},      {39, word(9.5f)},
                              {40, before.Word(40)}, {41, word(10.5f)},
                              {42, word(11.5f)},     {43, word(100.0f)},
                              {44, word(300.0f)},    {45, word(200.0f)},
                              {46, word(400.0f)},    {47, 0}};
    for (const Expected& c : cases)
        EXPECT_EQ(fog.Word(c.word), c.bits) << "word " << c.word;
    EXPECT_EQ(fog.color.current, ColorF(0x80FF0000u));

    scene->SetFogShaderDensity(0.5f);
    scene->SetFogEnd(90.0f);
    scene->SetFogStart(12.0f);
    scene->GetFogBlock(fog);
    EXPECT_EQ(fog.shaderDensity, 0.5f);
    EXPECT_EQ(fog.end, 90.0f);
    // With no start blend running, a new start fills all four stages.
    EXPECT_EQ(fog.starts, (std::array<float, 4>{12.0f, 12.0f, 12.0f, 12.0f}));
    // A running start blend keeps its stages.
    fog.startControl = 4000.0f;
    // Writing the block back with a start control of 4000 puts the scene into a running blend, so
    // the next SetFogStart changes the first stage only and leaves the other three at 12.
    scene->SetFogBlock(fog);
    scene->SetFogStart(20.0f);
    scene->GetFogBlock(fog);
    EXPECT_EQ(fog.starts, (std::array<float, 4>{20.0f, 12.0f, 12.0f, 12.0f}));
}

TEST_F(SceneSettingsTest, WeatherLightmapColoursAndBuffers) {
    scene->SetWeatherInfo(0, 0.5f);
    scene->SetWeatherInfo(1, 0.75f);
    // There are two weather values, so the indices 2 and -1 are out of range and the calls change
    // nothing.
    scene->SetWeatherInfo(2, 9.0f);
    scene->SetWeatherInfo(-1, 9.0f);
    EXPECT_EQ(scene->GetWeatherInfo(), (std::array<float, 2>{0.5f, 0.75f}));

    scene->SetLightmapColor(Scene::LightmapColor::Directional, 0xFF00FF00u);
    // With no blend running the colour is set at once, as both the current colour and the one a
    // later blend starts from. The word 0xFF00FF00 has alpha first, which gives red 0, green 1,
    // blue 0, alpha 1.
    const ColorBlend& still = scene->GetLightmapColor(Scene::LightmapColor::Directional);
    EXPECT_EQ(still.current, ColorF(0, 1, 0, 1));
    EXPECT_EQ(still.from, ColorF(0, 1, 0, 1));
    // While a blend runs only the saved colour changes.
    ColorBlend running;
    // Starts at time 0 and runs for 1000, so the step to 500 is halfway to red and gives a red of
    // 0.5. The blue set in between is held in the saved colour and does not bend the running
    // blend.
    running.Start(0xFFFF0000u, 1000.0f, 0.0);
    running.Set(0xFF0000FFu);
    EXPECT_EQ(running.saved, ColorF(0, 0, 1, 1));
    EXPECT_EQ(running.to, ColorF(1, 0, 0, 1));
    running.Step(500.0);
    EXPECT_EQ(running.current, ColorF(0.5f, 0, 0, 1));

    // Ten floats more than the buffer holds; the surplus is dropped and the buffer's last float is
    // still written.
    std::vector<float> many(Scene::kGpuParticleFloats + 10, 2.0f);
    scene->SetGpuParticlePositions(many.data(), many.size());
    EXPECT_EQ(scene->GetGpuParticlePositions().back(), 2.0f) << "a longer list is cut to the buffer";
    scene->SetSceneSetting("weather", "rain");
    // A second value under the same key replaces the first, and an unknown key gives a null
    // pointer rather than an empty string.
    scene->SetSceneSetting("weather", "snow");
    EXPECT_STREQ(scene->GetSceneSetting("weather"), "snow");
    EXPECT_EQ(scene->GetSceneSetting("none"), nullptr);
}

TEST(DepthSlotsCompaction, OnlyListsOverFiftyAndLessThanHalfLiveAreRebuilt) {
    struct Case {
        size_t slots;
        size_t stride;  // every stride-th entry stays live
        bool compacted;
    };
    // Both conditions must hold. 60 slots with 20 live are rebuilt; 50 slots with 10 live are not
    // over fifty; 60 with 30 live are exactly half and so not less; 52 with 18 live are just over
    // fifty and below 26.
    for (const Case c : {Case{60, 3, true}, Case{50, 5, false}, Case{60, 2, false}, Case{52, 3, true}}) {
        SCOPED_TRACE(std::to_string(c.slots) + " slots, every " + std::to_string(c.stride));
        // Sized once before any address is taken, as the slots keep pointers to these elements.
        std::vector<int> items(c.slots);
        DepthSlots<int> slots;
        for (int& item : items)
            slots.Insert(2, &item);
        std::vector<int*> live;
        for (size_t i = 0; i < c.slots; ++i) {
            if (i % c.stride == 0)
                live.push_back(&items[i]);
            else
                slots.Clear(2, static_cast<int32_t>(i), &items[i]);
        }
        std::vector<std::pair<int*, int32_t>> moved;
        // The callback reports the new index of each item that was kept. An owner must store it,
        // because Clear needs the index along with the item.
        slots.Compact([&moved](int* item, int32_t index) { moved.emplace_back(item, index); });
        EXPECT_EQ(slots.GetSlotCount(2), c.compacted ? live.size() : c.slots);
        ASSERT_EQ(moved.size(), c.compacted ? live.size() : 0u);
        for (size_t i = 0; i < moved.size(); ++i) {
            // Live items close up in their old order: with every third of 60 kept, item 57 moves
            // from slot 57 to slot 19.
            EXPECT_EQ(moved[i], std::make_pair(live[i], static_cast<int32_t>(i)));
            EXPECT_EQ(slots.Get(2, i), live[i]);
        }
        // A compacted list has no holes left: it grows at its end again.
        int extra = 0;
        if (c.compacted) {
            EXPECT_EQ(slots.Insert(2, &extra), static_cast<int32_t>(live.size()));
        }
    }
}

TEST_F(SceneSettingsTest, TheFrameUpdateCompactsTheUpdateListsAndStepsTriggersWithACamera) {
    // Released with their nodes.
    std::vector<KindObject*> objects;
    for (int i = 0; i < 60; ++i) {
        objects.push_back(new KindObject(journal, 0x4000, ("o" + std::to_string(i)).c_str(), true));
        ASSERT_TRUE(scene->AddObject(objects.back()));
    }
    // This leaves 20 live entries of 60, which is over fifty slots and less than half live, so the
    // list is due for compaction at the next full update.
    for (int i = 0; i < 40; ++i)
        ASSERT_TRUE(scene->RemoveObject(objects[i]));
    utils::XmlDocHandle triggers;
    triggers.CreateTextDoc();
    ASSERT_TRUE(triggers->ParseText(R"(<R><Triggers><t name="a"/><t name="b"/></Triggers></R>)"));
    scene->LoadTriggers(*triggers.Get(), nullptr);
    ASSERT_EQ(scene->GetTriggers().size(), 2u);
    // An entry leaves a trigger blending until a step finds no event still changing the scene.
    for (SceneTrigger* trigger : scene->GetTriggers())
        trigger->Enter();

    log.Clear();
    // Without an active camera the update logs an error and does neither job: the indices stay and
    // the triggers are not stepped.
    scene->Update();
    EXPECT_TRUE(HasError("No active camera specified!"));
    EXPECT_EQ(static_cast<SpaceNode*>(objects[59]->GetSpaceNode())->GetUpdateListIndex(), 59) << "not compacted";
    EXPECT_TRUE(scene->GetTrigger(0)->IsBlending()) << "no step without a camera";

    ICamera* camera = scene->CreateCamera(true);
    ASSERT_NE(camera, nullptr);
    camera->GetSpaceNode()->SetPosition({3.0f, 4.0f, 5.0f});
    scene->Update();
    // The live objects (and the camera, which took the first hole) close up in their order.
    const auto indexOf = [&objects](int i) {
        return static_cast<SpaceNode*>(objects[i]->GetSpaceNode())->GetUpdateListIndex();
    };
    // The index is 1 if the camera sits in the same list ahead of the objects, and 0 otherwise;
    // the objects after it must follow without a gap.
    EXPECT_LE(indexOf(40), 1);
    for (int i = 40; i < 60; ++i)
        EXPECT_EQ(indexOf(i), indexOf(40) + i - 40);
    // The update takes the viewer's position from the active camera's node.
    EXPECT_EQ(scene->GetViewerPosition(), Vector3(3.0f, 4.0f, 5.0f));
    EXPECT_FALSE(scene->GetTrigger(0)->IsBlending());
    EXPECT_FALSE(scene->GetTrigger(1)->IsBlending());
    // Objects 0 to 39 left the scene earlier, so only the last 20 are removed here. Removing an
    // object does not release its node, so all 60 nodes are released afterwards, and the scene
    // goes last.
    for (int i = 40; i < 60; ++i)
        ASSERT_TRUE(scene->RemoveObject(objects[i]));
    for (KindObject* object : objects)
        object->GetSpaceNode()->Release();
    scene.reset();
}

// A streaming unit that notes what the scene forwards.
class ForwardedStreaming final : public IStreamingUnit {
public:
    float GetProgress() const override { return 1.0f; }
    bool HasChunk(int32_t, int32_t) const override { return false; }
    float GetChunkSize() const override { return 1.0f; }
    int32_t GetState() const override { return state; }
    // Notes the sum, so that one number covers both coordinates: 1 and 2 give "viewer 3.000000".
    void SetViewerPosition(float x, float y) override { calls.push_back("viewer " + std::to_string(x + y)); }
    void SetViewRange(int32_t index, float) override { calls.push_back("view " + std::to_string(index)); }
    void SetTerrainRange(int32_t index, float) override { calls.push_back("terrain " + std::to_string(index)); }
    void Unload(int32_t id) override { calls.push_back("unload " + std::to_string(id)); }
    // What GetState reports; a test changes it to see how the scene's activity check depends on
    // it.
    int32_t state = 2;
    std::vector<std::string> calls;
};

TEST_F(SceneSettingsTest, UnloadRefusesNegativeIdsAndNeverTheScenesOwnNodes) {
    ForwardedStreaming streaming;
    scene->SetStreamingUnit(&streaming);
    // A negative id is refused before it is forwarded: the streaming unit's first note is the
    // later "unload 0".
    scene->Unload(-1);
    EXPECT_TRUE(HasError("Scene::Unload() failed!, invalid scene file id -1"));
    SpaceNode* file = SpaceNode::Create("file", kSceneNodeType);
    // A node of the file being unloaded, placed beside the scene's own two. Unload(0) must take
    // this one and leave the default and preload nodes at positions 0 and 1.
    file->SetSceneFileId(0);
    ASSERT_TRUE(scene->GetRoot()->AddChild(static_cast<ISpaceNode*>(file), false));
    scene->Unload(0);
    ASSERT_EQ(scene->GetRoot()->GetChildCount(), 2);
    EXPECT_EQ(scene->GetRoot()->GetChild(0), static_cast<ISpaceNode*>(scene->GetDefaultNode()));
    EXPECT_EQ(scene->GetRoot()->GetChild(1), static_cast<ISpaceNode*>(scene->GetPreloadNode()));
    scene->SetViewerPosition(1.0f, 2.0f);
    scene->SetViewRange(1, 5.0f);
    scene->SetTerrainRange(2, 5.0f);
    EXPECT_EQ(streaming.calls, (std::vector<std::string>{"unload 0", "viewer 3.000000", "view 1", "terrain 2"}));

    // A shift of the whole scene moves the default and the preload node alike.
    scene->TranslateAll({1.0f, 0.0f, -2.0f});
    EXPECT_EQ(scene->GetDefaultNode()->GetPosition(), Vector3(1.0f, 0.0f, -2.0f));
    EXPECT_EQ(scene->GetPreloadNode()->GetPosition(), Vector3(1.0f, 0.0f, -2.0f));
    scene->SetStreamingUnit(nullptr);
}

// An object with sockets at fixed places in its own space.
class SocketedObject final : public SpaceObject<ISpaceObject>, public IModel {
public:
    explicit SocketedObject(const char* objectName) { SetName(objectName); }
    int32_t GetType() const override { return 0x4000; }
    void Show(bool, bool, bool) override {}
    bool GetBoneMatrix(uint16_t, Matrix&) override { return false; }
    // The socket's own matrix comes first in the product and the node's world matrix second, so a
    // socket follows its node. An unknown index returns false and leaves the output untouched.
    bool GetSocketMatrix(uint16_t socket, Matrix& out) override {
        if (socket >= sockets.size())
            return false;
        out = sockets[socket] * GetSpaceNode()->GetWorldMatrix();
        return true;
    }
    // Socket matrices in the model's own space.
    std::vector<Matrix> sockets;
};

TEST_F(SceneSettingsTest, BoundObjectsFollowTheTargetsSocketOrNode) {
    // The frame update places the bound objects, and it needs an active camera to run.
    ICamera* camera = scene->CreateCamera(true);
    ASSERT_NE(camera, nullptr);
    auto* target = new SocketedObject("target");
    auto* bound = new SocketedObject("bound");
    auto* plain = new SocketedObject("plain");
    for (SocketedObject* object : {target, bound, plain})
        ASSERT_TRUE(scene->AddObject(object));
    target->sockets = {Matrix::MakeTranslation(0.0f, 2.0f, 0.0f), Matrix::MakeTranslation(0.0f, 0.0f, 3.0f)};
    bound->sockets = {Matrix::Identity(), Matrix::MakeTranslation(1.0f, 0.0f, 0.0f)};
    target->GetSpaceNode()->SetPosition({10.0f, 0.0f, 0.0f});
    SocketedObject outside("outside");

    EXPECT_FALSE(scene->BindObject(&outside, -1, target, 0)) << "not in the scene";
    // The target's node is at x 10 and its socket 1 lies 3 along z, which gives (10, 0, 3). The
    // bound object's socket 1 is 1 to the right of its node, so the node must go to (9, 0, 3).
    EXPECT_TRUE(scene->BindObject(bound, 1, target, 1));
    // Index -1 stands for the node itself, so this object lands on the target's own position.
    EXPECT_TRUE(scene->BindObject(plain, -1, target, -1));
    EXPECT_FALSE(scene->BindObject(target, -1, bound, -1)) << "the target of a binding is bound to nothing";
    scene->Update();
    // The bound object's socket 1 (one to the right of its node) lands on the target's socket 1.
    EXPECT_EQ(bound->GetSpaceNode()->GetWorldPosition(), Vector3(9.0f, 0.0f, 3.0f));
    EXPECT_EQ(plain->GetSpaceNode()->GetWorldPosition(), Vector3(10.0f, 0.0f, 0.0f));

    // An unbound object stays where the last update put it: the target moves on to x 20, this one
    // remains at 10.
    scene->UnbindObject(plain);
    target->GetSpaceNode()->SetPosition({20.0f, 0.0f, 0.0f});
    scene->Update();
    EXPECT_EQ(bound->GetSpaceNode()->GetWorldPosition(), Vector3(19.0f, 0.0f, 3.0f));
    EXPECT_EQ(plain->GetSpaceNode()->GetWorldPosition(), Vector3(10.0f, 0.0f, 0.0f));
    // A target that leaves the scene takes its bindings along.
    ASSERT_TRUE(scene->RemoveObject(target));
    EXPECT_EQ(scene->GetBindingCount(), 0u);
    scene->Update();
    // The target has left the scene, so the scene no longer looks after its node and it is
    // released here.
    target->GetSpaceNode()->Release();
}

// Three areas side by side along x, read from an irregular-chunk document: an indoor room, a yard and
// a closed (unreachable) one.
class ConvexAreaSceneTest : public SceneSettingsTest {
protected:
    void SetUp() override {
        // Builds one area 20 wide from minX and from -10 to 10 along z. The box has a height of 0
        // to 1, while the hull's points hold only x and z.
        const auto area = [](const char* name, float minX, bool indoor, bool unreachable) {
            const std::string low = std::to_string(minX), high = std::to_string(minX + 20.0f);
            return "<c>" + std::string(name) + "<boundingBox min=\"" + low + ",0,-10\" max=\"" + high +
                   ",1,10\"/><ConvexHull><p point=\"" + low + ",-10\"/><p point=\"" + high + ",-10\"/><p point=\"" +
                   high + ",10\"/><p point=\"" + low + ",10\"/></ConvexHull><inDoor>" + (indoor ? "true" : "false") +
                   "</inDoor><unreachConvex>" + (unreachable ? "true" : "false") + "</unreachConvex></c>";
        };
        // The stream is a temporary, so the file is closed and complete at the end of this
        // statement, before the scene reads it. The areas cover -10 to 10, 10 to 30 and 30 to 50
        // along x.
        std::ofstream(folder.Path() / "chunks.xml")
            << "<Chunks>" << area("room", -10.0f, true, false) << area("yard", 10.0f, false, false)
            << area("closed", 30.0f, false, true) << "</Chunks>";
        utils::XmlDocHandle doc;
        doc.CreateTextDoc();
        ASSERT_TRUE(doc->ParseText(R"(<R><ConvexScn enableIrregularChunk="true" irregularChunk="chunks.xml"/></R>)"));
        ASSERT_TRUE(scene->LoadConvexScn(*doc.Get()));
        ASSERT_EQ(scene->GetIrregularChunks().size(), 3u);
    }

    // Declared before the resource files, which are opened on its path and so need the folder to
    // exist first.
    zubo::testing::ScratchFolder folder{"scene-convex"};
    zubo::testing::ResFolderFiles files{folder.Path().c_str()};
};

TEST_F(ConvexAreaSceneTest, ActivityAndAreaNamesFollowTheEnabledAreas) {
    ForwardedStreaming streaming;
    EXPECT_TRUE(scene->CheckInActivityConvex({100.0f, 0.0f, 100.0f})) << "without a streaming unit";
    scene->SetStreamingUnit(&streaming);
    EXPECT_TRUE(scene->CheckInActivityConvex({5.0f, 0.0f, 5.0f}));
    // The point lies inside the third area, 30 to 50, but an unreachable area is disabled and
    // counts as no area.
    EXPECT_FALSE(scene->CheckInActivityConvex({40.0f, 0.0f, 0.0f})) << "a disabled area";
    EXPECT_FALSE(scene->CheckInActivityConvex({100.0f, 0.0f, 100.0f}));
    // With this state a point outside every area passes, though the same point failed while the
    // state was 2.
    streaming.state = 1;
    EXPECT_TRUE(scene->CheckInActivityConvex({100.0f, 0.0f, 100.0f}));
    // The height of 7 is above the box's top of 1, yet the area is found: the name depends on x
    // and z. The next point is in the disabled area and gives an empty name.
    EXPECT_EQ(scene->GetConvexAreaName({25.0f, 7.0f, 0.0f}), "yard");
    EXPECT_EQ(scene->GetConvexAreaName({45.0f, 0.0f, 0.0f}), "");
    scene->SetStreamingUnit(nullptr);
}

TEST_F(ConvexAreaSceneTest, AChangedAreaReachesTheGameModuleAsStringsAndInts) {
    python::testing::HostHarness harness;
    harness.files.Add("game.py",
                      "seen = []\n"
                      "def onConvexAreaChanged(previous, previous_flag, name, flag):\n"
                      "    seen.append(tuple(type(v).__name__ for v in (previous, previous_flag, name, flag)))\n"
                      "    seen.append((previous, previous_flag, name, flag))\n");
    ASSERT_TRUE(harness.Start());
    GetWorldServices().python = &python::Python::Instance();
    scene->SetCurrentConvexArea("room");
    // Setting the area already held makes no callback, so four calls give three callbacks, each
    // noting its types and then its values.
    scene->SetCurrentConvexArea("room");
    scene->SetCurrentConvexArea("yard");
    // A name that belongs to no loaded area is still stored and passed on, with the flag 0. The
    // flag is 1 for the indoor room and 0 for the yard and for the empty name at the start.
    scene->SetCurrentConvexArea("gone");
    EXPECT_EQ(python::testing::Eval("__import__('game').seen"),
              "[('str', 'int', 'str', 'int'), ('', 0, 'room', 1), ('str', 'int', 'str', 'int'), ('room', 1, 'yard', "
              "0), ('str', 'int', 'str', 'int'), ('yard', 0, 'gone', 0)]");
    EXPECT_EQ(scene->GetCurrentConvexArea(), "gone");
    // Cleared before the host shuts down, as the fixture's scene lives on after this body and must
    // not reach a stopped interpreter.
    GetWorldServices().python = nullptr;
    harness.Shutdown();
}

}  // namespace
}  // namespace zubo::world::testing
