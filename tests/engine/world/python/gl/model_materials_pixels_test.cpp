// A model's material group swapped and reloaded by a script, drawn by the render module's renderer on
// llvmpipe: the sample's crate given a group file of one constant-colour material (fixtures/tint.mtg, through a
// game3d shared object of the material-group resource) draws the colour numpy makes of the constant, and after
// reload_all_materials its own material's again (the sample's lit crate, unlit: its albedo times the ambient
// share); the materials' and techniques' names the script reads are what lxml reads from the files
// (mtg_reference.py).
#include <Python.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/fx/shader_source.h"
#include "engine/gl/device/gles2_program.h"
#include "engine/material/material_group_data.h"
#include "engine/material/material_group_data_mgr.h"
#include "engine/python/shared_object_type.h"
#include "engine/render/i_material.h"
#include "engine/render/i_technique.h"
#include "engine/render/shader_macro.h"
#include "engine/world/model_objects/model_object.h"
#include "engine/world/python/py_model.h"
#include "engine/render/vertex/vertex_buffer_mgr.h"
#include "engine/world/lighting/irradiance_volumes.h"
#include "engine/world/scene/scene.h"
#include "engine/world/space/world_services.h"
#include "tests/engine/python/support/script_eval.h"
#include "tests/engine/world/gl/scene_pixels_fixture.h"
#include "tests/engine/world/python/gl/script_scene_fixture.h"
#include "tests/support/command_output.h"
#include "tests/support/temp_path.h"

namespace zubo::world {
namespace {

constexpr char kFixtures[] = ZUBO_WORLD_PYTHON_GL_TESTS "/fixtures";

// What mtg_reference.py prints for the arguments, without the line's end.
std::string MtgReference(const std::string& arguments) {
    std::string out = zubo::testing::CommandOutput(std::string(ZUBO_NUMPY_PYTHON) + " " +
                                                   ZUBO_WORLD_PYTHON_GL_TESTS "/mtg_reference.py " + arguments);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}

std::vector<int> Bytes(const std::string& text) {
    std::istringstream in(text);
    std::vector<int> values;
    int value = 0;
    while (in >> value)
        values.push_back(value);
    return values;
}

class ScriptModelMaterialsPixelsTest : public ScriptScenePixels<ScenePixelsTest> {
protected:
    void ServeFiles() override {
        ServeSampleFiles(*res, "props", {"crate.gim", "crate.mesh", "crate.mtg"});
        ServeSampleFiles(*res, "common/shader", {"lit.zfx", "lit_gl.vs", "lit_gl.ps", "macro_const.xml"});
        for (const char* name : {"tint.zfx", "tint.vs", "tint.ps", "quality.zfx", "quality.ps", "receive.zfx",
                                 "receive.vs", "receive.ps", "shadow.zfx", "shadow.vs", "shadow.ps"}) {
            // The shadow maps draw their casters with the effect the renderer finds in "shader".
            std::string stored = std::string(std::string_view(name).starts_with("shadow.") ? "shader/" : "fx/") + name;
            if (stored.ends_with(".vs") || stored.ends_with(".ps"))
                stored.insert(stored.size() - 3, "_gl");
            res->Write(stored, Text(std::string(kFixtures) + "/" + name), 0);
        }
        for (const char* name : {"tint.mtg", "quality.mtg", "receive.mtg"})
            res->Write(std::string("props/") + name, Text(std::string(kFixtures) + "/" + name), 0);
    }

    // The world's step runs the pools' maintenance before each frame.
    std::vector<uint8_t> WorldFrame() {
        render::VertexBufferMgr::Instance().Update();
        return Frame();
    }

