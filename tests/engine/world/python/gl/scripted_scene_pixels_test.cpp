// Scenes a script sets up through the world module, drawn by the render module's renderer on llvmpipe: a
// cube lit by the script's directional light and seen through the script's camera shades as numpy computes
// (tests/engine/world/gl/lit_cube_reference.py), and a decal the script places over the background is
// numpy's composition of the falloff texture (tests/engine/world/gl/decal_reference.py).
#include <Python.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "engine/python/binding/math3d_module.h"
#include "engine/python/binding/script_texture.h"
#include "engine/world/python/py_camera.h"
#include "engine/world/python/py_light.h"
#include "engine/world/python/py_scene.h"
#include "engine/world/python/py_space_object.h"
#include "engine/world/python/py_world_module.h"
#include "engine/client/render_system_fonts.h"
#include "engine/render/i_system_fonts.h"
#include "engine/render/i_texture.h"
#include "engine/render/texture/texture_mgr.h"
#include "engine/world/objects/sim_ui_unit.h"
#include "engine/world/space/drawn_object_services.h"
#include "engine/world/space/i_text_object.h"
#include "tests/engine/render/text/gl/composed_text.h"
#include "engine/render/decal/decal_mgr.h"
#include "engine/world/effects/decal_factory.h"
#include "engine/world/lighting/light.h"
#include "engine/world/scene/scene_registry.h"
#include "tests/engine/python/support/script_eval.h"
#include "tests/engine/world/gl/lit_cube.h"
#include "tests/engine/world/python/gl/script_scene_fixture.h"
#include "tests/engine/world/gl/scene_pixels_fixture.h"

