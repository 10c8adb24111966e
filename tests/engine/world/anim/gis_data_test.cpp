/*
 * Feeds animation files to GisData and checks what the loaded object reports and which lines reach
 * the log. Most tests go through LoadGis with a named fixture; the key time copying test builds
 * its bytes in memory and calls Parse itself. Each test constructs an AnimFixtureFiles before
 * loading, because the expected messages are looked up in its log, and the table tests take a
 * fresh one per row so that messages of one file cannot satisfy another. The expectations separate
 * three outcomes: a file that is refused and leaves no animations, a file that loads but logs a
 * complaint, and a file that loads as written.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/utils/hashing.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/world/anim/anim_key_request.h"
#include "engine/world/anim/anim_trigger_container.h"
#include "engine/world/anim/gis_data.h"
#include "tests/engine/world/anim/anim_test_support.h"
#include "tests/engine/world/anim/still_gis_file.h"

namespace zubo::world {
namespace {

using testing::AnimFixtureFiles;
using testing::LoadGis;

// A file that is found but refused gives result 0 and an object with no animations, while a file
// that is not found gives -1. Callers therefore cannot take 0 as proof of usable data and have to
// look at the animation count or the log.
TEST(GisData, RefusedFilesLogTheirMessages) {
    struct Case {
        const char* file;
        // The whole expected log in order, without its level prefix. old20.gis expects two lines,
        // and the first of them carries no file name.
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"short39.gis", {"Bad format in skeletal animation file short39.gis!"}},
        {"magic.gis", {"Bad format in skeletal animation file magic.gis!"}},
        {"branch5.gis", {"Skeletal animation file branch5.gis version is not suitable for current branch!"}},
        {"new62.gis", {"Skeletal animation file new62.gis version too new!"}},
        {"old1.gis", {"Skeletal animation file old1.gis version too old!"}},
        {"old20.gis", {"gis version too old!", "Bad format in skeletal animation file old20.gis!"}},
        {"bones300.gis", {"Bad format in skeletal animation file bones300.gis!"}},
    };
    for (const Case& c : cases) {
        AnimFixtureFiles files;
        // -2 is neither outcome, so the check below fails if LoadGis leaves result untouched.
        int32_t result = -2;
        auto data = LoadGis(c.file, &result);
        EXPECT_EQ(result, 0) << c.file;
        EXPECT_EQ(data->GetAnimCount(), 0u) << c.file;
        std::vector<std::string> errors;
        for (const std::string& line : c.lines) {
            errors.push_back("[ERROR] " + line);
        }
        // Compares the complete log, so an extra message fails the row just as a missing one does.
        EXPECT_EQ(files.log.Texts(), errors) << c.file;
    }
    AnimFixtureFiles files;
    // Starts at the value a refused file gives, so -1 below must have been written by the load.
    int32_t result = 0;
    LoadGis("absent.gis", &result);
    EXPECT_EQ(result, -1);
    EXPECT_TRUE(files.log.Contains("Skeletal animation file absent.gis is not found!"));
}

// Branch byte 1 with version 5.3 reads as 5.3; a version-2 file without animations is fine.
TEST(GisData, BranchAndEmptyOldFilesAreAccepted) {
    AnimFixtureFiles files;
    auto branched = LoadGis("branch1.gis");
    EXPECT_EQ(branched->GetVersion(), GisVersion(5, 3));
    EXPECT_EQ(branched->GetAnimCount(), 1u);
    auto empty = LoadGis("empty20.gis");
    EXPECT_EQ(empty->GetVersion(), GisVersion(2, 0));
    EXPECT_EQ(empty->GetAnimCount(), 0u);
    // Zero animations is also what a refused file gives, so the missing message is what marks
    // empty20.gis as accepted. One log covers both loads.
    EXPECT_FALSE(files.log.Contains("Bad format"));
}

// One row per file layout, each file holding a single animation. The rows differ in version
// because the version decides how the records are laid out, so a change to the reading of one
// version should leave the other rows passing.
struct LayoutCase {
    const char* file;
    uint32_t version;
    const char* anim;
    // Expected main key times. The number of entries is also the expected key count, and the last
    // entry the expected animation length: {0, 10, 15, 20} means 4 keys and a length of 20.
    std::vector<float> times;
    uint16_t bones;
    const char* pivot;
    // Index 0 alone does not show that a pivot bone exists: the 3.x rows have an empty pivot name
    // with index 0, while the later rows without a pivot name expect 255.
    int16_t pivotIndex;
    int16_t componentMask;
    bool transit;
    // The number HasCueEvents returns, which is a count and not a yes or no.
    size_t cueEvents;
};

TEST(GisData, LayoutsReadTheirRecords) {
    const LayoutCase cases[] = {
        {"walk34.gis", GisVersion(3, 4), "Walk", {0, 100, 200}, 2, "", 0, 7, true, 2},
        {"old30.gis", GisVersion(3, 0), "Old", {0, 50}, 1, "", 0, 7, false, 0},
        {"pivot43.gis", GisVersion(4, 3), "Run", {0, 100}, 2, "root", 0, 3, true, 1},
        {"branch45.gis", GisVersion(4, 5), "Stand", {0, 50, 100}, 1, "root", 0, 7, false, 1},
        {"plain44.gis", GisVersion(4, 4), "Plain", {0, 50}, 1, "", 255, 7, true, 0},
        {"merge51.gis", GisVersion(5, 1), "Merge", {0, 10, 15, 20}, 2, "", 255, 7, false, 0},
        {"inline60.gis", GisVersion(6, 0), "Inline", {0, 30}, 1, "", 255, 7, false, 0},
    };
    for (const LayoutCase& c : cases) {
        AnimFixtureFiles files;
        auto data = LoadGis(c.file);
        // The lines below read animation 0, so the test stops here if it is missing. An ASSERT
        // leaves the whole test function, which means the remaining rows are not run either.
        ASSERT_EQ(data->GetAnimCount(), 1u) << c.file;
        EXPECT_EQ(data->GetVersion(), c.version) << c.file;
        EXPECT_STREQ(data->GetAnimName(0), c.anim);
        EXPECT_EQ(data->GetAnimIndex(c.anim), 0);
        // An unknown name gives 0xFFFF, not a negative number, so it must be compared before it is
        // used as an index.
        EXPECT_EQ(data->GetAnimIndex("nothing"), 0xFFFF);
        // Guards the loop below, which indexes the loaded times by the expected count.
        ASSERT_EQ(data->GetKeyCount(0), c.times.size()) << c.file;
        for (size_t k = 0; k < c.times.size(); ++k) {
            EXPECT_NEAR(data->GetAnim(0)->keys.mainKeyTimes->times[k], c.times[k], 1e-4) << c.file << " " << k;
        }
        EXPECT_NEAR(data->GetAnimLength(0), c.times.back(), 1e-4) << c.file;
        EXPECT_EQ(data->GetBoneCount(0), c.bones) << c.file;
        EXPECT_STREQ(data->GetPivotBoneName(0), c.pivot) << c.file;
        EXPECT_EQ(data->GetPivotBoneIndex(0), c.pivotIndex) << c.file;
        EXPECT_EQ(data->GetAnimComponentMask(0), c.componentMask) << c.file;
        EXPECT_EQ(data->HasTransitInfo(), c.transit) << c.file;
        EXPECT_EQ(data->HasCueEvents(0), c.cueEvents) << c.file;
        EXPECT_TRUE(data->AreKeysLoaded(0));
        EXPECT_NE(data->GetContentHash(), 0u);
        EXPECT_FALSE(files.log.Contains("Bad format")) << c.file;
    }
}

TEST(GisData, PackedCueBlocksGiveEndAndCutNames) {
    AnimFixtureFiles files;
    auto walk = LoadGis("walk34.gis");
    ASSERT_EQ(walk->HasCueEvents(0), 2u);
    EXPECT_STREQ(walk->GetCueEvent(0, 0)->name, "hit");
    EXPECT_EQ(walk->GetCueEvent(0, 0)->time, 100.0f);
    EXPECT_STREQ(walk->GetCueEvent(0, 1)->name, "end");
    // Compares pointers: the lookup by name must return the very record that the index gives, not
    // a copy of it.
    EXPECT_EQ(walk->FindCueEvent(0, "end"), walk->GetCueEvent(0, 1));
    auto stand = LoadGis("branch45.gis");
    ASSERT_EQ(stand->HasCueEvents(0), 1u);
    // Building the string stops at the terminator, so this also proves that the cut name is
    // terminated after exactly 31 characters.
    EXPECT_EQ(std::string(stand->GetCueEvent(0, 0)->name), std::string(31, 'x'));
    EXPECT_TRUE(files.log.Contains("Not a compatible way to read cue event data"));
}

// A moving pivot track keeps the pivot mask; a still one clears it.
TEST(GisData, PivotTracksDecideThePivotMask) {
    AnimFixtureFiles files;
    auto run = LoadGis("pivot43.gis");
    EXPECT_EQ(run->GetAnim(0)->pivotMask, 0x1000u);
    EXPECT_TRUE(run->GetAnim(0)->HasPivotMotion());
    auto stand = LoadGis("branch45.gis");
    // A cleared mask does not remove the pivot bone's name: the layout table expects "root" for
    // this same file. Whether the pivot moves has to be asked through HasPivotMotion, not through
    // the name.
    EXPECT_EQ(stand->GetAnim(0)->pivotMask, 0u);
    EXPECT_FALSE(stand->GetAnim(0)->HasPivotMotion());
}

// Bone A keys at 0, 10, 20 and bone B at 0, 15 merge to 0, 10, 15, 20; integer ticks count 4.8
// to the millisecond.
TEST(GisData, PerBoneKeyTimesMergeAndResample) {
    AnimFixtureFiles files;
    auto data = LoadGis("merge51.gis");
    struct Sample {
        uint16_t bone;
        uint16_t key;
        Vector3 position;
    };
    // The merged times are 0, 10, 15, 20. Bone 1 has no key at 10, so it is interpolated between 0
    // and 15 and gives y = 10. Bone 0 has none at 15, midway between its keys at 10 and 20, and
    // gives x = 15. At time 20 bone 1 is past its last key and holds y = 15, while bone 0 uses its
    // own key there.
    const Sample samples[] = {{1, 1, {0, 10, 0}}, {0, 2, {15, 0, 0}}, {1, 3, {0, 15, 0}}, {0, 3, {20, 0, 0}}};
    for (const Sample& s : samples) {
        const Vector3 p = data->GetBoneKeys(0, s.bone)->GetPositionKey(s.key);
        EXPECT_NEAR(p.x, s.position.x, 1e-3) << s.bone << " " << s.key;
        EXPECT_NEAR(p.y, s.position.y, 1e-3) << s.bone << " " << s.key;
    }
    // The per-bone counts stay those of the file, 3 and 2, although each bone can be read at all 4
    // merged keys. They must not be used as the bound for GetPositionKey.
    EXPECT_EQ(data->GetAnim(0)->perBoneKeyCount[0], 3);
    EXPECT_EQ(data->GetAnim(0)->perBoneKeyCount[1], 2);
}

// A version 5.3 file of one animation whose bones all stand still on shared key times.
std::vector<uint8_t> StillSharedTimesFile(uint16_t bones, uint16_t keys) {
    return testing::StillAnimationsFile({"still"}, bones, keys);
}

// Every bone takes a copy of shared key times: a long still animation, small on disk, would cost
// hundreds of times its size and is refused; a short one keeps its copies.
TEST(GisData, SharedKeyTimesCopiesStayWithinTheFileSize) {
    AnimFixtureFiles files;
    const std::vector<uint8_t> small = StillSharedTimesFile(255, 60);
    GisData kept;
    kept.SetName("still.gis", 0);
    ASSERT_TRUE(kept.Parse(small.data(), small.size()));
    // 254 is the last of the 255 bones, so the copies reach the end of the bone list.
    EXPECT_EQ(kept.GetAnim(0)->perBoneKeyCount[254], 60);

    // 255 bones with 65535 times each would need 16,711,425 copied times, against 15,300 for the
    // small file above.
    const std::vector<uint8_t> huge = StillSharedTimesFile(255, 0xFFFF);
    GisData refused;
    refused.SetName("still.gis", 0);
    EXPECT_FALSE(refused.Parse(huge.data(), huge.size()));
    // Refusal alone is not enough: the object must not be left holding the copies either, so its
    // memory is bounded by a multiple of the input size.
    EXPECT_LT(refused.ComputeMemSize(), 64 * huge.size());
}

TEST(GisData, CompressedRotationsAndScalesMatchNumpy) {
    AnimFixtureFiles files;
    auto shared = LoadGis("shared53.gis");
    const auto rotations = testing::ReadAnimExpected<float>("shared53_rotations.f32");
    const auto scales = testing::ReadAnimExpected<float>("shared53_scales.f32");
    const TransformKeyBlock* block = shared->GetBoneKeys(0, 0);
    ASSERT_NE(block, nullptr);
    // Makes sure the keys are really held as halves, since otherwise the comparisons below would
    // pass without exercising that decoding.
    ASSERT_TRUE(block->RotationsAsHalves() && block->ScalesAsHalves());
    for (uint16_t k = 0; k < 6; ++k) {
        const Quaternion q = block->GetRotationKey(k);
        const Vector3 s = block->GetScaleKey(k);
        // The expected values are flat arrays with 4 floats per rotation and 3 per scale, so key 2
        // starts at 8 and at 6. A half widens to a float without rounding, which is why no
        // tolerance is given.
        EXPECT_EQ(q, Quaternion(rotations[4 * k], rotations[4 * k + 1], rotations[4 * k + 2], rotations[4 * k + 3]));
        EXPECT_EQ(s, Vector3(scales[3 * k], scales[3 * k + 1], scales[3 * k + 2]));
    }
    auto packed = LoadGis("packed54.gis");
    EXPECT_EQ(packed->GetAnimWordAttr(0), 0x1234);
    EXPECT_EQ(packed->GetAnimWordAttr(1), -1);
    // One animation of packed54.gis with the file of its expected rotations; each row has its own
    // tolerance because the encodings lose different amounts of precision.
    struct Form {
        uint16_t anim;
        const char* file;
        // Floats per key in the expected file, and also how many components are compared. With 3,
        // component 1 of key 2 is read from 3 * 2 + 1 = 7, and q[3] is not looked at.
        int width;
        float tolerance;
    };
    for (const Form& form : {Form{0, "packed54_p32.f32", 4, 1e-6f}, Form{1, "packed54_p48.f32", 4, 2e-3f},
                             Form{2, "packed54_euler.f32", 3, 0.0f}}) {
        const auto expected = testing::ReadAnimExpected<float>(form.file);
        const TransformKeyBlock* keys = packed->GetBoneKeys(form.anim, 0);
        ASSERT_NE(keys, nullptr);
        for (uint16_t k = 0; k < 5; ++k) {
            const Quaternion q = keys->GetRotationKey(k);
            for (int c = 0; c < form.width; ++c) {
                EXPECT_NEAR(q[c], expected[form.width * k + c], form.tolerance) << form.file << " " << k << " " << c;
            }
        }
    }
}

// Unterminated skeleton names are logged exactly once but do not cause a refusal: the animation is
// still there afterwards.
TEST(GisData, SkeletonNamesWithoutTerminatorAreReported) {
    AnimFixtureFiles files;
    auto data = LoadGis("badskel60.gis");
    EXPECT_EQ(files.log.Count("[ERROR] incorrect gis file:badskel60.gis"), 1u);
    EXPECT_EQ(data->GetAnimCount(), 1u);
}

TEST(GisData, TransitTablesGrowKeepingTheirEntries) {
    AnimFixtureFiles files;
    auto data = LoadGis("inline60.gis");
    EXPECT_EQ(data->GetInitialAnim(), 0xFFFF);
    ASSERT_EQ(data->GetTransitTableSize(), 1u);
    // 9 is not an expected value, so the zeros below show that GetTransit wrote both outputs.
    uint16_t type = 9;
    uint16_t time = 9;
    ASSERT_TRUE(data->GetTransit(0, 0, type, time));
    EXPECT_EQ(type, 0);
    EXPECT_EQ(time, 0);
    // The table has one entry, (0, 0), so a target of 1 lies outside it and is refused.
    EXPECT_FALSE(data->GetTransit(0, 1, type, time));
    // With 3 as the first argument the table goes from 1 entry to 9, three by three, and the old
    // entry must still be found at (0, 0).
    data->ExtendTransitTable(3, 1, 5);
    ASSERT_EQ(data->GetTransitTableSize(), 9u);
    data->GetTransit(0, 0, type, time);
    EXPECT_EQ(type, 0);
    // The layout table expects no transit info for either file, yet inline60.gis has a one-entry
    // table and this one an empty table. HasTransitInfo therefore does not tell whether the table
    // is empty.
    auto merged = LoadGis("merge51.gis");
    EXPECT_EQ(merged->GetTransitTableSize(), 0u);
}

// An animation whose own file cannot be opened stays listed, with no keys, so the indices of the
// others do not shift. A valid index is thus no promise that keys exist.
TEST(GisData, SeparateFilesThatCannotBeOpenedAreReported) {
    {
        testing::AnimFixtureFiles files;
        auto lost = testing::LoadGis("lost60.gis");
        EXPECT_EQ(lost->GetAnimCount(), 2u);
        EXPECT_TRUE(files.log.Contains("unable to read lost60_gis/idle.gis"));
        EXPECT_EQ(lost->GetKeyCount(1), 0);
        EXPECT_FALSE(lost->AreKeysLoaded(0));
    }
    testing::AnimFixtureFiles files;
    auto bare = testing::LoadGis("noext");
    EXPECT_TRUE(files.log.Contains("Unable to open seperate animation file noext"));
    EXPECT_EQ(bare->GetAnimCount(), 0u);
}

// The statistics documents pass xmllint and name every animation.
TEST(GisData, MemoryStatisticsAreWellFormed) {
    testing::AnimFixtureFiles files;
    auto data = testing::LoadGis("shared53.gis");
    utils::XmlDocHandle doc;
    ASSERT_TRUE(doc.NewDocument("Stats"));
    data->DumpMemStats(*doc.Get());
    const std::string path = std::string(::testing::TempDir()) + "/gis_stats.xml";
    ASSERT_TRUE(doc->SaveFile(path.c_str()));
    // xmllint exits with 0 only if it could parse the file; --noout keeps it from printing the
    // document.
    EXPECT_EQ(std::system((std::string(ZUBO_XMLLINT) + " --noout " + path).c_str()), 0);
    const std::string text = doc->ToText();
    for (const char* part : {"<GisData", "name=\"Shared\"", "name=\"Third\"", "name=\"shared53.gis\"", "mem_size="}) {
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
    }
}

// "../climb" names a file that exists beside the animation file; it is not opened.
TEST(GisData, AnimationNamesDoNotLeadOutOfTheirFolder) {
    testing::AnimFixtureFiles files;
    auto data = testing::LoadGis("escape60.gis");
    ASSERT_EQ(data->GetAnimCount(), 2u);
    // The ordinary animation next to the refused name keeps its keys, so one bad name does not
    // spoil the file.
    EXPECT_EQ(data->GetKeyCount(0), 2);
    EXPECT_EQ(data->GetKeyCount(1), 0);
    EXPECT_TRUE(files.log.Contains("unable to read ../climb"));
    // Hands the same name straight to the request, without going through a load, so the refusal
    // must also hold for requests built elsewhere.
    AnimKeyRequest request;
    request.fileName = "escape60.gis";
    request.animName = "../climb";
    request.separateFiles = true;
    request.version = GisVersion(6, 0);
    AnimKeys keys;
    EXPECT_FALSE(ExecuteAnimKeyRequest(request, keys));
    // The message names the data file and no path made from the animation name. For a plain name
    // without a file, the lazy key test expects the folder path in this place.
    EXPECT_TRUE(files.log.Contains("load [escape60.gis] failed"));
}

// merge51.gis: main key times 0, 10, 15, 20; bone b runs along y to 15.
TEST(GisData, QueriesFindKeysSampleAndRenameBones) {
    testing::AnimFixtureFiles files;
    auto data = testing::LoadGis("merge51.gis");
    float fraction = -1.0f;
    // 12 lies between key 1 at 10 and key 2 at 15, so the fraction is (12 - 10) / (15 - 10) = 0.4.
    EXPECT_EQ(data->FindKey(0, 12.0f, 0, &fraction, false), 1);
    EXPECT_NEAR(fraction, 0.4f, 1e-5);
    // With the last argument true the nearer key is returned: 12 is closer to 10 and gives key 1,
    // 14 is closer to 15 and gives key 2.
    EXPECT_EQ(data->FindKey(0, 12.0f, 0, nullptr, true), 1);
    EXPECT_EQ(data->FindKey(0, 14.0f, 0, nullptr, true), 2);
    EXPECT_EQ(data->FindKeyBackward(0, 12.0f, 3, &fraction), 1);
    EXPECT_NEAR(data->GetKeyTime(0, 16.0f), 15.0f, 1e-4);
    // An animation index out of range gives key 0, which is also a valid key, so the result does
    // not reveal the bad index.
    EXPECT_EQ(data->FindKey(7, 12.0f, 0, &fraction, false), 0);
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
    // Bone b is at y = 10 on key 1 and at 15 on key 2; halfway between them is 12.5.
    data->SampleBone(0, 1, 1, 0.5f, position, rotation, scale);
    EXPECT_NEAR(position.y, 12.5f, 1e-3);
    EXPECT_EQ(scale, Vector3(1, 1, 1));
    EXPECT_STREQ(data->GetBoneName(0, 1), "b");
    data->RenameBone(1, "Wrist");
    EXPECT_STREQ(data->GetBoneName(0, 1), "Wrist");
    // The hash has to follow the new name, or lookups by hash would still find the old one.
    EXPECT_EQ(data->GetBoneHash(0, 1), common::HashString("Wrist"));
    // The file has bones 0 and 1, so 2 is the first index past the end. Both getters return null
    // for it, and the key getter also logs.
    EXPECT_EQ(data->GetBoneName(0, 2), nullptr);
    EXPECT_EQ(data->GetBoneKeys(0, 2), nullptr);
    EXPECT_TRUE(files.log.Contains("GetBoneKeysData is NULL! merge51.gis"));
    EXPECT_EQ(data->GetAnimName(1), nullptr);
    EXPECT_TRUE(data->IsAnimLoop(0));
    EXPECT_FALSE(data->IsAnimLoop(1));
}

}  // namespace
}  // namespace zubo::world
