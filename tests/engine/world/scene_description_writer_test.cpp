/*
 * Scene settings are written into an XML document, and the tests check which elements and
 * attributes appear and that everything reads back equal. The smaller tests look at the document
 * in memory. The round trip draws random settings, saves them to a file, parses that file into a
 * second document, loads a second scene from it and compares the two scenes. Environment settings
 * go under the Global element, while preset cameras and navigation flags go on the root, both when
 * writing and when reading. At the end xmllint and Python's ElementTree parse the same files, so
 * the writer is not judged by the engine's own reader alone.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engine/math3d/transform.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/world/model/xml_floats.h"
#include "engine/world/scene.h"
#include "tests/support/command_output.h"
#include "tests/support/recording_log.h"
#include "tests/support/temp_path.h"

namespace zubo::world {
namespace {

// A text document "Scene" with an empty "Global".
class WrittenDoc {
public:
    // The order matters: CreateTextDoc gives the handle a document, NewDocument names its root,
    // and only then can a child be added. The view takes over the node that AddChild returns.
    WrittenDoc() {
        handle.CreateTextDoc();
        handle->NewDocument("Scene");
        global.reset(handle->AddChild("Global"));
    }
    utils::IXmlDoc& Root() { return *handle.Get(); }
    utils::IXmlDoc& Global() { return *global; }
    bool Has(const char* path) { return XmlView{handle->GetNode(path)} != nullptr; }
    std::string Attribute(const char* path, const char* name) {
        std::string text;
        handle->GetAttrString(path, name, &text, "<none>");
        return text;
    }

    // Declared before the view, so the view on Global is destroyed first and the document it
    // points into afterwards.
    utils::XmlDocHandle handle;
    XmlView global;
};

class SceneWriterTest : public ::testing::Test {
protected:
    // Declared before the scene, so it is in place while the scene is built and is still there
    // when the scene is destroyed.
    zubo::testing::EngineWideLog log;
    std::unique_ptr<Scene> scene = std::make_unique<Scene>(1, 2, 3);
    WrittenDoc doc;
};

TEST_F(SceneWriterTest, AnEmptySceneWritesOnlyItsAlwaysWrittenElements) {
    scene->WriteEnvironment(doc.Global());
    scene->WritePresetCameras(doc.Root());
    scene->WriteNavigationFlags(doc.Root());
    // Optional parts leave no element at all while they hold their defaults, whereas the list
    // below appears even for an untouched scene.
    for (const char* absent :
         {"Global/UserProperty", "Global/Fog", "Global/SceneRadiance", "Global/LightmapTintInfo",
          "Global/DefaultEnvMap", "Global/PostProcess", "PresetCameras", "Triggers", "Detour", "TerrainDetour"}) {
        EXPECT_FALSE(doc.Has(absent)) << absent;
    }
    for (const char* present : {"Global/BackgroudColor", "Global/BakeInfoTex", "Global/AmbientLight", "Global/Cameras",
                                "Global/Background"}) {
        EXPECT_TRUE(doc.Has(present)) << present;
    }
    EXPECT_EQ(doc.Attribute("Global/BackgroudColor", "Color"), "255,255,255,255");
    EXPECT_EQ(doc.Attribute("Global/BakeInfoTex", "enable_GI"), "false");
    // Floats are written with six decimals, so the default far distance of 10000 becomes this
    // exact text.
    EXPECT_EQ(doc.Attribute("Global/Cameras", "DefaultMaxZ"), "10000.000000");
}

TEST_F(SceneWriterTest, FogTypeOneWritesNoFog) {
    for (int32_t type : {1, 2, 3}) {
        // A new document for each type, because an element written for an earlier type would still
        // be found by Has.
        WrittenDoc written;
        scene->GetEnvironment().fog.type = type;
        scene->WriteEnvironment(written.Global());
        EXPECT_EQ(written.Has("Global/Fog"), type != 1) << type;
    }
}

TEST_F(SceneWriterTest, TransformsWriteOnlyWhatDiffersFromTheIdentity) {
    struct Case {
        math3d::Transform transform;
        std::string pos;
        std::string rot;
        std::string scale;
    };
    math3d::Transform moved;
    // The y of 0.00005 is expected as 0.000000, although six decimals could show it as 0.000050: a
    // translation component this close to zero is written as zero.
    moved.translation = {1.0f, 0.00005f, 0.0f};
    math3d::Transform turned;
    // A quarter turn about z. The expected text lists the matrix row by row with three decimals:
    // 0,1,0 then -1,0,0 then 0,0,1.
    turned.rotation.m[0][0] = 0.0f;
    turned.rotation.m[0][1] = 1.0f;
    turned.rotation.m[1][0] = -1.0f;
    turned.rotation.m[1][1] = 0.0f;
    math3d::Transform scaled;
    // The z of 2 makes the scale differ from the identity, and then all three components are
    // written as they are, so 1.00005 shows as 1.000050 and is not rounded to 1.
    scaled.scale = {1.0f, 1.00005f, 2.0f};
    math3d::Transform nearIdentity;
    // Off by 0.00005 in one component only, which counts as equal to the identity, so no scale
    // attribute is expected.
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
        // The attributes land on the element passed in, here Global itself, without a child
        // element for the transform.
        Scene::WriteTransform(cases[i].transform, written.Global());
        EXPECT_EQ(written.Attribute("Global", "pos"), cases[i].pos) << i;
        EXPECT_EQ(written.Attribute("Global", "rot"), cases[i].rot) << i;
        EXPECT_EQ(written.Attribute("Global", "scale"), cases[i].scale) << i;
    }
}

float Random(std::mt19937& random, float low, float high) {
    // The standard fixes the sequence of mt19937 but not how this distribution maps it to floats,
    // so one seed may draw different values with another standard library.
    return std::uniform_real_distribution<float>(low, high)(random);
}

// Settings of every kind the writer writes, drawn at random.
void Randomise(Scene& scene, std::mt19937& random) {
    SceneEnvironment& env = scene.GetEnvironment();
    auto word = [&random] { return static_cast<uint32_t>(random()); };
    // The second value holds characters that XML must escape. "weather" is also the last entry, in
    // insertion order and in key order alike, and the round trip relies on that when it takes the
    // last property.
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
    // Gives 2, 3 or 4. Type 1 is left out because it writes no fog element, and the fog fields
    // could not be compared after reading.
    fog.type = 2 + static_cast<int32_t>(random() % 3);
    fog.culling = (random() & 1) != 0;
    fog.mode = static_cast<int32_t>(random() % 4);
    fog.SetColor(word());
    // Start stays within 0 to 500 and end within 500 to 5000, so the fog does not start beyond its
    // end.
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
    scene.SetTerrainNavigationSwitch(true);
    const float nearZ = Random(random, 0.1f, 2);
    const float farZ = Random(random, 100, 20000);
    // The clip distances come through the description only.
    WrittenDoc clip;
    // The numbers pass through to_string, so the scene receives distances already rounded to six
    // decimals.
    const std::string text = "<Global><Cameras DefaultMinZ=\"" + std::to_string(nearZ) + "\" DefaultMaxZ=\"" +
                             std::to_string(farZ) + "\"/><BakeInfoTex/></Global>";
    clip.handle->ParseText(text.c_str());
    // LoadEnv reads into the same environment that was just filled, so the drawn settings are
    // copied first and put back after it. As env is a reference, the assignment changes the scene
    // itself.
    const SceneEnvironment drawn = env;
    scene.LoadEnv(*clip.handle.Get(), "clip");
    env = drawn;
}

void ExpectNearArray(const float* a, const float* b, size_t count, const char* what) {
    // The tolerance covers the trip through six-decimal text. Near 5000, the largest fog distance,
    // neighbouring floats lie about 0.0005 apart, so 0.001 leaves room for a step or two.
    for (size_t i = 0; i < count; ++i) {
        EXPECT_NEAR(a[i], b[i], 1e-3f) << what << " " << i;
    }
}

TEST_F(SceneWriterTest, AWrittenDocumentReadsBackIntoEqualSettings) {
    zubo::testing::ScratchFolder folder("scene-writer");
    // The fixed seed makes a failing round repeatable; the eight rounds share the generator, so
    // each draws different settings.
    std::mt19937 random(97);
    std::string paths;
    std::string expectedPython;
    for (int round = 0; round < 8; ++round) {
        Scene written(1, 2, 3);
        Randomise(written, random);
        WrittenDoc out;
        written.WriteEnvironment(out.Global());
        written.WritePresetCameras(out.Root());
        written.WriteNavigationFlags(out.Root());
        const std::string path = (folder.Path() / ("scene" + std::to_string(round) + ".scn")).string();
        ASSERT_TRUE(out.Root().SaveFile(path.c_str()));
        // Each path is preceded by a space, so the string can be appended directly to the command
        // lines after the loop.
        paths += " " + path;
        // Three lines per round, in the order in which the Python script prints them: fog start,
        // background colour, last user property.
        expectedPython += out.Attribute("Global/Fog", "Start") + "\n" +
                          out.Attribute("Global/BackgroudColor", "Color") + "\n" +
                          written.GetEnvironment().userProperties.rbegin()->second + "\n";
        const SceneEnvironment& env = written.GetEnvironment();

        utils::XmlDocHandle in;
        in.CreateTextDoc();
        ASSERT_TRUE(in->LoadFile(path.c_str()));
        Scene read(1, 2, 3);
        XmlView global{in->GetNode("Global")};
        ASSERT_NE(global, nullptr);
        // The reader mirrors the writer: LoadEnv gets the Global node, the two calls after it get
        // the root.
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
        // Only the first colour, start and height are compared, the ones Randomise sets through
        // SetColor, SetStart and SetHeight.
        EXPECT_EQ(fogBack.colors[0].Pack(), fog.colors[0].Pack());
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
        // Looser than the near distance, since floats close to 20000 are about 0.002 apart.
        EXPECT_NEAR(farBack, farZ, 1e-2f);
        // Equal counts, together with finding each written name below, rule out extra cameras in
        // the scene that was read.
        ASSERT_EQ(read.GetPresetCameras().size(), written.GetPresetCameras().size());
        for (const auto& [name, camera] : written.GetPresetCameras()) {
            std::array<float, 16> cameraBack{};
            ASSERT_TRUE(read.GetPresetCamera(name.c_str(), cameraBack)) << name;
            ExpectNearArray(cameraBack.data(), camera.data(), 16, "camera");
        }
        EXPECT_TRUE(read.GetTerrainNavigationSwitch());
        EXPECT_FALSE(read.GetNavigationSwitch());
    }
    // Runs after the loop, once for all eight files, while the scratch folder still exists. With
    // --noout xmllint parses without printing the documents.
    zubo::testing::CommandOutput(std::string(ZUBO_XMLLINT) + " --noout" + paths);
    // ElementTree reads the attributes the writer wrote.
    const std::string python = zubo::testing::CommandOutput(
        "python3 -c \"import sys, xml.etree.ElementTree as E\n"
        "for p in sys.argv[1:]:\n"
        "  g=E.parse(p).getroot().find('Global')\n"
        "  print(g.find('Fog').get('Start')); print(g.find('BackgroudColor').get('Color'))\n"
        "  print(g.find('UserProperty')[-1].get('value'))\"" +
        paths);
    // An exact text comparison: Python prints the attribute strings without converting them to
    // numbers, and the escaped property must come back as "rain & <wind>".
    EXPECT_EQ(python, expectedPython);
}

}  // namespace
}  // namespace zubo::world
