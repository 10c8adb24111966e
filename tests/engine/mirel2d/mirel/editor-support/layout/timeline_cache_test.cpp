/*
 * Checks that the action cache reads timelines from binary layouts, JSON text and editor sources,
 * and that the resulting actions move the right nodes. A binary file is read once into a cached
 * action, and createActionWithFlatBuffersFile hands out clones of it; an editor source is
 * converted anew on each call. The fixture puts the layouts on a test disk, so a test can delete a
 * file and see whether the cache still answers. The later tests run actions on trees built by
 * CSLoader and compare the nodes at chosen frames.
 */
#include "engine/mirel2d/mirel/editor-support/layout/action_timeline_cache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/actions/action_manager.h"
#include "engine/mirel2d/mirel/base/autorelease_pool.h"
#include "engine/mirel2d/mirel/base/ui_switches.h"
#include "engine/mirel2d/mirel/editor-support/layout/cs_loader.h"
#include "engine/mirel2d/mirel/editor-support/timeline/action_timeline.h"
#include "engine/mirel2d/mirel/editor-support/timeline/event_frames.h"
#include "engine/mirel2d/mirel/editor-support/timeline/transform_frames.h"
#include "engine/mirel2d/mirel/editor-support/timeline/value_frames.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/node.h"
#include "tests/engine/mirel2d/mirel/editor-support/layout/layout_disk.h"
#include "tests/support/mirel_recording/captured_mirel_log.h"
#include "timeline_expectations.inc"