namespace zubo::world {
namespace {

// The fixture's frame over the scene and camera a script made in place of the fixture's own.
class ScriptedScenePixelsTest : public ScriptScenePixels<ScenePixelsTest> {
protected:
    // Writes the lines to a text file named after the script and gives that to the numpy program,
    // which leaves its picture in a matching .bin. The stream is a temporary, so the inputs are
    // flushed and closed before the program reads them. The tests read the result as four floats a
    // pixel: three colour channels, then a value that is zero where the pixel is not to be
    // compared.
    std::vector<float> Reference(const char* script, const std::string& lines) {
        const std::string inputs = zubo::testing::TempPath(std::string(script) + "_inputs.txt");
        std::ofstream(inputs) << lines;
        return RunPictureReference(script, inputs, zubo::testing::TempPath(std::string(script) + "_expected.bin"));
    }
    // Reads the matrices from the script's camera at the moment of the call, so the tests call it
    // after their frames, with the camera as it was when the compared picture was drawn. The size
    // goes width first.
    std::string ViewLines() {
        render::ICameraBase& view = *camera->GetRenderCamera();
        const float size[2] = {kWidth, kHeight};
        return Line("view", view.GetViewMatrix().Data(), 16) +
               Line("projection", view.GetProjection(false).Data(), 16) + Line("size", size, 2);
    }
};

// The name becomes the suffix of the test's name; the projection is a Python statement pasted into
// the test's script, so it has to be valid on a line of its own.
struct ScriptCameraCase {
    const char* name;
    const char* projection;
};

class ScriptLitCubePixelsTest : public ScriptedScenePixelsTest,
                                public ::testing::WithParamInterface<ScriptCameraCase> {};

TEST_P(ScriptLitCubePixelsTest, TheScriptsLightAndCameraShadeTheCubeAsNumpyComputes) {
    render::ITechnique* technique = renderer->CreateTechnique("fx/cube.zfx", "Main", nullptr, false, "");
    ASSERT_NE(technique, nullptr);
    // The colours are ARGB words and come back below split into channels: 0xFF405060 as {0x40,
    // 0x50, 0x60} for the background, 0xFF202830 as three fractions of 255 for the ambient light.
    // Change both places together.
    scene->GetEnvironment().backgroundColor = 0xFF405060;
    scene->GetEnvironment().ambientColor = 0xFF202830;
    auto* cube = new LitCube(technique, *device::ZuboDevice::GetInstance());
    ASSERT_TRUE(scene->AddObject(cube));
    cube->GetSpaceNode()->SetPosition({0.3f, -0.2f, 0.5f});
    cube->GetSpaceNode()->RotateY(0.6f);
    cube->GetSpaceNode()->RotateX(0.3f);
    // The diffuse colour is on a 0 to 255 scale: 229.5, 178.5 and 127.5 are 0.9, 0.7 and 0.5 of
    // 255, the fractions the reference gets. The direction is not of unit length (its squares sum
    // to 0.98), whereas the camera's `ahead` is normalised before use.
    ASSERT_TRUE(
        python::testing::Exec(std::string("sun = world.light(world.LIGHT_TYPE_DIRECTION, scene)\n"
                                          "sun.direction = math3d.vector(0.3, -0.8, 0.5)\n"
                                          "sun.diffuse = (229.5, 178.5, 127.5)\n") +
                              GetParam().projection +
                              "\nahead = math3d.vector(-0.25, -0.2, 1.0)\nahead.normalize()\n"
                              "cam.set_placement(math3d.vector(2.0, 1.5, -7.0), ahead, math3d.vector(0, 1, 0))\n"));
    // Two frames are drawn after the script's changes and only the second one's pixels are
    // compared.
    Frame();
    const std::vector<uint8_t> pixels = Frame();

    Light* sun = LightOfScript(MainGlobal("sun"));
    ASSERT_NE(sun, nullptr);
    // The direction comes from the render light, not from the script's three numbers, so the
    // reference shades with the very vector the renderer holds.
    const render::LightVec3& direction = sun->GetRenderLight()->GetDirection();
    // Direction first, then the diffuse colour as fractions: 229.5 / 255 = 0.9.
    const float light[6] = {direction[0], direction[1], direction[2], 0.9f, 0.7f, 0.5f};
    const float ambient[3] = {0x20 / 255.0f, 0x28 / 255.0f, 0x30 / 255.0f};
    const std::vector<float> reference =
        Reference("lit_cube_reference.py", Line("world", cube->GetSpaceNode()->GetWorldMatrix().Data(), 16) +
                                               ViewLines() + Line("light", light, 6) + Line("ambient", ambient, 3));
    // A failure recorded while the reference was being made ends the test here, before the pixels
    // are held against an incomplete picture.
    ASSERT_FALSE(HasFailure());
    ExpectTheLitCube(pixels, reference, {0x40, 0x50, 0x60});
    technique->Release();
}

// Both projections have the same 4:3 shape, 256 / 192 and 8 / 6, and the same depth range of 1 to
// 50, so the two cases differ in the kind of projection alone.
INSTANTIATE_TEST_SUITE_P(
    Cameras, ScriptLitCubePixelsTest,
    ::testing::Values(ScriptCameraCase{"Perspective", "cam.set_perspect(60.0, 256.0 / 192.0, 1.0, 50.0)"},
                      ScriptCameraCase{"Orthographic", "cam.set_ortho(8.0, 6.0, 1.0, 50.0)"}),
    [](const ::testing::TestParamInfo<ScriptCameraCase>& info) { return std::string(info.param.name); });

// Quad decals draw with the sample's simple technique.
class ScriptDecalPixelsTest : public ScriptedScenePixelsTest {
protected:
    // A skip or fatal failure in the base's SetUp returns only from that function, so it is
    // checked again here before the renderer is used.
    void SetUp() override {
        ScriptedScenePixelsTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(render::DecalMgr::Instance().Init(*renderer));
        // The factory is a singleton, so this setting outlives the test; TearDown puts it back to
        // true.
        DecalObjFactory::Instance().SetPixelDecal(false);
    }
    void ServeFiles() override {
        ServeSampleFiles(
            *res, "common/shader",
            {"simpletech.zfx", "simpletech_sp.zfx", "simpletech_gl.vs", "simpletech_gl.ps", "macro_const.xml"});
    }
    // Runs after a skipped or failed set-up too, where setting true again does no harm. The base
    // goes last, since it drops the script's globals and the scene with them.
    void TearDown() override {
        DecalObjFactory::Instance().SetPixelDecal(true);
        ScriptedScenePixelsTest::TearDown();
    }
};

TEST_F(ScriptDecalPixelsTest, ADecalTheScriptPlacesIsNumpysCompositionOfTheFalloffTexture) {
    // The texture the script receives is the renderer's own falloff texture, so no image file is
    // needed for the decal. Unlike a texture from LoadTexture, it is not released here.
    render::ITexture* falloff = renderer->GetDecalFalloffTexture();
    ASSERT_NE(falloff, nullptr);
    scene->GetEnvironment().backgroundColor = 0xFFC8A070;
    PyObject* texture = python::NewScriptTexture(falloff);
    ASSERT_NE(texture, nullptr);
    // PyDict_SetItemString takes a reference of its own, so the one from NewScriptTexture is given
    // up on the next line and `tex` alone keeps the wrapper until the fixture clears the globals.
    PyDict_SetItemString(PyModule_GetDict(PyImport_AddModule("__main__")), "tex", texture);
    Py_DECREF(texture);
    // The names `cam`, `scene` and `math3d` are there because the fixture's script made them. The
    // decal is turned and scaled unevenly, 4 by 3.5, so swapped axes or a lost rotation in drawing
    // would change the picture.
    ASSERT_TRUE(python::testing::Exec(
        "cam.set_perspect(60.0, 256.0 / 192.0, 1.0, 50.0)\n"
        "ahead = math3d.vector(0.0, -0.15, 1.0)\nahead.normalize()\n"
        "cam.set_placement(math3d.vector(0.0, 1.0, -6.0), ahead, math3d.vector(0, 1, 0))\n"
        "d = scene.create_decal(tex)\n"
        "d.position = math3d.vector(0.2, -0.6, 0.5)\nd.rotate_y(0.4)\nd.scale = math3d.vector(4.0, 1.0, 3.5)\n"
        "d.visible = True\n"));
    Frame();
    const std::vector<uint8_t> pixels = Frame();

    // A borrowed reference: the script's global keeps the decal alive, and nothing is to be
    // released here.
    PyObject* decal = MainGlobal("d");
    ASSERT_NE(decal, nullptr);
    const float background[3] = {0xC8, 0xA0, 0x70};
    // The world matrix is read from the decal itself after the frames, so the reference composes
    // it where the engine has put it.
    const std::vector<float> reference = Reference(
        "decal_reference.py", Line("world", SpaceObjectOf(decal)->GetSpaceNode()->GetWorldMatrix().Data(), 16) +
                                  ViewLines() + Line("background", background, 3));
    ASSERT_FALSE(HasFailure());
    ExpectTheQuadDecal(pixels, reference, background);
}

// Primitives the script builds draw with the renderer's built-in material of their layout.
class ScriptPrimitivesPixelsTest : public ScriptedScenePixelsTest {
protected:
    void ServeFiles() override {
        ServeSampleFiles(
            *res, "common/shader",
            {"simpletech.zfx", "simpletech_sp.zfx", "simpletech_gl.vs", "simpletech_gl.ps", "macro_const.xml"});
    }
    // Leaves `p` and `ahead` behind as script globals. The tests add their shapes through `p`, and
    // the text test of the derived fixture places its label along `ahead`.
    void SetUp() override {
        ScriptedScenePixelsTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        scene->GetEnvironment().backgroundColor = 0xFF102030;
        ASSERT_TRUE(
            python::testing::Exec("cam.set_perspect(60.0, 256.0 / 192.0, 1.0, 50.0)\n"
                                  "ahead = math3d.vector(0.0, -0.1, 1.0)\nahead.normalize()\n"
                                  "cam.set_placement(math3d.vector(0.0, 0.5, -6.0), ahead, math3d.vector(0, 1, 0))\n"
                                  "p = world.primitives(scene)\n"));
    }
    // Drops the primitives before the base sweeps the remaining globals. The sweep follows the
    // dictionary's order, which could delete `scene`, the owner of the scene, ahead of `p`.
    void TearDown() override {
        if (Py_IsInitialized()) {
            // The default None keeps the pop from raising when set-up ended before `p` was made.
            EXPECT_TRUE(python::testing::Exec("globals().pop('p', None)\n"));
        }
        ScriptedScenePixelsTest::TearDown();
    }
};

// Each entry of the list is a start, an end and a colour. The two segments share the point b, and
// the C++ vectors below repeat the script's coordinates, so a change to one has to be made in the
// other.
TEST_F(ScriptPrimitivesPixelsTest, AWhiteLineListLiesWhereNumpyProjectsItsSegments) {
    ASSERT_TRUE(python::testing::Exec(
        "a, b, c = math3d.vector(-2, -1, 0), math3d.vector(2, 1, 1), math3d.vector(1.5, -1.5, 0.5)\n"
        "p.create_line([((a,), (b,), 0xFFFFFFFF), ((b,), (c,), 0xFFFFFFFF)])\n"));
    Frame();
    const std::vector<uint8_t> pixels = Frame();
    const SegmentProjection expected =
        ProjectSegments(*camera->GetRenderCamera(),
                        {{Vector3{-2, -1, 0}, Vector3{2, 1, 1}}, {Vector3{2, 1, 1}, Vector3{1.5f, -1.5f, 0.5f}}});
    const SegmentCoverage coverage = CountAlongSegments(pixels, expected);
    // Guards the next check: if the segments projected to almost nothing, 90 percent of them would
    // be easy to reach. With a least of 200, at least 180 lit pixels are required, while no lit
    // pixel may lie off the segments.
    EXPECT_GT(expected.least, 150);
    EXPECT_GE(coverage.lit, expected.least * 9 / 10);
    EXPECT_EQ(coverage.stray, 0);
}

TEST_F(ScriptPrimitivesPixelsTest, ScriptTrianglesEqualNumpysRasterisation) {
    // A quad of two triangles; the second triangle's corners take the tuple's colour.
    ASSERT_TRUE(python::testing::Exec(
        "p.create_poly3([((-1.5, -1, 0, 0xFFFF0000), (1.5, -1, 0, 0xFF00FF00), (1.5, 1, 0, 0xFF0000FF), 0),\n"
        "                ((-1.5, -1, 0), (1.5, 1, 0), (-1.5, 1, 0), 0xFFFFFF00)])\n"));
    Frame();
    const std::vector<uint8_t> pixels = Frame();
    // The reference draws textured triangles, while these have vertex colours only. A single
    // opaque white texel, sampled at its centre (0.5, 0.5), leaves the colours unchanged when
    // multiplied in.
    const std::string white = zubo::testing::TempPath("script_prim_white.rgba");
    const uint8_t texel[4] = {255, 255, 255, 255};
    std::ofstream(white, std::ios::binary).write(reinterpret_cast<const char*>(texel), sizeof texel);
    const float background[3] = {0x10, 0x20, 0x30};
    // Each corner is nine numbers: position, colour as red, green, blue and alpha from 0 to 255,
    // then the texture coordinates. The first triangle has a red, a green and a blue corner; the
    // second is yellow at all three, the tuple's 0xFFFFFF00.
    const std::string triangles =
        "triangle 0 -1.5 -1 0 255 0 0 255 0.5 0.5 1.5 -1 0 0 255 0 255 0.5 0.5 1.5 1 0 0 0 255 255 0.5 0.5\n"
        "triangle 0 -1.5 -1 0 255 255 0 255 0.5 0.5 1.5 1 0 255 255 0 255 0.5 0.5 -1.5 1 0 255 255 0 255 0.5 0.5\n";
    const std::vector<float> reference =
        Reference("triangle_reference.py",
                  ViewLines() + Line("background", background, 3) + "texture 1 1 " + white + "\n" + triangles);
    ASSERT_FALSE(HasFailure());
    int compared = 0, covered = 0, wrong = 0;
    // The reference and the frame both hold four values a pixel in the same order, so one index
    // serves both. A zero fourth value marks a pixel the reference leaves out.
    for (size_t i = 0; i < reference.size(); i += 4) {
        if (reference[i + 3] == 0.0f)
            continue;
        ++compared;
        // Counts pixels that are not background by red and blue alone. That is enough for these
        // colours: even pure green differs by 16 + 48 = 64, well over 2.
        covered += std::abs(reference[i] - background[0]) + std::abs(reference[i + 2] - background[2]) > 2.0f;
        // Counts channels, not pixels, so one wrong pixel can add up to three.
        for (int c = 0; c < 3; ++c)
            wrong += std::abs(static_cast<float>(pixels[i + c]) - reference[i + c]) > 3.0f ? 1 : 0;
    }
    // Keeps the test from passing on too little: four fifths of the picture must have been
    // compared, and over 2000 of those pixels must show the quad.
    EXPECT_GT(compared, kWidth * kHeight * 8 / 10);
    EXPECT_GT(covered, 2000);
    EXPECT_EQ(wrong, 0);
}

// A sim-UI object the script places in screen space, its image a region of a texture ImageMagick wrote,
// against numpy's composition of that region (tests/engine/world/gl/quad_reference.py); and a text object the
// script colours and places, against python3-freetype's glyphs as the text tests compose them.
class ScriptScreenUiPixelsTest : public ScriptPrimitivesPixelsTest {
protected:
    // 64 by 32 texels make four by two blocks of 16.
    static constexpr int kTextureWidth = 64;
    static constexpr int kTextureHeight = 32;

