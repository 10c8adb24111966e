// The control effects (camera shake, speed rate) on their group's or their own clock, against a recording
// camera's shake list and a recording game; the shake's offsets against numpy
// (tests/fixtures/world/make_camera_shake_expectations.py).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "camera_shake_expectations.inc"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/world/effects/camera_shake_sfx.h"
#include "engine/world/effects/sfx_factory.h"
#include "engine/world/effects/speed_rate_fx.h"
#include "engine/world/effects/world_controller.h"
#include "engine/world/space/camera_shake_controller.h"
#include "engine/world/space/world_services.h"
#include "tests/engine/world/sfx/sfx_files_folder.h"
#include "tests/engine/world/sfx_test_support.h"
#include "tests/support/null_game.h"

namespace zubo::world {
namespace {

using testing::RecordingHostModel;
using testing::SfxStage;

// Offsets are compared within this bound times their own size, see ExpectOffset; the matrix
// comparisons of the track shakes loosen it tenfold.
constexpr float kTolerance = 1e-4f;

// The game's time scale channels as the effects set them.
class TimeScaleGame final : public zubo::testing::NullGame {
public:
    // Installing itself in the world services and restoring the previous game on destruction means
    // that two of these have to end in reverse order. The tests declare it before their stages, so
    // it outlives the effects that call it.
    TimeScaleGame() : previous(GetWorldServices().game) { GetWorldServices().game = this; }
    ~TimeScaleGame() override { GetWorldServices().game = previous; }
    // The pair holds the channel first and the factor second, the reverse of the parameter order.
    void SetTimeScale(float factor, int32_t index) override { calls.emplace_back(index, factor); }

    // Oldest call first, so back() is what the game was last told.
    std::vector<std::pair<int32_t, float>> calls;

private:
    game::IGame* previous;
};

// The effects' frame time and the world controller's listener, back to a new process's afterwards.
class ControlEffectsTest : public ::testing::Test {
public:
    // The world controller is one object for the whole process. Without the reset, a listener
    // position or working distance set by an earlier test would change the attenuation here.
    void SetUp() override {
        WorldController::Instance().Reset();
        RegisterSfxCreators();
    }
    // Only the base frame time is put back. The channel factors of the time control stay as they
    // are, so a test that changes them has to set them to 1 again itself.
    void TearDown() override {
        WorldController::Instance().Reset();
        SfxFactory::Instance().GetTimeControl().SetBaseFrameTime(0.0f);
    }

    // A group of the description whose member 0 is a control effect of the program's kind, in a scene
    // whose active camera is the controller.
    SfxBase& Build(SfxStage& stage, const std::string& members) {
        // The fixture owns the camera and the stages are locals of the test bodies, so the camera
        // outlives the shakes registered with it.
        stage.scene.shakes = &camera;
        // The stage's own kinds stand in for the speed rate; these tests want the program's.
        RegisterSfxCreators();
        // The group lives 5 seconds, well beyond the shake's one-second move, so a shake that
        // stops at 1 does so by its own duration. It is EXPECT and not ASSERT because the fatal
        // macros need a function that returns void.
        EXPECT_TRUE(stage.Build(("<Effect FxLifeSpan=\"5\">" + members + "</Effect>").c_str()));
        return stage.Member(0);
    }
    // The member's step at the group's time.
    static void StepAt(SfxStage& stage, float groupTime) {
        // The group's time is set and not advanced, so a test can step to whatever time it likes,
        // also backwards, without a frame time. Only member 0 is updated; a test with a second
        // member updates that one by hand.
        stage.group->SetCurTimeDirectly(groupTime);
        stage.Member(0).Update();
    }