namespace mirelstudio::timeline {
namespace {

std::vector<unsigned char> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

std::vector<unsigned char> fixture(const std::string& name) {
    std::ifstream in(std::string(ZUBO_TIMELINE_FIXTURE_DIR) + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Track and frame are positions in the file's order, not frame numbers. The cast checks that the
// property produced the right frame class; the failure message names the place, since many calls
// share this line.
template <typename Kind>
Kind* frameOf(ActionTimeline* action, size_t track, size_t frame) {
    auto* made = dynamic_cast<Kind*>(action->getTimelines().at(track)->getFrames().at(frame));
    EXPECT_NE(made, nullptr) << "track " << track << " frame " << frame;
    return made;
}

class TimelineCacheTest : public ::testing::Test {
protected:
    // The disk is already made when this body runs, because member initialisers come first.
    TimelineCacheTest() {
        for (const char* name : {"every.csb", "no_speed.csb", "no_action.csb", "played.csb", "a.csb"}) {
            disk->write(name, fixture(name));
        }
        // Stored in a subdirectory here, although the fixture directory holds it beside the
        // others.
        disk->write("sub/b.csb", fixture("b.csb"));
        // One byte is enough: the texture frames keep only a name, so the tests need the files to
        // exist and not to hold an image or a sheet.
        disk->write("a.png", {1});
        disk->write("sheet.plist", {1});
    }
    ~TimelineCacheTest() override {
        mirel2d::CSLoader::destroyInstance();
        mirel2d::FileUtils::setInstance(nullptr);
        // A process-wide switch that one test turns on. It is put back here so that a failed
        // assertion in that test cannot leave it on for the next.
        mirel2d::uiSwitches().preferUnpackOverPlist = false;
    }

    ActionTimelineCache* cache = ActionTimelineCache::getInstance();
    zubo::testing::LayoutDisk* disk = new zubo::testing::LayoutDisk();
    zubo::testing::DirectorActions actions;
};

// Every property's key frames, read from a layout flatc made.
TEST_F(TimelineCacheTest, EveryPropertyReadsItsKeyFrames) {
    // Made before the load, because the messages checked below are written while the file is read.
    zubo::testing::CapturedMirelLog log;
    ActionTimeline* action = cache->loadAnimationActionWithFlatBuffersFile("every.csb");
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->getDuration(), 30);
    EXPECT_EQ(action->getTimeSpeed(), 0.5f);
    EXPECT_EQ(action->getAnimationInfo("intro").getEndIndex(), 10) << "a duplicate name keeps the first";
    EXPECT_TRUE(log.Contains("Animation (intro) already exists."));
    EXPECT_EQ(action->getAnimationInfo("outro").getStartIndex(), 11);
    // Eleven properties and an unknown one, whose frames are invalid; a track without a property goes.
    ASSERT_EQ(action->getTimelines().size(), 12u);
    EXPECT_TRUE(log.Contains("frame is invalid."));
    // A track with an unknown property keeps its place with no frames, while one without any
    // property is dropped. That matters to code that finds tracks by index.
    EXPECT_TRUE(action->getTimelines().at(11)->getFrames().empty());
    EXPECT_EQ(action->getTimelines().at(0)->getActionTag(), 1);
    EXPECT_EQ(action->getTimelines().at(2)->getActionTag(), 2);

    EXPECT_FALSE(frameOf<VisibleFrame>(action, 0, 0)->isVisible());
    EXPECT_TRUE(frameOf<VisibleFrame>(action, 0, 1)->isVisible()) << "an absent bool is true";
    EXPECT_EQ(frameOf<VisibleFrame>(action, 0, 1)->getFrameIndex(), 5u);
    auto* position = frameOf<PositionFrame>(action, 1, 0);
    EXPECT_EQ(position->getPosition(), mirel2d::Vec2(1, 2));
    EXPECT_EQ(position->getDesignPosition(), mirel2d::Vec2(1, 2));
    EXPECT_EQ(position->getTweenType(), mirel2d::easing::CUSTOM_EASING);
    // Four control points flattened to x, y pairs: (0, 0), (0.25, 0.1), (0.25, 1) and (1, 1). Only
    // the custom type carries them; the named easing of the scale frame below has an empty list.
    EXPECT_EQ(position->getEasingParameter(), (std::vector<float>{0, 0, 0.25f, 0.1f, 0.25f, 1, 1, 1}));
    EXPECT_FALSE(frameOf<PositionFrame>(action, 1, 1)->isTween());
    EXPECT_EQ(frameOf<PositionFrame>(action, 1, 1)->getTweenType(), mirel2d::easing::LINEAR) << "no easing table";
    auto* scale = frameOf<ScaleFrame>(action, 2, 0);
    EXPECT_EQ(scale->getScaleX(), 2.0f);
    EXPECT_EQ(scale->getScaleY(), 3.0f);
    EXPECT_EQ(scale->getTweenType(), mirel2d::easing::QUAD_EASEIN);
    EXPECT_TRUE(scale->getEasingParameter().empty());
    EXPECT_EQ(frameOf<RotationSkewFrame>(action, 3, 0)->getSkewY(), 25.0f);
    auto* color = frameOf<ColorFrame>(action, 4, 0);
    EXPECT_EQ(color->getColor(), mirel2d::Color3B(10, 20, 30));
    EXPECT_EQ(color->getAlpha(), 255) << "the stored alpha is not used";
    EXPECT_EQ(frameOf<EventFrame>(action, 5, 0)->getEvent(), "boom");
    EXPECT_EQ(frameOf<EventFrame>(action, 5, 1)->getEvent(), "");
    EXPECT_TRUE(log.Contains("event = boom"));
    // res_gui/ names become their last part; a missing file or list, or another type, no name.
    const std::vector<std::string> textures = {disk->root + "a.png", "", "star", "", ""};
    // One expected name for each of the track's five frames, in order.
    for (size_t i = 0; i < textures.size(); ++i) {
        EXPECT_EQ(frameOf<TextureFrame>(action, 6, i)->getTextureName(), textures[i]) << i;
    }
    auto* alpha = frameOf<AlphaFrame>(action, 7, 0);
    EXPECT_EQ(alpha->getAlpha(), 255) << "511's low byte";
    EXPECT_EQ(alpha->getTweenType(), mirel2d::easing::LINEAR) << "alpha reads no easing";
    EXPECT_EQ(frameOf<AnchorPointFrame>(action, 8, 0)->getAnchorPoint(), mirel2d::Vec2(0.25f, 0.75f));
    EXPECT_EQ(frameOf<ZOrderFrame>(action, 9, 0)->getZOrder(), -3);
    auto* inner = frameOf<InnerActionFrame>(action, 10, 0);
    EXPECT_TRUE(inner->isEnterWithName());
    EXPECT_EQ(inner->getAnimationName(), "run");
    EXPECT_EQ(inner->getInnerActionType(), NoLoopAction);
    EXPECT_EQ(inner->getSingleFrameIndex(), 4);
    // Inner-action frames do read their easing, unlike the alpha frames above.
    EXPECT_EQ(inner->getTweenType(), mirel2d::easing::SINE_EASEINOUT);
    EXPECT_EQ(inner->getEndFrameIndex(), 0);

    // While unpacked files are preferred, the res_gui/ path is looked up as it stands.
    cache->purge();
    // Texture names are settled while the file is read, so the switch has an effect only on a new
    // read. Without the purge before it, the action cached earlier would come back with the old
    // names.
    mirel2d::uiSwitches().preferUnpackOverPlist = true;
    action = cache->loadAnimationActionWithFlatBuffersFile("every.csb");
    // This is the frame that gave a.png before. No file exists under the unshortened path, so the
    // name is now empty.
    EXPECT_EQ(frameOf<TextureFrame>(action, 6, 0)->getTextureName(), "");
}

// The file is read once; every create hands out a new clone of the one cached action, which the
// name as given keys.
TEST_F(TimelineCacheTest, OneReadServesEveryClone) {
    ActionTimeline* first = cache->createActionWithFlatBuffersFile("played.csb");
    // With the file gone, the second create can succeed only from the cache.
    disk->remove("played.csb");
    ActionTimeline* second = cache->createActionWithFlatBuffersFile("played.csb");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    // Loading returns the cached action itself, so two loads give the same pointer, while each
    // create gives another object.
    ActionTimeline* cached = cache->loadAnimationActionWithFlatBuffersFile("played.csb");
    EXPECT_EQ(cached, cache->loadAnimationActionWithFlatBuffersFile("played.csb"));
    // Changes the cached original. The next clone shows 99, which proves that clones are copied
    // from it at the time of the call, so a caller that alters a loaded action alters all later
    // clones.
    cached->setDuration(99);
    EXPECT_EQ(cache->createActionWithFlatBuffersFile("played.csb")->getDuration(), 99);
    EXPECT_EQ(cache->createActionWithFlatBuffersFile(disk->root + "played.csb"), nullptr)
        << "the full path is another entry, and the file is gone";
    // Dropping the entry forces a new read, and that fails because the file was removed above.
    cache->removeAction("played.csb");
    EXPECT_EQ(cache->createActionWithFlatBuffersFile("played.csb"), nullptr);
}

TEST_F(TimelineCacheTest, AbsentTablesReadAsEmpty) {
    ActionTimeline* noSpeed = cache->createActionWithFlatBuffersFile("no_speed.csb");
    ASSERT_NE(noSpeed, nullptr);
    EXPECT_EQ(noSpeed->getTimeSpeed(), 0.0f) << "it never advances until a script sets a speed";
    EXPECT_EQ(noSpeed->getDuration(), 10);
    // A layout without an action table still gives an action, only an empty one, so callers need
    // not treat it as a failure.
    ActionTimeline* noAction = cache->createActionWithFlatBuffersFile("no_action.csb");
    ASSERT_NE(noAction, nullptr);
    EXPECT_EQ(noAction->getDuration(), 0);
    EXPECT_TRUE(noAction->getTimelines().empty());
}

// No frame readers are registered: JSON tracks are skipped, duration and speed read.
TEST_F(TimelineCacheTest, JsonActionsCarryDurationAndSpeedOnly) {
    // The track is complete on purpose: an empty list below then means that it was skipped, not
    // that there was nothing to read.
    disk->write("ui/a.json", bytesOf(R"({"action": {"duration": 12, "timelines": [
        {"frameType": "Position", "actionTag": 1, "frames": [{"frameIndex": 0}]}]}})"));
    ActionTimeline* action = mirel2d::CSLoader::createTimeline("ui/a.json");
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->getDuration(), 12);
    // The JSON names no speed and gets 1, whereas a binary layout without a speed reads as 0.
    EXPECT_EQ(action->getTimeSpeed(), 1.0f);
    EXPECT_TRUE(action->getTimelines().empty());
    zubo::testing::CapturedMirelLog log;
    // The text breaks off after the key. The error is logged and an action of duration 0 comes
    // back instead of null.
    ActionTimeline* broken = cache->loadAnimationActionWithContent("broken.json", "{\"action\": ");
    EXPECT_TRUE(log.Contains("GetParseError"));
    EXPECT_EQ(broken->getDuration(), 0);
    EXPECT_EQ(mirel2d::CSLoader::createTimeline("a.txt"), nullptr);
    EXPECT_EQ(mirel2d::CSLoader::createTimeline("missing.csb"), nullptr);
}

