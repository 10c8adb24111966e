/*
 * Plays Timeline tracks with gotoFrame and stepToFrame and checks which key frames are entered and
 * which percents are applied. Most tests build a track of Recorder frames with trackOf; the
 * recorders write into vectors that the test owns, so those must live as long as the track is
 * played. The event test puts EventFrame objects under an ActionTimeline and collects what reaches
 * its callback. A track that is to enter frames first gets a node from a TimelineStage, whose
 * destructor drains the autorelease pool.
 */
#include "engine/mirel2d/mirel/editor-support/timeline/timeline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/mirel2d/mirel/editor-support/timeline/action_timeline.h"
#include "engine/mirel2d/mirel/editor-support/timeline/event_frames.h"
#include "tests/engine/mirel2d/mirel/editor-support/timeline/timeline_stage.h"

namespace mirelstudio::timeline {
namespace {

// Records its entries (own frame number, the number it was entered with) and applied percents.
class Recorder : public Frame {
public:
    // entries must not be null, since onEnter writes through it unchecked; percents may be null,
    // and then nothing is recorded for them. The frame comes back autoreleased, so the caller
    // holds no reference of its own.
    static Recorder* create(unsigned int index, std::vector<std::pair<int, int>>* entries,
                            std::vector<float>* percents = nullptr, bool passed = false) {
        auto* frame = new Recorder();
        frame->setFrameIndex(index);
        frame->entries = entries;
        frame->percents = percents;
        frame->enterWhenPassed = passed;
        frame->autorelease();
        return frame;
    }
    void onEnter(Frame*, int current) override { entries->emplace_back(static_cast<int>(frameIndex), current); }
    // The copy shares the same two vectors, so a cloned track would record into the lists of its
    // source.
    Recorder* clone() override { return create(frameIndex, entries, percents, enterWhenPassed); }

protected:
    void onApply(float percent) override {
        if (percents != nullptr) {
            percents->push_back(percent);
        }
    }

private:
    std::vector<std::pair<int, int>>* entries = nullptr;
    std::vector<float>* percents = nullptr;
};

using Entries = std::vector<std::pair<int, int>>;

Timeline* trackOf(const std::vector<unsigned int>& indices, Entries* entries, std::vector<float>* percents = nullptr,
                  bool passed = false) {
    Timeline* track = Timeline::create();
    for (unsigned int index : indices) {
        track->addFrame(Recorder::create(index, entries, percents, passed));
    }
    return track;
}

TEST(TimelineTrack, ASingleKeyFrameAndAJumpBack) {
    zubo::testing::TimelineStage stage;
    Entries entries;
    std::vector<float> percents;
    Timeline* single = trackOf({10}, &entries, &percents);
    single->setNode(stage.node(0));
    // The only key frame is chosen even though 4 lies before it, and the percent is 4 / 10 = 0.4.
    // The jump to 20 finds the same frame current, so it applies 0 without entering again.
    single->gotoFrame(4);
    single->gotoFrame(20);
    EXPECT_EQ(entries, (Entries{{10, 4}})) << "already current at 20";
    EXPECT_EQ(percents, (std::vector<float>{0.4f, 0.0f}));

    entries.clear();
    Timeline* five = trackOf({5}, &entries);
    five->setNode(stage.node(0));
    // 50 enters the frame at 5. 3 lies before the first key frame, and such a jump enters that
    // frame again, with 3 as the number it was entered with.
    five->gotoFrame(50);
    five->gotoFrame(3);
    EXPECT_EQ(entries, (Entries{{5, 50}, {5, 3}})) << "re-entered though already current";
}

TEST(TimelineTrack, SteppingEntersEachKeyFrameOnce) {
    zubo::testing::TimelineStage stage;
    Entries entries;
    std::vector<float> percents;
    Timeline* track = trackOf({0, 10, 20}, &entries, &percents);
    track->setNode(stage.node(0));
    // In the span 0..10 the percents are 0 / 10, 5 / 10 and 9 / 10; at 10 the next key frame
    // begins at 0. The step to 25 enters the last frame with its own number 20, not with 25.
    for (int frame : {0, 5, 9, 10, 25}) {
        track->stepToFrame(frame);
    }
    EXPECT_EQ(entries, (Entries{{0, 0}, {10, 10}, {20, 20}}));
    EXPECT_EQ(percents, (std::vector<float>{0.0f, 0.5f, 0.9f, 0.0f, 0.0f})) << "span 0 gives 0 on the last";
}

TEST(TimelineTrack, ALongStepEntersThePassedEventFrames) {
    zubo::testing::TimelineStage stage;
    Entries entries;
    Timeline* track = trackOf({10, 12, 15}, &entries, nullptr, true);
    track->setNode(stage.node(0));
    track->gotoFrame(10);
    // Drops the entry of frame 10 made by the jump, so that only the step's entries are compared.
    entries.clear();
    // The step passes 12 and ends in the span of 15; both are entered with their own number rather
    // than with 16.
    track->stepToFrame(16);
    EXPECT_EQ(entries, (Entries{{12, 12}, {15, 15}}));
}

// A list out of order ends its walk within as many steps as it has frames.
TEST(TimelineTrack, FramesOutOfOrderNeverCircle) {
    zubo::testing::TimelineStage stage;
    Entries entries;
    Timeline* track = trackOf({20, 5, 30, 1}, &entries, nullptr, true);
    track->setNode(stage.node(0));
    for (int frame : {0, 3, 7, 25, 40, 2}) {
        track->stepToFrame(frame);
        track->gotoFrame(frame);
    }
    // Which frames an unsorted list enters is left open; the point is that the loop above comes to
    // an end.
    EXPECT_FALSE(entries.empty());
}

// An event frame passed by a step before its node was ever set has no action: it is skipped.
TEST(TimelineTrack, APassedEventFrameWithoutANodeIsSkipped) {
    zubo::testing::TimelineStage stage;
    ActionTimeline* action = ActionTimeline::create();
    std::vector<std::string> events;
    action->setFrameEventCallFunc(
        [&events](Frame* frame) { events.push_back(static_cast<EventFrame*>(frame)->getEvent()); });
    Timeline* track = Timeline::create();
    action->addTimeline(track);
    for (unsigned int index : {0u, 5u, 9u}) {
        EventFrame* frame = EventFrame::create();
        frame->setFrameIndex(index);
        frame->setEvent("e" + std::to_string(index));
        track->addFrame(frame);
    }
    action->gotoFrameAndPlay(0, 9, false);
    track->stepToFrame(9);
    // Checked before the node is set, so the list compared at the end starts out empty.
    EXPECT_TRUE(events.empty());
    track->setNode(stage.node(0));
    action->gotoFrameAndPlay(0, 9, false);
    track->gotoFrame(0);
    track->stepToFrame(9);
    EXPECT_EQ(events, (std::vector<std::string>{"e0", "e5", "e9"})) << "the jump enters 0, the step passes 5";
}

// The jump's binary search picks the key frame Python's bisect picks.
TEST(TimelineTrack, TheJumpAgreesWithBisect) {
    zubo::testing::TimelineStage stage;
    // The fixed seed gives the same tracks on each run, so a failing round can be repeated.
    std::mt19937 random(7);
    for (int round = 0; round < 50; ++round) {
        std::vector<unsigned int> indices;
        unsigned int at = random() % 3;
        for (int i = 0, n = 1 + static_cast<int>(random() % 9); i < n; ++i) {
            indices.push_back(at);
            // Each index is at least 1 above the last, so the list is strictly rising and holds no
            // duplicates.
            at += 1 + random() % 6;
        }
        Entries entries;
        Timeline* track = trackOf(indices, &entries);
        track->setNode(stage.node(0));
        for (unsigned int frame = 0; frame < at + 3; ++frame) {
            entries.clear();
            track->gotoFrame(static_cast<int>(frame));
            // bisect_right(indices, frame) - 1, and the first key frame before it.
            const auto right = std::upper_bound(indices.begin(), indices.end(), frame) - indices.begin();
            // For {2, 5} and frame 4, right is 1 and index 0 gives 2. For frame 1, right is 0, and
            // the max keeps -1 from becoming a huge size_t.
            const unsigned int want = indices[static_cast<size_t>(std::max<ptrdiff_t>(right - 1, 0))];
            // A jump that stays on the current key frame may enter nothing, and then there is
            // nothing to compare.
            if (!entries.empty()) {
                EXPECT_EQ(entries.back().first, static_cast<int>(want)) << frame;
            }
        }
    }
}

TEST(TimelineTrack, FramesComeAndGo) {
    Entries entries;
    Timeline* track = trackOf({0, 10}, &entries);
    Frame* twice = track->getFrames().at(0);
    // An index past the end appends: the list becomes 0, 10 and the first frame once more.
    // Removing it then leaves 10 followed by that frame.
    track->insertFrame(twice, 99);
    ASSERT_EQ(track->getFrames().size(), 3u);
    track->removeFrame(twice);
    ASSERT_EQ(track->getFrames().size(), 2u) << "the first occurrence only";
    EXPECT_EQ(track->getFrames().at(1), twice);
    track->setActionTag(4);
    Timeline* copy = track->clone();
    EXPECT_EQ(copy->getActionTag(), 4);
    EXPECT_EQ(copy->getFrames().size(), 2u);
    // The clone holds frames of its own, but it takes no node along.
    EXPECT_NE(copy->getFrames().at(0), track->getFrames().at(0));
    EXPECT_EQ(copy->getNode(), nullptr);
    // The size counts the capacity of the frame list, which can exceed its two entries.
    EXPECT_EQ(track->GetMemSize(), sizeof(Timeline) + track->getFrames().capacity() * sizeof(Frame*));
}

}  // namespace
}  // namespace mirelstudio::timeline
