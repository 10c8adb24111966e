/*
 * Draws hand-placed particles and tiled maps on a GL window and compares the frames with reference
 * pictures that an external numpy script composes. The particle half uploads one spot picture as a
 * texture and also writes it to a file, so both renderings start from the same bytes. The map half
 * wraps a ready-made PNG in a single image step. Both build a scene, run one logic update and then
 * grab the frame, and the device must be started before any texture or scene exists.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/nodes/particle_batch_node.h"
#include "engine/mirel2d/mirel/nodes/particle_spot_png.h"
#include "engine/mirel2d/mirel/nodes/particle_system_quad.h"
#include "engine/mirel2d/mirel/nodes/scene.h"
#include "engine/mirel2d/mirel/nodes/tmx_tiled_map.h"
#include "engine/mirel2d/mirel/platform/image.h"
#include "engine/mirel2d/mirel/renderer/texture_cache.h"
#include "tests/support/temp_path.h"
#include "tests/engine/mirelui/ui_scene_device.h"

namespace zubo::mirelui {
namespace {

const std::string kMaps = ZUBO_UI_TMX_MAPS;

// Particles placed by hand: a system that neither emits nor moves them.
class FixedParticles : public mirel2d::ParticleSystemQuad {
public:
    struct Placed {
        float x, y, rotation;
        mirel2d::Color4F color;
    };
    // The particle capacity is exactly the list's size, and filling the array by hand advances
    // particleCount along with it, so particle i stays entry i of the list. The system is
    // autoreleased: a caller that wants to keep it must add it to a parent.
    static FixedParticles* create(const std::vector<Placed>& placed) {
        auto* system = new FixedParticles();
        EXPECT_TRUE(system->initWithParticleCount(static_cast<int32_t>(placed.size())));
        system->autorelease();
        system->setPositionType(PositionType::GROUPED);
        for (const Placed& p : placed) {
            mirel2d::Particle& particle = system->particles[system->particleCount++];
            particle.pos = mirel2d::Vec2(p.x, p.y);
            particle.size = 32.0f;
            particle.rotation = p.rotation;
            particle.color = p.color;
            particle.timeToLive = 1.0e6f;
        }
        return system;
    }
};

// Whole-pixel centres and quarter turns are required, because the reference steps cast positions
// to int and divide rotations by 90. The first two 32-point squares overlap (x 44 to 76 and 60 to
// 92), so drawing order and blending show in the result.
const std::vector<FixedParticles::Placed> kPlaced = {
    {60, 80, 0, {1.0f, 0.5f, 0.25f, 1.0f}},
    {76, 88, 0, {0.25f, 0.75f, 1.0f, 0.5f}},
    {150, 100, 90, {1.0f, 1.0f, 1.0f, 0.75f}},
    {200, 150, 180, {0.5f, 1.0f, 0.5f, 1.0f}},
};

class UiParticlePixels : public UiSceneDevice, public ::testing::WithParamInterface<std::tuple<bool, bool>> {
protected:
    void SetUp() override {
        ZUBO_REQUIRE_GL();
        Start(false);
        auto* image = new mirel2d::Image();
        ASSERT_TRUE(image->initWithImageData(mirel2d::kParticleSpotPng, sizeof(mirel2d::kParticleSpotPng), false));
        spot = director->getTextureCache()->addImage(image, "/__firePngData");
        image->release();
        spotFile = testing::TempPath("particle_spot.png");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the composer reads it.
        std::ofstream(spotFile, std::ios::binary)
            .write(reinterpret_cast<const char*>(mirel2d::kParticleSpotPng), sizeof(mirel2d::kParticleSpotPng));
    }

    mirel2d::Texture2D* spot = nullptr;
    std::string spotFile;
};

// Each particle is the spot at its place, turned, times its colour, in alpha or additive blending,
// drawn alone or through a batch: numpy's composition of the same quads within a step.
TEST_P(UiParticlePixels, FixedParticlesMatchNumpy) {
    const auto [batched, additive] = GetParam();
    mirel2d::Scene* scene = mirel2d::Scene::create();
    FixedParticles* system = FixedParticles::create(kPlaced);
    system->setTexture(spot);
    system->setBlendAdditive(additive);
    if (batched) {
        // The capacity of 4 matches the number of entries in kPlaced; raise it when adding
        // particles.
        mirel2d::ParticleBatchNode* batch = mirel2d::ParticleBatchNode::createWithTexture(spot, 4);
        batch->addChild(system);
        scene->addChild(batch);
    } else {
        scene->addChild(system);
    }
    system->updateWithNoTime();
    director->runWithScene(scene);
    director->updateLogic();
    const std::vector<uint8_t> frame = PresentFrame();

    std::vector<std::string> steps;
    for (size_t i = 0; i < kPlaced.size(); ++i) {
        const mirel2d::Particle& p = system->getParticles()[i];
        // Truncates instead of rounding: 0.5 gives 127 (7F) and 0.25 gives 63 (3F), so the first
        // particle's colour is FF7F3FFF. The mask keeps every channel to two digits, which fills
        // the nine-byte buffer exactly with its terminator.
        const auto byte = [](float c) { return static_cast<unsigned>(static_cast<int>(c * 255.0f) & 0xFF); };
        char colour[9];
        std::snprintf(colour, sizeof(colour), "%02X%02X%02X%02X", byte(p.color.r), byte(p.color.g), byte(p.color.b),
                      byte(p.color.a));
        // Steps take the lower corner, half of the 32-point size from the centre: (60, 80) becomes
        // 44,64. A rotation of 90 becomes 1 quarter turn.
        steps.push_back("particle," + spotFile + "," + std::to_string(static_cast<int>(p.pos.x) - 16) + "," +
                        std::to_string(static_cast<int>(p.pos.y) - 16) + "," + colour + "," +
                        (additive ? "add" : "alpha") + "," + std::to_string(static_cast<int>(p.rotation) / 90));
    }
    EXPECT_EQ(system->getBlendFunc(),
              additive ? mirel2d::BlendFunc::ADDITIVE : mirel2d::BlendFunc::ALPHA_NON_PREMULTIPLIED);
    EXPECT_EQ(Differences(frame, NumpyFrame(steps), 2), "");
}

INSTANTIATE_TEST_SUITE_P(AloneOrBatched, UiParticlePixels, ::testing::Combine(::testing::Bool(), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param) ? "Batched" : "Alone") +
                                    (std::get<1>(info.param) ? "Additive" : "Alpha");
                         });

// The name is the shared stem of the .tmx and .png files and also the test's suffix, so it must
// keep to letters, digits and underscores. The size must be that of the PNG.
struct MapPicture {
    const char* name;
    int width;
    int height;
};

class UiMapPixels : public UiSceneDevice, public ::testing::WithParamInterface<MapPicture> {};

// The map drawn on the device is tmxrasterizer's picture of the same file.
TEST_P(UiMapPixels, TheMapMatchesTmxrasterizer) {
    ZUBO_REQUIRE_GL();
    const MapPicture& map = GetParam();
    // Set before Start, which opens the window at this size; otherwise the fixture's default of
    // 320 x 240 would stand.
    width = map.width;
    height = map.height;
    Start(false);
    mirel2d::Scene* scene = mirel2d::Scene::create();
    mirel2d::TMXTiledMap* tiled = mirel2d::TMXTiledMap::create(kMaps + map.name + ".tmx");
    ASSERT_NE(tiled, nullptr);
    scene->addChild(tiled);
    director->runWithScene(scene);
    director->updateLogic();
    const std::vector<uint8_t> frame = PresentFrame();
    const std::string picture = kMaps + map.name + ".png";
    // The width is passed explicitly because the three-argument overload assumes rows of 320
    // pixels, while the iso map's are 384.
    EXPECT_EQ(Differences(frame, NumpyFrame({"image," + picture + ",0,0,255,0,0,0"}, width, height), 1, width), "");
}

INSTANTIATE_TEST_SUITE_P(Orientations, UiMapPixels,
                         ::testing::Values(MapPicture{"ortho_zlib", 320, 320}, MapPicture{"iso", 384, 192},
                                           MapPicture{"staggered", 352, 144}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zubo::mirelui