    CameraShakeController camera;
};

// The default direction is deliberately not of unit length:
// TwoShakesMultiplyTheirZoomAndAddTheirOffsets relies on its y being 2.
std::string Shake(const std::string& attributes, const std::string& children = "",
                  const std::string& direction = "1,2,-1") {
    // One second of movement at frequency 2, with the distance curve going from 1 at the start to
    // 3 at the end. The expected offsets in the fixture hold for these values only, so changing
    // one means generating them again.
    return "<FxCamera MoveDuration=\"1\" Frequency=\"2\" MoveDirection=\"" + direction + "\" " + attributes +
           "><DistFrame><Key Time=\"0\" Value=\"1\"/><Key Time=\"1\" Value=\"3\"/></DistFrame>" + children +
           "</FxCamera>";
}

void ExpectOffset(const CameraShakeSfx& shake, const float (&want)[3], float time) {
    const Vector3 got = shake.GetOffset();
    // The bound grows with the summed components but not below 1. For a wanted (3, -2, 1) the
    // scale is 6 and the bound 6e-4; for (0.1, 0, 0) it stays 1e-4.
    const float scale = std::max(1.0f, std::abs(want[0]) + std::abs(want[1]) + std::abs(want[2]));
    EXPECT_NEAR(got.x, want[0], kTolerance * scale) << "at " << time;
    EXPECT_NEAR(got.y, want[1], kTolerance * scale) << "at " << time;
    EXPECT_NEAR(got.z, want[2], kTolerance * scale) << "at " << time;
}

TEST_F(ControlEffectsTest, TheControlBaseFollowsItsWindowAndNeverSorts) {
    struct Case {
        float time;
        int32_t state;
    };
    // The window is open at its start and closed at its end: 0 is inactive, 1 is still active,
    // 1.001 is not. The end at 1 comes from the MoveDuration in Shake, as no life span is given.
    const Case cases[] = {{0.0f, ISfxBase::kInactive}, {-0.5f, ISfxBase::kInactive},  {0.5f, ISfxBase::kActive},
                          {1.0f, ISfxBase::kActive},   {1.001f, ISfxBase::kInactive}, {7.0f, ISfxBase::kInactive}};
    SfxStage stage;
    SfxBase& shake = Build(stage, Shake(""));
    for (const Case& c : cases) {
        // The time is set on the member directly, so the state follows from this call alone,
        // without the group or an Update.
        shake.SetCurTime(c.time);
        EXPECT_EQ(shake.GetState(), c.state) << "at " << c.time;
        // Times outside the window, such as -0.5 and 7, are stored as given and not clamped to it.
        EXPECT_FLOAT_EQ(shake.GetCurTime(), c.time);
    }
    shake.SetCurTime(0.5f);
    // Restart goes from the active 0.5 back to time 0, which lies outside the half-open window, so
    // the state is inactive again.
    shake.Restart();
    EXPECT_EQ(shake.GetState(), ISfxBase::kInactive);
    EXPECT_EQ(shake.GetCurTime(), 0.0f);
    // The point is about 7.07 from the origin, so a distance that was really measured would not
    // come out as 0.
    EXPECT_EQ(shake.GetSortDistance({3.0f, 4.0f, 5.0f}), 0.0f);
    EXPECT_EQ(shake.GetSortDepth({3.0f, 4.0f, 5.0f}, {0.0f, 0.0f, 1.0f}), 0.0f);
    shake.SetFrameRate(2.5f);
    EXPECT_EQ(shake.GetFrameRate(), 2.5f);

    // Before its start offset the member's time stays 0.
    SfxStage late;
    SfxBase& delayed = Build(late, Shake("FxStartTime=\"2\""));
    // With a start time of 2, the group's 1.5 would be -0.5 on the member's clock; it is held at 0
    // instead.
    StepAt(late, 1.5f);
    EXPECT_EQ(delayed.GetCurTime(), 0.0f);
    EXPECT_EQ(delayed.GetState(), ISfxBase::kInactive);

    utils::XmlDocHandle doc;
    // The length is that of the seven characters, without the terminating zero.
    ASSERT_TRUE(doc.LoadBuffer("<Dump/>", 7));
    // 0.25 lies inside the window, so the dump below shows state 1 together with a time that
    // differs from the frame rate of 2.5 set above.
    shake.SetCurTime(0.25f);
    shake.DumpInfo(*doc.Get());
    char text[64] = {};
    utils::IXmlDoc* element = doc.Get()->GetNode("ControlSfx");
    ASSERT_NE(element, nullptr);
    element->GetAttrString("", "type", text, sizeof text, "");
    EXPECT_STREQ(text, "19");
    element->GetAttrString("", "state", text, sizeof text, "");
    EXPECT_STREQ(text, "1");
    element->GetAttrString("", "cur_time", text, sizeof text, "");
    EXPECT_FLOAT_EQ(std::stof(text), 0.25f);
    element->GetAttrString("", "frame_rate", text, sizeof text, "");
    EXPECT_FLOAT_EQ(std::stof(text), 2.5f);
    // The node obtained from the document is released here, while the document handle is still
    // alive.
    element->Release();
}

TEST_F(ControlEffectsTest, ASineShakeFollowsNumpyAndStopsAtItsEnds) {
    SfxStage stage;
    auto& shake = static_cast<CameraShakeSfx&>(Build(stage, Shake("")));
    for (const ShakeCase& c : kSineShakeCases) {
        // The one shake goes through the cases in turn, so its offset has to come from the current
        // time and not from what earlier steps left behind.
        StepAt(stage, c.time);
        ASSERT_TRUE(shake.IsShaking()) << "at " << c.time;
        ExpectOffset(shake, c.offset, c.time);
        // The camera gathers its registered shakes into the offset matrix. The wanted x is this
        // case's alone, so a gathering has to start afresh and not add to the previous one.
        camera.AccumulateShakes();
        EXPECT_NEAR(camera.offsetMatrix.GetTranslation().x, c.offset[0], 1e-3f);
    }
    // Many steps have registered the shake just once; a second entry would double its offset in
    // the camera.
    ASSERT_EQ(camera.GetShakes().size(), 1u);
    // From the duration on the shake stops and leaves the camera.
    StepAt(stage, 1.0f);
    // At 1.0 the base state would still be active, as the window includes its end, but the shaking
    // itself has already ended and the offset is back to zero.
    EXPECT_FALSE(shake.IsShaking());
    EXPECT_TRUE(camera.GetShakes().empty());
    EXPECT_EQ(shake.GetOffset().Length(), 0.0f);
    // At 0 exactly it does not shake either.
    shake.Restart();
    // The restart clears what the stop left behind, and the step to 0 shows that a shake registers
    // only once its time is above 0.
    StepAt(stage, 0.0f);
    EXPECT_FALSE(shake.IsShaking());
    EXPECT_TRUE(camera.GetShakes().empty());
}

// A shake of the member's description stepped to each case's time moves by the case's offset.
template <size_t N>
void ExpectOffsets(ControlEffectsTest& test, const std::string& member, const ShakeCase (&cases)[N]) {
    SfxStage stage;
    // Build and StepAt are public in the fixture because this is a free function and not a member
    // of a test.
    auto& shake = static_cast<CameraShakeSfx&>(test.Build(stage, member));
    for (const ShakeCase& c : cases) {
        ControlEffectsTest::StepAt(stage, c.time);
        ExpectOffset(shake, c.offset, c.time);
    }
}

TEST_F(ControlEffectsTest, APseudoRandomShakeFollowsNumpy) {
    // The offsets are compared with fixed numbers, so this kind has to give the same offset for
    // the same time on every run.
    ExpectOffsets(*this, Shake("ShakeType=\"7\""), kPseudoRandomShakeCases);
}

TEST_F(ControlEffectsTest, AttenuationFollowsNumpyAndBeyondTheWorkingDistanceTheShakeStaysRegistered) {
    for (const AttenuatedShakeCase& c : kAttenuatedShakeCases) {
        // A stage per case gives a shake of the case's own attenuation kind, with nothing left
        // over from the previous distance.
        SfxStage stage;
        const std::string kind = "AtteType=\"" + std::to_string(c.kind) + "\"";
        // The custom curve is given for every kind, so a kind that does not use it also has to
        // ignore it.
        auto& shake = static_cast<CameraShakeSfx&>(Build(
            stage,
            Shake("IsAttenuated=\"true\" " + kind,
                  "<CustomAtteFrame><Key Time=\"0\" Value=\"1\"/><Key Time=\"1\" Value=\"0.2\"/></CustomAtteFrame>")));
        ASSERT_NE(shake.GetSpaceNode(), nullptr);
        // The listener below shares this x and y, so the distance between them is exactly the
        // case's. For a distance of 12, a shake left at the origin would measure 13 instead.
        stage.groupNode->SetPosition({3.0f, 4.0f, 0.0f});
        // The group's step places its members.
        stage.settings.frameTimeMs = 0.0f;
        // A frame time of zero lets the group place its members without moving its clock. It has
        // to run before the step, or the shake would attenuate from its old position.
        stage.group->Update();
        WorldController::Instance().SetSfxShakeRecvPos(3.0f, 4.0f, c.distance);
        StepAt(stage, c.time);
        ExpectOffset(shake, c.offset, c.distance);
        // The offset may be zero at this distance while the shake stays in the list. The camera
        // outlives the stage of each case, so a count of one also shows that the previous case's
        // shake has left it.
        EXPECT_EQ(camera.GetShakes().size(), 1u) << "at " << c.distance;
    }
}

TEST_F(ControlEffectsTest, AttenuationTermsThatSumToNothingAndNoWorkingDistanceAreSafe) {
    SfxStage stage;
    // Three zero terms add up to a zero divisor, if the attenuation is taken as one over their
    // sum; the result has to stay finite.
    auto& shake = static_cast<CameraShakeSfx&>(Build(stage, Shake("IsAttenuated=\"true\" Attenuation=\"0,0,0\"")));
    StepAt(stage, 0.3f);
    // No attenuation at all: the plain sine (numpy's value at 0.3).
    ExpectOffset(shake, kSineShakeCases[2].offset, 0.3f);
    EXPECT_TRUE(std::isfinite(shake.GetOffset().x));
    // A working distance of zero silences the shake, and so does a negative one below, whatever
    // the terms are.
    WorldController::Instance().SetSfxShakeWorkDist(0.0f);
    StepAt(stage, 0.3f);
    EXPECT_EQ(shake.GetOffset().Length(), 0.0f);
    WorldController::Instance().SetSfxShakeWorkDist(-5.0f);
    StepAt(stage, 0.3f);
    EXPECT_EQ(shake.GetOffset().Length(), 0.0f);
}

TEST_F(ControlEffectsTest, TwoShakesMultiplyTheirZoomAndAddTheirOffsets) {
    SfxStage stage;
    // 1.5 times 0.5 is 0.75, which neither the sum 2 nor the mean 1 would give, so the zoom check
    // tells a product from both.
    Build(stage, Shake("", "<FovScaleFrame><Key Time=\"0\" Value=\"1.5\"/></FovScaleFrame>") +
                     Shake("", "<FovScaleFrame><Key Time=\"0\" Value=\"0.5\"/></FovScaleFrame>", "0,1,0"));
    // Both members read this one group time, so the two sines are in the same phase and can be
    // compared.
    stage.group->SetCurTimeDirectly(0.3f);
    stage.Member(0).Update();
    stage.Member(1).Update();
    ASSERT_EQ(camera.GetShakes().size(), 2u);
    camera.AccumulateShakes();
    EXPECT_FLOAT_EQ(camera.zoomFactor, 0.75f);
    const float* first = kSineShakeCases[2].offset;
    const Vector3 sum = camera.offsetMatrix.GetTranslation();
    // The second moves along (0, 1, 0) with the first's amplitude: the first's y over 2.
    EXPECT_NEAR(sum.x, first[0], kTolerance * 4);
    // With amplitude A the first shake moves 2A along y and the second A, 3A together. This holds
    // only because the direction is used at its own length: normalised, the first would move about
    // 0.82A.
    EXPECT_NEAR(sum.y, first[1] + first[1] / 2.0f, kTolerance * 4);
    EXPECT_NEAR(sum.z, first[2], kTolerance * 4);
    // Neither shake has a lock distance curve, so the value keeps its -1, the mark for no
    // override.
    EXPECT_EQ(camera.overrideValue, -1.0f);
}

TEST_F(ControlEffectsTest, ALockDistanceAtOrBelowZeroLeavesTheCameraAlone) {
    struct Case {
        float value;
        float camera;
    };
    // -2 and 0 both leave -1 in the camera; only the positive 7.5 gets through.
    for (const Case c : {Case{-2.0f, -1.0f}, Case{0.0f, -1.0f}, Case{7.5f, 7.5f}}) {
        SfxStage stage;
        const std::string key =
            "<LockDistFrame><Key Time=\"0\" Value=\"" + std::to_string(c.value) + "\"/></LockDistFrame>";
        Build(stage, Shake("ShakeType=\"3\" FxLifeSpan=\"2\"", key));
        auto& shake = static_cast<CameraShakeSfx&>(stage.Member(0));
        // The lock shake lasts its life span, not its move duration.
        EXPECT_FLOAT_EQ(shake.GetDuration(), 2.0f);
        // 1.5 is past the move duration of 1 but inside the life span of 2, so the lock distance
        // arrives only if the life span decides.
        StepAt(stage, 1.5f);
        camera.AccumulateShakes();
        EXPECT_FLOAT_EQ(camera.overrideValue, c.camera) << "with " << c.value;
    }
}

TEST_F(ControlEffectsTest, AnOwnerModelThatRefusesShakesNeverShakesTheCamera) {
    for (const bool refuses : {false, true}) {
        SfxStage stage;
        stage.scene.shakes = &camera;
        RegisterSfxCreators();
        // Built without the fixture's helper, because the group's node is hung under a model's
        // node below.
        ASSERT_TRUE(stage.Build(("<Effect FxLifeSpan=\"5\">" + Shake("") + "</Effect>").c_str(), 0, false));
        auto* model = new RecordingHostModel;
        SpaceNode* modelNode = SpaceNode::Create("model");
        modelNode->AttachObject(model);
        // The bit 0x4 is set in both runs, so the refusal has to be read from its own bit and not
        // from the flags being nonzero.
        modelNode->SetSceneFlag(refuses ? CameraShakeSfx::kDisableShakeSceneFlag | 0x4 : 0x4);
        // The group has to hang under the model before the step, since the shake looks at the
        // owner it has when it is stepped.
        modelNode->AddChild(stage.groupNode, false);
        stage.root->AddChild(modelNode, false);
        StepAt(stage, 0.3f);
        EXPECT_EQ(camera.GetShakes().size(), refuses ? 0u : 1u);
        // A refused shake is not merely missing from the camera's list, it does not count itself
        // as shaking either.
        EXPECT_EQ(static_cast<CameraShakeSfx&>(stage.Member(0)).IsShaking(), !refuses);
        // The stage releases the group's node; the model's node goes here.
        modelNode->RemoveChild(stage.groupNode);
        modelNode->Release();
    }
}

// The track shakes play the file numpy's script writes through the animation fixtures' track writer.
class TrackShakeTest : public ControlEffectsTest {
protected:
    // Made from a pair of iterators, the string keeps the track's zero bytes; made from a plain
    // pointer it would end at the first one. The file exists before a test builds its effect.
    TrackShakeTest() { folder.Write("tracks/shake.ztrk", std::string(kShakeTrackFile.begin(), kShakeTrackFile.end())); }