    // The installed font source is global to the process, so TearDown takes it out again, after
    // the base has dropped the script's objects.
    void ServeFiles() override {
        ScriptPrimitivesPixelsTest::ServeFiles();
        render::ISystemFonts::Install(&toolkit::RenderSystemFonts::Instance());
    }
    void SetUp() override {
        ScriptPrimitivesPixelsTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Replaces the base's dark blue. On black, the image test can tell the image by a channel
        // sum above zero, and the text test's blank pixels are zero as in the composed picture.
        scene->GetEnvironment().backgroundColor = 0xFF000000;
        ASSERT_TRUE(SimUiUnit::Instance().Start());
    }
    // The UI objects go first, while the unit and the scene they were made in still exist; then
    // the unit shuts down, then the base drops the scene. Shutdown also runs when set-up ended
    // before Start.
    void TearDown() override {
        if (Py_IsInitialized()) {
            EXPECT_TRUE(python::testing::Exec("for name in ('ui', 'label'):\n    globals().pop(name, None)\n"));
        }
        SimUiUnit::Instance().Shutdown();
        ScriptPrimitivesPixelsTest::TearDown();
        render::ISystemFonts::Install(nullptr);
    }
};

TEST_F(ScriptScreenUiPixelsTest, AScreenImageTheScriptAddsIsNumpysCompositionOfItsRegion) {
    // Blocks of 16 texels (the reference leaves their edges out), each of its own opaque colour.
    std::vector<uint8_t> texels(size_t{4} * kTextureWidth * kTextureHeight);
    for (int y = 0; y < kTextureHeight; ++y) {
        for (int x = 0; x < kTextureWidth; ++x) {
            // Red tells the column and green the row. The texel (40, 20) lies in block (2, 1) and
            // gets red 130, green 180 and blue (106 + 31) % 200 + 40 = 177. No channel is ever
            // zero, so no block is mistaken for the black background.
            const int bx = x / 16, by = y / 16;
            const uint8_t rgba[4] = {static_cast<uint8_t>(30 + 50 * bx), static_cast<uint8_t>(60 + 120 * by),
                                     static_cast<uint8_t>((bx * 53 + by * 31) % 200 + 40), 255};
            std::copy_n(rgba, 4, &texels[4 * (size_t{kTextureWidth} * y + x)]);
        }
    }
    // Returns the path of the raw texels for the reference, empty on failure. The PNG32 prefix has
    // ImageMagick keep four 8-bit channels although the picture is opaque.
    const std::string raw = ServeTexture(*res, "ui/script_blocks.png", texels, kTextureWidth, kTextureHeight, "PNG32:");
    ASSERT_FALSE(raw.empty());
    // Has to come before LoadTexture, so that the manager finds the file among the fixture's
    // resources.
    render::TextureMgr::Instance().SetEngineServices(&res->resFiles, nullptr, nullptr);
    render::ITexture* texture = renderer->LoadTexture("ui/script_blocks.png", -1, 0, 0, nullptr, 0);
    ASSERT_NE(texture, nullptr);
    uint32_t w = 0, h = 0;
    // The size need not be known right after LoadTexture, so up to three frames are drawn until
    // the width reads 64; the assertion below fails if it never does.
    for (int frame = 0; frame < 3 && w != kTextureWidth; ++frame) {
        Frame();
        texture->GetSize(&w, &h);
    }
    ASSERT_EQ(w, uint32_t{kTextureWidth});
    PyObject* wrapped = python::NewScriptTexture(texture);
    // Gives up the test's own reference, whether or not the wrapper was made; from here on the
    // texture is reached only through `tex`.
    texture->Release();
    ASSERT_NE(wrapped, nullptr);
    PyDict_SetItemString(PyModule_GetDict(PyImport_AddModule("__main__")), "tex", wrapped);
    Py_DECREF(wrapped);
    ASSERT_TRUE(
        python::testing::Exec("ui = world.simuiobject(tex, scene)\n"
                              "ui.space_type = world.SIMUI_SPACE_SCREEN\n"
                              "ui.screen_pos = (40, 30)\n"
                              "image = ui.add_image_ui(8, 0, 48, 24, 0.0, 0.0)\n"));
    Frame();
    const std::vector<uint8_t> pixels = Frame();
    // The script's numbers again: the screen position (40, 30) leads and the region 8, 0, 48, 24
    // follows from the fifth value. The region spans block edges at 16, 32 and 48 across and at 16
    // down, so a shifted region shows in the colours.
    const float image[12] = {40, 30, 0, 1, 8, 0, 48, 24, 0, 0, 1, 0};
    const std::vector<float> reference = Reference(
        "quad_reference.py", ViewLines() + "texture " + std::to_string(kTextureWidth) + " " +
                                 std::to_string(kTextureHeight) + " " + raw + "\n" + Line("image", image, 12));
    ASSERT_FALSE(HasFailure());
    int compared = 0, onImage = 0, wrong = 0;
    for (size_t i = 0; i < reference.size(); i += 4) {
        if (reference[i + 3] == 0.0f)
            continue;
        ++compared;
        onImage += reference[i] + reference[i + 1] + reference[i + 2] > 0.0f ? 1 : 0;
        for (int c = 0; c < 3; ++c)
            wrong += std::abs(static_cast<float>(pixels[i + c]) - reference[i + c]) > 2.0f ? 1 : 0;
    }
    EXPECT_GT(compared, kWidth * kHeight * 8 / 10);
    // The region has 48 * 24 = 1152 texels; the threshold leaves room for the block edges that are
    // not compared.
    EXPECT_GT(onImage, 600);
    EXPECT_EQ(wrong, 0);
}

TEST_F(ScriptScreenUiPixelsTest, ATextObjectTheScriptMakesEqualsTheFreeTypeComposition) {
    constexpr int32_t kUtf8 = 2;
    // The script's textobject call names this font, so it has to exist under "plain" before the
    // script runs.
    render::IFont* font = renderer->CreateFont("plain", "\xBA\xDA\xCC\xE5", 9.0f, false, kUtf8, 400);
    ASSERT_NE(font, nullptr);
    // On the camera's axis, so the node's screen point is the viewport's centre.
    ASSERT_TRUE(
        python::testing::Exec("label = world.textobject('Zubo 42', 'plain', scene)\n"
                              "label.color = 0xFFFFC040\n"
                              "label.alpha = 255\n"
                              "label.position = math3d.vector(0.0, 0.5, -6.0) + ahead * 8.0\n"));
    Frame();
    const std::vector<uint8_t> pixels = Frame();
    ITextObject* text = dynamic_cast<ITextObject*>(SpaceObjectOf(MainGlobal("label")));
    ASSERT_NE(text, nullptr);
    Vector2 screen;
    ASSERT_TRUE(camera->WorldToScreen(text->GetSpaceNode()->GetWorldPosition(), screen, kMainRenderTarget));
    // The text is centred on the node's point with the half extent cut to whole pixels: a text 51
    // wide around x = 128 starts at 128 - 25 = 103. Rounding to whole pixels follows below, where
    // the glyphs are composed.
    const float left = screen.x - std::trunc(text->GetWidth() / 2.0f);
    const float top = screen.y - std::trunc(text->GetHeight() / 2.0f);
    const std::vector<uint32_t> expected = render::text_test::ComposeText(
        kWidth, kHeight, 2,
        {{static_cast<int>(std::lround(left)), static_cast<int>(std::lround(top)), 0xFFFFC040, "Zubo 42"}});
    ASSERT_FALSE(expected.empty());
    // An empty composition would equal an empty picture, so more than 40 glyph pixels are required
    // first.
    EXPECT_GT(std::count_if(expected.begin(), expected.end(), [](uint32_t pixel) { return pixel != 0; }), 40);
    // Packs the frame's red, green and blue bytes into one word in the order of the composed
    // pixels: FF, C0, 40 becomes 0xFFC040. The frame's alpha is left out.
    const int differing = render::text_test::CountDifferences(expected, kWidth, kHeight, 0, [&](int x, int y) {
        const uint8_t* rgba = &pixels[4 * (size_t{kWidth} * y + x)];
        return uint32_t{rgba[0]} << 16 | uint32_t{rgba[1]} << 8 | rgba[2];
    });
    EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace zubo::world
