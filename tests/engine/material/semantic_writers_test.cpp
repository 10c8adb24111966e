#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/device/device_params.h"
#include "engine/device/device_records.h"
#include "engine/fx/effect.h"
#include "engine/material/effect_technique.h"
#include "engine/material/param_types.h"
#include "engine/material/instance_buffer.h"
#include "engine/material/material.h"
#include "engine/material/material_instance.h"
#include "engine/material/material_param_set.h"
#include "engine/material/param_table.h"
#include "engine/render/camera_base.h"
#include "engine/render/draw_inputs.h"
#include "engine/render/light_base.h"
#include "engine/render/per_frame_semantic_mgr.h"
#include "engine/utils/hashing.h"
#include "tests/engine/material/draw_test_support.h"
#include "tests/engine/material/material_draw_support.h"
#include "tests/engine/material/technique_test_support.h"
#include "tests/engine/material/test_files.h"
#include "tests/support/recording_device/recording_device.h"
#include "tests/support/recording_log.h"
#include "tests/support/temp_path.h"

namespace zubo::render {
namespace {

using material_test::DeviceBackedTexture;
using material_test::OwnParam;
using material_test::ParamMaterial;
using material_test::ParamTexture;
using material_test::ParamValues;
using material_test::StandInDrawHost;
using material_test::StandInHost;

// The semantic writers of an effect technique over the semantics fixture, on the recording device.
class SemanticWritersTest : public ::testing::Test {
protected:
    // The device has to be initialised before the effect is loaded through the host built on it.
    // Both checks are fatal because the test bodies dereference the technique without looking.
    void SetUp() override {
        ASSERT_TRUE(device.Initialize(device::DeviceParams{}));
        technique = material_test::LoadSemanticTechnique(host, "fx/semantics.zfx", "Main");
        ASSERT_NE(technique, nullptr);
    }

    // Reads the parameter's current value back from the technique; the count is in floats, so a
    // matrix is 16.
    std::vector<float> Floats(const char* name, size_t count) { return ParamValues<float>(*technique, name, count); }

