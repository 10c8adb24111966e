#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/utils/i_xml_doc.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/world/model/xml_floats.h"
#include "engine/world/scene/scene.h"
#include "engine/world/service/world.h"
#include "tests/engine/world/description_stand_ins.h"
#include "tests/engine/world/render_stand_in.h"
#include "tests/engine/world/scene_description_fixture.h"
#include "tests/support/recording_log.h"

namespace zubo::world {
namespace {

// Every section the readers know, in the binary form.
const char* const kEverySection =
    R"(<Root><Scene><Global BackGroundColor="255" AmbientColor="7"><UserProperty><Property key="a" value="b"/>)"
    R"(</UserProperty><BackgroudColor Color="255,0,128,255"/><BakeInfoTex enable_GI="true" sky_light_color="1,2,3,4"/>)"
    R"(<AmbientLight Color="255,1,2,3"/><Fog Type="2" Start="5.5" Color="255,255,0,0" HeightStartDis="1.5"/>)"
    R"(<Cameras DefaultMinZ="0.5" DefaultMaxZ="900.5"/><SceneRadiance PX="1,2,3"/><Wind WindStrength="2.5"/>)"
    R"(<APEXClothing VelocitySize="1.5"/><Sky Path="sky/a.gim" Scalar="2"/><Lights><L Type="3" Usage="9"/></Lights>)"
    R"(<Mirrors><Mirror Name="lake" Quality="1" BackGroundProp="1,2,3,4" Transform="1,0,0,0,0,1,0,0,0,0,1,0,5,6,7,1")"
    R"( UUID="0000000A-0000000B-0000000C-0000000D"/></Mirrors></Global><LODConfig><tree LOD1Distance="10.5"/></LODConfig>)"
    R"(<PresetCameras><Camera Name="gate" Transform="1,0,0,0,0,1,0,0,0,0,1,0,5,6,7,1"/></PresetCameras>)"
    R"(<TerrainDetour/></Scene><OverLarge><e position="1,2,3" range_square="4.5" scn_name="far.scn"/></OverLarge>)"
    R"(<ConvexScn enableIrregularChunk="false"/><Triggers><trigger name="gate" zone_type="4" pos="1,2,3">)"
    R"(<e type="9" target="route" value1="4"/><e type="14"/></trigger></Triggers></Root>)";

// Reads whatever of the sections the damaged document still holds; nothing may outgrow the input.
void ReadAll(utils::IXmlDoc& root, size_t inputSize) {
    // A new scene for each document, so the counts below come from this input alone and not from
    // earlier ones.
    Scene scene(1, 2, 3);
    // Damage can remove or rename any element, so each level is tested before it is dereferenced.
    if (XmlView sceneElement{root.GetNode("Scene")}) {
        if (XmlView global{sceneElement->GetNode("Global")}) {
            scene.LoadEnv(*global, "fuzz");
            scene.LoadLights(*global);
            scene.LoadMirrors(*global);
        }
        scene.LoadLodConfig(*sceneElement);
        scene.LoadPresetCameras(*sceneElement);
        scene.LoadDetourSettings(*sceneElement);
    }
    // These three sections lie beside Scene under the root, so they are read even when the Scene
    // element is lost.
    scene.LoadOverLarge(root);
    scene.LoadConvexScn(root);
    scene.LoadTriggers(root, nullptr);
    const SceneEnvironment& env = scene.GetEnvironment();
    // An entry needs at least one byte of input to describe it. A table with more entries than the
    // input has bytes would mean a damaged count was believed.
    EXPECT_LE(env.userProperties.size(), inputSize);
    EXPECT_LE(scene.GetLodTable().size(), inputSize);
    EXPECT_LE(scene.GetPresetCameras().size(), inputSize);
    EXPECT_LE(scene.GetOverLargeEntries().size(), inputSize);
    EXPECT_LE(scene.GetTriggers().size(), inputSize);
}

TEST(SceneDescriptionFuzz, TruncatedAndFlippedBinaryDescriptionsReadWithoutHarm) {
    zubo::testing::EngineWideLog log;
    testing::RenderStandIn renderer;
    testing::RecordingSkyBoxFactory skies;
    testing::RecordingLightFactory lights;
    testing::RecordingMirrorFactory mirrors;
    WorldUnits units = World::DefaultUnits();
    units.skyBoxFactory = &skies;
    units.lightFactory = &lights;
    units.mirrorFactory = &mirrors;
    // Made after the factories it installs, so it is destroyed before them.
    testing::InstalledUnits installed(units);
    testing::DescriptionDoc whole;
    ASSERT_TRUE(whole.Load(kEverySection, true));
    const std::vector<uint8_t> bytes = whole.bytes;
    // The undamaged description goes first, so a reader that fails on good input shows up before
    // the damage starts.
    ReadAll(whole.Root(), bytes.size());
    size_t loaded = 0;
    // Every proper prefix, starting with the empty one; the full length was read above.
    for (size_t length = 0; length < bytes.size(); ++length) {
        utils::XmlDocHandle doc;
        if (doc.LoadBuffer(bytes.data(), length) && doc.Get() != nullptr) {
            ++loaded;
            ReadAll(*doc.Get(), length);
        }
    }
    for (size_t at = 0; at < bytes.size(); ++at) {
        // Changes the lowest bit, the highest bit and all bits of the byte, one at a time and each
        // on a fresh copy.
        for (uint8_t flip : {0x01, 0x80, 0xFF}) {
            std::vector<uint8_t> damaged = bytes;
            damaged[at] ^= flip;
            utils::XmlDocHandle doc;
            if (doc.LoadBuffer(damaged.data(), damaged.size()) && doc.Get() != nullptr) {
                ++loaded;
                ReadAll(*doc.Get(), damaged.size());
            }
        }
    }
    // Most flips land in values and names, which still decode.
    EXPECT_GT(loaded, bytes.size());
}

}  // namespace
}  // namespace zubo::world