    static std::string Text(const std::string& path) {
        std::ifstream in(path);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The RGB of the window's middle, where the crate's middle lies.
    static std::vector<int> Middle(const std::vector<uint8_t>& pixels) {
        const size_t at = (size_t{kHeight} / 2 * kWidth + kWidth / 2) * 4;
        return {pixels[at], pixels[at + 1], pixels[at + 2]};
    }
    static void ExpectNear(const std::vector<int>& actual, const std::vector<int>& expected, const char* what) {
        ASSERT_EQ(actual.size(), 3u) << what;
        ASSERT_EQ(expected.size(), 3u) << what;
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(actual[c], expected[c], 1) << what << " channel " << c;
    }
    // The crate's materials and its first sub-mesh's, as (name, technique name) pairs; the engine names a
    // technique by its file's resource path, whose separators are backslashes.
    static std::string Names() {
        return python::testing::Eval(
            "[(str(m), m.get_technique_name().replace('\\\\', '/')) for m in "
            "[crate.all_materials.get_at(i) for i in range(crate.all_materials.count)]]");
    }
    static std::string SubMaterialName() {
        return python::testing::Eval(
            "[(str(m), m.get_technique_name().replace('\\\\', '/')) for m in [crate.get_sub_material(0)]]");
    }
};

TEST_F(ScriptModelMaterialsPixelsTest, ASwappedGroupDrawsItsConstantUntilTheCrateReloadsItsOwn) {
    scene->GetEnvironment().backgroundColor = 0xFF000000;
    render::MaterialGroupData* tint = render::MaterialGroupDataMgr::Instance().CreateRes("props/tint.mtg", true);
    ASSERT_NE(tint, nullptr);
    ASSERT_TRUE(SetMainGlobal("tint", python::NewSharedObject(&tint->AsResource())));
    ASSERT_TRUE(python::testing::Exec(
        "crate = world.model('props/crate.gim', scene)\n"
        "c = crate.center\n"
        "cam.set_ortho(4.0, 3.0, 1.0, 50.0)\n"
        "cam.set_placement(math3d.vector(c.x, c.y, -10.0), math3d.vector(0, 0, 1), math3d.vector(0, 1, 0))\n"));
    const std::string crateFile = res->folder.File("props/crate.mtg");
    const std::string tintFile = res->folder.File("props/tint.mtg");
    const std::vector<int> own = Bytes(MtgReference("albedo " + res->folder.File("common/shader/lit_gl.ps")));
    const std::vector<int> tinted = Bytes(MtgReference("colour " + tintFile + " Tint"));

    WorldFrame();
    ExpectNear(Middle(WorldFrame()), own, "own");
    EXPECT_EQ(Names(), MtgReference("names " + crateFile));
    EXPECT_EQ(SubMaterialName(), MtgReference("names " + crateFile));

    ASSERT_TRUE(python::testing::Exec("crate.set_material_group_data(tint)\n"));
    WorldFrame();
    ExpectNear(Middle(WorldFrame()), tinted, "swapped");
    EXPECT_EQ(Names(), MtgReference("names " + tintFile));
    EXPECT_EQ(SubMaterialName(), MtgReference("names " + tintFile));

    ASSERT_TRUE(python::testing::Exec("crate.reload_all_materials()\n"));
    WorldFrame();
    ExpectNear(Middle(WorldFrame()), own, "reloaded");
    EXPECT_EQ(Names(), MtgReference("names " + crateFile));
    EXPECT_TRUE(python::testing::Exec("del crate, tint, c\n"));
}

// The crate at the border of a two-probe irradiance volume in linear fog: its face towards the camera takes
// the colour numpy makes of the probes' decoded coefficients filtered between the cells' centres, fogged
// by its view depth (volume_fog_reference.py).
TEST_F(ScriptModelMaterialsPixelsTest, TheCrateIsLitByTheScenesVolumeAndFogged) {
    const std::string volume = zubo::testing::TempPath("crate_volume.iv");
    const std::string script =
        std::string(ZUBO_NUMPY_PYTHON) + " " ZUBO_WORLD_PYTHON_GL_TESTS "/volume_fog_reference.py ";
    zubo::testing::CommandOutput(script + "file " + volume);
    res->Write("town/vol_gi/vol_gi.iv", Text(volume), 0);
    std::filesystem::remove(volume);
    scene->SetContentPath("town");
    // The world's file system is ours while the scene reads its folder.
    GetWorldServices().resFileSystem = &res->resFiles;
    scene->LoadVolumeGi();
    GetWorldServices().resFileSystem = nullptr;
    ASSERT_NE(scene->GetVolumeProbes(), nullptr);
    scene->GetEnvironment().backgroundColor = 0xFF000000;
    SetSceneFog(*scene, 4, 0xFFC0D0E0, 2.0f, 30.0f);
    // The crate's face lies between the cells of x 15 and 16, where the two probes meet.
    ASSERT_TRUE(python::testing::Exec(
        "crate = world.model('props/crate.gim', scene)\n"
        "crate.position = math3d.vector(32.0 - crate.center.x, 10.0, 10.0)\n"
        "c = crate.position + crate.center\n"
        "h = crate.bounding_box_w\n"
        "cam.set_ortho(4.0, 3.0, 1.0, 50.0)\n"
        "cam.set_placement(math3d.vector(c.x, c.y, c.z - 10.0), math3d.vector(0, 0, 1), math3d.vector(0, 1, 0))\n"));
    // The window reaches the textures on every tenth frame.
    std::vector<uint8_t> pixels;
    for (uint32_t frame = 0; frame <= IrradianceVolumes::kUpdatePeriod; ++frame)
        pixels = WorldFrame();
    // The middle pixel's centre is half a pixel right of and below the crate's centre.
    const auto unquoted = [](std::string text) {
        std::erase(text, '\'');
        return text;
    };
    const std::string face =
        unquoted(python::testing::Eval("'%f %f %f' % (c.x + 2.0 / " + std::to_string(kWidth) + ", c.y - 1.5 / " +
                                       std::to_string(kHeight) + ", c.z - h.z)"));
    const std::string depth = unquoted(python::testing::Eval("'%f' % (10.0 - h.z)"));
    const std::vector<int> expected = Bytes(zubo::testing::CommandOutput(script + "colour " + face + " 0 0 -1 " +
                                                                         depth + " 2 30 192 208 224 0.62 0.45 0.25"));
    ExpectNear(Middle(pixels), expected, "volume and fog");
    EXPECT_TRUE(python::testing::Exec("del crate, c, h\n"));
}

// A group whose one material's pixel shader writes one colour at effect quality 0 and another above it: each
// set_effect_quality with the rebuild redraws the crate in numpy's colour of that branch; the technique it draws
// with carries the level, and the text the device assembles of the shader with its macros defines it and passes
// glslang.
TEST_F(ScriptModelMaterialsPixelsTest, TheEffectQualityRebuildChoosesTheShadersBranch) {
    scene->GetEnvironment().backgroundColor = 0xFF000000;
    render::MaterialGroupData* graded = render::MaterialGroupDataMgr::Instance().CreateRes("props/quality.mtg", true);
    ASSERT_NE(graded, nullptr);
    ASSERT_TRUE(SetMainGlobal("graded", python::NewSharedObject(&graded->AsResource())));
    ASSERT_TRUE(python::testing::Exec(
        "crate = world.model('props/crate.gim', scene)\n"
        "c = crate.center\n"
        "cam.set_ortho(4.0, 3.0, 1.0, 50.0)\n"
        "cam.set_placement(math3d.vector(c.x, c.y, -10.0), math3d.vector(0, 0, 1), math3d.vector(0, 1, 0))\n"
        "crate.set_material_group_data(graded)\n"));
    Model* crate = ModelOfScript(MainGlobal("crate"));
    ASSERT_NE(crate, nullptr);
    const std::string shader = res->folder.File("fx/quality_gl.ps");
    WorldFrame();
    ExpectNear(Middle(WorldFrame()), Bytes(MtgReference("quality " + shader + " 2")), "as loaded");
    for (const char* level : {"0", "2", "0"}) {
        ASSERT_EQ(python::testing::Eval(std::string("world.set_effect_quality(") + level + ", True)"), "True");
        WorldFrame();
        ExpectNear(Middle(WorldFrame()), Bytes(MtgReference(std::string("quality ") + shader + " " + level)), level);
        render::IMaterial* material = crate->GetSubMaterial(0);
        ASSERT_NE(material, nullptr);
        render::ShaderMacro* macros = material->GetTechnique()->GetMacros();
        ASSERT_NE(macros, nullptr);
        EXPECT_STREQ(macros->GetMacro("SP_QUALITY_LEVEL"), level);
        fx::ShaderSource source;
        source.name = shader;
        source.text = Text(shader);
        source.entryPoint = "PSMain";
        macros->GetMacroPairs(source.macros);
        const std::vector<std::string> pieces = device::GLES2Program::AssembleSource(1, source);
        std::string text;
        for (const std::string& piece : pieces)
            text += piece;
        EXPECT_NE(text.find(std::string("#define SP_QUALITY_LEVEL ") + level), std::string::npos) << text;
        const zubo::testing::ScratchFolder scratch("zubo-quality-stage");
        const std::string path = (scratch.Path() / "quality.frag").string();
        std::ofstream(path) << text;
        EXPECT_EQ(std::system((std::string(ZUBO_GLSLANG_VALIDATOR) + " " + path + " > /dev/null").c_str()), 0)
            << level << "\n"
            << text;
    }
    ASSERT_TRUE(python::testing::Exec("world.set_effect_quality(2, True)\ndel crate, graded, c\n"));
}

// A crate casting a shadow from the scene's shadow-casting sun onto a flat crate whose fixture material samples
// the light's map through its matrices: seen from above, the receiver's top is dark exactly where numpy's way
// from it towards the light meets the caster's box (shadow_reference.py), and after enable_shadowmap(False) it
// is lit everywhere.
TEST_F(ScriptModelMaterialsPixelsTest, TheShadowMapDarkensTheReceiverWhereNumpyProjectsTheBox) {
    scene->GetEnvironment().backgroundColor = 0xFF000000;
    render::MaterialGroupData* receive = render::MaterialGroupDataMgr::Instance().CreateRes("props/receive.mtg", true);
    ASSERT_NE(receive, nullptr);
    ASSERT_TRUE(SetMainGlobal("receive", python::NewSharedObject(&receive->AsResource())));
    ASSERT_TRUE(python::testing::Exec(
        "ground = world.model('props/crate.gim', scene)\n"
        "ground.scale = math3d.vector(6.0, 0.25, 6.0)\n"
        "ground.set_material_group_data(receive)\n"
        "ground.receive_shadow = True\n"
        "box = world.model('props/crate.gim', scene)\n"
        "box.position = math3d.vector(0.5, 2.5, 0.0)\n"
        "box.cast_shadow = True\n"
        "sun = world.light(world.LIGHT_TYPE_DIRECTION, scene)\n"
        "sun.direction = math3d.vector(0.35, -1.0, 0.25)\n"
        "sun.enable_shadow = True\n"
        "sun.shadow_quality = world.SHADOWMAP_QUALITY_HIGH\n"
        // Fitted to what the camera sees, not to the default box far ahead of it.
        "sun.set_shadow_caster_info(0.0, 0.0, False)\n"
        "c = ground.position + ground.center\n"
        "cam.set_ortho(8.0, 6.0, 1.0, 50.0)\n"
        "cam.set_placement(math3d.vector(c.x, 20.0, c.z), math3d.vector(0, -1, 0), math3d.vector(0, 0, 1))\n"));
    const auto worldBox = [](const char* line, const char* name) {
        Model* model = ModelOfScript(MainGlobal(name));
        EXPECT_NE(model, nullptr);
        const math3d::BoundingBox box =
            model != nullptr ? model->GetSpaceNode()->GetBoundingBox(kWorldSpace) : math3d::BoundingBox{};
        const float corners[6] = {box.min.x, box.min.y, box.min.z, box.max.x, box.max.y, box.max.z};
        return Line(line, corners, 6);
    };
    const auto frames = [this] {
        WorldFrame();
        WorldFrame();
        return WorldFrame();
    };
    std::vector<uint8_t> kind;
    // Judged away from the shadow's and the boxes' outlines, which the map's texels and the pixels round.
    const auto settled = [&kind](int x, int y) {
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx) {
                const int nx = std::clamp(x + dx, 0, kWidth - 1), ny = std::clamp(y + dy, 0, kHeight - 1);
                if (kind[size_t(ny) * kWidth + nx] != kind[size_t(y) * kWidth + x])
                    return false;
            }
        return true;
    };
    // The judged pixels of the shadow's inside; with shadows they are to be dark, without lit.
    const auto compare = [&](const std::vector<uint8_t>& pixels, bool shadows, const char* what) {
        int lit = 0, dark = 0, wrong = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const uint8_t k = kind[size_t(y) * kWidth + x];
                if ((k != 2 && k != 3) || !settled(x, y))
                    continue;
                const float shade = k == 3 && shadows ? 0.25f : 1.0f;
                (k == 3 ? dark : lit) += 1;
                const uint8_t* at = &pixels[(size_t(y) * kWidth + x) * 4];
                const float want[3] = {0.8f * shade * 255, 0.6f * shade * 255, 0.4f * shade * 255};
                bool off = false;
                for (int c = 0; c < 3; ++c)
                    off = off || std::abs(at[c] - want[c]) > 1.5f;
                if (off && wrong++ < 5)
                    ADD_FAILURE() << what << ": pixel " << x << ", " << y << " kind " << int(k) << " is " << int(at[0])
                                  << " " << int(at[1]) << " " << int(at[2]);
            }
        EXPECT_EQ(wrong, 0) << what;
        EXPECT_GT(lit, 2000) << what;
        return dark;
    };