    testing::SfxFilesFolder folder;
};

TEST_F(TrackShakeTest, AnOffsetShakePlaysItsWholeTrackOverItsDuration) {
    ExpectOffsets(*this, Shake("ShakeType=\"2\" TrackName=\"tracks/shake.ztrk\""), kTrackOffsetCases);
}

TEST_F(TrackShakeTest, ACameraShakeHandsTheCameraTheTrackPlacedAtTheGroup) {
    SfxStage stage;
    // The activation curve has one key, true from time 0 on, so the matrix is in force at each
    // time tested.
    auto& shake = static_cast<CameraShakeSfx&>(
        Build(stage, Shake("ShakeType=\"4\" TrackName=\"tracks/shake.ztrk\"",
                           "<ActivateFrame><Key Time=\"0\" Value=\"true\"/></ActivateFrame>")));
    // The group moves after the build, so its place has to enter the matrix when the shake is
    // stepped and not when it is created.
    stage.groupNode->SetPosition({kShakeTrackGroup[0], kShakeTrackGroup[1], kShakeTrackGroup[2]});
    for (const TrackCameraCase& c : kTrackCameraCases) {
        StepAt(stage, c.time);
        ASSERT_TRUE(shake.IsMatrixActive());
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(shake.GetMatrix().Data()[i], c.matrix[i], kTolerance * 10) << "at " << c.time << ", " << i;
        camera.AccumulateShakes();
        EXPECT_EQ(camera.mode, CameraShakeController::kOverrideMatrixMode);
        // Elements 12 to 14 of the matrix hold the translation, so 12 is the camera's x.
        EXPECT_NEAR(camera.overrideMatrix.GetTranslation().x, c.matrix[12], kTolerance * 10);
    }
    // A missing track leaves the matrix as it was, without a message.
    SfxStage missing;
    auto& lost = static_cast<CameraShakeSfx&>(
        Build(missing, Shake("ShakeType=\"4\" TrackName=\"tracks/none.ztrk\"",
                             "<ActivateFrame><Key Time=\"0\" Value=\"true\"/></ActivateFrame>")));
    StepAt(missing, 0.5f);
    // Compared exactly and not within a tolerance, because nothing may have been written to it.
    EXPECT_TRUE(lost.GetMatrix() == Matrix{});
}

TEST_F(ControlEffectsTest, AZeroDurationIsRefusedAndShutdownLeavesTheCamera) {
    SfxStage refused;
    refused.scene.shakes = &camera;
    RegisterSfxCreators();
    EXPECT_FALSE(refused.Build(("<Effect>" + Shake("MoveDuration=\"0\"") + "</Effect>").c_str()));

    SfxStage stage;
    auto& shake = static_cast<CameraShakeSfx&>(Build(stage, Shake("")));
    StepAt(stage, 0.3f);
    ASSERT_EQ(camera.GetShakes().size(), 1u);
    // The new duration also becomes the life span, so the effect's window and its shaking keep
    // ending together.
    shake.SetShakeDuration(4.0f);
    EXPECT_FLOAT_EQ(shake.GetLifeSpan(), 4.0f);
    // Shutting down in the middle of the shake takes it out of the camera at once, without waiting
    // for another step.
    shake.Shutdown(false);
    EXPECT_EQ(shake.GetState(), ISfxBase::kShutdown);
    EXPECT_TRUE(camera.GetShakes().empty());
    // The camera going first detaches the shake, which forgets it.
    SfxStage second;
    // On the heap, so that it can end before the stage whose shake is registered with it.
    CameraShakeController* gone = new CameraShakeController;
    second.scene.shakes = gone;
    RegisterSfxCreators();
    ASSERT_TRUE(second.Build(("<Effect FxLifeSpan=\"5\">" + Shake("") + "</Effect>").c_str()));
    StepAt(second, 0.3f);
    // The list is cleared before the delete, and the scene's pointer afterwards. The late shutdown
    // below then works only if the shake no longer holds the deleted camera.
    gone->ClearShakes();
    delete gone;
    second.scene.shakes = nullptr;
    second.Member(0).Shutdown(true);
}

// A speed-rate effect of the curve, global or on its model; the stage's group plays from 0.
std::string Speed(bool global, float value) {
    // The single key makes the rate constant over the one-second life. An infinite value is
    // written as the text inf, which the curve's reader has to accept.
    return "<SpeedRate FxLifeSpan=\"1\" GlobalCtrl=\"" + std::string(global ? "true" : "false") +
           "\"><SpeedRateFrame><Key Time=\"0\" Value=\"" + std::to_string(value) + "\"/></SpeedRateFrame></SpeedRate>";
}

TEST_F(ControlEffectsTest, AGlobalSpeedRateSlowsTheGameOnItsOwnClock) {
    TimeScaleGame game;
    SfxFrameTimeControl& time = SfxFactory::Instance().GetTimeControl();
    time.SetBaseFrameTime(100.0f);
    // Channel 1 is the effect's own: its slow motion does not slow its clock; channel 0 does.
    time.SetFactor(0.2f, 1);
    time.SetFactor(0.5f, 0);
    SfxStage stage;
    auto& speed = static_cast<SpeedRateFx&>(Build(stage, Speed(true, 0.2f)));
    speed.Update();
    speed.Update();
    // Two steps of 100 ms at channel 0's factor 0.5 make 0.1 seconds. If channel 1's 0.2 counted
    // as well, it would be 0.02.
    EXPECT_FLOAT_EQ(speed.GetOwnClock(), 0.1f);
    ASSERT_FALSE(game.calls.empty());
    EXPECT_EQ(game.calls.back(), (std::pair<int32_t, float>{1, 0.2f}));
    // Shut down in the middle: the game runs at full speed again at once.
    speed.Shutdown(false);
    EXPECT_EQ(game.calls.back(), (std::pair<int32_t, float>{1, 1.0f}));
    // The fixture's teardown does not reset the factors, and the second half needs the clock at
    // full speed.
    time.SetFactor(1.0f, 0);
    time.SetFactor(1.0f, 1);

    // Past its life span it expires and gives the rate back.
    SfxStage expiring;
    auto& brief = static_cast<SpeedRateFx&>(Build(expiring, Speed(true, 0.3f)));
    // 600 ms a step: the first reaches 0.6 and still sets the rate, the second reaches 1.2, past
    // the life span of 1, and shuts the effect down.
    time.SetBaseFrameTime(600.0f);
    brief.Update();
    EXPECT_EQ(game.calls.back(), (std::pair<int32_t, float>{1, 0.3f}));
    brief.Update();
    EXPECT_EQ(brief.GetState(), ISfxBase::kShutdown);
    EXPECT_EQ(game.calls.back(), (std::pair<int32_t, float>{1, 1.0f}));
}

TEST_F(ControlEffectsTest, TheLaterOfTwoGlobalSpeedRatesWinsAndBadRatesPause) {
    TimeScaleGame game;
    SfxFactory::Instance().GetTimeControl().SetBaseFrameTime(100.0f);
    SfxStage stage;
    Build(stage, Speed(true, 0.2f) + Speed(true, 3.0f));
    // Both effects write channel 1, so the member updated last decides, not the smaller or the
    // larger rate.
    stage.Member(0).Update();
    stage.Member(1).Update();
    EXPECT_EQ(game.calls.back(), (std::pair<int32_t, float>{1, 3.0f}));

    for (const float bad : {-0.5f, std::numeric_limits<float>::infinity()}) {
        SfxStage odd;
        Build(odd, Speed(true, bad));
        odd.Member(0).Update();
        // A negative and an infinite rate both reach the game as 0, a pause, and not as the value
        // given.
        EXPECT_EQ(game.calls.back(), (std::pair<int32_t, float>{1, 0.0f})) << "for " << bad;
    }
}

TEST_F(ControlEffectsTest, AModelSpeedRateRatesItsOwnerAndWithoutOneChangesNothing) {
    TimeScaleGame game;
    SfxFactory::Instance().GetTimeControl().SetBaseFrameTime(100.0f);
    SfxStage alone;
    // This group hangs under no model. Neither the update nor the shutdown may fall back to the
    // game's time scale.
    Build(alone, Speed(false, 0.4f));
    alone.Member(0).Update();
    alone.Member(0).Shutdown(true);
    EXPECT_TRUE(game.calls.empty());

    SfxStage stage;
    stage.scene.shakes = &camera;
    RegisterSfxCreators();
    ASSERT_TRUE(stage.Build(("<Effect FxLifeSpan=\"5\">" + Speed(false, 0.4f) + "</Effect>").c_str(), 0, false));
    auto* model = new RecordingHostModel;
    SpaceNode* modelNode = SpaceNode::Create("model");
    modelNode->AttachObject(model);
    modelNode->AddChild(stage.groupNode, false);
    stage.root->AddChild(modelNode, false);
    // The effect is stepped only now that its group hangs under the model, which it needs as the
    // target of its rate.
    stage.Member(0).Update();
    ASSERT_FALSE(model->animRates.empty());
    EXPECT_FLOAT_EQ(model->animRates.back().rate, 0.4f);
    EXPECT_EQ(model->animRates.back().animation, 0xFFFF);
    EXPECT_EQ(model->animRates.back().kind, 1);
    // Deactivating is enough to give the model its normal rate back; no shutdown is needed.
    stage.Member(0).SetActive(false);
    EXPECT_FLOAT_EQ(model->animRates.back().rate, 1.0f);
    EXPECT_TRUE(game.calls.empty());
    // Taken off the model first, because the group's node belongs to the stage, which still uses
    // it after the model's node is released.
    modelNode->RemoveChild(stage.groupNode);
    modelNode->Release();
}

}  // namespace
}  // namespace zubo::world