// The editor's preview converts the source each time and keeps nothing: each call gives a new
// action with the source's timelines.
TEST_F(TimelineCacheTest, APreviewedSourceGivesAnUncachedAction) {
    const std::string source = std::string(ZUBO_WIDGET_XML_DIR) + "/animated.csd";
    // Both actions are held at the same time, so different pointers really mean different objects
    // and not a reused address.
    ActionTimeline* first = cache->createActionWithFlatBuffersForSimulator(source);
    ActionTimeline* second = cache->createActionWithFlatBuffersForSimulator(source);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    for (ActionTimeline* action : {first, second}) {
        EXPECT_EQ(action->getDuration(), 30);
        ASSERT_EQ(action->getTimelines().size(), 5u);
        EXPECT_EQ(action->getTimelines().at(0)->getFrames().size(), 2u);
        // The fifth track is present but empty: a property that is not converted keeps its track
        // and loses its frames.
        EXPECT_TRUE(action->getTimelines().at(4)->getFrames().empty()) << "frames of other properties are skipped";
    }
    // A source without an animation gives an empty action, and only a source that cannot be read
    // gives null, as the last line shows.
    ActionTimeline* still =
        cache->createActionWithFlatBuffersForSimulator(std::string(ZUBO_WIDGET_XML_DIR) + "/screen.csd");
    ASSERT_NE(still, nullptr);
    EXPECT_EQ(still->getDuration(), 0);
    EXPECT_TRUE(still->getTimelines().empty());
    EXPECT_EQ(cache->createActionWithFlatBuffersForSimulator("ui/none.csd"), nullptr);
}

