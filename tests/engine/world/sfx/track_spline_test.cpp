/*
 * Exercises the spline tracks that the factory makes for type 512: editing key times, setting keys
 * from matrices, loading XML and binary documents, and baking into sampled tracks. NewSpline makes
 * the track, a TrackPtr holds its one reference, and the tests read the pose from
 * GetCurrentTransform after an Update. Baking takes its step from FrameTimeControl, which like the
 * factory is a singleton whose state outlasts a test. That is why FixedFrame sets the time back
 * and SplineFiles compares the factory's track count before and after.
 */
#include "engine/world/sfx/track_spline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>

#include "engine/utils/frame_time_control.h"
#include "engine/world/model/model_files.h"
#include "engine/world/sfx/track_data.h"
#include "engine/world/sfx/track_factory.h"
#include "engine/world/sfx/track_sampled.h"
#include "tests/engine/world/scene_description_fixture.h"
#include "tests/engine/world/sfx/sfx_files_folder.h"
#include "tests/engine/world/sfx/track_test_support.h"
#include "tests/support/command_output.h"
#include "tests/support/res_folder_files.h"

namespace zubo::world {
namespace {

using testing::ExpectVector;
using testing::TrackPtr;

// The static_cast holds as long as the factory answers type 512 with a TrackSpline. The pointer
// carries a reference that the caller has to give back, so the tests wrap it in a TrackPtr at
// once.
TrackSpline* NewSpline() { return static_cast<TrackSpline*>(TrackFactory::Instance().CreateTrackOfType(512)); }

// A fixed frame time for the bake, and none again afterwards.
struct FixedFrame {
    explicit FixedFrame(float ms) { FrameTimeControl::Instance().SetFixedFrameTime(ms); }
    // Runs on an early return from an ASSERT too, so a failing test does not hand its frame time
    // to the next one. It sets 0 and not the former value, so the end of an inner guard would also
    // end the effect of an outer one.
    ~FixedFrame() { FrameTimeControl::Instance().SetFixedFrameTime(0.0f); }
};

TEST(TrackSpline, KeyTimesStaySortedAndDistinct) {
    TrackPtr spline(NewSpline());
    EXPECT_EQ(spline->GetSplineType(), CVectorSplineBaseData::kTNS);
    EXPECT_FALSE(spline->IsLoop());
    // Starts at 9, which none of the insertions below gives, so the first expected 0 shows that
    // AddKey wrote it.
    uint16_t index = 9;
    const float times[] = {300, 100, 200};
    // Where the times land: 300 goes into the empty list at 0, 100 before it at 0, and 200 between
    // them at 1, which leaves 100, 200, 300.
    const uint16_t indices[] = {0, 0, 1};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(spline->AddKey(times[i], index));
        EXPECT_EQ(index, indices[i]) << times[i];
    }
    ASSERT_TRUE(spline->AddKey(200.0f, index));
    EXPECT_EQ(index, 1) << "an existing time answers its index";
    EXPECT_EQ(spline->GetKeyCount(), 3);
    EXPECT_EQ(spline->GetKeyTime(0), 100.0f);
    // An index past the last key answers 0, which a caller cannot tell from a key at time 0.
    EXPECT_EQ(spline->GetKeyTime(7), 0.0f);
    // 200.00005 is a different float from 200, three steps above it, so finding key 1 shows that
    // the lookup has a tolerance. 250 is near no key and gives -1.
    EXPECT_EQ(spline->GetKeyIndex(200.00005f), 1);
    EXPECT_EQ(spline->GetKeyIndex(250.0f), -1);
    // The first key moved past the last: the times are sorted again and the queries follow.
    ASSERT_TRUE(spline->SetKeyTime(0, 400.0f));
    // 400, 200, 300 became 200, 300, 400, so an index kept from before the call can now name
    // another key.
    EXPECT_EQ(spline->GetKeyTime(0), 200.0f);
    EXPECT_EQ(spline->GetKeyTime(2), 400.0f);
    EXPECT_EQ(spline->GetKeyIndex(400.0f), 2);
    EXPECT_FALSE(spline->SetKeyTime(3, 1.0f));
    // NaN compares false with every number, so it would have no place in a sorted list.
    EXPECT_FALSE(spline->AddKey(std::numeric_limits<float>::quiet_NaN(), index));
    // Takes out 300 and closes the gap: 400 moves from index 2 to index 1.
    spline->RemoveKey(1);
    EXPECT_EQ(spline->GetKeyCount(), 2);
    EXPECT_EQ(spline->GetKeyTime(1), 400.0f);
}

TEST(TrackSpline, MoreKeyTimesThanAnIndexNamesAreRefused) {
    TrackPtr spline(NewSpline());
    uint16_t index = 0;
    for (uint32_t i = 0; i < TrackSpline::kMaxKeys; ++i) {
        ASSERT_TRUE(spline->AddKey(static_cast<float>(i), index));
    }
    EXPECT_FALSE(spline->AddKey(1.0e7f, index));
    // The search for an existing time has to come before the limit check, or a full list would
    // refuse this call as well.
    EXPECT_TRUE(spline->AddKey(5.0f, index)) << "a time already there still answers";
    EXPECT_EQ(spline->GetKeyCount(), TrackSpline::kMaxKeys);
}

// Keys set through matrices, with the local transform taken out; the clock maps onto the span.
TEST(TrackSpline, KeysFromMatricesAndTheClockOnTheSpan) {
    TrackPtr spline(NewSpline());
    zubo::testing::EngineWideLog log;
    // No key time exists yet, so even index 0 is refused. Times have to be added before transforms
    // can be set on them.
    spline->SetKeyTransform(0, Matrix(), 7);
    EXPECT_TRUE(log.Contains("Invalid spline track index 0, max index is 0"));
    uint16_t index = 0;
    for (const float t : {0.0f, 1000.0f}) {
        spline->AddKey(t, index);
    }
    math3d::Transform local;
    local.translation = {0, 0, 5};
    spline->SetLocalTransform(local);
    Matrix at = Matrix::MakeTranslation(10, 0, 5);
    // Taking the local (0, 0, 5) out leaves (10, 0, 0) for this key, and GetKeyTransform below
    // puts it back. The last argument is a mask of channels: 7 writes them together, 1 in the next
    // call just the translation.
    spline->SetKeyTransform(1, at, 7);
    spline->SetKeyTransform(0, Matrix::MakeTranslation(0, 0, 5), 1);
    spline->SetSplineType(CVectorSplineBaseData::kLine);
    spline->SetSplineType(5);
    EXPECT_EQ(spline->GetSplineType(), CVectorSplineBaseData::kLine) << "5 names no kind";
    spline->BuildSpline();
    Matrix key;
    spline->GetKeyTransform(key, 1);
    EXPECT_TRUE(key.NearlyEquals(at));
    // The keys span 1000 ms and the duration is 3000, so 2500 lies inside the track but past its
    // last key. The expected position is that key's (10, 0, 0) with the local (0, 0, 5) on top.
    spline->SetDuration(3000.0f);
    spline->Update(2500.0f);
    ExpectVector(spline->GetCurrentTransform().translation, {10, 0, 5}, 1e-4f, "no loop: the last key");
}

// The XML form through the factory, baked at the frame time.
class SplineFiles : public ::testing::Test {
protected:
    // The file names in the tests are relative to this folder, and its log member is where they
    // look for the loader's messages.
    zubo::testing::ResFolderFiles files{ZUBO_SFX_FILES};
    // Counted while the fixture is built, before the test body makes a track, so tracks that exist
    // already do not count against the test.
    size_t baseline = TrackFactory::Instance().GetTrackCount();
    // The TrackPtr locals of the test body are gone by now, so a higher count means a reference
    // that was not released.
    ~SplineFiles() override { EXPECT_EQ(TrackFactory::Instance().GetTrackCount(), baseline); }
};

TEST_F(SplineFiles, TheFixturesAreWellFormed) {
    for (const char* name :
         {"tracks/path_tns.trk", "tracks/path_line.trk", "tracks/loop_tns.trk", "tracks/empty_lists.trk",
          "tracks/bad_type.trk", "tracks/rotation_named.trk", "tracks/long_piece.trk", "tracks/loop_back.trk"}) {
        // With --noout a well-formed file prints nothing, 2>&1 folds complaints into the captured
        // text, and echo runs only on exit status 0. The output is exactly "ok" when there was
        // neither a message nor a failure.
        const std::string verdict = zubo::testing::CommandOutput(std::string(ZUBO_XMLLINT) + " --noout " +
                                                                 ZUBO_SFX_FILES + "/" + name + " 2>&1 && echo ok");
        EXPECT_EQ(verdict, "ok\n") << name;
    }
}

TEST_F(SplineFiles, LoadReadsTheSettingsAndTheThreeLists) {
    TrackPtr spline(NewSpline());
    ASSERT_TRUE(spline->Load("tracks/path_tns.trk"));
    const auto& read = static_cast<const TrackSpline&>(*spline);
    EXPECT_TRUE(read.IsSplineLoop());
    // The lists hold 5 + 4 + 2 = 11 keys but 7 distinct times, so a time that several lists share
    // counts once in GetKeyCount below.
    EXPECT_EQ(read.GetPositions().GetKeyCount(), 5u);
    EXPECT_EQ(read.GetRotations().GetKeyCount(), 4u);
    EXPECT_EQ(read.GetScales().GetKeyCount(), 2u);
    // The distinct times of all three lists.
    EXPECT_EQ(spline->GetKeyCount(), 7);
    EXPECT_EQ(read.GetSpan(), 1400.0f);
    EXPECT_EQ(std::string(spline->GetFileName()), NormalizeResPath("tracks/path_tns.trk"));
    // A looping spline wraps the time: 1400 + 300 stands where 300 does.
    spline->SetDuration(5000.0f);
    // The duration was set longer than the span of 1400, so that 1700 is past the span and still
    // inside the track.
    spline->Update(1700.0f);
    ExpectVector(spline->GetCurrentTransform().translation, {2.0f, 1.5f, -6.0f}, 1e-4f, "wrapped");

    TrackPtr line(NewSpline());
    ASSERT_TRUE(line->Load("tracks/path_line.trk"));
    EXPECT_EQ(line->GetSplineType(), CVectorSplineBaseData::kLine);
    // The mirrored time is 1400 - (1800 - 1400) = 1000. The duration leaves room for the way back.
    line->SetDuration(3000.0f);
    // Not looping, there and back: 1400 + 400 plays 1000 backwards.
    line->Update(1800.0f);
    ExpectVector(line->GetCurrentTransform().translation, {0.0f, 0.0f, -8.0f}, 1e-4f, "backwards");
    // Looping and there and back: wrapped, never mirrored.
    TrackPtr both(NewSpline());
    ASSERT_TRUE(both->Load("tracks/loop_back.trk"));
    both->SetDuration(3000.0f);
    both->Update(1800.0f);
    ExpectVector(both->GetCurrentTransform().translation, {2.25f, 1.25f, -6.25f}, 1e-4f, "wrapped");

    TrackPtr misspelled(NewSpline());
    // The load succeeds although the attribute has another name: the key is made and keeps its
    // default rotation, which is four zeros and not the identity.
    ASSERT_TRUE(misspelled->Load("tracks/rotation_named.trk"));
    const auto& named = static_cast<const TrackSpline&>(*misspelled).GetRotations();
    ASSERT_EQ(named.GetKeyCount(), 1u);
    EXPECT_EQ(named.KeyAt(0).rotation, Quaternion(0, 0, 0, 0)) << "only \"ratation\" is read";

    TrackPtr pieces(NewSpline());
    ASSERT_TRUE(pieces->Load("tracks/long_piece.trk"));
    const auto& long_ = static_cast<const TrackSpline&>(*pieces).GetRotations();
    ASSERT_EQ(long_.GetKeyCount(), 2u);
    // Cutting the number at 19 characters drops a digit far below what a float resolves, so 1e-7
    // still holds. The exact w below shows that reading goes on correctly after the long piece.
    EXPECT_NEAR(long_.KeyAt(0).rotation.x, 0.123456789012345678f, 1e-7f) << "its first 19 characters";
    EXPECT_EQ(long_.KeyAt(0).rotation.w, 0.75f);
    // A rotation with too few numbers is dropped as a whole and not filled in part.
    EXPECT_EQ(long_.KeyAt(1).rotation, Quaternion(0, 0, 0, 0)) << "three numbers keep the default";
}

TEST_F(SplineFiles, BadFilesAreRefusedWithTheirMessages) {
    struct Case {
        const char* file;
        const char* message;  // %s for the path
    };
    const Case cases[] = {
        {"tracks/missing.trk", "Track file %s is not found!"},
        {"tracks/broken.trk", "track file xml format error"},
        {"tracks/no_track.trk", "track file xml format error"},
        {"tracks/bad_mask.trk", "%s is not a track file"},
        {"tracks/old_version.trk", "wrong version"},
        {"tracks/bad_type.trk", "wrong translation track type"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Two of the cases expect the same text, so a message left from the case before could pass
        // for this one.
        files.log.Clear();
        TrackPtr spline(NewSpline());
        EXPECT_FALSE(spline->Load(c.file));
        char message[256];
        // The messages without %s leave the path argument unused, which printf formatting allows.
        std::snprintf(message, sizeof message, c.message, c.file);
        EXPECT_TRUE(files.log.Contains(message)) << message;
    }
    // Empty lists load as a spline without keys, which bakes into no track.
    TrackPtr empty(NewSpline());
    EXPECT_TRUE(empty->Load("tracks/empty_lists.trk"));
    EXPECT_EQ(empty->GetKeyCount(), 0);
    files.log.Clear();
    // Load accepted this file above; here the factory goes on to bake it, and that step fails. The
    // null result leaves no reference to release.
    EXPECT_EQ(TrackFactory::Instance().CreateTrack("tracks/empty_lists.trk"), nullptr);
    EXPECT_TRUE(files.log.Contains("has no key times to bake"));
}

TEST_F(SplineFiles, TheFactoryBakesAnXmlFileIntoASampledTrack) {
    // Has to stand before CreateTrack, since the bake happens inside that call.
    const FixedFrame frame(33.33f);
    ITrack* made = TrackFactory::Instance().CreateTrack("tracks/path_tns.trk");
    ASSERT_NE(made, nullptr);
    // Adopted right after the null check, so a failure further down still releases the track.
    TrackPtr baked(static_cast<TrackBase*>(made));
    EXPECT_EQ(baked->GetType(), TrackBase::kSampled);
    const TrackData& data = *static_cast<const TrackSampled&>(*baked).GetData();
    // 1400 ms at 33.33 ms: 42 samples, the last at exactly 1400.
    EXPECT_EQ(baked->GetKeyCount(), 42);
    // 1400 / 33.33 is 42.004, which gives 42 samples. By steps alone index 41 would stand at 41 *
    // 33.33 = 1366.53; the last sample is put on the end of the span instead, so the final gap is
    // longer than the others.
    EXPECT_EQ(baked->GetKeyTime(41), 1400.0f);
    // The step is the frame time itself. Dividing the span evenly would put this sample at 1400 /
    // 41 = 34.15.
    EXPECT_NEAR(baked->GetKeyTime(1), 33.33f, 1e-4f);
    EXPECT_TRUE(data.loop);
    // At each sample the baked track shows the spline's own value.
    TrackPtr spline(NewSpline());
    ASSERT_TRUE(spline->Load("tracks/path_tns.trk"));
    // Duration and span are equal here, so the sample times passed to Update are times on the
    // spline as they stand.
    spline->SetDuration(1400.0f);
    // The first, the last and two inner samples. Between samples the baked track has just its
    // samples to go by, so equality is asked at the sample times.
    for (const uint16_t key : {0, 7, 20, 41}) {
        spline->Update(baked->GetKeyTime(key));
        baked->Update(baked->GetKeyTime(key));
        ExpectVector(baked->GetCurrentTransform().translation, spline->GetCurrentTransform().translation, 1e-4f,
                     "sample " + std::to_string(key));
        ExpectVector(baked->GetCurrentTransform().scale, spline->GetCurrentTransform().scale, 1e-4f, "scale");
    }
}

// Binary mode keeps the line endings as they are in the file. A file that cannot be opened gives
// an empty string, not an error.
std::string FixtureText(const std::string& name) {
    std::ifstream in(std::string(ZUBO_SFX_FILES) + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The engine's binary document of the same file loads the same keys; damaged text and binary files
// load or are refused, never read past their bytes.
TEST(TrackSpline, BinaryDocumentsLoadAlikeAndDamagedOnesReadWithoutHarm) {
    testing::SfxFilesFolder folder;
    zubo::testing::EngineWideLog log;
    const std::string text = FixtureText("tracks/path_tns.trk");
    testing::DescriptionDoc binary;
    ASSERT_TRUE(binary.Load(text, true));
    // Built from a pair of iterators, so zero bytes inside the binary form do not end the string.
    folder.Write("binary.trk", std::string(binary.bytes.begin(), binary.bytes.end()));
    TrackPtr fromText(NewSpline()), fromBinary(NewSpline());
    folder.Write("text.trk", text);
    ASSERT_TRUE(fromText->Load("text.trk"));
    ASSERT_TRUE(fromBinary->Load("binary.trk"));
    ASSERT_EQ(fromBinary->GetKeyCount(), fromText->GetKeyCount());
    const auto& a = static_cast<const TrackSpline&>(*fromText);
    const auto& b = static_cast<const TrackSpline&>(*fromBinary);
    // Compared exactly and without a tolerance: both documents have to yield the same floats.
    for (size_t i = 0; i < a.GetRotations().GetKeyCount(); ++i)
        EXPECT_EQ(b.GetRotations().KeyAt(i).rotation, a.GetRotations().KeyAt(i).rotation) << i;
    for (size_t i = 0; i < a.GetPositions().GetKeyCount(); ++i)
        EXPECT_EQ(b.GetPositions().KeyAt(i).value, a.GetPositions().KeyAt(i).value) << i;

    for (const std::string& bytes : {text, std::string(binary.bytes.begin(), binary.bytes.end())}) {
        for (size_t at = 0; at < bytes.size(); at += 5) {
            std::string damaged = bytes;
            // The XOR flips four bits, so the byte differs from the original whatever its value
            // was.
            damaged[at] = static_cast<char>(damaged[at] ^ 0x5A);
            // Two variants for a position: the full length with one byte changed, and the first
            // bytes alone. At position 0 the second is an empty file.
            for (const std::string& variant : {damaged, bytes.substr(0, at)}) {
                folder.Write("damaged.trk", variant);
                TrackPtr spline(NewSpline());
                if (spline->Load("damaged.trk")) {
                    // The intact lists hold 11 keys, so 16 leaves room for times that the damage
                    // made distinct, while a count run wild would fail.
                    EXPECT_LE(spline->GetKeyCount(), 16);
                }
            }
        }
    }
}

TEST(TrackSpline, BakingEdgeCases) {
    // 1000 ms at 33.33 ms: 30 samples, the last at exactly 1000.
    TrackPtr spline(NewSpline());
    uint16_t index = 0;
    spline->AddKey(0.0f, index);
    spline->AddKey(1000.0f, index);
    spline->SetKeyTransform(0, Matrix::MakeTranslation(1, 0, 0), 1);
    spline->SetKeyTransform(1, Matrix::MakeTranslation(3, 0, 0), 1);
    // One rotation key bakes as that rotation, kept; no scale keys bake (1, 1, 1).
    const Matrix turned = Matrix::MakeRotationY(0.5f);
    // Mask 2 writes the rotation alone, so the translation (3, 0, 0) set on this key above stays.
    // The matrix itself has a zero translation.
    spline->SetKeyTransform(1, turned, 2);
    auto& track = static_cast<TrackSpline&>(*spline);
    // frame is the fixed frame time where fixed is true, and otherwise the base frame time with no
    // fixed one set.
    struct Step {
        float frame;
        bool fixed;
        uint16_t samples;
    };
    // The sample count is 1000 / frame to the nearest whole number: 33.33 gives 30, 100 gives 10,
    // and 62.5 for 16 gives 63. Without a positive fixed time 30 is expected whatever the base
    // time is, be it 0, 100, or 16 beside the fixed -5.
    for (const Step& s : {Step{33.33f, true, 30}, Step{0.0f, false, 30}, Step{100.0f, false, 30},
                          Step{100.0f, true, 10}, Step{-5.0f, true, 30}, Step{16.0f, true, 63}}) {
        SCOPED_TRACE(s.frame);
        // With a fixed time the base is 16, which would mean 63 samples if the bake used it. The
        // 10 expected for a fixed 100 therefore shows which of the two counts.
        FrameTimeControl::Instance().SetBaseFrameTime(s.fixed ? 16.0f : s.frame);
        const FixedFrame frame(s.fixed ? s.frame : 0.0f);
        TrackPtr baked(track.Bake());
        ASSERT_NE(baked, nullptr);
        EXPECT_EQ(baked->GetKeyCount(), s.samples);
        EXPECT_EQ(baked->GetKeyTime(s.samples - 1), 1000.0f);
        // Halfway through, well before the rotation's key at 1000. A channel with one key has that
        // key's value over the whole span.
        baked->Update(500.0f);
        ExpectVector(baked->GetCurrentTransform().scale, {1, 1, 1}, 0.0f, "no scale keys");
        const math3d::Matrix3 expected = math3d::Matrix3::FromMatrix4(turned);
        for (int r = 0; r < 3; ++r) {
            ExpectVector(baked->GetCurrentTransform().rotation.GetRow(r), expected.GetRow(r), 1e-5f, "one rotation");
        }
    }
    // The last step left the base time at 16, and the singleton would carry it into later tests.
    FrameTimeControl::Instance().SetBaseFrameTime(FrameTimeControl::kDefaultFrameTimeMs);
    // A span of 10^9 ms from two keys bakes no more than a key index names.
    spline->AddKey(1.0e9f, index);
    // 10^9 / 16 would be 62.5 million samples, so the count has to be capped before it is narrowed
    // to a 16-bit key index.
    const FixedFrame frame(16.0f);
    TrackPtr huge(track.Bake());
    ASSERT_NE(huge, nullptr);
    EXPECT_EQ(huge->GetKeyCount(), TrackSpline::kMaxKeys);
}

}  // namespace
}  // namespace zubo::world
