#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/utils/log_front.h"
#include "engine/world/space/camera.h"
#include "engine/world/space/i_camera.h"
#include "engine/world/space/i_dynamic_gi_store.h"
#include "engine/world/space/i_object_mgr.h"
#include "engine/world/model/xml_floats.h"
#include "engine/world/scene/scene.h"
#include "engine/world/space/space_object_kinds.h"
#include "engine/world/service/world.h"
#include "engine/world/space/world_services.h"
#include "tests/engine/world/description_stand_ins.h"
#include "tests/engine/world/render_stand_in.h"
#include "tests/engine/world/scene_description_fixture.h"
#include "tests/support/recording_log.h"
#include "tests/support/res_folder_files.h"
#include "tests/support/temp_path.h"
#include "visibility_files.inc"

namespace zubo::world {
namespace {

using testing::DescriptionDoc;

// Every case reads the text form and the binary form of the same description.
class SceneDescriptionTest : public ::testing::TestWithParam<bool> {
protected:
    bool HasLine(int32_t level, const std::string& text) const { return log.Has(level, text); }
    utils::IXmlDoc& Doc(const std::string& text) {
        EXPECT_TRUE(doc.Load(text, GetParam())) << text;
        return doc.Root();
    }
    // Wraps the fragments in a Global element and runs LoadEnv on it. The name town.scn is only
    // there to be repeated in messages, such as the warning about missing bake information.
    void LoadGlobal(const std::string& attributes, const std::string& children) {
        XmlView global{Doc("<Global " + attributes + ">" + children + "</Global>").GetNode(nullptr)};
        // Ends only this helper when it fails; the calling test goes on.
        ASSERT_NE(global, nullptr);
        scene->LoadEnv(*global, "town.scn");
    }
    const SceneEnvironment& Env() const { return scene->GetEnvironment(); }