    ASSERT_EQ(python::testing::Eval("world.enable_shadowmap(True)"), "None");
    const std::vector<uint8_t> shadowed = frames();
    // The camera's matrices are those of the frames drawn.
    const std::string inputs = zubo::testing::TempPath("shadow_inputs.txt");
    const std::string kinds = zubo::testing::TempPath("shadow_kinds.bin");
    render::ICameraBase& view = *camera->GetRenderCamera();
    const float size[2] = {kWidth, kHeight};
    const float light[3] = {0.35f, -1.0f, 0.25f};
    std::ofstream(inputs) << Line("view", view.GetViewMatrix().Data(), 16)
                          << Line("projection", view.GetProjection(false).Data(), 16) << Line("size", size, 2)
                          << Line("light", light, 3) << worldBox("caster", "box") << worldBox("receiver", "ground");
    ASSERT_EQ(std::system((std::string(ZUBO_NUMPY_PYTHON) + " " ZUBO_WORLD_PYTHON_GL_TESTS "/shadow_reference.py " +
                           inputs + " " + kinds)
                              .c_str()),
              0);
    kind.resize(size_t{kWidth} * kHeight);
    std::ifstream(kinds, std::ios::binary).read(reinterpret_cast<char*>(kind.data()), kind.size());
    std::filesystem::remove(inputs);
    std::filesystem::remove(kinds);
    EXPECT_GT(compare(shadowed, true, "world.enable_shadowmap(True)"), 1000);
    // Off without the rebuild the receiver still samples, but no longer the map the manager stopped drawing;
    // off with the rebuild its shader leaves the sampling out.
    for (const auto& [call, shadows] :
         {std::pair{"world.enable_shadowmap(False, 0)", false}, std::pair{"world.enable_shadowmap(True, 0)", true},
          std::pair{"world.enable_shadowmap(False)", false}}) {
        ASSERT_EQ(python::testing::Eval(call), "None");
        EXPECT_GT(compare(frames(), shadows, call), 1000);
    }
    EXPECT_TRUE(python::testing::Exec("del ground, box, sun, receive, c\n"));
}

}  // namespace
}  // namespace zubo::world
