/*
 * Checks how AnimationCache turns property list files into animations, and how a Sprite shows
 * frames of them by name. The tests add animations from a file, look them up, and compare their
 * frames by pointer with those in the SpriteFrameCache; log lines cover what was left out. Both
 * caches are shared instances, so every test starts by registering the fixture path and ends by
 * destroying the animation cache and forgetting the sprite state. Format one needs its sheets
 * loaded beforehand, while the other formats load their own.
 */
#include "engine/mirel2d/mirel/nodes/animation_cache.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/mirel2d/mirel/nodes/animation.h"
#include "engine/mirel2d/mirel/nodes/sprite.h"
#include "engine/mirel2d/mirel/nodes/sprite_frame.h"
#include "engine/mirel2d/mirel/nodes/sprite_frame_cache.h"
#include "tests/engine/mirel2d/mirel/nodes/sprite_fixtures.h"
#include "tests/support/mirel_recording/captured_mirel_log.h"
#include "tests/support/mirel_recording/drawing_scope.h"

namespace mirel2d {
namespace {

using zubo::testing::CapturedMirelLog;
using zubo::testing::DrawingScope;

// The %s is filled in by Line(). Both formats are expected to log this same text for a missing
// frame.
constexpr char kMissing[] =
    "mirel2d: AnimationCache: Animation '%s' refers to frame 'gone.png' which is not currently in the "
    "SpriteFrameCache. This frame will not be added to the animation.";

std::string Line(const char* format, const std::string& animation) {
    std::string text(format);
    // Replaces the first "%s" and its two characters. The format must contain one, as replace()
    // throws when find() comes back empty-handed.
    text.replace(text.find("%s"), 2, animation);
    return text;
}

class MirelAnimationCacheTest : public ::testing::Test {
protected:
    void SetUp() override { FileUtils::getInstance()->addSearchPath(spritetest::kSheets); }
    void TearDown() override {
        // Without this the animations of one test would still be found by the next.
        AnimationCache::destroyInstance();
        spritetest::ForgetSpriteState();
    }
    // Null when the name is not in the frame cache, so it also serves to check that a sheet was
    // loaded.
    SpriteFrame* Frame(const char* name) { return SpriteFrameCache::getInstance()->getSpriteFrameByName(name); }

