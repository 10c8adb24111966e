/*
 * Loads animation files together with their companion XML documents and checks what the documents
 * add: segments, groups, sequences, event tracks and transitions between animations. The first
 * tests read stored fixtures, where entries naming unknown animations or groups must be dropped
 * with a warning. The last test writes its own pair of files to a temporary folder, points the
 * fixture loader at it and checks that a huge transition table costs little memory. In each
 * loading test the AnimFixtureFiles object is made before LoadGis is called, and the log is read
 * through it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/world/anim/anim_trigger_container.h"
#include "tests/engine/world/anim/anim_test_support.h"

namespace zubo::world {
namespace {

using testing::AnimFixtureFiles;
using testing::LoadGis;

TEST(GisCompanion, TheFixtureDocumentsAreWellFormed) {
    for (const char* name : {"shared53.ags", "inline60.ags"}) {
        // The command's exit status is the whole result: a malformed document gives a nonzero
        // status, and so does a tool that cannot be run. Its messages are discarded, so a failure
        // shows just the document's name.
        const std::string command =
            std::string(ZUBO_XMLLINT) + " --noout " + ZUBO_ANIM_FIXTURES + "/" + name + " 2>/dev/null";
        EXPECT_EQ(std::system(command.c_str()), 0) << name;
    }
}

// shared53.gis holds Shared (looping, 500 ms), Second and Third (not looping).
TEST(GisCompanion, GroupsSequencesAndSegmentsWithDroppedNames) {
    AnimFixtureFiles files;
    auto data = LoadGis("shared53.gis");
    ASSERT_EQ(data->GetAnimCount(), 3u);
    EXPECT_EQ(data->GetInitialAnim(), 1);

    const AnimSegment* segment = data->FindSegment("SegA");
    ASSERT_NE(segment, nullptr);
    EXPECT_EQ(segment->animIndex, 2);
    EXPECT_EQ(segment->speedRate, 2.0f);
    EXPECT_EQ(segment->startTime, 10.0f);
    EXPECT_EQ(segment->endTime, 50.0f);
    // SegNone is found as a segment but refers to no animation, which is stored as index -1.
    EXPECT_EQ(data->FindSegment("SegNone")->animIndex, -1);

    ASSERT_EQ(data->GetGroupCount(), 1u);
    const AnimGroup* group = data->GetGroupByName("Upper");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->addAnimType, 1);
    // The group keeps two members; the one named Missing is left out and warned about below.
    ASSERT_EQ(group->members.size(), 2u);
    const AnimGroupMember& shared = group->members[0];
    EXPECT_EQ(shared.animIndex, 0);
    EXPECT_EQ(shared.priority, 2);
    EXPECT_EQ(shared.weight, 0.5f);
    EXPECT_EQ(shared.speedRate, 1.5f);
    EXPECT_EQ(shared.mainAnim, 1);
    EXPECT_EQ(shared.loop, 1);
    const AnimGroupMember& third = group->members[1];
    EXPECT_EQ(third.syncTo, 0);
    EXPECT_EQ(third.speedRate, 1.0f);
    EXPECT_EQ(third.loop, 0);
    EXPECT_EQ(data->FindGroup("Nope"), -1);

    ASSERT_EQ(data->FindSequence("Combo"), 0);
    // Three usable steps remain after the unknown group, the unnamed animation and Ghost are
    // dropped, and they are numbered without gaps.
    ASSERT_EQ(data->GetSequenceStepCount(0), 3u);
    const AnimSequenceStep* step = data->GetSequenceStep(0, 0);
    EXPECT_EQ(step->isGroup, 1);
    EXPECT_EQ(step->index, 0);
    EXPECT_EQ(step->transitType, 3);
    EXPECT_EQ(step->transitTimeLength, 120.0f);
    // Without isGroup an index counts animations. There is just one group, so 2 and 1 here can
    // only mean Third and Second.
    EXPECT_EQ(data->GetSequenceStep(0, 1)->index, 2);
    EXPECT_EQ(data->GetSequenceStep(0, 1)->duration, 40.0f);
    EXPECT_EQ(data->GetSequenceStep(0, 2)->index, 1);
    EXPECT_EQ(data->GetSequenceStep(0, 2)->transitTimeLength, -1.0f);

    for (const char* warning : {
             "Invalid animation Missing in animation group Upper! It's not in skeletal animation list!",
             "Invalid animation group NoGroup in animation sequence Combo! It's not in skeletal animation group list!",
             "Invalid animation in animation sequence Combo! It's not in skeletal animation list!",
             "Invalid animation Ghost in animation sequence Combo! It's not in skeletal animation list!",
         }) {
        // A count of exactly one also catches a warning that is repeated.
        EXPECT_EQ(files.log.Count(warning), 1u) << warning;
    }
    EXPECT_FALSE(files.log.Contains("SegLost"));
    EXPECT_TRUE(files.log.Has(-20, "Skeletal extra file shared53.ags loaded."));
}

TEST(GisCompanion, EventTracksReplaceTheAnimationsContainers) {
    AnimFixtureFiles files;
    auto data = LoadGis("shared53.gis");
    // HasCueEvents returns the number of events, not just yes or no.
    ASSERT_EQ(data->HasCueEvents(0), 1u);
    const CueEvent* swing = data->GetCueEvent(0, 0);
    // The name is a C string, so its text has to be compared; EXPECT_EQ would compare addresses.
    EXPECT_STREQ(swing->name, "swing");
    EXPECT_EQ(swing->time, 250.0f);
    EXPECT_EQ(swing->parameter, "fx");
    ASSERT_EQ(data->GetMorphTriggerCount(0), 2u);
    // Trigger 0 has key 3, so the 4 read next for index 3 must come from trigger 1, as 3 mod 2 =
    // 1.
    EXPECT_EQ(data->GetMorphTriggerKey(0, 0), 3);
    // An index past the count wraps round onto the triggers.
    EXPECT_EQ(data->GetMorphTriggerKey(0, 2 + 1), 4);
    EXPECT_STREQ(data->GetMorphTriggerName(0, 1), "smile");
    EXPECT_EQ(data->GetMorphTriggerTime(0, 1), 400.0f);
    // With no triggers there is nothing to wrap onto, and the answer is 0xFFFF.
    EXPECT_EQ(data->GetMorphTriggerKey(1, 0), 0xFFFF);
    EXPECT_EQ(data->HasCueEvents(2), 0u);
}

TEST(GisCompanion, TransitInfoFillsTheTable) {
    AnimFixtureFiles files;
    auto data = LoadGis("shared53.gis");
    EXPECT_TRUE(data->HasTransitInfo());
    EXPECT_EQ(data->GetAnim(0)->transitTime, 80.0f);
    struct Case {
        uint16_t from;
        uint16_t to;
        uint16_t type;
        uint16_t time;
    };
    const Case cases[] = {
        {0, 1, 2, 150},  // children
        {0, 2, 0, 300},  // type 7 stored as 0, default time
        {1, 0, 4, 250},  // "type,time" attribute
        {1, 2, 0, 0},    // first part longer than 19 characters
        {2, 0, 0, 0},    // no time after the type
        {2, 2, 0, 0},
    };
    for (const Case& c : cases) {
        // Both start at 99, a value no case expects, so an expected 0 proves that GetTransit wrote
        // it.
        uint16_t type = 99;
        uint16_t time = 99;
        ASSERT_TRUE(data->GetTransit(c.from, c.to, type, time));
        EXPECT_EQ(type, c.type) << c.from << "->" << c.to;
        EXPECT_EQ(time, c.time) << c.from << "->" << c.to;
    }
}

// A version 5.0 file of `count` animations named "a0", "a1", ... without bones or keys: 75 bytes
// each, 3 MB for 40,000.
std::string ManyAnimations(uint32_t count) {
    // The header takes 10 bytes: a 4-byte tag, a 4-byte version and a 2-byte count. Numbers are
    // copied in the host's byte order.
    std::string file = "RGIS";
    const uint32_t version = 5u << 16;
    file.append(reinterpret_cast<const char*>(&version), 4);
    // The count is stored in 16 bits while the loop runs over the full value, so callers must stay
    // at or below 65,535.
    const auto animCount = static_cast<uint16_t>(count);
    file.append(reinterpret_cast<const char*>(&animCount), 2);
    for (uint32_t anim = 0; anim < count; ++anim) {
        // Zero filling gives every byte not set below a defined value, including the rest of the
        // name field after its terminator.
        char record[75] = {};
        std::snprintf(record, 32, "a%u", anim);
        record[66] = 1;  // loop; then the attribute byte, mask, pivot mask and no pivot track
        file.append(record, sizeof(record));
    }
    return file;
}

// Owns a temporary folder for the lifetime of the object. The process id in its name keeps test
// processes running side by side apart, but two objects alive in one process would share the
// folder, and the first one destroyed would delete it for both.
class CraftedAnimFiles {
public:
    CraftedAnimFiles() : folder(std::filesystem::temp_directory_path() / ("zubo_anim_" + std::to_string(getpid()))) {
        std::filesystem::create_directories(folder);
    }
    ~CraftedAnimFiles() { std::filesystem::remove_all(folder); }
    void Write(const std::string& name, const std::string& bytes) const {
        std::FILE* file = std::fopen((folder / name).c_str(), "wb");
        // A fatal assertion needs a function returning void, and it leaves only Write; the calling
        // test carries on.
        ASSERT_NE(file, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    std::string Folder() const { return folder.string(); }

private:
    std::filesystem::path folder;
};

// A 42-byte companion document beside 40,000 animations asks for a table of 1.6 billion entries;
// it holds the transitions the documents name, and reads {0, 0} everywhere else.
TEST(GisCompanion, TransitTablesOfManyAnimationsHoldWhatTheDocumentNames) {
    // Declared first so that it is destroyed last, after the loader and the data that use its
    // folder.
    CraftedAnimFiles crafted;
    crafted.Write("many.gis", ManyAnimations(40000));
    const std::string bare = "<Ags><TransitInfo has_transit=\"1\"/></Ags>";
    ASSERT_EQ(bare.size(), 41u);
    crafted.Write("many.ags", bare);
    crafted.Write("named.gis", ManyAnimations(40000));
    // An attribute names the target and gives "type,time", so a17 to a39999 is type 2, time 150. A
    // child element gives the same through two attributes. No animation is called "other", so that
    // entry has no target.
    crafted.Write("named.ags",
                  "<AgsData><TransitInfo has_transit=\"1\"><a17 a39999=\"2,150\" a5=\"1,9\" other=\"3,3\"/>"
                  "<a39999><a0 transit_time=\"70\" transit_type=\"4\"/></a39999></TransitInfo></AgsData>");
    AnimFixtureFiles files(crafted.Folder());
    auto many = LoadGis("many.gis");
    ASSERT_EQ(many->GetAnimCount(), 40000u);
    EXPECT_EQ(many->GetTransitTableSize(), uint64_t{40000} * 40000);
    // The animations' own records (their tables of 255 bones) take 74 MB; the table takes nothing.
    EXPECT_LT(many->ComputeMemSize(), size_t{80} << 20);
    uint16_t type = 9, time = 9;
    ASSERT_TRUE(many->GetTransit(39999, 39999, type, time));
    EXPECT_EQ(type, 0);
    EXPECT_EQ(time, 0);

    auto named = LoadGis("named.gis");
    const struct {
        // The pair 0 to 39999 is the reverse of a named transition and reads zeros, so direction
        // matters. The pair 17 to 18 shares its source with named ones and still reads zeros.
        uint16_t from, to, type, time;
    } cases[] = {{17, 39999, 2, 150}, {17, 5, 1, 9}, {39999, 0, 4, 70}, {0, 39999, 0, 0}, {17, 18, 0, 0}};
    for (const auto& c : cases) {
        ASSERT_TRUE(named->GetTransit(c.from, c.to, type, time)) << c.from << "->" << c.to;
        EXPECT_EQ(type, c.type) << c.from << "->" << c.to;
        EXPECT_EQ(time, c.time) << c.from << "->" << c.to;
    }
    EXPECT_EQ(named->GetAnimIndex("a39999"), 39999);
    // One past the last name, so the lookup answers 0xFFFF, which is never a valid index.
    EXPECT_EQ(named->GetAnimIndex("a40000"), 0xFFFF);
}

}  // namespace
}  // namespace zubo::world