    // Order matters here: both hosts take a reference to the device, so it is declared before
    // them, and the technique comes last so that it is destroyed while the hosts and the device
    // still exist.
    zubo::testing::EngineWideLog log;
    zubo::testing::RecordingDevice device;
    StandInHost host{device, material_test::TechniqueFixtures()};
    StandInDrawHost drawHost{device};
    std::unique_ptr<EffectTechnique> technique;
};

// Builds an invertible world or view matrix. Each scale factor lies between 0.5 and 1.5, so none
// is zero and the inverse semantics stay well conditioned; the angle stays within 3 radians and
// each translation component within 10.
Matrix RandomMatrix(std::mt19937& random) {
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    Vector3 axis{unit(random), unit(random), unit(random)};
    axis.Normalize();
    Matrix m = Matrix::MakeRotationAxis(axis, unit(random) * 3.0f);
    m = Matrix::MakeScaling(1.0f + 0.5f * unit(random), 1.0f + 0.5f * unit(random), 1.0f + 0.5f * unit(random)) * m;
    // Set after the product, so the offset is neither rotated nor scaled.
    m.SetTranslation({10.0f * unit(random), 10.0f * unit(random), 10.0f * unit(random)});
    return m;
}

// Formats one input line for the script: the name, then the values separated by spaces, as in "sun
// 0.300000012 -0.800000012 0.400000006".
std::string Line(const char* name, const float* values, size_t count) {
    std::ostringstream line;
    // Nine significant digits are enough to restore a float exactly, so the script works from the
    // same inputs as the technique.
    line.precision(9);
    line << name;
    for (size_t i = 0; i < count; ++i) {
        line << ' ' << values[i];
    }
    return line.str() + "\n";
}

// What numpy computes for the inputs, by semantic name.
std::map<std::string, std::vector<double>> NumpyReference(const std::string& inputs) {
    const std::string path = zubo::testing::TempPath("semantic_inputs.txt");
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the command reads it.
    std::ofstream(path) << inputs;
    const material_test::CommandResult result = material_test::RunCommand(
        std::string(ZUBO_PYTHON3) + " " + ZUBO_MATERIAL_TESTS "/semantic_reference.py " + path);
    // A non-fatal check, because gtest's fatal ones need a function that returns void. After a
    // failure the map may be empty or partial, which the caller's count check then catches.
    EXPECT_EQ(result.status, 0) << result.output;
    std::map<std::string, std::vector<double>> values;
    std::istringstream lines(result.output);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string name;
        fields >> name;
        // Reading stops at the first field that is not a number. A line with a name but no numbers
        // adds no entry, since the map is touched only inside this loop.
        for (double value; fields >> value;) {
            values[name].push_back(value);
        }
    }
    return values;
}

// One combination of projection kind and depth range; the name only labels failures.
struct CameraCase {
    const char* name;
    bool orthographic;
    bool glDepth;
};

// Runs each projection kind with each depth range and compares all the values the script returns
// with the technique's parameters.
TEST_F(SemanticWritersTest, TransformCameraDepthAndSunValuesEqualNumpysOfTheSameFormulas) {
    const CameraCase cases[] = {{"perspective d3d", false, false},
                                {"perspective gl", false, true},
                                {"orthographic d3d", true, false},
                                {"orthographic gl", true, true}};
    // The fixed seed makes a failure repeatable. The generator is shared by the cases, so each one
    // gets different matrices.
    std::mt19937 random(48);
    for (const CameraCase& c : cases) {
        SCOPED_TRACE(c.name);
        CameraBase camera(c.glDepth ? DepthRange::MinusOneToOne : DepthRange::ZeroToOne);
        if (c.orthographic) {
            camera.SetOrthographic(40.0f, 30.0f, 2.0f, 90.0f);
        } else {
            camera.SetPerspective(55.0f, 1.4f, 0.5f, 300.0f);
        }
        camera.SetViewMatrix(RandomMatrix(random));
        const Matrix world = RandomMatrix(random);
        // The depth convention is given three times: to the camera's constructor, to the draw host
        // here and to the script as "gl". They have to agree, or the two sides compute different
        // formulas.
        drawHost.glDepth = c.glDepth;
        drawHost.environment.hasSunLight = true;
        drawHost.environment.sunLightDirection = {0.3f, -0.8f, 0.4f};
        technique->SetCameraSemantics(&camera, false, 1.0f);
        const Matrix& view = camera.GetViewMatrix();
        const Matrix& viewProjection = camera.GetViewProjection(false);
        // The same matrix serves as this frame's and the last frame's world.
        technique->SetTransformSemantics({world.Data(), world.Data(), {}}, &view, &viewProjection);
        technique->SetSunPosition(view, viewProjection);

        // Must repeat the direction given to the draw host above, since the script sees only this
        // copy.
        const float sun[3] = {0.3f, -0.8f, 0.4f};
        const float gl = c.glDepth ? 1.0f : 0.0f;
        const auto expected = NumpyReference(Line("world", world.Data(), 16) + Line("view", view.Data(), 16) +
                                             Line("projection", camera.GetProjection(false).Data(), 16) +
                                             Line("sun", sun, 3) + Line("gl", &gl, 1));
        // The loop below visits only the names the script printed, so a missing one would go
        // unnoticed without this count. It has to change whenever the script gains or loses a
        // semantic.
        ASSERT_EQ(expected.size(), 12U);
        for (const auto& [name, values] : expected) {
            const std::vector<float> actual = Floats(name.c_str(), values.size());
            ASSERT_EQ(actual.size(), values.size()) << name;
            // The tolerance grows with the largest magnitude in the parameter, but never falls
            // below that for 1. If the largest value is 50, each element may differ by 2e-4 * 50 =
            // 0.01; if all are below 1, by 2e-4.
            double scale = 1.0;
            for (const double value : values) {
                scale = std::max(scale, std::fabs(value));
            }
            for (size_t i = 0; i < values.size(); ++i) {
                EXPECT_NEAR(actual[i], values[i], 2e-4 * scale) << name << "[" << i << "]";
            }
        }
    }
}

// Elements 1, 5, 9 and 13 form the second column. For this translation element 5 goes from 1 to -1
// and element 13 from 2 to -2, while element 12 stays 1. The null view matrices show that the
// world is written without them.
TEST_F(SemanticWritersTest, AFlippedWorldHasItsSecondColumnNegated) {
    drawHost.worldFlipped = true;
    const Matrix world = Matrix::MakeTranslation(1.0f, 2.0f, 3.0f);
    technique->SetTransformSemantics({world.Data(), world.Data(), {}}, nullptr, nullptr);
    const std::vector<float> written = Floats("World", 16);
    EXPECT_EQ(written[5], -1.0f);
    EXPECT_EQ(written[13], -2.0f);
    EXPECT_EQ(written[12], 1.0f);
    // The last frame's world is handed over as it was.
    EXPECT_EQ(Floats("WorldLastFrame", 16)[13], 2.0f);
}

TEST_F(SemanticWritersTest, SubmeshBoundsWordsStartAtTheSecond) {
    const Matrix world;
    technique->SetTransformSemantics({world.Data(), world.Data(), {1, 2, 3, 4}}, nullptr, nullptr);
    // The words arrive rotated by one place: {1, 2, 3, 4} is read back as {2, 3, 4, 1}.
    EXPECT_EQ(ParamValues<uint32_t>(*technique, "SubmeshBoundsInfo", 4), (std::vector<uint32_t>{2, 3, 4, 1}));
}

TEST_F(SemanticWritersTest, ATechniqueWithoutWorldStillWritesTheOtherTransforms) {
    const auto noWorld = material_test::LoadSemanticTechnique(host, "fx/no_world.zfx", "Main");
    ASSERT_NE(noWorld, nullptr);
    // Confirms that this effect really lacks the semantic; otherwise the checks below would say
    // nothing about a missing world.
    EXPECT_EQ(noWorld->GetSemanticItem(38), nullptr);
    const Matrix world = Matrix::MakeTranslation(4.0f, 0.0f, 0.0f);
    const Matrix view = Matrix::MakeTranslation(0.0f, 5.0f, 0.0f);
    noWorld->SetTransformSemantics({world.Data(), world.Data(), {}}, &view, &view);
    // Two translations multiplied add up, so world x 4 and view y 5 both show in the product, and
    // the inverse world carries -4.
    EXPECT_EQ(ParamValues<float>(*noWorld, "WorldView", 16)[12], 4.0f);
    EXPECT_EQ(ParamValues<float>(*noWorld, "WorldView", 16)[13], 5.0f);
    EXPECT_EQ(ParamValues<float>(*noWorld, "InverseWorld", 16)[12], -4.0f);
}

TEST_F(SemanticWritersTest, SkinBonesBeyondTheParameterAreCut) {
    std::vector<float> bones(300 * 4);
    for (size_t i = 0; i < bones.size(); ++i) {
        // All four floats of a bone hold the bone's index, so any element tells which bone it came
        // from.
        bones[i] = static_cast<float>(i / 4);
    }
    technique->SetSkinBones(bones.data(), 300);
    // The parameter holds 256 bones of four floats, which is 1024 floats or 4096 bytes. Of the 300
    // bones passed, the last one kept is number 255.
    const std::vector<float> written = Floats("SkinBones", 256 * 4);
    ASSERT_EQ(written.size(), 1024U);
    EXPECT_EQ(written[255 * 4], 255.0f);
    EXPECT_EQ(
        technique->GetEffect()->GetParam(technique->GetEffect()->FindParam(common::HashString("SkinBones")))->size,
        4096U);
}

TEST_F(SemanticWritersTest, SixPointLightsWithALimitOfFourWriteFourRecords) {
    // Null lights suffice, because the test looks only at the number of records and their marker
    // bytes.
    std::vector<ILightBase*> lights(6, nullptr);
    technique->SetLightArrays(lights, 6);
    EXPECT_EQ(ParamValues<int32_t>(*technique, "LightNum", 1), std::vector<int32_t>{4});
    // The 480 bytes have room for six records of 80 bytes. Four records end at byte 319, which
    // still carries the fourth one's mark, and byte 320 would be the first of a fifth.
    const std::vector<uint8_t> points = ParamValues<uint8_t>(*technique, "PointLightAttrs", 30 * 16);
    ASSERT_EQ(points.size(), 480U);
    EXPECT_EQ(points[0], 1);
    EXPECT_EQ(points[319], 4);
    EXPECT_EQ(points[320], 0) << "the fifth record is not written";
    EXPECT_EQ(ParamValues<uint8_t>(*technique, "ShadowLightAttr", 80)[79], 0xA1);
    EXPECT_EQ(ParamValues<uint8_t>(*technique, "DirLightAttr", 80)[0], 0xD1);
}

TEST_F(SemanticWritersTest, FrameValuesAreRewrittenOncePerFrameAndSceneContext) {
    CameraBase context(DepthRange::ZeroToOne);  // any object's address serves as the context
    // Used only as an identity to compare; it must not be dereferenced, since no scene context
    // lives at that address.
    auto* scene = reinterpret_cast<ISceneContext*>(&context);
    drawHost.sceneContext = scene;
    drawHost.scene.ambient = {0.25f, 0.5f, 0.125f, 1.0f};
    drawHost.scene.ambientBoosted = true;
    technique->SetFrameSemantics(scene);
    // The boost multiplies the colour by four and leaves alpha alone: 0.25, 0.5 and 0.125 become
    // 1, 2 and 0.5.
    EXPECT_EQ(Floats("Ambient", 4), (std::vector<float>{1.0f, 2.0f, 0.5f, 1.0f}));
    EXPECT_EQ(drawHost.generations, 1);
    const uint32_t generation = drawHost.paramGeneration;

    // The input changes but the frame and the context do not, so the old boosted value has to
    // remain.
    drawHost.scene.ambientBoosted = false;
    technique->SetFrameSemantics(scene);
    EXPECT_EQ(Floats("Ambient", 4)[0], 1.0f) << "same frame, same context: not rewritten";
    EXPECT_EQ(drawHost.generations, 1);

    // Moves the device on to another frame, which makes the next call write again.
    device.BeginFrame();
    device.EndFrame();
    technique->SetFrameSemantics(scene);
    EXPECT_EQ(Floats("Ambient", 4)[0], 0.25f);
    EXPECT_EQ(drawHost.generations, 2);
    EXPECT_EQ(drawHost.paramGeneration, generation + 1);
}

TEST_F(SemanticWritersTest, FogColourIsSquaredAndScaled) {
    CameraBase context(DepthRange::ZeroToOne);
    auto* scene = reinterpret_cast<ISceneContext*>(&context);
    drawHost.sceneContext = scene;
    drawHost.scene.fogColor = {0.5f, 0.25f, 1.0f, 0.0f};
    drawHost.scene.fogIntensity = 2.0f;
    drawHost.scene.fogAlpha = 0.75f;
    technique->SetFrameSemantics(scene);
    // Each colour channel is squared, then multiplied by the intensity: 0.5 * 0.5 * 2 = 0.5 and
    // 0.25 * 0.25 * 2 = 0.125. The fourth component is the fog alpha, not the colour's own fourth
    // value.
    EXPECT_EQ(Floats("FogColor", 4), (std::vector<float>{0.5f, 0.125f, 2.0f, 0.75f}));
}

// Mode 1 is no fog; the fog's four values and the height band go over as they are.
TEST_F(SemanticWritersTest, FogEnableFollowsTheFogModeAndTheFogValuesGoOverWhole) {
    CameraBase context(DepthRange::ZeroToOne);
    auto* scene = reinterpret_cast<ISceneContext*>(&context);
    drawHost.sceneContext = scene;
    const struct {
        uint32_t mode;
        int32_t enable;
    } cases[] = {{0, 1}, {1, 0}, {2, 1}, {4, 1}};
    for (const auto& c : cases) {
        drawHost.scene.fogMode = c.mode;
        // The mode is repeated in the fourth value, so a leftover from the previous case would be
        // noticed.
        drawHost.scene.fogInfo = {20.0f, 80.0f, 0.05f, static_cast<float>(c.mode)};
        drawHost.scene.heightFogInfo = {1.0f, 9.0f, 0.5f, 0.0f};
        // Without a new frame the second and later cases would keep the first case's values, as
        // frame semantics are written once per frame and context.
        device.BeginFrame();
        device.EndFrame();
        technique->SetFrameSemantics(scene);
        EXPECT_EQ(ParamValues<int32_t>(*technique, "FogEnable", 1)[0], c.enable) << c.mode;
        EXPECT_EQ(Floats("FogInfo", 4), (std::vector<float>{20.0f, 80.0f, 0.05f, static_cast<float>(c.mode)}));
        EXPECT_EQ(Floats("HeightFogInfo", 4), (std::vector<float>{1.0f, 9.0f, 0.5f, 0.0f}));
    }
}

// The extent record is the volume's texture coordinate scale (a cell size of 2); without a volume the
// record keeps what it held.
TEST_F(SemanticWritersTest, AVolumeSendsItsExtentRecordAndNoVolumeNothing) {
    technique->SetVolumeProbes(nullptr);
    EXPECT_EQ(Floats("VolProbeGITA", 3), (std::vector<float>{0.0f, 0.0f, 0.0f}));
    VolumeProbeSet volume;
    // This is 1/64, which a float holds exactly, so the values can be compared for equality.
    volume.extent = {0.015625f, 0.015625f, 0.015625f};
    technique->SetVolumeProbes(&volume);
    EXPECT_EQ(Floats("VolProbeGITA", 3), (std::vector<float>{0.015625f, 0.015625f, 0.015625f}));
    technique->SetVolumeProbes(nullptr);
    EXPECT_EQ(Floats("VolProbeGITA", 3)[0], 0.015625f);
}

// Window y runs downwards and clip y upwards, so (0, 0) maps to (-1, 1) and (800, 600) to (1, -1).
// A depth of 1 stays 1.
TEST_F(SemanticWritersTest, ViewportTransMapsWindowCornersToClipSpace) {
    device.SetViewPort({0, 0, 800, 600, 0.0f, 1.0f});
    technique->SetViewSemantics();
    Matrix trans;
    std::memcpy(trans.Data(), Floats("ViewportTrans", 16).data(), sizeof trans);
    const Vector3 topLeft = Vector3{0.0f, 0.0f, 0.0f}.TransformAffine(trans);
    const Vector3 bottomRight = Vector3{800.0f, 600.0f, 1.0f}.TransformAffine(trans);
    EXPECT_FLOAT_EQ(topLeft.x, -1.0f);
    EXPECT_FLOAT_EQ(topLeft.y, 1.0f);
    EXPECT_FLOAT_EQ(bottomRight.x, 1.0f);
    EXPECT_FLOAT_EQ(bottomRight.y, -1.0f);
    EXPECT_FLOAT_EQ(bottomRight.z, 1.0f);
}

// Sizes and the depth range act as divisors. A valid write comes first, so that there are known
// values to keep.
TEST_F(SemanticWritersTest, ZeroSizesKeepThePreviousValuesInsteadOfInfinity) {
    device.SetViewPort({0, 0, 800, 600, 0.0f, 1.0f});
    drawHost.view.screenWidth = 800.0f;
    drawHost.view.screenHeight = 600.0f;
    technique->SetViewSemantics();
    const std::vector<float> trans = Floats("ViewportTrans", 16);
    const std::vector<float> screen = Floats("ScreenSize", 4);

    // One viewport without width, one without height and one whose near and far depth are equal.
    const device::Viewport degenerate[] = {
        {0, 0, 0, 600, 0.0f, 1.0f}, {0, 0, 800, 0, 0.0f, 1.0f}, {0, 0, 800, 600, 0.5f, 0.5f}};
    for (const device::Viewport& viewport : degenerate) {
        device.SetViewPort(viewport);
        drawHost.view.screenWidth = 0.0f;
        drawHost.view.videoTexture = &drawHost.white;
        technique->SetViewSemantics();
        EXPECT_EQ(Floats("ViewportTrans", 16), trans);
        EXPECT_EQ(Floats("ScreenSize", 4), screen);
        // These two parameters only have to stay finite here; which value they hold is not
        // checked.
        for (const float value : Floats("RTSize", 4)) {
            EXPECT_TRUE(std::isfinite(value));
        }
        for (const float value : Floats("VideoTextureInfo", 4)) {
            EXPECT_TRUE(std::isfinite(value));
        }
    }
}

TEST_F(SemanticWritersTest, AnOrthographicDepthRangeOfOneKeepsTheZBufferParams) {
    CameraBase camera(DepthRange::ZeroToOne);
    camera.SetOrthographic(10.0f, 10.0f, 1.0f, 3.0f);
    technique->SetCameraSemantics(&camera, false, 1.0f);
    const std::vector<float> before = Floats("ZBufferParams", 4);
    // A range from 1 to 2 gives the projection a depth scale of 1 / (2 - 1) = 1, the case in which
    // ZBufferParams is left alone. The earlier range from 1 to 3 gives 0.5 and is written
    // normally.
    camera.SetOrthographic(10.0f, 10.0f, 1.0f, 2.0f);
    ASSERT_EQ(camera.GetProjection(false).m[2][2], 1.0f);
    technique->SetCameraSemantics(&camera, false, 1.0f);
    EXPECT_EQ(Floats("ZBufferParams", 4), before);
    EXPECT_EQ(Floats("Projection", 16)[10], 1.0f) << "the other camera values are written";
}

TEST_F(SemanticWritersTest, InstanceRangesPastTheRecordsAreRefusedWithoutWrapping) {
    std::vector<uint8_t> records(4 * 48);
    for (size_t i = 0; i < records.size(); ++i) {
        // Each byte carries its record's number, counted from 1, in records of 48 bytes.
        records[i] = static_cast<uint8_t>(i / 48 + 1);
    }
    const InstanceBuffer buffer{7, records.data(), 4};
    // Start plus count wraps to 1 in 32 bits, which would look like a range inside the four
    // records. The next call ends at 5, just past them. Neither may write, so the first byte stays
    // 0.
    technique->SetInstanceData(buffer, 0xFFFFFFFFU, 2);
    technique->SetInstanceData(buffer, 3, 2);
    EXPECT_EQ(ParamValues<uint8_t>(*technique, "InstPrs", 1)[0], 0);
    // The last range that fits: records three and four, 96 bytes in all.
    technique->SetInstanceData(buffer, 2, 2);
    EXPECT_EQ(ParamValues<uint8_t>(*technique, "InstPrs", 96)[0], 3);
    EXPECT_EQ(ParamValues<uint8_t>(*technique, "InstPrs", 96)[95], 4);
}

TEST_F(SemanticWritersTest, MaterialValuesByReferenceWinOverOwnValues) {
    const float own[4] = {1.0f, 2.0f, 3.0f, 4.0f};
    const float referenced[4] = {9.0f, 8.0f, 7.0f, 6.0f};
    const float gloss = 0.25f;
    const Matrix world = Matrix::MakeTranslation(5.0f, 5.0f, 5.0f);
    MaterialParamSet set;
    set.params.push_back(OwnParam("Tint", kParamFloat4, own, sizeof own));
    set.params.push_back(OwnParam("Gloss", kParamFloat, &gloss, sizeof gloss));
    set.params.push_back(OwnParam("World", kParamMatrix, world.Data(), sizeof world, 38));
    // Tint now has two sources, its own value in the set and this reference, and the reference has
    // to win.
    set.references.push_back({0, common::HashString("Tint"), {referenced, sizeof referenced, nullptr}});
    technique->ApplyMaterialParams(&set, nullptr, false);
    EXPECT_EQ(Floats("Tint", 4), (std::vector<float>{9.0f, 8.0f, 7.0f, 6.0f}));
    EXPECT_EQ(Floats("Gloss", 1)[0], 0.25f);
    EXPECT_EQ(Floats("World", 16)[12], 0.0f) << "engine semantics are not the material's";
}

TEST_F(SemanticWritersTest, AReferenceFindsItsDefinitionInTheFallbackSet) {
    const float value[4] = {0.5f, 0.5f, 0.5f, 0.5f};
    MaterialParamSet fallback;
    fallback.params.push_back(OwnParam("Override", kParamFloat4, value, sizeof value));
    MaterialParamSet set;
    // The set has no parameters of its own, so the definition of Override can come only from the
    // fallback.
    set.references.push_back({1, 0, {value, sizeof value, nullptr}});
    technique->ApplyMaterialParams(&set, &fallback, false);
    EXPECT_EQ(Floats("Override", 4), (std::vector<float>{0.5f, 0.5f, 0.5f, 0.5f}));
}

TEST_F(SemanticWritersTest, ADiffuseMapWithSeparateAlphaFillsSepAlphaTex) {
    DeviceBackedTexture diffuse(device, true);
    MaterialParamSet set;
    set.params.push_back(OwnParam("Diffuse", kParamTexture, nullptr, 0, 1, &diffuse));
    // Placed after the diffuse map on purpose: this empty entry is handled second and must not
    // clear the alpha texture.
    set.params.push_back(OwnParam("sepAlphaTex", kParamTexture, nullptr, 0, 0, nullptr));
    technique->ApplyMaterialParams(&set, nullptr, false);
    EXPECT_EQ(ParamTexture(*technique, "Diffuse"), diffuse.GetDeviceTexture());
    EXPECT_EQ(ParamTexture(*technique, "sepAlphaTex"), diffuse.GetAlphaDeviceTexture())
        << "an empty sepAlphaTex value keeps the alpha texture its diffuse map set";
    EXPECT_EQ(drawHost.adoptedSettings, 1);
}

TEST_F(SemanticWritersTest, UniformExpressionResultsReachTheEffect) {
    drawHost.effectsCarryExpressions = true;
    drawHost.scalarResults = {0.5f, 1.5f, 2.5f, 3.5f};
    MaterialParamSet set;
    // The parameter has no data of its own, so the numbers read back can come only from the draw
    // host's results.
    set.params.push_back(OwnParam("ScalarUniformExpressions", kParamFloat4, nullptr, 0));
    technique->ApplyMaterialParams(&set, nullptr, true);
    EXPECT_EQ(Floats("ScalarUniformExpressions", 4), drawHost.scalarResults);

    // Through the binding list the results are evaluated before the records run: the same draw has them.
    ParamMaterial material;
    material.own.params.push_back(OwnParam("ScalarUniformExpressions", kParamFloat4, nullptr, 0));
    drawHost.scalarResults = {4.0f, 3.0f, 2.0f, 1.0f};
    technique->ApplyMaterial(&material);
    EXPECT_EQ(Floats("ScalarUniformExpressions", 4), drawHost.scalarResults);
}

TEST_F(SemanticWritersTest, AnInstanceHandsOverItsOwnValuesOverItsMaterials) {
    // The fixture's unique_ptr owns the technique, so this extra reference is never released here.
    technique->AddRef();
    material_test::OneTechniqueRenderer renderer(*technique);
    Material parent(renderer);
    // The test's own reference: the instance's release never ends the material.
    parent.AddRef();
    ASSERT_TRUE(parent.SetTechniqueByName(1, "fx/semantics.zfx::Main"));
    const float tint[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    ASSERT_TRUE(parent.GetDefaultInstance().SetVector4(common::HashString("Tint"), tint, "Tint"));
    // Counted by hand: the AddRef below pairs with the Release at the end of the test.
    auto* instance = new MaterialInstance(renderer, nullptr);
    instance->AddRef();
    instance->InitFrom(&parent);
    // As the manager makes one: the instance answers from its material until it writes.
    instance->GetParamTable()->Clear();
    technique->ApplyMaterial(instance);
    EXPECT_EQ(Floats("Tint", 4), std::vector<float>(tint, tint + 4));
    EXPECT_EQ(Floats("Gloss", 1)[0], 0.5f) << "the effect's default, kept by the material";

    // A write copies the parameter into the instance's table; the view follows.
    ASSERT_TRUE(instance->SetFloat(common::HashString("Gloss"), 0.125f, "Gloss"));
    const float brighter[4] = {1.0f, 0.5f, 0.25f, 1.0f};
    // Changes the material after the instance has written Gloss. The instance never wrote Tint, so
    // the new tint has to show through, while Gloss keeps the instance's 0.125.
    ASSERT_TRUE(parent.GetDefaultInstance().SetVector4(common::HashString("Tint"), brighter, "Tint"));
    technique->ApplyMaterial(instance);
    EXPECT_EQ(Floats("Gloss", 1)[0], 0.125f);
    EXPECT_EQ(Floats("Tint", 4), std::vector<float>(brighter, brighter + 4));
    instance->Release();
}

TEST_F(SemanticWritersTest, BindingListsAreBuiltOnceAndOwnValuesFollowTheirSources) {
    float tint[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    DeviceBackedTexture diffuse(device, true);
    ParamMaterial material;
    material.hasDefaults = true;
    const float defaultGloss = 0.75f;
    material.defaults.params.push_back(OwnParam("Gloss", kParamFloat, &defaultGloss, sizeof defaultGloss));
    material.own.params.push_back(OwnParam("Tint", kParamFloat4, tint, sizeof tint));
    material.own.params.push_back(OwnParam("Diffuse", kParamTexture, nullptr, 0, 1, &diffuse));
    technique->ApplyMaterial(&material);
    ASSERT_TRUE(material.bindings.valid);
    // The material lists only three values, one of them among its defaults. The fourth record
    // comes from the diffuse map, whose separate alpha needs a binding of its own.
    EXPECT_EQ(material.bindings.records.size(), 4U) << "gloss, tint, the diffuse map and its separate alpha";
    EXPECT_EQ(Floats("Gloss", 1)[0], 0.75f);
    EXPECT_EQ(ParamTexture(*technique, "sepAlphaTex"), diffuse.GetAlphaDeviceTexture());

    // Changes the source array without touching the material. The new value arrives although the
    // list still has four records, so the records read from the source at each apply, and that
    // memory has to outlive them.
    tint[0] = 0.5f;
    technique->ApplyMaterial(&material);
    EXPECT_EQ(Floats("Tint", 4)[0], 0.5f);
    EXPECT_EQ(material.bindings.records.size(), 4U);
}

TEST_F(SemanticWritersTest, PerFrameOverridesAreFoundAgainWhenTheNameHashChanges) {
    PerFrameSemanticMgr& registry = PerFrameSemanticMgr::Instance();
    const uint32_t id = registry.AllocateId();
    const float first[4] = {1.0f, 2.0f, 3.0f, 4.0f};
    ASSERT_TRUE(registry.RegisterData(id, common::HashString("Tint"), first, sizeof first));
    technique->ApplyPerFrameSemantics();
    EXPECT_EQ(Floats("Tint", 4), (std::vector<float>{1.0f, 2.0f, 3.0f, 4.0f}));

    // The id is handed out again and registered under another parameter.
    registry.Remove(id);
    // The test depends on getting the same id back: only then could a parameter remembered for
    // that id be wrongly reused for the new name.
    ASSERT_EQ(registry.AllocateId(), id);
    const float second[4] = {5.0f, 6.0f, 7.0f, 8.0f};
    ASSERT_TRUE(registry.RegisterData(id, common::HashString("Override"), second, sizeof second));
    technique->ApplyPerFrameSemantics();
    EXPECT_EQ(Floats("Override", 4), (std::vector<float>{5.0f, 6.0f, 7.0f, 8.0f}));
    // Tint keeps its earlier value, which shows that the second set of numbers did not go to the
    // old parameter.
    EXPECT_EQ(Floats("Tint", 4)[0], 1.0f);
    // The registry outlives the test, so an entry left behind would keep a pointer to a local
    // array and could reach other tests.
    registry.Remove(id);
}

TEST_F(SemanticWritersTest, TheFirstLightAndTheShadowCastingLightFillTheLightSemantics) {
    LightPoint light;
    light.SetPosition({1.0f, 2.0f, 3.0f});
    const std::vector<ILightBase*> lights = {&light};
    technique->SetLightSemantics(lights);
    EXPECT_EQ(Floats("LightPosition", 3), (std::vector<float>{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(ParamTexture(*technique, "Shadow"), drawHost.white.GetDeviceTexture()) << "no shadow-casting light";

    DeviceBackedTexture map(device);
    drawHost.hasShadowLight = true;
    drawHost.shadowLight.shadowMap = &map;
    drawHost.shadowLight.mapWidth = 512.0f;
    drawHost.shadowLight.mapHeight = 256.0f;
    drawHost.shadowLight.cameraValues = {3.0f, 4.0f};
    // The map is set but not marked usable: the white texture stays bound, yet the size and camera
    // values are already written. The first two are reciprocals of the map's size, 1/512 and
    // 1/256.
    technique->SetLightSemantics(lights);
    EXPECT_EQ(ParamTexture(*technique, "Shadow"), drawHost.white.GetDeviceTexture()) << "a map not yet usable";
    EXPECT_EQ(Floats("ShadowInfoEx", 4), (std::vector<float>{1.0f / 512.0f, 1.0f / 256.0f, 3.0f, 4.0f}));

    drawHost.shadowLight.usable = true;
    // A zero width has no reciprocal, so the earlier 1/512 has to stay even though the map itself
    // is now bound.
    drawHost.shadowLight.mapWidth = 0.0f;
    technique->SetLightSemantics(lights);
    EXPECT_EQ(ParamTexture(*technique, "Shadow"), map.GetDeviceTexture());
    EXPECT_EQ(Floats("ShadowInfoEx", 4)[0], 1.0f / 512.0f) << "a map without a size keeps the previous value";
}

}  // namespace
}  // namespace zubo::render