    // Members are initialised in the order they are declared, so the drawing scope is up before
    // the cache is first asked for.
    DrawingScope scope;
    // googletest builds a new fixture for each test, so this refers to the instance made after the
    // previous TearDown().
    AnimationCache& cache = *AnimationCache::getInstance();
};

// Frame names of the sprite-frame cache, one delay unit each, one loop; missing frames are left out
// with their lines, and animations without frames are not added.
TEST_F(MirelAnimationCacheTest, FormatOneNamesFramesOfTheFrameCache) {
    // These have to come first: a format one file only names frames, and a name that is not in the
    // frame cache by then is left out.
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("format1.plist");
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("format2.plist");
    CapturedMirelLog log;
    cache.addAnimationsWithFile("animations1.plist");
    Animation* walk = cache.getAnimation("walk");
    ASSERT_NE(walk, nullptr);
    // The file also lists gone.png for this animation; the frame is skipped and the rest is kept.
    ASSERT_EQ(walk->getFrames().size(), 1u);
    EXPECT_EQ(walk->getFrames().at(0)->getSpriteFrame(), Frame("one.png"));
    EXPECT_EQ(walk->getFrames().at(0)->getDelayUnits(), 1.0f);
    EXPECT_EQ(walk->getDelayPerUnit(), 0.25f);
    EXPECT_EQ(walk->getLoops(), 1u);
    EXPECT_TRUE(log.Contains(Line(kMissing, "walk")));
    EXPECT_TRUE(
        log.Contains("mirel2d: AnimationCache: An animation in your dictionary refers to a frame which is not in the "
                     "SpriteFrameCache. Some or all of the frames for the animation 'walk' may be missing."));
    // Two different ways to end up without an animation: "empty" lists no frames at all, while
    // "lost" lists frames of which none could be found. Each has its own log line.
    EXPECT_EQ(cache.getAnimation("empty"), nullptr);
    EXPECT_TRUE(log.Contains(
        "mirel2d: AnimationCache: Animation 'empty' found in dictionary without any frames - cannot add to "
        "animation cache."));
    EXPECT_EQ(cache.getAnimation("lost"), nullptr);
    EXPECT_TRUE(log.Contains(
        "mirel2d: AnimationCache: None of the frames for animation 'lost' were found in the SpriteFrameCache. "
        "Animation is not being added to the Animation Cache."));
    // Looked up before the removal, so that the null below is the work of removeAnimation() and
    // not of a failed load.
    EXPECT_EQ(cache.getAnimation("pair")->getFrames().size(), 2u);
    cache.removeAnimation("pair");
    EXPECT_EQ(cache.getAnimation("pair"), nullptr);
}

// Format 2 loads its sheets, keeps delay units, notifications, loops and the restore flag, and adds
// an animation even when none of its frames was found.
TEST_F(MirelAnimationCacheTest, FormatTwoLoadsItsSheetsAndFrameMaps) {
    CapturedMirelLog log;
    // No sheet was loaded by the test itself, so finding turned.png below shows that the file
    // brought its own.
    cache.addAnimationsWithFile("animations2.plist");
    Animation* turn = cache.getAnimation("turn");
    ASSERT_NE(turn, nullptr);
    ASSERT_EQ(turn->getFrames().size(), 2u);
    EXPECT_EQ(turn->getFrames().at(0)->getSpriteFrame(), Frame("turned.png"));
    EXPECT_EQ(turn->getFrames().at(0)->getDelayUnits(), 2.0f);
    // The notification data belongs to a single frame: the first one carries it and the second one
    // stays empty.
    EXPECT_EQ(turn->getFrames().at(0)->getUserInfo().at("step").asString(), "left");
    EXPECT_TRUE(turn->getFrames().at(1)->getUserInfo().empty());
    EXPECT_EQ(turn->getDelayPerUnit(), 0.1f);
    EXPECT_EQ(turn->getLoops(), 3u);
    EXPECT_TRUE(turn->getRestoreOriginalFrame());
    EXPECT_TRUE(log.Contains(Line(kMissing, "turn")));
    Animation* once = cache.getAnimation("once");
    ASSERT_NE(once, nullptr);
    EXPECT_EQ(once->getLoops(), 1u);
    EXPECT_FALSE(once->getRestoreOriginalFrame());
    // The contrast to "lost" in format one: the animation exists here, with no frames in it, so a
    // caller cannot take a non-null result to mean there is a frame to show.
    ASSERT_NE(cache.getAnimation("vanished"), nullptr);
    EXPECT_TRUE(cache.getAnimation("vanished")->getFrames().empty());
    EXPECT_EQ(cache.getAnimation("bare"), nullptr);
}

TEST_F(MirelAnimationCacheTest, OtherFormatsLoadSheetsOnly) {
    CapturedMirelLog log;
    cache.addAnimationsWithFile("animations3.plist");
    // The sheet named in the file was loaded even though its animations were not read.
    EXPECT_NE(Frame("mesh.png"), nullptr);
    EXPECT_EQ(cache.getAnimation("later"), nullptr);
    // An empty dictionary is reported in the log and adds nothing.
    cache.addAnimationsWithDictionary(ValueMap(), "none.plist");
    EXPECT_TRUE(log.Contains("mirel2d: AnimationCache: No animations were found in provided dictionary."));
}

// A sprite shows a frame of a cached animation by name and number; unknown names and numbers
// change nothing.
TEST_F(MirelAnimationCacheTest, SpritesShowFramesOfNamedAnimations) {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("format1.plist");
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("format2.plist");
    cache.addAnimationsWithFile("animations1.plist");
    Sprite* sprite = Sprite::createWithSpriteFrameName("one.png");
    ASSERT_NE(sprite, nullptr);
    // Frame numbers start at 0, so 1 is the second and last frame of "pair".
    sprite->setDisplayFrameWithAnimationName("pair", 1);
    EXPECT_TRUE(sprite->isFrameDisplayed(Frame("straight.png")));
    CapturedMirelLog log;
    // The numbers 2 and -1 lie just outside the valid 0 and 1 on either side, and the third call
    // names an animation that does not exist. The sprite has to go on showing straight.png after
    // all three.
    sprite->setDisplayFrameWithAnimationName("pair", 2);
    sprite->setDisplayFrameWithAnimationName("pair", -1);
    sprite->setDisplayFrameWithAnimationName("nothing", 0);
    EXPECT_TRUE(sprite->isFrameDisplayed(Frame("straight.png")));
    EXPECT_TRUE(log.Contains("Sprite: animation pair has no frame 2"));
    EXPECT_TRUE(log.Contains("Sprite: no animation named nothing"));
}

}  // namespace
}  // namespace mirel2d
