/*
 * Checks a single texture transform stage: how offset, scale, rotation, clocks and an optional
 * curve become a matrix, and how the stage is read, written and copied. Most tests set up a stage
 * through setters or a small XML element, step its clocks with AdvanceClocks and look at the state
 * or at the result of ComputeMatrix. A stage holds a pointer to the frame time in the test world,
 * so the world is declared first and outlives it. Two tests also run external programs, a Python
 * script as reference for the matrices and xmllint for written documents.
 */
#include "engine/material/material_tex_trans.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/engine/material/tex_trans_test_support.h"
#include "tests/engine/material/test_files.h"

namespace zubo::render {
namespace {

using material_test::OpenMaterial;
using material_test::RunCommand;
using material_test::TempFolder;
using material_test::TexTransWorld;

// A stage read from a "Stage0" element with these attributes.
std::unique_ptr<MaterialTexTrans> ReadStage(TexTransWorld& world, const std::string& attributes) {
    // The element is wrapped in a Material root, and the serializer has to be moved into Stage0
    // before Read, which takes the attributes of the current element. EXPECT is used here because
    // the ASSERT macros return without a value and do not compile in a function that returns one.
    auto serializer = OpenMaterial("<Material><Stage0 " + attributes + "/></Material>");
    EXPECT_NE(serializer, nullptr);
    auto stage = std::make_unique<MaterialTexTrans>(&world.frameTime);
    EXPECT_TRUE(serializer->EnterOrAddChild("Stage0"));
    stage->Read(*serializer);
    return stage;
}

// Seventeen significant digits are enough to restore a double exactly, so the script computes with
// the same inputs as the stage. The longest such text has about 24 characters and fits the buffer.
std::string Exact(double value) {
    char text[64];
    std::snprintf(text, sizeof(text), "%.17g", value);
    return text;
}

// Random rotations about random centres, scales, mirror bits, offsets and clocks at speed: the
// matrices against numpy's products of the same steps (fixtures/tex_trans/tex_trans_reference.py).
TEST(MaterialTexTransTest, MatricesOfRandomStagesMatchNumpy) {
    TexTransWorld world;
    // 7.5 has an exact binary form, so multiplying it by the frame count gives the same clock as
    // adding it frame by frame.
    world.frameTime.SetFixedFrameTime(7.5f);
    std::mt19937 random(44);
    auto between = [&random](float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(random);
    };
    std::string input;
    std::vector<Matrix> matrices;
    for (int i = 0; i < 48; ++i) {
        MaterialTexTrans stage(&world.frameTime);
        // C++ leaves the order of the two argument calls open, so which random number becomes U
        // may differ between compilers. The test reads the values back from the stage later and
        // does not depend on it.
        stage.SetOffset(between(-2, 2), between(-2, 2));
        const float center[2] = {between(0, 1), between(0, 1)};
        const float angle = between(-3.2f, 3.2f);
        stage.SetRotation(angle, center);
        stage.SetScale(between(-3, 3), between(-3, 3));
        // Two bits, one per direction, so the remainder by 4 covers no mirroring, either one and
        // both.
        stage.SetMirrorRepeat(static_cast<uint8_t>(random() % 4));
        const float uMs = between(100, 2000);
        const float vMs = between(100, 2000);
        stage.SetUTime(uMs);
        stage.SetVTime(vMs);
        // The different divisors mix moving and standing clocks: at i = 0 nothing moves, at i = 15
        // only the rotation does, at i = 1 all three do.
        const float uSpeed = i % 3 == 0 ? 0.0f : between(-3, 3);
        const float vSpeed = i % 5 == 0 ? 0.0f : between(-3, 3);
        // Small enough that the rotation clock stays within its turn.
        const float rotateSpeed = i % 2 == 0 ? 0.0f : between(-0.01f, 0.01f);
        stage.SetUSpeed(uSpeed);
        stage.SetVSpeed(vSpeed);
        stage.SetRotateSpeed(rotateSpeed);
        // A quarter of the stages get end offsets, positive for U and negative for V, so limits of
        // both signs meet the reference.
        if (i % 4 == 1) {
            stage.SetUEndOffset(between(0.1f, 1));
            stage.SetVEndOffset(-between(0.1f, 1));
        }
        // A new stage does not play, so without this call the clocks would stand still and the
        // frames below would test nothing.
        stage.Restart();
        // At most 29 frames, so the rotation clock reaches 217.5 at the furthest.
        const int frames = static_cast<int>(random() % 30);
        for (int f = 0; f < frames; ++f) {
            stage.AdvanceClocks();
        }
        Matrix m;
        stage.ComputeMatrix(m);
        matrices.push_back(m);
        // The rates as their setters define them: one length per clock length, in the speed's way.
        const float uRate = uSpeed < 0 ? -1.0f / uMs : 1.0f / uMs;
        const float vRate = vSpeed < 0 ? -1.0f / vMs : 1.0f / vMs;
        // Worked out from the frame count instead of read from the stage. Like the other clocks it
        // advances only with a speed, hence the 0 when the rotation stands still.
        const double rotationClock = rotateSpeed != 0.0f ? frames * 7.5 : 0.0;
        float u, v, cu[2], su, sv, a;
        stage.GetOffset(u, v);
        stage.GetRotation(a, cu);
        stage.GetScale(su, sv);
        // Each stage becomes one line of sixteen numbers without names, so their order is the
        // whole format the script has to go by. Changing it here means changing the script as
        // well.
        for (double value :
             {stage.GetUClock(), double(uRate), double(u), double(stage.GetUEndOffset()), stage.GetVClock(),
              double(vRate), double(v), double(stage.GetVEndOffset()), rotationClock, double(rotateSpeed), double(a),
              double(cu[0]), double(cu[1]), double(su), double(sv), double(stage.GetMirrorRepeat())}) {
            input += Exact(value) + " ";
        }
        input += "\n";
    }
    // The folder object must stay alive until the command has run, because the script reads the
    // file from it.
    TempFolder folder;
    folder.Write("stages.txt", input);
    const auto result =
        RunCommand(std::string(ZUBO_PYTHON3) + " " ZUBO_MATERIAL_FIXTURES "/tex_trans/tex_trans_reference.py < " +
                   folder.File("stages.txt"));
    ASSERT_EQ(result.status, 0);
    std::istringstream expected(result.output);
    for (size_t i = 0; i < matrices.size(); ++i) {
        for (int e = 0; e < 16; ++e) {
            double value = 0;
            ASSERT_TRUE(expected >> value);
            // The tolerance grows with the expected value: 1e-5 near zero and 4e-5 at 3. A purely
            // relative limit would fail on elements that should be 0.
            EXPECT_NEAR(matrices[i].Data()[e], value, 1e-5 * (1 + std::fabs(value)))
                << "stage " << i << " element " << e;
        }
    }
}

TEST(MaterialTexTransTest, ScaleAloneTransformsWithoutAnimatingAndMirrorBitsPickAddressModes) {
    TexTransWorld world;
    struct Case {
        std::string extra;
        bool animated;
        uint32_t uMode;
        uint32_t vMode;
    };
    // Bit 1 turns U to mode 2 and bit 2 does so for V; 3 does both. The last case has both bits
    // too but is animated, and then both directions stay at mode 1.
    const Case cases[] = {
        {"", false, 1, 1},
        {"MirrorRepeat='1'", false, 2, 1},
        {"MirrorRepeat='2'", false, 1, 2},
        {"MirrorRepeat='3'", false, 2, 2},
        {"MirrorRepeat='3' TextureAnim='True' USpeed='1'", true, 1, 1},
    };
    for (const Case& c : cases) {
        const auto stage = ReadStage(world, "TextureTrans='True' UScale='2' VScale='1' " + c.extra);
        EXPECT_TRUE(stage->HasTransform()) << c.extra;
        EXPECT_EQ(stage->IsAnimated(), c.animated) << c.extra;
        EXPECT_EQ(stage->GetUAddressMode(), c.uMode) << c.extra;
        EXPECT_EQ(stage->GetVAddressMode(), c.vMode) << c.extra;
    }
    // Absent scales read as 0, which is a transform too; no TextureTrans reads nothing.
    EXPECT_TRUE(ReadStage(world, "TextureTrans='True'")->HasTransform());
    EXPECT_FALSE(ReadStage(world, "UScale='2' UOffset='1'")->HasTransform());
}

TEST(MaterialTexTransTest, DocumentSpeedsWithoutAClockLengthAreHundredfold) {
    TexTransWorld world;
    const auto bare = ReadStage(world, "TextureAnim='True' USpeed='0.5' VSpeed='-0.25'");
    // No UTime is given, so 0.5 is multiplied by 100 to 50 and -0.25 to -25. The base speed is
    // scaled along with the current one. A document that states the clock length, as the next one
    // does, keeps its speed of 0.5.
    EXPECT_EQ(bare->GetUSpeed(), 50.0f);
    EXPECT_EQ(bare->GetBaseUSpeed(), 50.0f);
    EXPECT_EQ(bare->GetVSpeed(), -25.0f);
    const auto timed = ReadStage(world, "TextureTrans='True' UTime='200' TextureAnim='True' USpeed='0.5'");
    EXPECT_EQ(timed->GetUSpeed(), 0.5f);
    EXPECT_EQ(timed->GetUTime(), 200.0f);
}

TEST(MaterialTexTransTest, LoopDefaultsKeepULoopingAndStopV) {
    TexTransWorld world;
    const auto stage = ReadStage(world, "TextureTrans='True' UScale='1' VScale='1'");
    // The two directions have different defaults when the attribute is absent. The second stage
    // inverts both, so the reader cannot pass by ignoring the attributes.
    EXPECT_TRUE(stage->GetULoop());
    EXPECT_FALSE(stage->GetVLoop());
    const auto flipped = ReadStage(world, "TextureTrans='True' ULoop='False' VLoop='True'");
    EXPECT_FALSE(flipped->GetULoop());
    EXPECT_TRUE(flipped->GetVLoop());
}

// The curve "steady" yields 0.6 on both channels.
TEST(MaterialTexTransTest, EndOffsetsWrapCurveOffsetsAndClampOthers) {
    TexTransWorld world;
    struct Case {
        bool curve;
        float end;
        float current;
    };
    // Without a curve the offset is cut to the end offset instead of wrapped: 0.6 becomes 0.25,
    // and with a negative end it becomes -0.25 although the offset itself is positive.
    const Case cases[] = {
        {true, 0.25f, 0.1f},   // 0.6 - 0.25 - 0.25
        {true, -0.25f, 0.1f},  // the same, by adding the negative end
        {true, 0.3f, 0.3f},    // a multiple stops at the end offset itself
        {true, 1.0f, 0.6f},    // within the end offset
        {false, 0.25f, 0.25f},
        {false, -0.25f, -0.25f},
        // An end offset of 0 sets no limit: the offset stays as computed.
        {true, 0.0f, 0.6f},
        {false, 0.0f, 0.6f},
    };
    for (const Case& c : cases) {
        MaterialTexTrans stage(&world.frameTime);
        if (c.curve) {
            auto serializer = OpenMaterial(
                "<Material><Stage0 TextureAnim='True' UVOffsetCurvePath='anim/uv.xml' UVOffsetCurveName='steady'/>"
                "</Material>");
            ASSERT_TRUE(serializer->EnterOrAddChild("Stage0"));
            stage.Read(*serializer);
            ASSERT_NE(stage.GetUVOffsetCurve(), nullptr);
        } else {
            stage.SetOffset(0.6f, 0.6f);
        }
        // U and V get the same end and start from the same 0.6, so one expected value serves both
        // directions.
        stage.SetUEndOffset(c.end);
        stage.SetVEndOffset(c.end);
        Matrix m;
        stage.ComputeMatrix(m);
        EXPECT_NEAR(stage.GetCurrentU(), c.current, 1e-6) << c.curve << " " << c.end;
        EXPECT_NEAR(stage.GetCurrentV(), c.current, 1e-6) << c.curve << " " << c.end;
        // The offset in use must also reach the matrix, where U sits in the third row, first
        // column.
        EXPECT_NEAR(m.m[2][0], c.current, 1e-6);
    }
}

TEST(MaterialTexTransTest, FarCurveOffsetsWrapAtOnce) {
    TexTransWorld world;
    MaterialTexTrans stage(&world.frameTime);
    // Neighbouring floats are 2 apart at this size, so taking away 0.25 again and again would
    // never change the value and the loop would not end. The wrap has to be calculated in one
    // step.
    stage.SetOffset(3.0e7f, -3.0e7f);
    stage.SetUVOffsetCurve("anim/uv.xml");
    stage.SetUEndOffset(0.25f);
    stage.SetVEndOffset(0.25f);
    Matrix m;
    stage.ComputeMatrix(m);
    // The result keeps the sign of the offset, not that of the end: U lands above 0 up to 0.25, V
    // from -0.25 to below 0, though both ends are positive.
    EXPECT_GT(stage.GetCurrentU(), 0.0f);
    EXPECT_LE(stage.GetCurrentU(), 0.25f);
    EXPECT_LT(stage.GetCurrentV(), 0.0f);
    EXPECT_GE(stage.GetCurrentV(), -0.25f);
}

TEST(MaterialTexTransTest, ClockSettersAndSeeking) {
    TexTransWorld world;
    MaterialTexTrans stage(&world.frameTime);
    EXPECT_EQ(stage.GetUTime(), 100.0f);
    EXPECT_FALSE(stage.IsUPlaying());
    // A refused length changes nothing, so the rate cannot become infinite.
    stage.SetUTime(0.0f);
    stage.SetUTime(-5.0f);
    EXPECT_EQ(stage.GetUTime(), 100.0f);
    stage.SetUSpeed(2.0f);
    stage.PlayUFromStart();
    stage.AdvanceClocks();
    // One frame of 10 at speed 2 moves the clock by 20. With the default length of 100 that is an
    // offset of 20 / 100 = 0.2, as checked below.
    EXPECT_EQ(stage.GetUClock(), 20.0);
    Matrix m;
    stage.ComputeMatrix(m);
    EXPECT_FLOAT_EQ(stage.GetCurrentU(), 0.2f);
    // Seeking needs a clock that does not loop, a speed and a time within the length.
    EXPECT_FALSE(stage.SeekU(50.0f));
    stage.SetULoop(false);
    EXPECT_TRUE(stage.SeekU(50.0f));
    EXPECT_EQ(stage.GetUClock(), 50.0);
    // The length is 100, so 150 lies beyond the end and -1 before the start.
    EXPECT_FALSE(stage.SeekU(150.0f));
    EXPECT_FALSE(stage.SeekU(-1.0f));
    // V was never given a speed, so it cannot be sought even to a time within its length.
    EXPECT_FALSE(stage.SeekV(50.0f));
    stage.SetUEndOffset(0.5f);
    // Switching looping on discards the end offset. FLT_MAX stands for no limit, so an end offset
    // has to be set after the loop setting, not before.
    stage.SetULoop(true);
    EXPECT_EQ(stage.GetUEndOffset(), FLT_MAX);
    // The clock still stands at 50 from the seek, so the 0 below shows that playing from the start
    // rewinds it.
    stage.PlayUFromStart();
    EXPECT_EQ(stage.GetUClock(), 0.0);
    EXPECT_TRUE(stage.IsUPlaying());
    stage.StopU();
    EXPECT_FALSE(stage.IsUPlaying());
}

TEST(MaterialTexTransTest, RestartPlaysByAutoplay) {
    TexTransWorld world;
    MaterialTexTrans stage(&world.frameTime);
    stage.SetUSpeed(1.0f);
    stage.SetVSpeed(1.0f);
    stage.SetVAutoPlay(false);
    // V is started by hand although its autoplay is off, so Restart has to stop it. U is the
    // opposite case: never started, it begins to play through Restart.
    stage.PlayVFromStart();
    stage.AdvanceClocks();
    stage.Restart();
    EXPECT_TRUE(stage.IsUPlaying());
    EXPECT_EQ(stage.GetUClock(), 0.0);
    EXPECT_FALSE(stage.IsVPlaying());
}

// Every setting a document carries, written by the stage and read back by another.
TEST(MaterialTexTransTest, StageDocumentsRoundTrip) {
    TexTransWorld world;
    MaterialTexTrans stage(&world.frameTime);
    // The settings are binary fractions such as 0.125 and 0.75, which survive the way through
    // decimal text unchanged and allow exact comparison after reading.
    const float center[2] = {0.25f, 0.75f};
    stage.SetRotation(0.5f, center);
    stage.SetOffset(0.125f, -2.5f);
    stage.SetScale(2.0f, -1.5f);
    stage.SetMirrorRepeat(2);
    stage.SetULoop(false);
    stage.SetVLoop(true);
    stage.SetUTime(250.0f);
    stage.SetVTime(1500.0f);
    stage.SetUEndOffset(0.75f);
    // Setting a curve can replace the U clock length: in the copy test below, a curve alone makes
    // it 4000. The 250 set above therefore need not be the value that is written.
    stage.SetUVOffsetCurve("anim/uv.xml");
    stage.SetUSpeed(1.5f);
    stage.SetVSpeed(-0.5f);
    stage.SetRotateSpeed(0.25f);
    stage.SetVAutoPlay(false);

    XmlSerializer writer;
    ASSERT_TRUE(writer.NewDocument("Material"));
    ASSERT_TRUE(writer.EnterOrAddChild("Material"));
    ASSERT_TRUE(writer.EnterOrAddChild("Stage0"));
    stage.Write(writer);
    writer.LeaveChild();
    // The length comes from GetDataSize, so the text does not depend on a terminating zero in the
    // serializer's buffer.
    const std::string text(static_cast<const char*>(writer.GetData()), writer.GetDataSize());
    TempFolder folder;
    folder.Write("stage.xml", text);
    // With --noout xmllint prints nothing but complaints, and 2>&1 brings them into the captured
    // output, so an empty string means the document is well-formed.
    EXPECT_EQ(RunCommand(std::string(ZUBO_XMLLINT) + " --noout " + folder.File("stage.xml") + " 2>&1").output, "");

    auto reader = OpenMaterial(text);
    ASSERT_NE(reader, nullptr);
    ASSERT_TRUE(reader->EnterOrAddChild("Stage0"));
    MaterialTexTrans back(&world.frameTime);
    back.Read(*reader);
    float u, v, angle, c[2];
    back.GetOffset(u, v);
    EXPECT_EQ(u, 0.125f);
    EXPECT_EQ(v, -2.5f);
    back.GetRotation(angle, c);
    EXPECT_EQ(angle, 0.5f);
    EXPECT_EQ(c[0], 0.25f);
    EXPECT_EQ(c[1], 0.75f);
    back.GetScale(u, v);
    EXPECT_EQ(u, 2.0f);
    EXPECT_EQ(v, -1.5f);
    EXPECT_EQ(back.GetMirrorRepeat(), 2);
    EXPECT_FALSE(back.GetULoop());
    EXPECT_TRUE(back.GetVLoop());
    // Compared with the source stage and not with 250 and 1500, because the curve may have changed
    // the lengths after they were set.
    EXPECT_EQ(back.GetUTime(), stage.GetUTime());
    EXPECT_EQ(back.GetVTime(), stage.GetVTime());
    EXPECT_EQ(back.GetUEndOffset(), 0.75f);
    // V loops and was given no end offset, so the value for no limit has to survive the round trip
    // as well.
    EXPECT_EQ(back.GetVEndOffset(), FLT_MAX);
    EXPECT_STREQ(back.GetUVOffsetCurvePath(), "anim/uv.xml");
    // SetUVOffsetCurve was called with a path alone; the curve name still comes back as scroll.
    EXPECT_EQ(back.GetUVOffsetCurveName(), "scroll");
    EXPECT_NE(back.GetUVOffsetCurve(), nullptr);
    EXPECT_EQ(back.GetUSpeed(), 1.5f);
    EXPECT_EQ(back.GetVSpeed(), -0.5f);
    EXPECT_EQ(back.GetRotateSpeed(), 0.25f);
    EXPECT_TRUE(back.GetUAutoPlay());
    EXPECT_FALSE(back.GetVAutoPlay());
    // Nothing started the stage that was read. Its playing state follows from the autoplay
    // settings in the document, on for U and off for V.
    EXPECT_TRUE(back.IsUPlaying());
    EXPECT_FALSE(back.IsVPlaying());
    EXPECT_TRUE(back.HasTransform());
    EXPECT_TRUE(back.IsAnimated());

    // A stage without a transform writes nothing.
    XmlSerializer empty;
    ASSERT_TRUE(empty.NewDocument("Material"));
    ASSERT_TRUE(empty.EnterOrAddChild("Material"));
    MaterialTexTrans(&world.frameTime).Write(empty);
    // Write puts its attributes on the current element, here the root, so a missing TextureTrans
    // there shows that the default stage was skipped.
    EXPECT_FALSE(empty.HasAttribute("TextureTrans"));
}

TEST(MaterialTexTransTest, CopiesShareTheCurveAndStartClocksByAutoplay) {
    TexTransWorld world;
    MaterialTexTrans source(&world.frameTime);
    source.SetUVOffsetCurve("anim/uv.xml");
    source.SetUSpeed(1.0f);
    source.SetVSpeed(1.0f);
    source.SetOffset(0.5f, 0.25f);
    source.SetVAutoPlay(false);
    source.SetULoop(false);
    source.PlayUFromStart();
    source.PlayVFromStart();
    for (int i = 0; i < 3; ++i) {
        source.AdvanceClocks();
    }
    // Taking the speed away leaves the V clock at the 30 it reached in three frames. The copy thus
    // meets a direction with a time but no speed.
    source.SetVSpeed(0.0f);
    source.SetVTime(300.0f);
    ASSERT_EQ(source.GetVClock(), 30.0);

    uint8_t changed = 0;
    // The optional second argument points to a byte that the stage sets to 1 when its settings
    // change. It is declared before the copy so that it outlives it.
    MaterialTexTrans copy(&world.frameTime, &changed);
    copy.CopyFrom(source);
    EXPECT_EQ(copy.GetUVOffsetCurve(), source.GetUVOffsetCurve());
    EXPECT_EQ(copy.GetUVOffsetCurveName(), "scroll");
    // The source never set a U length; 4000 came with the curve and has to be copied like the V
    // length of 300 set by hand.
    EXPECT_EQ(copy.GetUTime(), 4000.0f);
    EXPECT_EQ(copy.GetVTime(), 300.0f);
    EXPECT_FALSE(copy.GetULoop());
    // U has a speed: its time comes along; V has none and keeps its own.
    EXPECT_EQ(copy.GetUClock(), 30.0);
    EXPECT_EQ(copy.GetVClock(), 0.0);
    EXPECT_TRUE(copy.IsUPlaying());
    // V was playing in the source, but the copy starts by autoplay, which is off for V. The
    // playing state itself is not copied.
    EXPECT_FALSE(copy.IsVPlaying());
    EXPECT_TRUE(copy.HasTransform());
    EXPECT_EQ(changed, 1);
}

}  // namespace
}  // namespace zubo::render