    zubo::testing::EngineWideLog log;
    DescriptionDoc doc;
    // Loads the textures the descriptions name; it outlives the scene that holds them.
    testing::RenderStandIn renderer;
    std::unique_ptr<Scene> scene = std::make_unique<Scene>(1, 2, 3);
};

INSTANTIATE_TEST_SUITE_P(Forms, SceneDescriptionTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Binary" : "Text"; });

TEST_P(SceneDescriptionTest, BackgroundColourTextsAndTheLegacyColour) {
    struct Case {
        std::string attributes;
        std::string children;
        uint32_t background;
    };
    // Colour texts list alpha, red, green, blue and need all four parts, otherwise the result is
    // white. The old attribute is a decimal number with red in its lowest byte and its alpha is
    // taken as full: 255 is red, and 16711680, which is 0xFF0000, is blue. With neither the
    // background is opaque black.
    const std::vector<Case> cases = {
        {"", R"(<BackgroudColor Color="255,0,128,255"/>)", 0xFF0080FFu},
        {"", R"(<BackgroudColor Color="1,2,3"/>)", 0xFFFFFFFFu},
        {"", R"(<BackgroudColor/>)", 0xFFFFFFFFu},
        {R"(BackGroundColor="255")", "", 0xFFFF0000u},
        {R"(BackGroundColor="16711680")", "", 0xFF0000FFu},
        {"", "", 0xFF000000u},
    };
    // All cases share one scene, so each load also has to replace the colour the one before it
    // left.
    for (const Case& c : cases) {
        LoadGlobal(c.attributes, c.children);
        EXPECT_EQ(Env().backgroundColor, c.background) << c.attributes << c.children;
    }
}

TEST_P(SceneDescriptionTest, FogBandsAndTheTypeRule) {
    LoadGlobal("", R"(<AmbientLight Color="255,1,2,3"/>)"
                   R"(<Fog Type="3" Density="0.25" ShaderDensity="0.5" HeightStartDis="9.5" Start="5.5")"
                   R"( Color="255,255,0,0" Custom0="2.5" End="80.5" Culling="true"/>)");
    const FogInfo& fog = Env().fog;
    EXPECT_EQ(Env().ambientColor, 0xFF010203u);
    EXPECT_EQ(fog.type, 3);
    EXPECT_FLOAT_EQ(fog.density, 0.25f);
    EXPECT_FLOAT_EQ(fog.heightStartDistance, 0.0f);  // type 3 never reads it
    EXPECT_TRUE(fog.culling);
    EXPECT_FLOAT_EQ(fog.end, 80.5f);
    // A single Start fills all four bands, and Custom0 does the same for the heights.
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(fog.starts[i], 5.5f) << i;
        EXPECT_FLOAT_EQ(fog.heights[i], 2.5f) << i;
    }
    // The colour is written to every stage of its blend, so none of them still holds an older
    // value. The text 255,255,0,0 is opaque red.
    for (const ColorF& stage : {fog.color.saved, fog.color.from, fog.color.to, fog.color.current})
        EXPECT_EQ(stage, ColorF(1, 0, 0, 1));
    // Not named in the description, so this is its default.
    EXPECT_FLOAT_EQ(fog.custom3, 1.0f);

    // The same attribute with type 2 is read, in contrast to type 3 above.
    LoadGlobal("", R"(<AmbientLight/><Fog Type="2" HeightStartDis="9.5" ShaderDensity="0.75"/>)");
    EXPECT_FLOAT_EQ(Env().fog.heightStartDistance, 9.5f);
    EXPECT_FLOAT_EQ(Env().fog.shaderDensity, 0.75f);
}

TEST_P(SceneDescriptionTest, ABandWithAControlValueAboveZeroChangesItsFirstValueOnly) {
    // A value above zero marks a band or colour as under control. Loading then changes only
    // starts[0] and the saved colour, while the other bands and the colour in use stay as they
    // were.
    scene->GetEnvironment().fog.startControl = 1.0f;
    scene->GetEnvironment().fog.color.duration = 1.0f;
    LoadGlobal("", R"(<AmbientLight/><Fog Start="5.5" Color="255,255,0,0"/>)");
    const FogInfo& fog = Env().fog;
    EXPECT_FLOAT_EQ(fog.starts[0], 5.5f);
    EXPECT_FLOAT_EQ(fog.starts[1], 0.0f);
    EXPECT_EQ(fog.color.saved, ColorF(1, 0, 0, 1));
    EXPECT_EQ(fog.color.current, ColorF(1, 1, 1, 1));
}

TEST_P(SceneDescriptionTest, WithoutAmbientLightTheFogElementIsIgnored) {
    // Without AmbientLight the old attributes of Global apply, with red in the lowest byte: 65280
    // is 0x00FF00, green, and 255 is red. Type and Start of the Fog element have no effect, so the
    // type stays 1.
    LoadGlobal(R"(AmbientColor="65280" FogColor="255")", R"(<Fog Type="4" Start="7.5"/>)");
    EXPECT_EQ(Env().ambientColor, 0xFF00FF00u);
    EXPECT_EQ(Env().fog.type, 1);
    EXPECT_FLOAT_EQ(Env().fog.starts[0], 0.0f);
    EXPECT_EQ(Env().fog.color.saved, ColorF(1, 0, 0, 1));
}

TEST_P(SceneDescriptionTest, AmbientLightWithoutFogReadsTheGlobalFogAttributes) {
    LoadGlobal(R"(FogStart="3.5" FogMinHeight="1.5" FogMaxHeight="8.5" FogEnd="99.5")", "<AmbientLight/>");
    // The type is 2 although nothing in the description names one. FogMinHeight goes to the
    // heights of the bands and FogMaxHeight to custom1.
    EXPECT_EQ(Env().fog.type, 2);
    EXPECT_FLOAT_EQ(Env().fog.starts[3], 3.5f);
    EXPECT_FLOAT_EQ(Env().fog.heights[2], 1.5f);
    EXPECT_FLOAT_EQ(Env().fog.custom1, 8.5f);
    EXPECT_FLOAT_EQ(Env().fog.end, 99.5f);
}

TEST_P(SceneDescriptionTest, UserPropertiesKeepTheLaterOfTwoKeys) {
    LoadGlobal("", R"(<UserProperty><Property key="weather" value="rain"/><Property key="" value="x"/>)"
                   R"(<Property key="empty" value=""/><Property key="weather" value="snow"/></UserProperty>)");
    // A property with an empty key or an empty value is dropped, so only "weather" is left, with
    // its later value.
    const std::map<std::string, std::string> expected = {{"weather", "snow"}};
    EXPECT_EQ(Env().userProperties, expected);
}

TEST_P(SceneDescriptionTest, SettingsItemsAndTheirAbsence) {
    LoadGlobal("", R"(<Skybox path="sky/day.dds"/><ShadowAlpha value="0.5"/>)"
                   R"(<BakeInfoTex enable_GI="true" sky_light_color="1,0.5,0.25,1"/>)"
                   R"(<PostProcess config="pp/town.xml"/><LightmapTintInfo TintColor="255,10,20,30" TintFactor="0.5"/>)"
                   R"(<IrradianceMap Tex0="a_cube.dds"/><APEXClothing VelocitySize="2.5" AdaptionFrequency="4.5"/>)"
                   R"(<Background TextureFile="bg.png"/><SceneRadiance PX="1,2,3" NZ="4,5,6"/>)"
                   R"(<Wind WindStrength="1.5" WindFreq="0.5"/>)");
    EXPECT_EQ(scene->GetSkyBoxPath(), "sky/day.dds");
    EXPECT_FLOAT_EQ(scene->GetEnvironmentShadowAlpha(), 0.5f);
    EXPECT_TRUE(Env().bakeTex.enableGI);
    EXPECT_FLOAT_EQ(Env().bakeTex.skyLightColor[2], 0.25f);
    EXPECT_EQ(Env().postProcessConfig, "pp/town.xml");
    // The parts 10, 20 and 30 are 0A, 14 and 1E in hexadecimal, behind the alpha of 255.
    EXPECT_EQ(Env().tintColor, 0xFF0A141Eu);
    EXPECT_FLOAT_EQ(Env().tintFactor, 0.5f);
    EXPECT_EQ(Env().irradianceMaps[0], "a_cube.dds");
    // Each cloth attribute has a fixed place in the array: VelocitySize is 1 and AdaptionFrequency
    // is 5.
    EXPECT_FLOAT_EQ(Env().cloth[1], 2.5f);
    EXPECT_FLOAT_EQ(Env().cloth[5], 4.5f);
    EXPECT_EQ(Env().backgroundTexture, "bg.png");
    // The six directions run from PX at 0 to NZ at 5, each with three channels.
    EXPECT_FLOAT_EQ(Env().radiance[0][2], 3.0f);
    EXPECT_FLOAT_EQ(Env().radiance[5][0], 4.0f);
    EXPECT_FLOAT_EQ(Env().windStrength, 1.5f);
    // Asked before the empty load below, which writes this very line.
    EXPECT_FALSE(HasLine(common::kLogLevelWarning, "[WARNING] env without bakeinfo, forget to update town.scn ?"));

    // An empty Global puts most settings back to their defaults: an empty post-process path, a
    // white tint of factor 0 and no radiance. Bake settings are the exception and stay.
    LoadGlobal("", "");
    EXPECT_TRUE(HasLine(common::kLogLevelWarning, "[WARNING] env without bakeinfo, forget to update town.scn ?"));
    EXPECT_EQ(Env().postProcessConfig, "");
    EXPECT_EQ(Env().tintColor, 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(Env().tintFactor, 0.0f);
    EXPECT_FLOAT_EQ(Env().radiance[0][2], 0.0f);
    EXPECT_TRUE(Env().bakeTex.enableGI);  // kept when absent
}

TEST(SceneIrradianceName, TheExtensionIsReplacedWhole) {
    // Only a dot in the last part of the path, with a name before it, starts an extension. So
    // sky.hdr.dds loses just .dds, while the dot in env.d and the leading dot of .dds do not count
    // and give an empty name.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"env/sky.dds", "env/sky_irrad.sh"},
        {"env/sky.png", "env/sky_irrad.sh"},
        {"env/sky.hdr.dds", "env/sky.hdr_irrad.sh"},
        {"env/sky", ""},
        {"env.d/sky", ""},
        {".dds", ""},
    };
    for (const auto& [path, expected] : cases) {
        EXPECT_EQ(IrradianceFileName(path), expected) << path;
    }
}

TEST_P(SceneDescriptionTest, TheEnvironmentMapsIrradianceMatrices) {
    zubo::testing::ScratchFolder folder("scene-irradiance");
    std::filesystem::create_directories(folder.Path() / "env");
    // Red is the identity, green is all twos and blue is left out, so the three results can be
    // told apart. Entry 5 is on the diagonal of the identity, and the absent blue matrix reads as
    // zero.
    std::ofstream(folder.Path() / "env" / "sky_irrad.sh")
        << R"(<SH R="1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1" G="2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2"/>)";
    std::ofstream(folder.Path() / "env" / "bad_irrad.sh") << "<SH";
    zubo::testing::ResFolderFiles files(folder.Path().c_str());
    // HasLine searches the fixture's log, while the folder files carry a log of their own, so the
    // engine is pointed back at this one. It is detached again at the end of the test.
    common::SetEngineLog(&log);
    LoadGlobal("", R"(<DefaultEnvMap Tex="env/sky.png"/>)");
    EXPECT_EQ(Env().envMapPath, "env/sky.png");
    EXPECT_FLOAT_EQ(Env().irradiance[0][5], 1.0f);
    EXPECT_FLOAT_EQ(Env().irradiance[1][15], 2.0f);
    EXPECT_FLOAT_EQ(Env().irradiance[2][0], 0.0f);

    LoadGlobal("", R"(<DefaultEnvMap Tex="env/none.dds"/>)");
    EXPECT_TRUE(HasLine(common::kLogLevelError, "[ERROR] Prefiltered Environment map SH not found env/none_irrad.sh"));
    LoadGlobal("", R"(<DefaultEnvMap Tex="env/bad.dds"/>)");
    EXPECT_TRUE(HasLine(common::kLogLevelError, "[ERROR] Prefiltered Environment map SH not valid env/bad_irrad.sh"));
    LoadGlobal("", R"(<DefaultEnvMap Tex="env/sky"/>)");
    EXPECT_TRUE(HasLine(common::kLogLevelError, "[ERROR] Prefiltered Environment map not valid env/sky"));
    LoadGlobal("", R"(<DefaultEnvMap Tex=""/>)");
    EXPECT_TRUE(HasLine(common::kLogLevelError, "[ERROR] Path of Prefiltered Environment map is empty"));
    EXPECT_FLOAT_EQ(Env().irradiance[0][5], 1.0f);  // failures keep the matrices
    common::SetEngineLog(nullptr);
}

// Notes the maps and radiance handed to it.
class RecordingGiStore final : public IDynamicGiStore {
public:
    // Copies the bytes by their size, so zeros in the data are kept and nothing points into the
    // caller's buffer afterwards.
    void LoadMap(const void* data, size_t size) override { maps.emplace_back(static_cast<const char*>(data), size); }
    void SetRadiance(const std::array<std::array<float, 3>, 6>& given) override { radiance.push_back(given); }
    std::vector<std::string> maps;
    std::vector<std::array<std::array<float, 3>, 6>> radiance;
};

TEST_P(SceneDescriptionTest, TheDynamicGiStoreGetsItsMapAndTheRadiance) {
    zubo::testing::ScratchFolder folder("scene-gi");
    std::filesystem::create_directories(folder.Path() / "gi");
    std::ofstream(folder.Path() / "gi" / "dynamicGiMap.bin") << "GIMAP";
    zubo::testing::ResFolderFiles files(folder.Path().c_str());
    common::SetEngineLog(&log);
    RecordingGiStore store;
    scene->SetDynamicGiStore(&store);
    LoadGlobal("", R"(<DynamicGiMap Path="gi"/><SceneRadiance NX="1,2,3"/>)");
    EXPECT_EQ(store.maps, std::vector<std::string>{"GIMAP"});
    ASSERT_EQ(store.radiance.size(), 1u);
    // Index 1 is NX.
    EXPECT_EQ(store.radiance[0][1], (std::array<float, 3>{1, 2, 3}));
    LoadGlobal("", R"(<DynamicGiMap Path="none"/>)");
    EXPECT_TRUE(HasLine(common::kLogLevelError, "[ERROR] can't find dynamic gi map file:none/dynamicGiMap.bin"));
    // The radiance is handed over on every load, even when the map file is missing, and is all
    // zero when SceneRadiance is absent.
    ASSERT_EQ(store.radiance.size(), 2u);
    EXPECT_EQ(store.radiance[1][1], (std::array<float, 3>{}));
    common::SetEngineLog(nullptr);
}

// The scene's own map: a file of no volumes loads, the radiance becomes its default cube, and the scene's
// default-radiance operations reach it.
TEST_P(SceneDescriptionTest, TheScenesOwnMapTakesTheFileAndTheDefaultRadiance) {
    zubo::testing::ScratchFolder folder("scene-own-gi");
    std::filesystem::create_directories(folder.Path() / "gi");
    // Written with an explicit length, because the stream operator would stop at the first zero
    // byte and leave an empty file.
    std::ofstream(folder.Path() / "gi" / "dynamicGiMap.bin", std::ios::binary).write("\0\0\0\0\0\0\0\0", 8);
    zubo::testing::ResFolderFiles files(folder.Path().c_str());
    DynamicGIMap& map = *scene->GetDynamicGIMap();
    AmbientBlock cube;
    // Filled with -1 so that an entry the getter leaves unwritten would show.
    cube.fill(-1.0f);
    LoadGlobal("", R"(<DynamicGiMap Path="gi"/><SceneRadiance PX="1,0.5,0"/>)");
    EXPECT_TRUE(map.IsLoaded());
    scene->GetDefaultRadianceCube(cube);
    EXPECT_EQ(cube, (AmbientBlock{1, 0.5f, 0}));
    // Without the child the default is all zero.
    LoadGlobal("", "");
    scene->GetDefaultRadianceCube(cube);
    EXPECT_EQ(cube, AmbientBlock{});
    // The packed colours hold red, green and blue below a top byte that is ignored: the second has
    // zero there and still gives 128/255 in green.
    scene->SetDefaultRadiance({0xFFFF0000u, 0x00008000u, 0x80000033u, 0, 0, 0xFFFFFFFFu});
    scene->GetDefaultRadianceCube(cube);
    // Three channels for each of six directions. Green of the second lands at 4, blue of the
    // third, 0x33 or 51, at 8, and the white of the sixth at 15 to 17.
    const AmbientBlock expected = {1, 0, 0, 0, 128 / 255.0f, 0, 0, 0, 51 / 255.0f, 0, 0, 0, 0, 0, 0, 1, 1, 1};
    for (size_t i = 0; i < cube.size(); ++i)
        EXPECT_FLOAT_EQ(cube[i], expected[i]) << i;
    EXPECT_FLOAT_EQ(Env().radiance[1][1], 128 / 255.0f) << "the scene's own colours follow";
    // Asks the map itself, to show that the new colours were passed on and not only kept in the
    // scene.
    map.GetDefaultCube(cube);
    EXPECT_FLOAT_EQ(cube[15], 1.0f);
}

TEST_P(SceneDescriptionTest, EnvironmentAndIrradianceMapsAreTheRenderersTextures) {
    LoadGlobal("", R"(<DefaultEnvMap Tex="env/sky.dds"/><IrradianceMap Tex0="env/day_cube.dds" Tex1="env/flat.dds"/>)");
    ASSERT_NE(scene->GetEnvironmentMap(), nullptr);
    EXPECT_STREQ(scene->GetEnvironmentMap()->GetName(), "env/sky.dds");
    // The first request is for the environment map, noted as name, mip count and type: -3 mips and
    // type 0.
    EXPECT_EQ(renderer.texturesLoaded[0], "env/sky.dds -3 0");
    ASSERT_NE(scene->GetIrradianceMap(0), nullptr);
    EXPECT_STREQ(scene->GetIrradianceMap(0)->GetName(), "env/day_cube.dds");
    // A slot whose texture has the wrong type stays empty instead of holding a flat map.
    EXPECT_EQ(scene->GetIrradianceMap(1), nullptr);
    EXPECT_TRUE(HasLine(common::kLogLevelError, "[ERROR] irradiancemap not cubemap env/flat.dds"));
    EXPECT_EQ(renderer.liveTextures, 2) << "the map that is no cube map is released at once";

    // The renderer returns null for names with "missing" in them. A failed load is logged, and the
    // textures and the path from the load before stay in use.
    LoadGlobal("", R"(<DefaultEnvMap Tex="env/missing.dds"/><IrradianceMap Tex0="env/missing_cube.dds"/>)");
    EXPECT_TRUE(HasLine(common::kLogLevelError, "[ERROR] Prefiltered Environment map not valid env/missing.dds"));
    EXPECT_TRUE(HasLine(common::kLogLevelError, "[ERROR] irradiancemap not valid env/missing_cube.dds"));
    EXPECT_STREQ(scene->GetEnvironmentMap()->GetName(), "env/sky.dds");
    EXPECT_STREQ(scene->GetIrradianceMap(0)->GetName(), "env/day_cube.dds");
    EXPECT_EQ(Env().envMapPath, "env/sky.dds");
    scene.reset();
    // The scene gives up its references when it is destroyed, so no texture is left counted.
    EXPECT_EQ(renderer.liveTextures, 0);
}

TEST_P(SceneDescriptionTest, TheSkyModuleTakesNubelElseTheSkyElementMakesASkyBox) {
    testing::RecordingSkyBoxFactory skies;
    WorldUnits units = World::DefaultUnits();
    units.skyBoxFactory = &skies;
    // Declared after the factory it installs, so the units are put back before the factory goes.
    testing::InstalledUnits installed(units);
    {
        testing::RecordingSkyModule module(true);
        // The module accepts the weather, so the Sky element beside it makes no sky box.
        LoadGlobal("", R"(<Nubel Weather="rain"/><Sky Path="sky/a.gim"/>)");
        EXPECT_EQ(module.skies, std::vector<std::string>{"rain"});
        EXPECT_EQ(module.scenes, std::vector<Scene*>{scene.get()});
        EXPECT_TRUE(skies.made.empty());
    }
    {
        testing::RecordingSkyModule refusing(false);
        // This module is asked as well but declines, and the scene falls back to the Sky element.
        LoadGlobal("", R"(<Nubel/><Sky Path="sky/a.gim" Scalar="2.5"/>)");
        EXPECT_EQ(refusing.skies.size(), 1u);
    }
    ASSERT_EQ(skies.made.size(), 1u);
    EXPECT_EQ(scene->GetSkyBox(), skies.made[0]);
    EXPECT_EQ(skies.made[0]->offset, (Vector3{0, -500, 0}));
    EXPECT_FLOAT_EQ(skies.made[0]->scale, 2.5f);
    // An offset unlike the default, so that the next sky box can only have it by taking it over.
    skies.made[0]->offset = {1, 2, 3};
    LoadGlobal("", R"(<Sky Path="sky/b.gim"/>)");
    ASSERT_EQ(skies.made.size(), 2u);
    EXPECT_EQ(scene->GetSkyBox(), skies.made[1]);
    EXPECT_EQ(skies.made[1]->offset, (Vector3{1, 2, 3})) << "the new sky box keeps the old one's offset";
    // Without a Path no new sky box is made; the settings are read into the present one.
    LoadGlobal("", R"(<Sky Scalar="3.5"/>)");
    EXPECT_FLOAT_EQ(skies.made[1]->scale, 3.5f);
    skies.nextLoads = false;
    LoadGlobal("", R"(<Sky Path="sky/broken.gim" Scalar="9.5"/>)");
    EXPECT_EQ(scene->GetSkyBox(), skies.made[1]) << "a sky that fails to load keeps the old one";
    EXPECT_FLOAT_EQ(skies.made[1]->scale, 3.5f) << "and the broken element's settings do not reach it";
    // The new sky is loaded before the old one is released, so a failed load can leave the old one
    // in place. The second "read sky/b.gim" comes from the element without a path, and the broken
    // sky is released without ever being read.
    const testing::Journal expected = {"load sky/a.gim",      "read sky/a.gim",        "load sky/b.gim",
                                       "release sky/a.gim",   "read sky/b.gim",        "read sky/b.gim",
                                       "load sky/broken.gim", "release sky/broken.gim"};
    EXPECT_EQ(skies.journal, expected);
    // The kept sky goes with the scene, before its factory.
    scene.reset();
    EXPECT_EQ(skies.journal.back(), "release sky/b.gim");
}

TEST_P(SceneDescriptionTest, TheRegionVisibilityMapIsReadFromItsFile) {
    zubo::testing::ScratchFolder folder("scene-vismap");
    std::filesystem::create_directories(folder.Path() / "vis");
    std::filesystem::create_directories(folder.Path() / "bad");
    std::filesystem::copy_file(std::string(kVisibilityFixtureDir) + "/cgivismap.bin",
                               folder.Path() / "vis" / "cgivismap.bin");
    std::ofstream(folder.Path() / "bad" / "cgivismap.bin") << "VISMAP";  // shorter than a header
    zubo::testing::ResFolderFiles files(folder.Path().c_str());
    common::SetEngineLog(&log);
    LoadGlobal("", R"(<CgiVisibilityMap Path="vis"/>)");
    ASSERT_NE(scene->GetVisibilityMap(), nullptr);
    // Kept for comparison by address, which tells a kept map from an equal one loaded again.
    CgiVisibilityMap* first = scene->GetVisibilityMap();
    EXPECT_EQ(first->GetRegions().size(), 2u);
    LoadGlobal("", R"(<CgiVisibilityMap Path="none"/>)");
    EXPECT_TRUE(HasLine(common::kLogLevelError, "[ERROR] can't find visibility map file:none/cgivismap.bin"));
    LoadGlobal("", R"(<CgiVisibilityMap Path="bad"/>)");
    EXPECT_TRUE(HasLine(common::kLogLevelError, "[ERROR] invalid visibility data file!!"));
    EXPECT_EQ(scene->GetVisibilityMap(), first) << "a missing or damaged file keeps the map";
    LoadGlobal("", R"(<CgiVisibilityMap Path="vis"/>)");
    ASSERT_NE(scene->GetVisibilityMap(), nullptr);
    // Asks the scene again and does not use the first pointer, since that map has just been
    // replaced.
    EXPECT_EQ(scene->GetVisibilityMap()->GetRegions().size(), 2u) << "a new load replaces the map";
    common::SetEngineLog(nullptr);
}

// Lights and mirrors are made by recording factories and hung below the scene's default node.
// Lights come in three loads so that the shadow flag can be followed between them; one mirror is
// complete, one is refused and one is nearly bare.
TEST_P(SceneDescriptionTest, LightsAndMirrorsOfGlobalJoinDefaultScene) {
    testing::RecordingLightFactory lights;
    testing::RecordingMirrorFactory mirrors;
    mirrors.refused = {"broken"};
    WorldUnits units = World::DefaultUnits();
    units.lightFactory = &lights;
    units.mirrorFactory = &mirrors;
    testing::InstalledUnits installed(units);
    scene->LoadLights(Doc(R"(<Global><Lights><L Type="1"/><L Type="7"/></Lights></Global>)"));
    EXPECT_FALSE(scene->GetLightsCastShadow());
    scene->LoadLights(Doc(R"(<Global><Lights><L Type="3" Usage="9"/></Lights></Global>)"));
    EXPECT_TRUE(scene->GetLightsCastShadow());
    scene->LoadLights(Doc(R"(<Global><Lights><L Type="2"/></Lights></Global>)"));
    EXPECT_TRUE(scene->GetLightsCastShadow()) << "never cleared";
    // All four light elements reach the factory with the default node as parent, although the
    // object manager ends up with three lights.
    EXPECT_EQ(lights.parents, std::vector<SpaceNode*>(4, scene->GetDefaultNode()));
    EXPECT_EQ(scene->GetObjectMgr(kLightObject)->GetCount(), 3);

    // Longer than the 63 characters a mirror name keeps.
    const std::string longName(70, 'm');
    scene->LoadMirrors(Doc(R"(<Global><Mirrors><Mirror Name="lake" Quality="2" BackGround="bg.png")"
                           R"( BackGroundProp="1,2,3,4" Transform="1,0,0,0,0,1,0,0,0,0,1,0,5,6,7,1")"
                           R"( UUID="0000000A-0000000B-0000000C-0000000D"/><Mirror Name="broken"/>)"
                           R"(<Mirror Name=")" +
                           longName + R"(" UUID="12-34"/></Mirrors></Global>)"));
    // The refused mirror is in this list because its name was offered to the factory; it is absent
    // from the made mirrors and from the count at the end.
    EXPECT_EQ(mirrors.names, (std::vector<std::string>{"lake", "broken", std::string(63, 'm')}));
    EXPECT_TRUE(HasLine(common::kLogLevelError, "[ERROR] Load mirror failed!"));
    ASSERT_EQ(mirrors.made.size(), 2u);
    const testing::RecordingMirror& lake = *mirrors.made[0];
    EXPECT_EQ(lake.quality, 2);
    EXPECT_EQ(lake.background, "bg.png");
    EXPECT_EQ(lake.prop, (std::array<float, 4>{1, 2, 3, 4}));
    EXPECT_EQ(lake.move, (std::array<float, 4>{}));
    // Each of the four groups is a hexadecimal number: 0000000A is 10 and 0000000D is 13.
    EXPECT_EQ(lake.uuid, (IMirror::Uuid{10, 11, 12, 13}));
    ASSERT_NE(lake.GetSpaceNode(), nullptr);
    EXPECT_EQ(lake.GetSpaceNode()->GetParent(), scene->GetDefaultNode());
    // The translation is in elements 12 to 14 of the row of sixteen.
    EXPECT_EQ(lake.GetSpaceNode()->GetPosition(), (Vector3{5, 6, 7}));
    const testing::RecordingMirror& plain = *mirrors.made[1];
    // With no attributes given, quality is -1 and the background properties are 1, 0, 0, 1.
    EXPECT_EQ(plain.quality, -1);
    EXPECT_EQ(plain.prop, (std::array<float, 4>{1, 0, 0, 1}));
    EXPECT_EQ(plain.uuid, (IMirror::Uuid{})) << "a malformed identifier is not set";
    EXPECT_EQ(scene->GetObjectMgr(kMirrorObject)->GetCount(), 2);
}

TEST_P(SceneDescriptionTest, CameraClipDistancesReachTheActiveCamera) {
    // The camera exists and is active before the load, so the distances have to be pushed to it
    // and not merely stored for later cameras.
    ICamera* camera = scene->CreateCamera(true);
    ASSERT_NE(camera, nullptr);
    LoadGlobal("", R"(<Cameras DefaultMinZ="0.5" DefaultMaxZ="500.5"/>)");
    float nearZ = 0;
    float farZ = 0;
    camera->GetZRange(nearZ, farZ);
    EXPECT_FLOAT_EQ(nearZ, 0.5f);
    EXPECT_FLOAT_EQ(farZ, 500.5f);
    // The scene keeps the same pair for itself.
    scene->GetCameraClip(nearZ, farZ);
    EXPECT_FLOAT_EQ(farZ, 500.5f);
    // A Cameras element without attributes brings back the defaults 1 and 10000, so the values of
    // the first load do not linger.
    LoadGlobal("", "<Cameras/>");
    camera->GetZRange(nearZ, farZ);
    EXPECT_FLOAT_EQ(nearZ, 1.0f);
    EXPECT_FLOAT_EQ(farZ, 10000.0f);
}

TEST_P(SceneDescriptionTest, TheLodTable) {
    scene->LoadLodConfig(Doc(R"(<Scene><LODConfig><tree LOD1Distance="10.5" LOD2Distance="20.5"/>)"
                             R"(<rock InvisibleDistance="99.5"/><tree LOD1Distance="1.5"/></LODConfig></Scene>)"));
    const auto& table = scene->GetLodTable();
    ASSERT_EQ(table.size(), 2u);
    // The places are LOD1Distance, LOD2Distance, InvisibleDistance and a last one that is -1 when
    // not given. The later tree entry replaces the earlier one whole: its second distance is 0 and
    // not the 20.5 from before.
    EXPECT_EQ(table.at("tree"), (std::array<float, 4>{1.5f, 0.0f, 0.0f, -1.0f}));
    EXPECT_EQ(table.at("rock"), (std::array<float, 4>{0.0f, 0.0f, 99.5f, -1.0f}));
    // The level-of-detail manager holds the same settings, the later entry of a name replacing the earlier.
    for (const auto& [name, thresholds] : table) {
        std::array<float, 4> held{};
        ASSERT_TRUE(scene->GetLodManager().GetSettings(name.c_str(), held)) << name;
        EXPECT_EQ(held, thresholds) << name;
    }
}

TEST_P(SceneDescriptionTest, TheVegetationSize) {
    scene->LoadVegetation(Doc(R"(<Scene><Vegetation/></Scene>)"));
    // An element without Size gives 0.
    EXPECT_EQ(scene->GetVegetationSize(), 0u);
    scene->LoadVegetation(Doc(R"(<Scene><Vegetation Size="4096"/></Scene>)"));
    EXPECT_EQ(scene->GetVegetationSize(), 4096u);
}

TEST_P(SceneDescriptionTest, PresetCamerasSkipEmptyNamesAndCutLongOnes) {
    // 300 characters, cut to the 259 that a camera name keeps.
    const std::string longName(300, 'n');
    scene->LoadPresetCameras(
        Doc(R"(<Scene><PresetCameras><Camera Name="gate" Transform="1,0,0,0,0,1,0,0,0,0,1,0,5,6,7,1"/>)"
            R"(<Camera Name="" Transform="1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1"/><Camera Name=")" +
            longName + R"("/></PresetCameras></Scene>)"));
    EXPECT_EQ(scene->GetPresetCameras().size(), 2u);
    std::array<float, 16> camera{};
    ASSERT_TRUE(scene->GetPresetCamera("gate", camera));
    // Element 13 is the y of the translation 5, 6, 7.
    EXPECT_FLOAT_EQ(camera[13], 6.0f);
    ASSERT_TRUE(scene->GetPresetCamera(std::string(259, 'n').c_str(), camera));
    // No Transform gives an all-zero matrix. The array still held the matrix of "gate", so the
    // zeros really come from this look-up.
    EXPECT_EQ(camera, (std::array<float, 16>{}));
}

TEST_P(SceneDescriptionTest, DetourWithoutItsModuleFails) {
    // The rest relies on no navigation module being installed, so a module left behind by another
    // test stops this one here.
    ASSERT_EQ(GetWorldServices().detour, nullptr);
    // TerrainDetour only sets a switch and succeeds without the module; Detour needs it, and when
    // that fails its switch stays off.
    EXPECT_TRUE(scene->LoadDetourSettings(Doc("<Scene><TerrainDetour/></Scene>")));
    EXPECT_TRUE(scene->GetTerrainNavigationSwitch());
    EXPECT_FALSE(scene->GetNavigationSwitch());
    EXPECT_FALSE(scene->LoadDetourSettings(Doc("<Scene><Detour/></Scene>")));
    EXPECT_TRUE(HasLine(common::kLogLevelError, "[ERROR] Detour module is required!"));
    EXPECT_FALSE(scene->GetNavigationSwitch());
    EXPECT_TRUE(scene->GetTerrainNavigationSwitch());  // never cleared
}

TEST_P(SceneDescriptionTest, IrregularChunksAndTheirUnreachableRule) {
    zubo::testing::ScratchFolder folder("scene-chunks");
    // The name of a chunk is the text in front of its child elements, and the text of a linkNode
    // names the chunk it leads to.
    std::ofstream(folder.Path() / "chunks.xml")
        << "<Chunks><c>a_b<boundingBox min=\"0,0,0\" max=\"2,4,6\"/></c><c>a_b_c<linkNode overlappingNode=\"o\""
           " minDisSqr=\"2.5\" watcherPoint=\"1,2,3\">house</linkNode></c><c>abc<inDoor>true</inDoor></c>"
           "<c>x_y<unreachConvex>false</unreachConvex><ConvexHull><p point=\"1,2\"/><p point=\"3,4\"/></ConvexHull>"
           "</c></Chunks>";
    zubo::testing::ResFolderFiles files(folder.Path().c_str());
    common::SetEngineLog(&log);
    EXPECT_TRUE(scene->LoadConvexScn(Doc(R"(<R><ConvexScn enableIrregularChunk="true" chunkRangeInConvex="64.5")"
                                         R"( irregularChunk="chunks.xml"/></R>)")));
    const auto& chunks = scene->GetIrregularChunks();
    ASSERT_EQ(chunks.size(), 4u);
    // Chunks a_b and abc count as unreachable with nothing said about it, while a_b_c, with its
    // second underscore and its link, does not. For x_y the unreachConvex element settles it as
    // false.
    EXPECT_TRUE(chunks.at("a_b").unreachable);
    EXPECT_FALSE(chunks.at("a_b_c").unreachable);
    EXPECT_TRUE(chunks.at("abc").unreachable);
    EXPECT_TRUE(chunks.at("abc").indoor);
    EXPECT_FALSE(chunks.at("x_y").unreachable);
    // The box runs from 0, 0, 0 to 2, 4, 6, so its centre and its half size are the same three
    // numbers.
    EXPECT_EQ(chunks.at("a_b").center, (std::array<float, 3>{1, 2, 3}));
    EXPECT_EQ(chunks.at("a_b").halfSize, (std::array<float, 3>{1, 2, 3}));
    ASSERT_EQ(chunks.at("x_y").convexHull.size(), 2u);
    EXPECT_EQ(chunks.at("x_y").convexHull[1], (std::array<float, 2>{3, 4}));
    // Links are filed under the chunk that contains the linkNode, not under the one it names.
    const auto& links = scene->GetChunkLinks().at("a_b_c");
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0].node, "house");
    EXPECT_EQ(links[0].overlappingNode, "o");
    EXPECT_FLOAT_EQ(links[0].minDistanceSquared, 2.5f);
    EXPECT_FLOAT_EQ(scene->GetChunkRangeInConvex(), 64.5f);

