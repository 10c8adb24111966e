/*
 * Exercises the container that holds an animation's cue events, ordered by time, and its morph
 * triggers, one per key. Events enter through single calls, an XML track or a packed binary block.
 * They leave as indices into the ordered list, collected for the span of time just played. Such an
 * index holds only while the list is unchanged, since an earlier insertion or deletion shifts the
 * events behind it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/utils/time_line.h"
#include "engine/utils/tiny_xml_doc.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/world/anim/anim_trigger_container.h"
#include "tests/engine/world/anim/anim_test_support.h"

namespace zubo::world {
namespace {

// Gives up the pointer's reference through Release instead of deleting, because the container
// counts its holders and logs an error when it is destroyed while still held.
struct ContainerDeleter {
    void operator()(AnimTriggerContainer* container) const { container->Release(); }
};
using ContainerPtr = std::unique_ptr<AnimTriggerContainer, ContainerDeleter>;

// Keeps the stored order, so comparing the result checks the sorting by time along with the
// content.
std::vector<std::string> Names(const AnimTriggerContainer& container) {
    std::vector<std::string> names;
    for (size_t i = 0; i < container.GetCueEventCount(); ++i) {
        names.push_back(container.GetCueEvent(static_cast<uint16_t>(i))->name);
    }
    return names;
}

TEST(AnimTriggerContainer, SetCueEventInsertsRenamesAndDeletes) {
    ContainerPtr container(new AnimTriggerContainer(1000));
    container->SetCueEvent(800, "late");
    container->SetCueEvent(200, "early");
    container->SetCueEvent(500, "middle");
    EXPECT_EQ(Names(*container), (std::vector<std::string>{"early", "middle", "late"}));
    // A time that already has an event renames it instead of adding a second one. The name is cut
    // to 31 characters, 32 with its terminator.
    container->SetCueEvent(500, "renamed_with_a_name_much_longer_than_the_field");
    EXPECT_STREQ(container->GetCueEventName(500), "renamed_with_a_name_much_longer");
    container->SetCueEvent(500, "");
    EXPECT_EQ(Names(*container), (std::vector<std::string>{"early", "late"}));
    // No event sits at 300, so an empty or null name has nothing to delete there, and it must not
    // create an event either.
    container->SetCueEvent(300, "");
    container->SetCueEvent(300, nullptr);
    EXPECT_EQ(container->GetCueEventCount(), 2u);
    EXPECT_TRUE(container->HasCueEvent("late"));
    EXPECT_FALSE(container->HasCueEvent(""));
    EXPECT_EQ(container->GetCueEventName(300), nullptr);
    EXPECT_EQ(container->GetCueEvent(7), nullptr);
}

// One played span and the indices it should yield. The events at 50, 500, 950 and 1000 have
// indices 0 to 3.
struct CollectCase {
    const char* what;
    float oldTime;
    float newTime;
    bool loop;
    bool reversed;
    bool finished;
    std::vector<uint16_t> expected;
};

TEST(AnimTriggerContainer, CollectCueEventsFollowsThePlayingOrder) {
    ContainerPtr container(new AnimTriggerContainer(1000));
    container->SetCueEvent(50, "a");
    container->SetCueEvent(500, "b");
    container->SetCueEvent(950, "c");
    container->SetCueEvent(1000, "end");
    const CollectCase cases[] = {
        {"forward", 40, 600, true, false, false, {0, 1}},
        {"wrap", 900, 100, true, false, false, {2, 3, 0}},
        {"reverse", 600, 40, false, true, false, {0, 1}},
        {"finish at end", 960, 1000, false, false, true, {3}},
        {"finish past events", 400, 1000, false, false, true, {1, 2, 3}},
        {"looping end is no finish", 960, 1000, true, false, true, {}},
    };
    // Playing forward, an event exactly at the new time is left out unless a clock that does not
    // loop has ended: 960 to 1000 yields index 3 on a finish and nothing when looping. The wrap
    // from 900 to 100 takes the tail first, 2 and 3, then 0. The reversed span still lists its
    // indices in rising order.
    for (const CollectCase& c : cases) {
        utils::TimeLine clock;
        clock.SetLength(1000);
        clock.SetRange(0, 1000);
        // The span itself comes from the arguments. The clock stands at 500 in the unfinished
        // cases, whatever their old and new times are.
        clock.SetLoop(c.loop);
        clock.SetReversed(c.reversed);
        // A clock set to its end reports that it ended.
        clock.SetTime(c.finished ? 1000 : 500);
        ASSERT_EQ(clock.Event() == utils::kTimeLineEnded, c.finished) << c.what;
        // The 99 has to disappear, which shows that the call replaces the list rather than
        // appending to it.
        std::vector<uint16_t> out = {99};
        container->CollectCueEvents(c.oldTime, c.newTime, clock, out);
        EXPECT_EQ(out, c.expected) << c.what;
    }
}

// A clip that does not loop finishing adds its last event only when that event sits at the end: one
// passed earlier fired then.
TEST(AnimTriggerContainer, AFinishRepeatsNoEarlierEvent) {
    ContainerPtr container(new AnimTriggerContainer(300));
    container->SetCueEvent(150, "land");
    utils::TimeLine clock;
    clock.SetLength(300);
    clock.SetRange(0, 300);
    clock.SetLoop(false);
    clock.SetTime(300);
    ASSERT_EQ(clock.Event(), utils::kTimeLineEnded);
    std::vector<uint16_t> out;
    // This span starts behind the event at 150, so the finish adds nothing. The span from 140
    // below crosses it and yields it once, not again for the finish.
    container->CollectCueEvents(283.3f, 300.0f, clock, out);
    EXPECT_TRUE(out.empty());
    container->CollectCueEvents(140.0f, 300.0f, clock, out);
    EXPECT_EQ(out, std::vector<uint16_t>{0});
}

TEST(AnimTriggerContainer, MorphTriggersKeepOnePerKey) {
    ContainerPtr container(new AnimTriggerContainer());
    EXPECT_EQ(container->FindMorphTrigger(3, true), -1);
    EXPECT_EQ(container->GetMorphTriggerKey(0), 0xFFFF);
    container->AddMorphTrigger("blink", 10);
    // Key 10 is taken, so this call changes nothing and the first name stays.
    container->AddMorphTrigger("twice", 10);
    container->AddMorphTrigger("smile", 20);
    container->AddMorphTrigger("frown", 30);
    EXPECT_EQ(container->GetMorphTriggerCount(), 3u);
    EXPECT_STREQ(container->GetMorphTriggerName(0), "blink");
    struct Case {
        uint16_t key;
        bool forward;
        int32_t index;
    };
    // Going forward, 15 finds key 10 before it and 20 finds itself; going backward, 15 finds key
    // 20 ahead. Both 35 forward and 25 backward answer 0, so that index alone does not place a key
    // near the first trigger.
    for (const Case& c : {Case{15, true, 0}, Case{20, true, 1}, Case{35, true, 0}, Case{15, false, 1},
                          Case{25, false, 0}, Case{5, false, 0}}) {
        EXPECT_EQ(container->FindMorphTrigger(c.key, c.forward), c.index) << c.key << " " << c.forward;
    }
    // An index past the end is ignored. Deleting index 0 moves the later triggers down, which
    // brings key 20 to the front.
    container->DeleteMorphTrigger(9);
    container->DeleteMorphTrigger(0);
    EXPECT_EQ(container->GetMorphTriggerKey(0), 20);
}

TEST(AnimTriggerContainer, ReadXmlTakesTimesRatiosAndMorphParts) {
    testing::AnimFixtureFiles files;
    const char* text =
        "<EventTrack>"
        "<E Time='120' TimeRatio='0.5' Name='step' GroupName='dust'>"
        "<P Type='1' KeyIdx='7' Morph='blink' AnimStoppedRespond='true'/><P Type='2' KeyIdx='9'/></E>"
        "<Morph KeyIdx='4' Name='smile'/>"
        "</EventTrack>";
    // Version 1 takes Time as it stands, 120. Version 2 scales TimeRatio by the container's
    // length: 0.5 * 400 = 200.
    for (int32_t version : {1, 2}) {
        utils::XmlDocHandle doc;
        ASSERT_TRUE(doc.LoadBuffer(text, std::strlen(text)));
        ContainerPtr container(new AnimTriggerContainer(400));
        container->ReadXml(*doc.Get(), version);
        ASSERT_EQ(container->GetCueEventCount(), 1u);
        EXPECT_EQ(container->GetCueEvent(0)->time, version < 2 ? 120.0f : 200.0f);
        EXPECT_STREQ(container->GetCueEvent(0)->name, "step");
        EXPECT_EQ(container->GetCueEvent(0)->parameter, "dust");
        // The part of type 1 and the Morph element each make a trigger, the part of type 2 makes
        // none. They stay in reading order, key 7 before key 4.
        ASSERT_EQ(container->GetMorphTriggerCount(), 2u);
        const MorphTrigger* part = container->GetMorphTrigger(0);
        EXPECT_EQ(part->keyIndex, 7);
        EXPECT_EQ(part->morphName, "blink");
        // The text gives no value for this flag, so true is its default.
        EXPECT_TRUE(part->respondAnimChanged);
        EXPECT_TRUE(part->respondAnimStopped);
        EXPECT_EQ(container->GetMorphTrigger(1)->morphName, "smile");
    }
}

// Lays out a count, then the frames, each as two bytes with the low one first, then the names in
// zero-padded fields of equal width. The count's high byte is fixed at zero, so at most 255 frames
// fit. There must be as many names as frames.
std::vector<uint8_t> PackedBlock(const std::vector<uint16_t>& frames, const std::vector<std::string>& names,
                                 size_t nameSize) {
    std::vector<uint8_t> out = {static_cast<uint8_t>(frames.size()), 0};
    for (uint16_t frame : frames) {
        out.push_back(static_cast<uint8_t>(frame));
        out.push_back(static_cast<uint8_t>(frame >> 8));
    }
    for (const std::string& name : names) {
        std::string field = name.substr(0, nameSize);
        field.resize(nameSize, '\0');
        out.insert(out.end(), field.begin(), field.end());
    }
    return out;
}

TEST(AnimTriggerContainer, ReadBinaryMakesEventsMorphsAndEnd) {
    testing::AnimFixtureFiles files;
    std::vector<float> frameTimes(20);
    for (size_t i = 0; i < frameTimes.size(); ++i) {
        frameTimes[i] = 10.0f * i;
    }
    // Holds a bare pointer to the times, so the vector must stay alive and unresized during the
    // reads.
    const AnimFrameInfo info{20, 190.0, frameTimes.data()};
    const auto block = PackedBlock({19, 12, 3, 40}, {"last", "morph: wink", "kick", "outside"}, 32);
    ContainerPtr container(new AnimTriggerContainer());
    container->SetCueEvent(5, "old");
    // The block takes 2 + 4 * 2 + 4 * 32 = 138 bytes. Reading drops the old event and frame 40,
    // which is outside the 20 frames. Frame 12 becomes a morph trigger without its prefix, and an
    // event named "end" takes the place of "last" at 190. The logged message does not stop the
    // read.
    const uint8_t* end = container->ReadBinary(block.data(), block.size(), info, 0x30000);
    EXPECT_EQ(end, block.data() + block.size());
    EXPECT_EQ(Names(*container), (std::vector<std::string>{"kick", "end"}));
    EXPECT_EQ(container->GetCueEvent(1)->time, 190.0f);
    ASSERT_EQ(container->GetMorphTriggerCount(), 1u);
    EXPECT_EQ(container->GetMorphTriggerKey(0), 12);
    EXPECT_STREQ(container->GetMorphTriggerName(0), "wink");
    EXPECT_EQ(container->GetLength(), 190.0f);
    EXPECT_TRUE(files.log.Contains("Not a compatible way to read cue event data from binary file"));

    const auto wide = PackedBlock({2}, {std::string(127, 'n')}, 128);
    ContainerPtr cut(new AnimTriggerContainer());
    EXPECT_EQ(cut->ReadBinary(wide.data(), wide.size(), info, (1u << 24) | 0x40004), wide.data() + wide.size());
    EXPECT_EQ(std::string(cut->GetCueEvent(0)->name), std::string(31, 'n'));
    // One byte less than the full 2 + 2 + 128 makes the read fail with null instead of returning
    // an end pointer.
    EXPECT_EQ(cut->ReadBinary(wide.data(), wide.size() - 1, info, (1u << 24) | 0x40004), nullptr);
}

TEST(AnimTriggerContainer, DestroyingAHeldContainerIsReported) {
    testing::AnimFixtureFiles files;
    auto* container = new AnimTriggerContainer();
    container->AddRef();
    delete container;
    EXPECT_TRUE(files.log.Contains("Invalid anim trigger container reference!"));
}

}  // namespace
}  // namespace zubo::world
