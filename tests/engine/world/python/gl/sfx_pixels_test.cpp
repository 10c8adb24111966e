// An effect a script makes with world.sfx in its scene, drawn by the render module's renderer on llvmpipe:
// its camera-facing sprite of the effect suite's block texture lies and blends as numpy composes the
// sprite's textured triangles (tests/engine/world/gl/triangle_reference.py), and once the script shuts the
// effect down directly nothing of it is drawn.
#include <Python.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/world/python/py_sfx.h"
#include "engine/world/effects/fx_group.h"
#include "engine/world/effects/sprite_fx.h"
#include "tests/engine/world/python/gl/script_scene_fixture.h"
#include "tests/engine/world/gl/effect_pixels_fixture.h"
#include "tests/support/temp_path.h"

namespace zubo::world {
namespace {

// The effect fixture's texture, shaders and camera placement, over the scene and camera a script made.
class SfxScriptPixelsTest : public ScriptScenePixels<EffectPixelsTest> {
protected:
    void SetUp() override {
        ScriptScenePixels<EffectPixelsTest>::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        res->Write("fx/sprite.sfx",
                   "<Effect><Sprite Name=\"quad\" Texture=\"fx/blocks.dds\" BlendMode=\"0\" DirType=\"0\" "
                   "Radius=\"1.5\" TextureRatio=\"0.75\" FxLifeSpan=\"2\"><ColorFrame><Key Time=\"0\" "
                   "Value=\"192,255,192,128\"/></ColorFrame></Sprite></Effect>",
                   0);
        ASSERT_TRUE(
            python::testing::Exec("cam.set_perspect(60.0, 256.0 / 192.0, 1.0, 50.0)\n"
                                  "ahead = math3d.vector(0.0, -0.1, 1.0)\nahead.normalize()\n"
                                  "cam.set_placement(math3d.vector(0.0, 0.5, -6.0), ahead, math3d.vector(0, 1, 0))\n"));
        scene->GetEnvironment().backgroundColor = 0xFF304050;
    }
    // numpy's picture of the sprite's two triangles, or of the background alone without a sprite.
    std::vector<float> Compose(const SpriteFx* sprite) {
        const std::string inputs = zubo::testing::TempPath("sfx_sprite_inputs.txt");
        const std::string expected = zubo::testing::TempPath("sfx_sprite_expected.bin");
        std::ofstream out = BeginInputs(inputs);
        if (sprite != nullptr) {
            const SpriteFx::Quad quad = sprite->BuildQuad();
            const uint32_t argb = sprite->ColorAt(0.0f);
            const float tint[4] = {static_cast<float>(argb >> 16 & 0xFF), static_cast<float>(argb >> 8 & 0xFF),
                                   static_cast<float>(argb & 0xFF), static_cast<float>(argb >> 24)};
            const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            const int indices[6] = {0, 1, 3, 3, 1, 2};
            const Vector3 across = quad.corners[1] - quad.corners[0];
            const Vector3 down = quad.corners[3] - quad.corners[0];
            for (int t = 0; t < 6; t += 3) {
                std::vector<float> values = {0.0f};
                for (int k = 0; k < 3; ++k) {
                    const float* p = corners[indices[t + k]];
                    const Vector3 at = quad.corners[0] + across * p[0] + down * p[1];
                    values.insert(values.end(), {at.x, at.y, at.z, tint[0], tint[1], tint[2], tint[3], p[0], p[1]});
                }
                out << Line("triangle", values.data(), values.size());
            }
        }
        out.close();
        return RunPictureReference("triangle_reference.py", inputs, expected);
    }
};

TEST_F(SfxScriptPixelsTest, AScriptsSpriteEffectDrawsAsNumpyComposesItAndNothingOnceShutDown) {
    ASSERT_TRUE(
        python::testing::Exec("e = world.sfx('fx/sprite.sfx', scene=scene)\n"
                              "e.position = math3d.vector(0.2, -0.1, 0.5)\n"));
    auto* group = dynamic_cast<FxGroup*>(SfxOfScript(MainGlobal("e")));
    ASSERT_NE(group, nullptr);
    auto* sprite = dynamic_cast<SpriteFx*>(group->FindSubFx("quad"));
    ASSERT_NE(sprite, nullptr);
    ASSERT_NE(sprite->GetMaterial(), nullptr);
    Frame();
    // The scene's update does not step effects: the test turns the sprite to the camera half a second in.
    ASSERT_TRUE(python::testing::Exec("e.set_curtime_directly(0.5)\n"));
    sprite->Update();
    const std::vector<uint8_t> drawn = Frame();
    EXPECT_EQ(sprite->GetDrawnVertices(), 4u);
    ExpectComposition(drawn, Compose(sprite));

    ASSERT_TRUE(python::testing::Exec("e.shutdown(True)\n"));
    EXPECT_EQ(python::testing::Eval("(e.get_state(), e.get_sub_state('quad'))"), "(3, 3)");
    const std::vector<uint8_t> ended = Frame();
    // The background everywhere: nothing need be covered.
    ExpectComposition(ended, Compose(nullptr), -1);
}

}  // namespace
}  // namespace zubo::world