    EXPECT_FALSE(
        scene->LoadConvexScn(Doc(R"(<R><ConvexScn enableIrregularChunk="true" irregularChunk="no.xml"/></R>)")));
    EXPECT_TRUE(HasLine(common::kLogLevelError, "[ERROR] Unable to open file no.xml"));
    // The same missing file is no error when enableIrregularChunk is left out: it is not needed,
    // the load succeeds, and the chunks read earlier are gone.
    EXPECT_TRUE(scene->LoadConvexScn(Doc(R"(<R><ConvexScn irregularChunk="no.xml"/></R>)")));
    EXPECT_FALSE(scene->HasIrregularChunks());
    common::SetEngineLog(nullptr);
}

TEST_P(SceneDescriptionTest, OverLargeEntries) {
    scene->LoadOverLarge(
        Doc(R"(<R><OverLarge><e position="1,2,3" range_square="4.5" scn_name="far.scn"/><e/></OverLarge></R>)"));
    const auto& entries = scene->GetOverLargeEntries();
    // An element without attributes still makes an entry, with an empty scene name.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].position, (std::array<float, 3>{1, 2, 3}));
    EXPECT_FLOAT_EQ(entries[0].rangeSquared, 4.5f);
    EXPECT_EQ(entries[0].sceneName, "far.scn");
    EXPECT_EQ(entries[1].sceneName, "");
}

TEST(SceneObjectKinds, KindFromName) {
    zubo::testing::EngineWideLog log;
    // Each known name maps to a single bit; an unknown one gives 0.
    const std::vector<std::pair<const char*, uint32_t>> cases = {
        {"Light", 0x1}, {"Decal", 0x100}, {"Road", 0x400}, {"Mirror", 0x800}, {"Landscape", 0x80000}, {"Nope", 0},
    };
    for (const auto& [name, kind] : cases) {
        EXPECT_EQ(SpaceObjectKindFromName(name), kind) << name;
    }
    // Exactly one line, so only the unknown name is reported.
    EXPECT_EQ(log.Count("Unknown space object type, forget adding new type to mapping table?"), 1u);
}

}  // namespace
}  // namespace zubo::world
