/*
 * Tests how a scene's settings, triggers and mirrors become an XML description, by writing them,
 * checking the elements and attributes produced and loading the result into a second scene. The
 * fixture installs world units whose mirror factory records the mirrors it makes, so the mirrors
 * of the written scene can be compared with those of the scene read back. Smaller tests pin down
 * what is left out and the exact text of numbers; the last one draws random settings from a fixed
 * seed and sends them through saved files. Files saved to disk also go to xmllint, and in the last
 * test to Python's ElementTree, so separate tools read the text too.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engine/math3d/transform.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/world/model/xml_floats.h"
#include "engine/world/scene/scene.h"
#include "engine/world/scene/scene_trigger.h"
#include "engine/world/scene/trigger_event.h"
#include "engine/world/service/world.h"
#include "tests/engine/world/description_stand_ins.h"
#include "tests/engine/world/render_stand_in.h"
#include "tests/support/command_output.h"
#include "tests/support/res_folder_files.h"
#include "tests/support/recording_log.h"
#include "tests/support/temp_path.h"

namespace zubo::world {
namespace {

// A text document "Scene" with an empty "Global".
class WrittenDoc {
public:
    // The order matters: the text document has to exist before NewDocument names its root, and the
    // root before a child can be added to it.
    WrittenDoc() {
        handle.CreateTextDoc();
        handle->NewDocument("Scene");
        global.reset(handle->AddChild("Global"));
    }
    // The environment and the mirrors are written below Global, while cameras, navigation flags,
    // triggers and the point cloud go directly below the root. A test must hand each writer the
    // matching node, or the paths it checks afterwards will not match.
    utils::IXmlDoc& Root() { return *handle.Get(); }
    utils::IXmlDoc& Global() { return *global; }
    // GetNode gives null for a path that leads nowhere, and the temporary view holds the result
    // just for this comparison.
    bool Has(const char* path) { return XmlView{handle->GetNode(path)} != nullptr; }
    std::string Attribute(const char* path, const char* name) {
        std::string text;
        handle->GetAttrString(path, name, &text, "<none>");
        return text;
    }

    utils::XmlDocHandle handle;
    // Declared after the handle so that it is destroyed first: the view of the child goes while
    // the document it belongs to still exists.
    XmlView global;
};

// GoogleTest builds a new fixture for each test, so recorded mirrors start from index 0 and no
// written elements carry over. Members are destroyed in reverse order, so the scene goes before
// the installed units, and those before the mirror factory they point to.
class SceneWriterTest : public ::testing::Test {
protected:
    // The member initialisers run before this body, so the scene object already exists when the
    // units are installed. The mirrors come later, when a test loads or creates them.
    SceneWriterTest() {
        WorldUnits units = World::DefaultUnits();
        // Stores the address of a fixture member, which is why mirrors must outlive installed.
        units.mirrorFactory = &mirrors;
        installed = std::make_unique<testing::InstalledUnits>(units);
    }

    zubo::testing::EngineWideLog log;
    // The textures and mirrors the written descriptions name load again.
    testing::RenderStandIn renderer;
    testing::RecordingMirrorFactory mirrors;
    std::unique_ptr<testing::InstalledUnits> installed;
    std::unique_ptr<Scene> scene = std::make_unique<Scene>(1, 2, 3);
    WrittenDoc doc;
};

// Checks both sides of the rule for default settings: optional parts leave no element at all,
// while a fixed set under Global is written even when nothing was changed. WriteMirrors is not
// called here.
TEST_F(SceneWriterTest, AnEmptySceneWritesOnlyItsAlwaysWrittenElements) {
    scene->WriteEnvironment(doc.Global());
    scene->WritePresetCameras(doc.Root());
    scene->WriteNavigationFlags(doc.Root());
    scene->WriteTriggers(doc.Root());
    scene->WritePointCloud(doc.Root());
    for (const char* absent : {"Global/UserProperty", "Global/Fog", "Global/SceneRadiance", "Global/LightmapTintInfo",
                               "Global/DefaultEnvMap", "Global/PostProcess", "PresetCameras", "Triggers", "Detour",
                               "TerrainDetour", "PointCloud"}) {
        EXPECT_FALSE(doc.Has(absent)) << absent;
    }
    for (const char* present : {"Global/BackgroudColor", "Global/BakeInfoTex", "Global/AmbientLight", "Global/Cameras",
                                "Global/Background"}) {
        EXPECT_TRUE(doc.Has(present)) << present;
    }
    // The untouched values also fix the text forms: a colour is four decimal bytes, a switch is a
    // word, and a float has six decimals.
    EXPECT_EQ(doc.Attribute("Global/BackgroudColor", "Color"), "255,255,255,255");
    EXPECT_EQ(doc.Attribute("Global/BakeInfoTex", "enable_GI"), "false");
    EXPECT_EQ(doc.Attribute("Global/Cameras", "DefaultMaxZ"), "10000.000000");
}

TEST_F(SceneWriterTest, FogTypeOneWritesNoFog) {
    for (int32_t type : {1, 2, 3}) {
        // A new document for each type, because a Fog element written in one round would still be
        // found in the next.
        WrittenDoc written;
        scene->GetEnvironment().fog.type = type;
        scene->WriteEnvironment(written.Global());
        EXPECT_EQ(written.Has("Global/Fog"), type != 1) << type;
    }
}

// Each of pos, rot and scale is decided separately, and a difference as small as 0.00005 from the
// identity does not count as one. The cases change one part at a time and expect the other two to
// be absent.
TEST_F(SceneWriterTest, TransformsWriteOnlyWhatDiffersFromTheIdentity) {
    struct Case {
        math3d::Transform transform;
        std::string pos;
        std::string rot;
        std::string scale;
    };
    math3d::Transform moved;
    // The x value forces pos to be written. The tiny y value is then expected as 0.000000,
    // although six decimals could show 0.000050, so small translation components are flattened to
    // zero.
    moved.translation = {1.0f, 0.00005f, 0.0f};
    math3d::Transform turned;
    // A quarter turn in the upper left 2x2 block. The expected rot text lists the nine values row
    // by row with three decimals, so m[0][1] is the second number and m[1][0] the fourth.
    turned.rotation.m[0][0] = 0.0f;
    turned.rotation.m[0][1] = 1.0f;
    turned.rotation.m[1][0] = -1.0f;
    turned.rotation.m[1][1] = 0.0f;
    math3d::Transform scaled;
    // The 2.0 makes the whole scale worth writing, and the 1.00005 beside it then keeps its digits
    // as 1.000050. The same number alone, in nearIdentity, writes nothing.
    scaled.scale = {1.0f, 1.00005f, 2.0f};
    math3d::Transform nearIdentity;
    nearIdentity.scale = {1.00005f, 1.0f, 1.0f};
    const std::vector<Case> cases = {
        {math3d::Transform{}, "<none>", "<none>", "<none>"},
        {nearIdentity, "<none>", "<none>", "<none>"},
        {moved, "1.000000,0.000000,0.000000", "<none>", "<none>"},
        {turned, "<none>", "0.000,1.000,0.000,-1.000,0.000,0.000,0.000,0.000,1.000", "<none>"},
        {scaled, "<none>", "<none>", "1.000000,1.000050,2.000000"},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        WrittenDoc written;
        Scene::WriteTransform(cases[i].transform, written.Global());
        EXPECT_EQ(written.Attribute("Global", "pos"), cases[i].pos) << i;
        EXPECT_EQ(written.Attribute("Global", "rot"), cases[i].rot) << i;
        EXPECT_EQ(written.Attribute("Global", "scale"), cases[i].scale) << i;
    }
}

// Loads one trigger with five events of different types, writes it and checks the attributes, then
// loads the written document again. The first event leaves out value1, so it shows how an unset
// value passes through both directions.
TEST_F(SceneWriterTest, TriggerEventsWriteTheirSetValuesAndTheirTypesFields) {
    WrittenDoc source;
    source.handle->ParseText(R"(<R><Triggers><trigger name="gate" zone_type="2" pos="1,2,3" scale="2,2,4")"
                             R"( rot="0,1,0,-1,0,0,0,0,1"><e type="2" value0="5" value2="7")"
                             R"( value3="8" function="3" target="door"/><e type="9" start="1,2,3" end="4,5,6"/>)"
                             R"(<e type="10" area_sky_tex="sky.dds" sky_material="sky.mtg"/>)"
                             R"(<e type="11" water_height="2.5"/><e type="12" light_file="light.xml"/>)"
                             R"(</trigger></Triggers></R>)");
    scene->LoadTriggers(source.Root(), nullptr);
    // These must stop the test on failure, since the code below indexes into the trigger and its
    // events.
    ASSERT_EQ(scene->GetTriggers().size(), 1u);
    ASSERT_EQ(scene->GetTrigger(0)->GetEventCount(), 5u);
    scene->WriteTriggers(doc.Root());
    EXPECT_EQ(doc.Attribute("Triggers/trigger", "name"), "gate");
    EXPECT_EQ(doc.Attribute("Triggers/trigger", "zone_type"), "2");
    // Each event writes exactly these attributes, in this order.
    const std::vector<std::vector<std::pair<std::string, std::string>>> expected = {
        {{"target", "door"}, {"type", "2"}, {"function", "3"}, {"value0", "5"}, {"value2", "7"}, {"value3", "8"}},
        {{"type", "9"}, {"start", "1.000000,2.000000,3.000000"}, {"end", "4.000000,5.000000,6.000000"}},
        {{"type", "10"}, {"area_sky_tex", "sky.dds"}, {"sky_material", "sky.mtg"}},
        {{"type", "11"}, {"water_height", "2.500000"}},
        {{"type", "12"}, {"light_file", "light.xml"}},
    };
    ASSERT_EQ(doc.handle->GetChildCount("Triggers/trigger"), static_cast<int>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        XmlView event{doc.handle->GetChild("Triggers/trigger", static_cast<int>(i))};
        ASSERT_NE(event, nullptr);
        // Comparing the count first means that an extra attribute fails the test, for example a
        // value1="-1" on the first event.
        ASSERT_EQ(event->GetAttrCount(), static_cast<int>(expected[i].size())) << i;
        for (size_t a = 0; a < expected[i].size(); ++a) {
            char value[128];
            // Reading by index proves the order, and reading by name below proves that the value
            // sits under the right attribute. The null path makes GetAttrString look at the event
            // node itself.
            event->GetAttrByIndex(static_cast<int>(a), value, sizeof(value), "");
            std::string text;
            event->GetAttrString(nullptr, expected[i][a].first.c_str(), &text, "<none>");
            EXPECT_EQ(text, expected[i][a].second) << i << " " << expected[i][a].first;
            EXPECT_EQ(std::string(value), expected[i][a].second) << i << " " << a;
        }
    }

    zubo::testing::ScratchFolder folder("scene-writer-triggers");
    const std::string path = (folder.Path() / "triggers.scn").string();
    ASSERT_TRUE(doc.Root().SaveFile(path.c_str()));
    zubo::testing::CommandOutput(std::string(ZUBO_XMLLINT) + " --noout " + path);

    // Read back, the values that were set come again and the unset ones stay -1.
    Scene read(1, 2, 3);
    // Loads from the document in memory, not from the file saved above. That file is there for
    // xmllint.
    read.LoadTriggers(doc.Root(), nullptr);
    ASSERT_EQ(read.GetTriggers().size(), 1u);
    EXPECT_EQ(read.GetTrigger(0)->GetZoneType(), SceneTrigger::kSphereZone);
    // The placement comes back with the zone.
    const math3d::Transform& placement = read.GetTrigger(0)->GetPlacement();
    EXPECT_EQ(placement.translation, (Vector3{1, 2, 3}));
    EXPECT_EQ(placement.scale, (Vector3{2, 2, 4}));
    EXPECT_EQ(placement.rotation.m[0][1], 1.0f);
    EXPECT_EQ(placement.rotation.m[1][0], -1.0f);
    SceneTriggerEventRecord back;
    read.GetTrigger(0)->GetEvent(0)->Describe(back);
    // The second entry is the value1 that was never given. It is -1 after loading and is not
    // written as an attribute, so it is -1 again here.
    EXPECT_EQ(back.values, (std::array<int32_t, 4>{5, -1, 7, 8}));
    EXPECT_EQ(back.function, 3u);
    EXPECT_EQ(back.target, "door");
    scene.reset();
}

// One mirror has its settings filled in and the other has just a name, so both written and omitted
// settings make the round trip. The last row of the lake's Transform, 5,6,7,1, holds its position.
TEST_F(SceneWriterTest, MirrorsWriteTheirSettingsAndReadBack) {
    WrittenDoc source;
    source.handle->ParseText(
        R"(<Global><Mirrors><Mirror Name="lake" Quality="2" BackGround="bg.png" BackGroundProp="1,2,3,4")"
        R"( BackGroundMove="0.5,0,0,0" Transform="1,0,0,0,0,1,0,0,0,0,1,0,5,6,7,1")"
        R"( UUID="0000000A-0000000B-0000000C-ABCDEF01"/><Mirror Name="pond"/></Mirrors></Global>)");
    // The root of this source is itself Global, so it is passed directly. In the written document
    // Global lies below Scene and has to be looked up.
    scene->LoadMirrors(source.Root());
    scene->WriteMirrors(doc.Global());
    ASSERT_TRUE(doc.Has("Global/Mirrors"));
    // The first load recorded its two mirrors at indices 0 and 1. Those recorded from this index
    // on belong to the second scene.
    const size_t before = mirrors.made.size();
    Scene read(1, 2, 3);
    XmlView global{doc.handle->GetNode("Global")};
    read.LoadMirrors(*global);
    ASSERT_EQ(mirrors.made.size(), before + 2);
    for (size_t i = 0; i < 2; ++i) {
        const testing::RecordingMirror& written = *mirrors.made[i];
        const testing::RecordingMirror* back = nullptr;
        // Pairs the mirrors by name, so the test does not depend on the order in which the scene
        // writes them.
        for (size_t j = before; j < mirrors.made.size(); ++j) {
            if (mirrors.made[j]->GetName() == written.GetName()) {
                back = mirrors.made[j];
            }
        }
        ASSERT_NE(back, nullptr) << written.GetName();
        EXPECT_EQ(back->quality, written.quality);
        EXPECT_EQ(back->background, written.background);
        EXPECT_EQ(back->prop, written.prop);
        EXPECT_EQ(back->move, written.move);
        EXPECT_EQ(back->uuid, written.uuid);
        EXPECT_EQ(back->GetSpaceNode()->GetPosition(), written.GetSpaceNode()->GetPosition());
    }
    const std::string text = doc.Root().ToText();
    EXPECT_NE(text.find(R"(UUID="0000000A-0000000B-0000000C-ABCDEF01")"), std::string::npos) << text;
    EXPECT_EQ(text.find("BackGround=\"\""), std::string::npos) << "an unset background is not written";
}

TEST_F(SceneWriterTest, ThePointCloudIsWrittenInTheResourceFileSystemsForm) {
    zubo::testing::ScratchFolder folder("scene-writer-cloud");
    zubo::testing::ResFolderFiles files(folder.Path().c_str());
    scene->SetPointCloudPath("lightmap/cloud.pc");
    scene->WritePointCloud(doc.Root());
    std::string stored;
    files.resFiles.MakeRelativePath(stored, "lightmap/cloud.pc");
    // Without this check, an empty expected path would match an empty Path attribute and the
    // comparison would prove nothing.
    ASSERT_FALSE(stored.empty());
    EXPECT_EQ(doc.Attribute("PointCloud", "Path"), stored);
}

// The generator is taken by reference so that each call moves it on; a copy would return the same
// number again and again. The result lies from low up to, but not including, high.
float Random(std::mt19937& random, float low, float high) {
    return std::uniform_real_distribution<float>(low, high)(random);
}

// Settings of every kind the writer writes, drawn at random.
void Randomise(Scene& scene, std::mt19937& random, IMirrorFactory& mirrors) {
    SceneEnvironment& env = scene.GetEnvironment();
    auto word = [&random] { return static_cast<uint32_t>(random()); };
    // The second entry holds characters that XML must escape. Its key sorts after any "k" key, so
    // it is the last property, which the test later reads with rbegin.
    env.userProperties = {{"k" + std::to_string(random() % 100), "v" + std::to_string(random() % 100)},
                          {"weather", "rain & <wind>"}};
    env.backgroundColor = word();
    env.bakeTex.enableGI = (random() & 1) != 0;
    for (size_t i = 0; i < 4; ++i) {
        env.bakeTex.skyLightColor[i] = Random(random, -10, 10);
        env.bakeTex.globalAmbientColor[i] = Random(random, -10, 10);
    }
    for (auto& direction : env.radiance) {
        for (float& value : direction) {
            value = Random(random, -100, 100);
        }
    }
    env.ambientColor = word();
    env.tintColor = word();
    env.tintFactor = Random(random, 0.1f, 2);
    env.envMapPath = "env/sky" + std::to_string(random() % 10) + ".dds";
    env.postProcessConfig = "pp/" + std::to_string(random() % 10) + ".xml";
    FogInfo& fog = env.fog;
    // Gives 2 to 4 and skips 1, because that type writes no Fog element and there would be nothing
    // to read back.
    fog.type = 2 + static_cast<int32_t>(random() % 3);
    fog.culling = (random() & 1) != 0;
    fog.mode = static_cast<int32_t>(random() % 4);
    fog.SetColor(word());
    // The start is drawn below 500 and the end from 500 upwards, so the fog does not end before it
    // starts.
    fog.SetStart(Random(random, 0, 500));
    fog.end = Random(random, 500, 5000);
    fog.density = Random(random, 0, 1);
    fog.shaderDensity = Random(random, 0, 1);
    fog.exponent = Random(random, 0, 4);
    fog.SetHeight(Random(random, -50, 50));
    fog.custom1 = Random(random, 50, 500);
    fog.custom2 = Random(random, 0, 2);
    std::array<float, 16> camera;
    for (float& value : camera) {
        value = Random(random, -1000, 1000);
    }
    scene.SetPresetCamera(("cam" + std::to_string(random() % 100)).c_str(), camera);
    // Just this one of the two navigation switches is turned on, so the test can tell whether the
    // writer or the loader mixes them up.
    scene.SetTerrainNavigationSwitch(true);
    IMirror* mirror = mirrors.CreateMirror(("mirror_" + std::to_string(random() % 100)).c_str());
    scene.AddObject(mirror);
    mirror->SetQuality(static_cast<int32_t>(random() % 3));
    mirror->SetBackground(("bg" + std::to_string(random() % 10) + ".png").c_str());
    mirror->SetBackGroundProp({Random(random, -1, 1), Random(random, -1, 1), Random(random, -1, 1), 1});
    mirror->SetBackGroundMove({Random(random, -1, 1), 0, Random(random, -1, 1), 0});
    // The fixed words cover the ends of the range: 7 needs zero padding to 00000007, and
    // 0xFFFFFFFF uses all eight hex digits.
    mirror->SetUuid({static_cast<uint32_t>(random()), static_cast<uint32_t>(random()), 7, 0xFFFFFFFFu});
    mirror->GetSpaceNode()->SetPosition({Random(random, -100, 100), Random(random, -100, 100), 3});
    const float nearZ = Random(random, 0.1f, 2);
    const float farZ = Random(random, 100, 20000);
    // The clip distances come through the description only.
    WrittenDoc clip;
    const std::string text = "<Global><Cameras DefaultMinZ=\"" + std::to_string(nearZ) + "\" DefaultMaxZ=\"" +
                             std::to_string(farZ) + "\"/><BakeInfoTex/></Global>";
    clip.handle->ParseText(text.c_str());
    // LoadEnv also sets the environment from the short text, which would undo the random settings.
    // The copy is put back afterwards, and the clip distances remain because they are not part of
    // SceneEnvironment.
    const SceneEnvironment drawn = env;
    scene.LoadEnv(*clip.handle.Get(), "clip");
    env = drawn;
}

// Both pointers must have at least count floats behind them. The tolerance allows for the limited
// decimals in the text, and the label and index name the value that differs.
void ExpectNearArray(const float* a, const float* b, size_t count, const char* what) {
    for (size_t i = 0; i < count; ++i) {
        EXPECT_NEAR(a[i], b[i], 1e-3f) << what << " " << i;
    }
}

// Each round saves a random scene, loads the file into a new scene and compares the two. The paths
// and the expected Python lines are collected along the way, so the external tools run once after
// the last round.
TEST_F(SceneWriterTest, AWrittenDocumentReadsBackIntoEqualSettings) {
    zubo::testing::ScratchFolder folder("scene-writer");
    std::mt19937 random(97);
    std::string paths;
    std::string expectedPython;
    for (int round = 0; round < 8; ++round) {
        Scene written(1, 2, 3);
        // The mirror made by Randomise gets this index, and the one made by loading it back gets
        // the next.
        const size_t firstMirror = mirrors.made.size();
        Randomise(written, random, mirrors);
        WrittenDoc out;
        written.WriteMirrors(out.Global());
        written.WriteEnvironment(out.Global());
        written.WritePresetCameras(out.Root());
        written.WriteNavigationFlags(out.Root());
        const std::string path = (folder.Path() / ("scene" + std::to_string(round) + ".scn")).string();
        ASSERT_TRUE(out.Root().SaveFile(path.c_str()));
        paths += " " + path;
        // Four lines for each file, in the order in which the script below prints them. The
        // property value is taken from memory and not from the document, so it matches only if
        // ElementTree turns the escaped text back into "rain & <wind>".
        expectedPython += out.Attribute("Global/Fog", "Start") + "\n" +
                          out.Attribute("Global/BackgroudColor", "Color") + "\n" +
                          written.GetEnvironment().userProperties.rbegin()->second + "\n" +
                          out.Attribute("Global/Mirrors/Mirror", "UUID") + "\n";
        const SceneEnvironment& env = written.GetEnvironment();

        utils::XmlDocHandle in;
        in.CreateTextDoc();
        ASSERT_TRUE(in->LoadFile(path.c_str()));
        Scene read(1, 2, 3);
        XmlView global{in->GetNode("Global")};
        ASSERT_NE(global, nullptr);
        read.LoadEnv(*global, path.c_str());
        read.LoadPresetCameras(*in.Get());
        EXPECT_TRUE(read.LoadDetourSettings(*in.Get()));
        const SceneEnvironment& back = read.GetEnvironment();
        EXPECT_EQ(back.userProperties, env.userProperties);
        EXPECT_EQ(back.backgroundColor, env.backgroundColor);
        EXPECT_EQ(back.ambientColor, env.ambientColor);
        EXPECT_EQ(back.tintColor, env.tintColor);
        EXPECT_NEAR(back.tintFactor, env.tintFactor, 1e-5f);
        EXPECT_EQ(back.envMapPath, env.envMapPath);
        EXPECT_EQ(back.postProcessConfig, env.postProcessConfig);
        EXPECT_EQ(back.bakeTex.enableGI, env.bakeTex.enableGI);
        ExpectNearArray(back.bakeTex.skyLightColor.data(), env.bakeTex.skyLightColor.data(), 4, "sky light");
        ExpectNearArray(back.bakeTex.globalAmbientColor.data(), env.bakeTex.globalAmbientColor.data(), 4, "ambient");
        for (size_t i = 0; i < 6; ++i) {
            ExpectNearArray(back.radiance[i].data(), env.radiance[i].data(), 3, "radiance");
        }
        const FogInfo& fog = env.fog;
        const FogInfo& fogBack = back.fog;
        EXPECT_EQ(fogBack.type, fog.type);
        EXPECT_EQ(fogBack.mode, fog.mode);
        EXPECT_EQ(fogBack.culling, fog.culling);
        EXPECT_EQ(fogBack.color.saved.Pack(), fog.color.saved.Pack());
        const float fogValues[] = {fog.starts[0], fog.end,        fog.density, fog.shaderDensity,
                                   fog.exponent,  fog.heights[0], fog.custom1, fog.custom2};
        const float fogBackValues[] = {fogBack.starts[0], fogBack.end,        fogBack.density, fogBack.shaderDensity,
                                       fogBack.exponent,  fogBack.heights[0], fogBack.custom1, fogBack.custom2};
        ExpectNearArray(fogBackValues, fogValues, 8, "fog");
        float nearZ = 0;
        float farZ = 0;
        float nearBack = 0;
        float farBack = 0;
        written.GetCameraClip(nearZ, farZ);
        read.GetCameraClip(nearBack, farBack);
        EXPECT_NEAR(nearBack, nearZ, 1e-5f);
        // A wider tolerance than for the near distance, because the far one can reach 20000, where
        // neighbouring floats are already about 0.002 apart.
        EXPECT_NEAR(farBack, farZ, 1e-2f);
        // Equal sizes, together with each written name being found below, mean that both scenes
        // hold the same set of cameras.
        ASSERT_EQ(read.GetPresetCameras().size(), written.GetPresetCameras().size());
        for (const auto& [name, camera] : written.GetPresetCameras()) {
            std::array<float, 16> cameraBack{};
            ASSERT_TRUE(read.GetPresetCamera(name.c_str(), cameraBack)) << name;
            ExpectNearArray(cameraBack.data(), camera.data(), 16, "camera");
        }
        EXPECT_TRUE(read.GetTerrainNavigationSwitch());
        EXPECT_FALSE(read.GetNavigationSwitch());
        read.LoadMirrors(*global);
        ASSERT_EQ(mirrors.made.size(), firstMirror + 2);
        const testing::RecordingMirror& mirror = *mirrors.made[firstMirror];
        const testing::RecordingMirror& mirrorBack = *mirrors.made[firstMirror + 1];
        EXPECT_EQ(mirrorBack.GetName(), mirror.GetName());
        EXPECT_EQ(mirrorBack.quality, mirror.quality);
        EXPECT_EQ(mirrorBack.background, mirror.background);
        EXPECT_EQ(mirrorBack.uuid, mirror.uuid);
        ExpectNearArray(mirrorBack.prop.data(), mirror.prop.data(), 4, "mirror prop");
        ExpectNearArray(mirrorBack.move.data(), mirror.move.data(), 4, "mirror move");
        // Passes the address of x as an array of three, which relies on x, y and z lying next to
        // each other in the vector.
        ExpectNearArray(&mirrorBack.GetSpaceNode()->GetPosition().x, &mirror.GetSpaceNode()->GetPosition().x, 3,
                        "mirror position");
    }
    zubo::testing::CommandOutput(std::string(ZUBO_XMLLINT) + " --noout" + paths);
    // ElementTree reads the attributes the writer wrote.
    const std::string python = zubo::testing::CommandOutput(
        "python3 -c \"import sys, xml.etree.ElementTree as E\n"
        "for p in sys.argv[1:]:\n"
        "  g=E.parse(p).getroot().find('Global')\n"
        "  print(g.find('Fog').get('Start')); print(g.find('BackgroudColor').get('Color'))\n"
        "  print(g.find('UserProperty')[-1].get('value')); print(g.find('Mirrors')[0].get('UUID'))\"" +
        paths);
    EXPECT_EQ(python, expectedPython);
}

}  // namespace
}  // namespace zubo::world