// The layout played on its own tree pauses at frames 0, 15 and 30 where numpy's float32 says.
TEST_F(TimelineCacheTest, APlayedLayoutShowsTheInterpolatedValues) {
    mirel2d::Node* root = mirel2d::CSLoader::createNode("played.csb");
    ActionTimeline* action = mirel2d::CSLoader::createTimeline("played.csb");
    ASSERT_NE(root, nullptr);
    ASSERT_NE(action, nullptr);
    // The action has to run on the root before it can be sent to a frame; its tracks then reach
    // the nodes by their action tags.
    root->runAction(action);
    mirel2d::Node* mover = root->getChildByName("mover");
    ASSERT_NE(mover, nullptr);
    // The expected rows come from the included table. Positions are compared for exact equality,
    // so the rows must hold float32 results and not rounded decimals.
    for (const PlayedFrame& want : kPlayedFrames) {
        SCOPED_TRACE(want.frame);
        action->gotoFrameAndPause(want.frame);
        EXPECT_EQ(mover->getPosition(), mirel2d::Vec2(want.x, want.y));
        EXPECT_EQ(mover->getColor(), mirel2d::Color3B(want.r, want.g, want.b));
        EXPECT_EQ(mover->getOpacity(), want.opacity);
    }
    // The action runs on the root, yet the root stays at the origin, because a track moves only
    // the node whose tag it names.
    EXPECT_EQ(root->getPosition(), mirel2d::Vec2()) << "the root carries another tag";
}

// A nested layout runs its own timeline under the entry's tag, at frame 0 and paused.
TEST_F(TimelineCacheTest, ANestedLayoutRunsItsOwnTimeline) {
    mirel2d::Node* root = mirel2d::CSLoader::createNode("a.csb");
    ASSERT_NE(root, nullptr);
    mirel2d::Node* nested = root->getChildByName("nested");
    ASSERT_NE(nested, nullptr);
    // The test starts no action itself, so the one found under tag 5 was attached while the tree
    // was built.
    auto* action = dynamic_cast<ActionTimeline*>(nested->getActionByTag(5));
    ASSERT_NE(action, nullptr);
    EXPECT_FALSE(action->isPlaying());
    EXPECT_EQ(action->getDuration(), 12);
    mirel2d::Node* inner = nested->getChildByName("inner");
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->getPosition(), mirel2d::Vec2(7, 8));
}

}  // namespace
}  // namespace mirelstudio::timeline
