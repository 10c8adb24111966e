/*
 * Checks the single key frames of a timeline without playing one: a frame is given a node, entered
 * with the frame that follows it, and applied at a percent between the two. Entering sets the node
 * to the frame's own value and fixes the difference to the next frame; applying adds the eased
 * share of that difference. Tables of cases run this for the property frames and easing types.
 * Further tests cover cloning, a node that goes away, texture changes and frames that drive a
 * nested timeline.
 */
#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/editor-support/timeline/action_timeline.h"
#include "engine/mirel2d/mirel/editor-support/timeline/event_frames.h"
#include "engine/mirel2d/mirel/editor-support/timeline/transform_frames.h"
#include "engine/mirel2d/mirel/editor-support/timeline/value_frames.h"
#include "engine/mirel2d/mirel/nodes/sprite.h"
#include "engine/mirel2d/mirel/nodes/sprite_frame.h"
#include "engine/mirel2d/mirel/nodes/sprite_frame_cache.h"
#include "tests/engine/mirel2d/mirel/editor-support/timeline/timeline_stage.h"
#include "tests/support/mirel_recording/captured_mirel_log.h"
#include "tests/support/mirel_recording/drawing_scope.h"

namespace mirelstudio::timeline {
namespace {

using mirel2d::Color3B;
using mirel2d::Node;
using mirel2d::Vec2;

// A frame and the next one in a track, entered on a node and applied at a percent.
template <typename Kind>
struct Pair {
    // Both start with the defaults of their kind, so a case sets just the values it is about. The
    // pointers are not owned here, and nothing releases them when the pair goes.
    Kind* from = Kind::create();
    Kind* to = Kind::create();
};

template <typename Kind>
void enterAndApply(Node* node, Pair<Kind>& pair, float percent) {
    // The order is required: onEnter writes to the node and takes the difference between the two
    // frames, and apply uses both. Values set on either frame after this call would not be seen by
    // the apply.
    pair.from->setNode(node);
    pair.from->onEnter(pair.to, 0);
    pair.from->apply(percent);
}

TEST(TimelineFrames, EachKindEntersAndInterpolatesItsProperty) {
    zubo::testing::TimelineStage stage;
    // "what" labels a failure, "run" drives the frames and "check" looks at the node afterwards.
    // Keeping the last two apart lets one loop serve kinds of frames with different setters.
    struct Case {
        const char* what;
        std::function<void(Node*)> run;
        std::function<void(Node*)> check;
    };
    const std::vector<Case> cases = {
        {"alpha 255 to 0 at 0.5 is 127 (127.5 cut)",
         [](Node* node) {
             // The first frame keeps its default alpha of 255, so the result is 255 + (0 - 255) *
             // 0.5 = 127.5, cut to 127.
             Pair<AlphaFrame> p;
             p.to->setAlpha(0);
             enterAndApply(node, p, 0.5f);
         },
         [](Node* node) { EXPECT_EQ(node->getOpacity(), 127); }},
        {"alpha applied also when it stays",
         [](Node* node) {
             Pair<AlphaFrame> p;
             p.from->setAlpha(40);
             p.to->setAlpha(40);
             p.from->setNode(node);
             p.from->onEnter(p.to, 0);
             // Changed between entry and apply, so that the 40 expected afterwards can only have
             // been written by apply and is not left over from the entry.
             node->setOpacity(9);
             p.from->apply(0.5f);
         },
         [](Node* node) { EXPECT_EQ(node->getOpacity(), 40); }},
        {"colour channels wrap at 256",
         [](Node* node) {
             Pair<ColorFrame> p;
             p.from->setColor(Color3B(200, 20, 30));
             p.to->setColor(Color3B(250, 20, 0));
             // A percent above 1 overshoots, as some easing curves do. Red is 200 + 50 * 1.5 =
             // 275, which wraps to 19; blue is 30 - 30 * 1.5 = -15, which wraps to 241; green has
             // no difference and stays 20.
             enterAndApply(node, p, 1.5f);
         },
         [](Node* node) { EXPECT_EQ(node->getColor(), Color3B(19, 20, 241)); }},
        {"a colour frame changing only alpha applies nothing between keys",
         [](Node* node) {
             Pair<ColorFrame> p;
             p.from->setColor(Color3B(1, 2, 3));
             p.to->setColor(Color3B(1, 2, 3));
             p.to->setAlpha(0);
             p.from->setNode(node);
             p.from->onEnter(p.to, 0);
             // The node is given other values after the entry. Since the two colours are equal,
             // apply must leave these alone, and that includes the opacity, though the alphas
             // differ.
             node->setColor(Color3B(9, 9, 9));
             node->setOpacity(200);
             p.from->apply(0.5f);
         },
         [](Node* node) {
             EXPECT_EQ(node->getColor(), Color3B(9, 9, 9));
             EXPECT_EQ(node->getOpacity(), 200);
         }},
        {"the anchor jumps",
         [](Node* node) {
             Pair<AnchorPointFrame> p;
             p.from->setAnchorPoint(Vec2(0, 1));
             p.to->setAnchorPoint(Vec2(1, 0));
             // Even at 0.9 the node keeps the first frame's anchor, since this kind does not
             // interpolate.
             enterAndApply(node, p, 0.9f);
         },
         [](Node* node) { EXPECT_EQ(node->getAnchorPoint(), Vec2(0, 1)); }},
        {"the timeline offset only while moving",
         [](Node* node) {
             node->setTimeLineOffsetPosition(Vec2(10, 0));
             Pair<PositionFrame> p;
             p.from->setPosition(Vec2(2, 4));
             p.to->setPosition(Vec2(6, 4));
             p.from->setNode(node);
             p.from->onEnter(p.to, 0);
             EXPECT_EQ(node->getPosition(), Vec2(2, 4)) << "plain on entry";
             // The offset joins in here: x is 2 + 4 * 0.5 + 10 = 14, while y has neither a
             // difference nor an offset and stays 4.
             p.from->apply(0.5f);
         },
         [](Node* node) { EXPECT_EQ(node->getPosition(), Vec2(14, 4)); }},
        {"no offset when standing",
         [](Node* node) {
             node->setTimeLineOffsetPosition(Vec2(10, 0));
             Pair<PositionFrame> p;
             p.from->setPosition(Vec2(2, 4));
             p.to->setPosition(Vec2(2, 4));
             // The two positions are equal, so apply writes nothing and the offset of 10 never
             // reaches the node.
             enterAndApply(node, p, 0.5f);
         },
         [](Node* node) { EXPECT_EQ(node->getPosition(), Vec2(2, 4)); }},
        {"scale, rotation, skews and rotation skews",
         [](Node* node) {
             // Three kinds run one after another on the same node, which also shows that they do
             // not overwrite each other. Scale starts from the default 1, giving 1 + 2 * 0.5 = 2
             // and 1 + 4 * 0.5 = 3; the rotation and the skews start from 0 and end at half their
             // targets.
             Pair<ScaleFrame> scale;
             scale.to->setScaleX(3);
             scale.to->setScaleY(5);
             enterAndApply(node, scale, 0.5f);
             Pair<RotationFrame> rotation;
             rotation.to->setRotation(90);
             enterAndApply(node, rotation, 0.5f);
             Pair<SkewFrame> skew;
             skew.to->setSkewX(10);
             skew.to->setSkewY(20);
             enterAndApply(node, skew, 0.5f);
         },
         [](Node* node) {
             EXPECT_FLOAT_EQ(node->getScaleX(), 2.0f);
             EXPECT_FLOAT_EQ(node->getScaleY(), 3.0f);
             EXPECT_FLOAT_EQ(node->getRotationSkewX(), 45.0f);
             EXPECT_FLOAT_EQ(node->getSkewX(), 5.0f);
             EXPECT_FLOAT_EQ(node->getSkewY(), 10.0f);
         }},
        {"tween off keeps the entry value",
         [](Node* node) {
             Pair<PositionFrame> p;
             p.to->setPosition(Vec2(100, 0));
             // Without the tween the move to x = 100 is not spread over the frames: the node stays
             // at the first frame's (0, 0) for the whole span.
             p.from->setTween(false);
             enterAndApply(node, p, 0.5f);
         },
         [](Node* node) { EXPECT_EQ(node->getPosition(), Vec2(0, 0)); }},
        {"visible and Z order on entry",
         [](Node* node) {
             // These kinds have nothing to interpolate, so the values of the first frame take
             // effect on entry and the apply at 0.5 must not change them.
             Pair<VisibleFrame> visible;
             visible.from->setVisible(false);
             enterAndApply(node, visible, 0.5f);
             Pair<ZOrderFrame> z;
             z.from->setZOrder(-4);
             enterAndApply(node, z, 0.5f);
         },
         [](Node* node) {
             EXPECT_FALSE(node->isVisible());
             EXPECT_EQ(node->getLocalZOrder(), -4);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new node for each case, so that no property set by one case can make a later check
        // pass.
        Node* node = stage.node(0);
        c.run(node);
        c.check(node);
    }
}

// Types 0 and 10000 are linear; every other type goes through the curve, and a custom curve or
// an elastic one with too few parameters takes its form without them.
// A frame does not keep its node: once the node goes the frame reads null and applies nothing.
TEST(TimelineFrames, AFrameForgetsANodeThatGoes) {
    zubo::testing::TimelineStage stage;
    AlphaFrame* frame = AlphaFrame::create();
    // Holds the frame for the whole test, with the matching release at the end, so its life does
    // not depend on the autorelease pool.
    frame->retain();
    // A type of its own lets the test make the node with new, outside the pool. The test then
    // holds the sole reference, and the release below destroys the node at a known moment.
    struct LooseNode : Node {};
    Node* node = new LooseNode();
    frame->setNode(node);
    EXPECT_EQ(frame->getNode(), node);
    node->release();
    EXPECT_EQ(frame->getNode(), nullptr);
    // Applying after the node has gone must simply do nothing. A frame still holding the old
    // pointer would write to freed memory here.
    frame->apply(0.5f);
    frame->release();
}

TEST(TimelineFrames, EasingByTypeAndParameters) {
    zubo::testing::TimelineStage stage;
    struct Case {
        int type;
        std::vector<float> parameters;
        float percent;
        float x;
    };
    // The target is x = 100, so x reads as the eased percent. Quadratic ease-in at 0.5 gives 0.5 *
    // 0.5 = 0.25, so 25. A custom curve needs eight numbers: with the seven given it stays linear,
    // and 0.25 gives 25. With all eight, 1 - 0.5 * 0.5 * 0.5 = 0.875 gives 87.5. The unknown type
    // 12345 comes out linear.
    const Case cases[] = {
        {0, {}, 0.25f, 25.0f},
        {10000, {}, 0.25f, 25.0f},
        {mirel2d::easing::QUAD_EASEIN, {}, 0.5f, 25.0f},
        {-1, {0, 0, 0, 0, 0, 0, 0}, 0.25f, 25.0f},
        // y values 0, 1, 1, 1 of the four control points: 1 - (1 - t)^3.
        {-1, {0, 0, 0, 1, 0, 1, 0, 1}, 0.5f, 87.5f},
        {12345, {}, 0.5f, 50.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Node* node = stage.node(0);
        Pair<PositionFrame> p;
        p.to->setPosition(Vec2(100, 0));
        // The cast lets the table hold numbers that name no easing type, such as 12345, as a scene
        // file could.
        p.from->setTweenType(static_cast<TweenType>(c.type));
        p.from->setEasingParameter(c.parameters);
        enterAndApply(node, p, c.percent);
        EXPECT_FLOAT_EQ(node->getPosition().x, c.x);
    }
    // An elastic curve without its period takes the default one, never reading past the list.
    Node* node = stage.node(0);
    Pair<PositionFrame> elastic;
    elastic.to->setPosition(Vec2(100, 0));
    elastic.from->setTweenType(mirel2d::easing::ELASTIC_EASEOUT);
    elastic.from->setEasingParameter({});
    enterAndApply(node, elastic, 0.5f);
    // The expected x is worked out with the easing function itself and a period of 0.3, so the
    // check is about which period is chosen, not about the shape of the curve.
    EXPECT_FLOAT_EQ(node->getPosition().x, 100.0f * mirel2d::easing::elasticEaseOut(0.5f, 0.3f));
}

TEST(TimelineFrames, ClonesCopyValuesAndSettingsButNotDifferences) {
    zubo::testing::TimelineStage stage;
    PositionFrame* position = PositionFrame::create();
    position->setPosition(Vec2(1, 2));
    position->setDesignPosition(Vec2(3, 4));
    position->setFrameIndex(7);
    position->setTween(false);
    position->setTweenType(mirel2d::easing::SINE_EASEIN);
    position->setEasingParameter({1, 2});
    // Each setting above was given a value other than its default, so a field that clone forgot
    // would show.
    PositionFrame* copy = position->clone();
    EXPECT_EQ(copy->getPosition(), Vec2(1, 2));
    EXPECT_EQ(copy->getDesignPosition(), Vec2(3, 4));
    EXPECT_EQ(copy->getFrameIndex(), 7u);
    EXPECT_FALSE(copy->isTween());
    EXPECT_EQ(copy->getTweenType(), mirel2d::easing::SINE_EASEIN);
    EXPECT_EQ(copy->getEasingParameter(), (std::vector<float>{1, 2}));

    EventFrame* event = EventFrame::create();
    event->setEvent("boom");
    EXPECT_TRUE(event->clone()->isEnterWhenPassed());
    EXPECT_EQ(event->clone()->getEvent(), "boom");
    // A visibility frame is the contrast to the event frame: it does not ask to be entered when
    // playback jumps over it.
    EXPECT_FALSE(VisibleFrame::create()->clone()->isEnterWhenPassed());

    InnerActionFrame* byName = InnerActionFrame::create();
    // The index is set before the frame is switched to names. The clone of a frame entered by name
    // carries the name alone, so this 3 is expected back as 0.
    byName->setStartFrameIndex(3);
    byName->setEnterWithName(true);
    byName->setAnimationName("run");
    InnerActionFrame* named = byName->clone();
    EXPECT_EQ(named->getAnimationName(), "run");
    EXPECT_EQ(named->getStartFrameIndex(), 0);
    EXPECT_EQ(named->getEndFrameIndex(), 0);
    InnerActionFrame* byIndex = InnerActionFrame::create();
    byIndex->setStartFrameIndex(3);
    byIndex->setEndFrameIndex(8);
    InnerActionFrame* indexed = byIndex->clone();
    EXPECT_EQ(indexed->getStartFrameIndex(), 3);
    EXPECT_EQ(indexed->getEndFrameIndex(), 8);

    zubo::testing::CapturedMirelLog log;
    // The two ways of choosing a range exclude each other: a frame entered by name refuses an end
    // index, and one entered by index refuses a name. Both log before they throw, and the refused
    // name is not stored.
    EXPECT_THROW(byName->setEndFrameIndex(4), std::exception);
    EXPECT_THROW(byIndex->setAnimationName("walk"), std::exception);
    EXPECT_TRUE(log.Contains("cannot set end when enter frame with name"));
    EXPECT_TRUE(log.Contains("cannot set aniamtioname when enter frame with index"));
    EXPECT_EQ(byIndex->getAnimationName(), "");
}

// A texture change never changes how the sprite blends; a node that is no sprite is left alone.
TEST(TimelineFrames, TextureFramesKeepTheSpritesBlendFunction) {
    zubo::testing::TimelineStage stage;
    zubo::testing::DrawingScope scope;
    // The texture is made 16 by 8 so that the content size checked below shows that the sprite
    // really took this frame.
    mirel2d::SpriteFrameCache::getInstance()->addSpriteFrame(
        mirel2d::SpriteFrame::createWithTexture(scope.makeTexture(37, 16, 8), mirel2d::Rect(0, 0, 16, 8)), "star");
    mirel2d::Sprite* sprite = mirel2d::Sprite::create();
    sprite->setActionManager(stage.manager);
    // Set before the frame is entered. Changing a sprite's texture can reset its blending, which
    // is the loss this test looks for.
    sprite->setBlendFunc(mirel2d::BlendFunc::ADDITIVE);
    TextureFrame* frame = TextureFrame::create();
    frame->setTextureName("star");
    frame->setNode(sprite);
    // The frame is its own successor, which is enough here because a texture does not interpolate.
    frame->onEnter(frame, 0);
    EXPECT_EQ(sprite->getContentSize(), mirel2d::Size(16, 8));
    EXPECT_EQ(sprite->getBlendFunc(), mirel2d::BlendFunc::ADDITIVE);
    TextureFrame* onPlainNode = TextureFrame::create();
    onPlainNode->setTextureName("star");
    onPlainNode->setNode(stage.node(0));
    // There is nothing to compare on a plain node; entering the frame must just return without
    // treating the node as a sprite.
    onPlainNode->onEnter(onPlainNode, 0);
    // The cache is shared and holds "star" with its texture, so it is emptied while the drawing
    // scope that made the texture still exists.
    mirel2d::SpriteFrameCache::getInstance()->removeSpriteFrames();
}

// The nested timeline runs on the frame's node under the node's tag: one frame, a range by index,
// a range by name, everything, shortened to end with the outer action.
TEST(TimelineFrames, InnerActionsPlayTheNestedTimeline) {
    zubo::testing::TimelineStage stage;
    // "start" and "end" are the frame's own indices, while the "want" fields describe the nested
    // timeline once the frame has been entered.
    struct Case {
        const char* what;
        InnerActionType type;
        bool byName;
        std::string name;
        int start, end, frameIndex, outerDuration;
        int wantStart, wantEnd;
        bool wantPlaying;
    };
    // The nested action has 40 frames, with "walk" from 10 to 20. In the shortened case the frame
    // sits at 70 of an outer 100, which leaves 30 frames, so 0 to 40 is cut to 0 to 30. An unknown
    // name logs a line and still plays, from the frame's own indices 0 and 0.
    const Case cases[] = {
        {"single frame", SingleFrame, false, "", 0, 0, 0, 100, 4, 0, false},
        {"by index", NoLoopAction, false, "", 2, 8, 0, 100, 2, 8, true},
        {"by name", LoopAction, true, "walk", 0, 0, 0, 100, 10, 20, true},
        {"everything", LoopAction, true, InnerActionFrame::allAnimationsName, 0, 0, 0, 100, 0, 40, true},
        {"shortened to the outer end", LoopAction, true, InnerActionFrame::allAnimationsName, 0, 0, 70, 100, 0, 30,
         true},
        {"unknown name keeps the indices", NoLoopAction, true, "nope", 0, 0, 0, 100, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Node* node = stage.node(0);
        // Must come before runAction: the action takes the node's tag when it is run, and the
        // frame looks for the nested action under that tag.
        node->setTag(6);
        ActionTimeline* inner = ActionTimeline::create();
        inner->setDuration(40);
        inner->addAnimationInfo(AnimationInfo("walk", 10, 20));
        node->runAction(inner);
        // The outer action is never run. It is needed because the frame reaches it through its
        // track to learn the duration that limits the nested one.
        ActionTimeline* outer = ActionTimeline::create();
        outer->setDuration(c.outerDuration);
        Timeline* track = Timeline::create();
        outer->addTimeline(track);
        InnerActionFrame* frame = InnerActionFrame::create();
        frame->setInnerActionType(c.type);
        frame->setSingleFrameIndex(4);
        frame->setFrameIndex(static_cast<unsigned int>(c.frameIndex));
        frame->setStartFrameIndex(c.start);
        // The end index is set only in the other branch, because a frame entered by name throws
        // when given one. The start index is set before the switch for every case.
        if (c.byName) {
            frame->setEnterWithName(true);
            frame->setAnimationName(c.name);
        } else {
            frame->setEndFrameIndex(c.end);
        }
        track->addFrame(frame);
        // The node is given to the track after the frame has been added, so that it reaches the
        // frame as well.
        track->setNode(node);
        zubo::testing::CapturedMirelLog log;
        frame->onEnter(frame, c.frameIndex);
        EXPECT_EQ(inner->getStartFrame(), c.wantStart);
        // A single frame has no end worth checking, so the 0 in its table row is not compared.
        if (c.type != SingleFrame) {
            EXPECT_EQ(inner->getEndFrame(), c.wantEnd);
        }
        EXPECT_EQ(inner->isPlaying(), c.wantPlaying);
        // Checked in both directions: the message has to appear for "nope" and must not for any
        // other case.
        EXPECT_EQ(log.Contains("Animation nope not exists!"), c.name == "nope");
    }
}

}  // namespace
}  // namespace mirelstudio::timeline
