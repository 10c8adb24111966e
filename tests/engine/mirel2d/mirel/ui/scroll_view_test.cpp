/*
 * Checks how a scroll view moves its content, by following the position of the inner container and
 * the events sent on the way. The tests put a view into a window, drive it through touches or
 * direct scroll and jump calls, and pass time by calling update with a chosen step, so results
 * don't depend on a real clock. The fixture's listener gathers the events of its views in one
 * list, which tests clear before the part they count. Expected frame-by-frame positions come from
 * the included tables, other expected values from the sizes used.
 */
#include "engine/mirel2d/mirel/ui/scroll_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/nodes/director.h"
#include "tests/engine/mirel2d/mirel/nodes/ui_window.h"
#include "tests/support/mirel_recording/captured_mirel_log.h"

namespace mirel2d::ui {
namespace {

#include "scroll_expectations.inc"

using zubo::testing::CapturedMirelLog;
using zubo::testing::UiWindow;
using ScrollEvent = ScrollView::EventType;

constexpr float kDt = 1.0f / 60.0f;
// The view's touch locations are a fraction of a point off the points given.
constexpr float kTouchSlack = 1.0f;

// A view whose bounce check the tests start directly.
class SteppedScrollView : public ScrollView {
public:
    static SteppedScrollView* create() {
        auto* view = new SteppedScrollView();
        view->init();
        view->autorelease();
        return view;
    }
    using ScrollView::checkBounceNeeded;
};

class MirelScrollViewTest : public ::testing::Test {
protected:
    // A 200 x 100 view at the origin over content of the given size.
    SteppedScrollView* addView(const Size& inner = Size(200, 400),
                               ScrollView::Direction direction = ScrollView::Direction::VERTICAL) {
        SteppedScrollView* view = SteppedScrollView::create();
        view->setDirection(direction);
        view->setContentSize(Size(200, 100));
        view->setInnerContainerSize(inner);
        // Added before the view enters the scene; whatever setting up sends is dropped by the
        // clear below, so a test starts with an empty list.
        view->addEventListener([this](Ref*, ScrollEvent type) { events.push_back(type); });
        window.scene->root->addChild(view);
        events.clear();
        return view;
    }
    // With the default sizes this runs from 100 - 400 = -300, the content's top at the view's top,
    // to 0, its bottom at the view's bottom. Dragging upwards raises it; a pull past the top takes
    // it below -300.
    static float innerY(ScrollView* view) { return view->getInnerContainer()->getPosition().y; }
    // Runs the other way round from innerY: 0 shows the left end, and content 400 wide in the 200
    // wide view has its right end at -200.
    static float innerX(ScrollView* view) { return view->getInnerContainer()->getPosition().x; }
    size_t count(ScrollEvent type) const { return static_cast<size_t>(std::count(events.begin(), events.end(), type)); }
    // Runs frames until the view stops moving (at most the given number) and answers how many ran.
    static int settle(ScrollView* view, int frames = 600) {
        int ran = 0;
        // The limit of 600 frames, 10 s of kDt, makes a view that never stops fail an expectation
        // instead of hanging the test. A view already at rest answers 0.
        while ((view->isAutoScrolling() || view->isBouncing()) && ran < frames) {
            view->update(kDt);
            ++ran;
        }
        return ran;
    }

    UiWindow window;
    std::vector<ScrollEvent> events;
};

TEST_F(MirelScrollViewTest, MovesFrameByFrameAsNumpysSteps) {
    struct Case {
        const char* name;
        bool bounce;
        // Has to stay a reference: the loop tells the cases apart by comparing data() with the
        // tables' own addresses. A copied vector would have another address, and each case would
        // fall through to the bounce branch.
        const std::vector<float>& expected;
        ScrollEvent last;
    };
    const Case cases[] = {
        {"attenuated scroll to the bottom", false, kAttenuatedToBottom, ScrollEvent::SCROLL_TO_BOTTOM},
        {"constant scroll to half way", false, kConstantToHalf, ScrollEvent::SCROLLING},
        {"spring back from a third past the top", true, kBounceFromPulledTop, ScrollEvent::BOUNCE_TOP},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SteppedScrollView* view = addView();
        ASSERT_FLOAT_EQ(innerY(view), -300.0f) << "the content starts with its top at the view's top";
        view->setBounceEnabled(c.bounce);
        if (c.expected.data() == kAttenuatedToBottom.data()) {
            view->scrollToBottom(1.0f, true);
        } else if (c.expected.data() == kConstantToHalf.data()) {
            view->scrollToPercentVertical(50.0f, 0.5f, false);
        } else {
            // The pull of 50 is more than a third of the view's height, 100 / 3 = 33.3, so it is
            // cut short and the call answers false.
            EXPECT_FALSE(view->scrollInnerBy(0.0f, -50.0f)) << "pulled no further than a third";
            ASSERT_FLOAT_EQ(innerY(view), kPulledTopY);
            // Starts the spring back without a touch being released, so the first update below is
            // the first frame of the table.
            ASSERT_TRUE(view->checkBounceNeeded());
        }
        events.clear();
        // Runs exactly as many frames as the table has, so the checks after the loop also require
        // the movement to end with the table's last entry, not later.
        for (size_t frame = 0; frame < c.expected.size(); ++frame) {
            view->update(kDt);
            ASSERT_NEAR(innerY(view), c.expected[frame], 1e-3f) << "frame " << frame;
        }
        EXPECT_FALSE(view->isAutoScrolling());
        EXPECT_FALSE(view->isBouncing());
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.back(), c.last);
        view->update(kDt);
        EXPECT_FLOAT_EQ(innerY(view), c.expected.back()) << "at rest";
        view->removeFromParent();
    }
    // These two check the tables rather than the view: 60 frames of 1/60 s are one second.
    EXPECT_EQ(kAttenuatedToBottom.size(), 60u) << "the scroll to the bottom takes a second";
    // 0.2 s is 12 frames; the 13th leaves room for twelve rounded steps adding up to slightly less
    // than 0.2.
    EXPECT_LE(kBounceFromPulledTop.size(), 13u) << "the spring back takes about 0.2 s";
}

TEST_F(MirelScrollViewTest, ReleasesStartInertiaOnlyAfterMoreThanAFrame) {
    struct Case {
        const char* name;
        // With a single entry the loop over the later frames does not run, and the release follows
        // the second move directly. 0.016 s is just short of a frame of 1/60 s, about 0.0167.
        std::vector<float> frames;  // frame times between the press and the release
        bool lastAverage;
        float dragY;
        // A drag of 30 over 0.1 + 0.1 s gives 150, and 300 gives 1500, which the cap cuts to 1000.
        // For the last average the two frames move 10 and 20, speeds of 100 and 200: (0 + 100) / 2
        // = 50, then (50 + 200) / 2 = 125.
        float speed;  // expected initial inertia speed, 0 for none
    };
    const Case cases[] = {
        {"a drag of 0.016 s", {0.016f}, false, 30.0f, 0.0f},
        {"the whole drag over the slide time", {0.1f, 0.1f}, false, 30.0f, 150.0f},
        {"capped at 1000", {0.1f, 0.1f}, false, 300.0f, 1000.0f},
        {"the last average", {0.1f, 0.1f}, true, 30.0f, 125.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Content this tall leaves 3900 to scroll. The longest case drags 300 and then glides
        // about 500, so the edge never cuts the inertia short.
        ScrollView* view = addView(Size(200, 4000));
        view->setAutoScrollSpeedLastAverage(c.lastAverage);
        view->setTouchEnabled(true);
        ASSERT_TRUE(window.began(1, 100, 10));
        // Two moves, a third of the drag then the rest, a frame after each.
        window.moved(1, 100, 10 + c.dragY / 3.0f);
        view->update(c.frames[0]);
        window.moved(1, 100, 10 + c.dragY);
        for (size_t i = 1; i < c.frames.size(); ++i) {
            view->update(c.frames[i]);
        }
        window.ended(1, 100, 10 + c.dragY);
        if (c.speed == 0.0f) {
            EXPECT_FALSE(view->isAutoScrolling());
        } else {
            ASSERT_TRUE(view->isAutoScrolling());
            const float before = innerY(view);
            view->update(kDt);
            // The speed falls by 1000 per second, so a frame covers its mean speed times kDt. For
            // 150 that is (150 - 8.33) / 60 = 2.36.
            const float firstStep = (c.speed - 1000.0f * kDt * 0.5f) * kDt;
            // The tolerance is a third of a point, yet still tells 150 from 125, whose first steps
            // of 2.36 and 1.94 lie 0.42 apart.
            EXPECT_NEAR(innerY(view) - before, firstStep, kTouchSlack * kDt * 20.0f);
            EXPECT_LE(settle(view), 60) << "the speed is spent within a second";
        }
        view->removeFromParent();
    }
}

TEST_F(MirelScrollViewTest, ADragOnAChildWidgetCancelsItPastTheOffset) {
    ScrollView* view = addView();
    view->setTouchEnabled(true);
    Widget* button = Widget::create();
    button->ignoreContentAdaptWithSize(false);
    button->setContentSize(Size(100, 40));
    button->setPosition(Vec2(100, 330));  // shown at (50..150, 10..50)
    button->setTouchEnabled(true);
    // The button lands in the inner container, so its position counts from the content's bottom:
    // 330 - 300 puts its middle at 30 in the view.
    view->addChild(button);
    ASSERT_EQ(button->getParent(), view->getInnerContainer());

    ASSERT_TRUE(window.began(1, 100, 30));
    EXPECT_TRUE(button->isHighlighted());
    window.moved(1, 100, 34.5f);
    EXPECT_TRUE(button->isHighlighted()) << "within the cancel offset";
    EXPECT_FLOAT_EQ(innerY(view), -300.0f);
    // Now 10 from the press and past the offset of 5. The content moves by 40 - 34.5 = 5.5 only;
    // the slack of 1 keeps that apart from a jump by the full 10.
    window.moved(1, 100, 40.0f);
    EXPECT_FALSE(button->isHighlighted());
    EXPECT_NEAR(innerY(view), -300.0f + 5.5f, kTouchSlack) << "follows from the previous touch, not from the press";
    window.ended(1, 100, 40.0f);

    Director::setScrollViewChildFocusCancelOffset(20.0f);
    EXPECT_EQ(ScrollView::create()->getChildFocusCancelOffset(), 20.0f) << "views made afterwards";
    EXPECT_EQ(view->getChildFocusCancelOffset(), 5.0f) << "views that exist keep theirs";
    // The offset is shared through the director, so it is put back for later tests. The checks
    // above are EXPECTs, which let this line run even when they fail.
    Director::setScrollViewChildFocusCancelOffset(5.0f);
}

TEST_F(MirelScrollViewTest, EdgesStopDragsOrLetThemThirdPastAndSpringBack) {
    for (const bool bounce : {false, true}) {
        SCOPED_TRACE(bounce ? "bounce" : "no bounce");
        ScrollView* view = addView();
        view->setBounceEnabled(bounce);
        view->setTouchEnabled(true);
        ASSERT_TRUE(window.began(1, 100, 50));
        window.moved(1, 100, 20);
        // The first move pulls 30 past the top, still under the limit of 33.3; this one makes it
        // 40, so with bounce the limit decides where the content stops.
        window.moved(1, 100, 10);
        if (!bounce) {
            EXPECT_FLOAT_EQ(innerY(view), -300.0f) << "the top stays at the view's top";
            EXPECT_EQ(count(ScrollEvent::SCROLL_TO_TOP), 2u) << "once per blocked step";
        } else {
            // Much tighter than kTouchSlack, because the limit and not the touch location sets
            // this position.
            EXPECT_NEAR(innerY(view), -300.0f - 100.0f / 3.0f, 1e-3f) << "a third of the view past the top";
        }
        window.ended(1, 100, 10);
        events.clear();
        const int frames = settle(view);
        EXPECT_FLOAT_EQ(innerY(view), -300.0f);
        if (bounce) {
            EXPECT_NEAR(frames, 12, 1) << "0.2 s back";
            EXPECT_EQ(count(ScrollEvent::BOUNCE_TOP), 1u);
        }
        // The next view takes the same place under the same root, so this one has to go before the
        // next press at that point.
        view->removeFromParent();
    }
}

TEST_F(MirelScrollViewTest, JumpsAndScrollsReachTheirDestinations) {
    CapturedMirelLog log;
    ScrollView* both = addView(Size(400, 400), ScrollView::Direction::BOTH);
    both->scrollToPercentHorizontal(50.0f, 1.0f, false);
    settle(both);
    EXPECT_FLOAT_EQ(innerX(both), -100.0f) << "half way, not at the right end";
    both->jumpToBottomRight();
    EXPECT_FLOAT_EQ(innerX(both), -200.0f);
    EXPECT_FLOAT_EQ(innerY(both), 0.0f);
    both->jumpToPercentBothDirection(Vec2(25, 100));
    EXPECT_FLOAT_EQ(innerX(both), -50.0f);
    EXPECT_FLOAT_EQ(innerY(both), 0.0f);

    ScrollView* vertical = addView();
    vertical->jumpToBottomRight();
    vertical->scrollToTopLeft(1.0f, true);
    // Both calls above need the direction BOTH and log one refusal each.
    EXPECT_EQ(log.Count("Scroll diretion is not both!"), 2u);
    EXPECT_FALSE(vertical->isAutoScrolling());
    vertical->jumpToPercentBothDirection(Vec2(50, 50));
    EXPECT_FLOAT_EQ(innerY(vertical), -300.0f) << "refused silently";
    vertical->jumpToPercentVertical(50.0f);
    EXPECT_FLOAT_EQ(innerY(vertical), -150.0f);

    // A time of 0 or less arrives at once instead of dividing by it.
    for (const float time : {0.0f, -1.0f}) {
        // Back to -300 on each pass, so that the 0 below is the work of this scroll and not left
        // over from the pass before.
        vertical->jumpToTop();
        vertical->scrollToBottom(time, true);
        EXPECT_FALSE(vertical->isAutoScrolling());
        EXPECT_FLOAT_EQ(innerY(vertical), 0.0f);
        vertical->update(kDt);
        EXPECT_FALSE(std::isnan(innerY(vertical)));
    }

    ScrollView* shortContent = addView(Size(200, 50));
    EXPECT_EQ(log.Count("Inner height <= scrollview height, it will be force sized!"), 1u);
    EXPECT_FLOAT_EQ(shortContent->getInnerContainerSize().height, 100.0f);
    // Content forced to the view's height has no way to scroll: top and bottom are both at 0.
    shortContent->jumpToTop();
    EXPECT_FLOAT_EQ(innerY(shortContent), 0.0f);
}

TEST_F(MirelScrollViewTest, ResizingTheContentKeepsItsTop) {
    ScrollView* view = addView(Size(200, 400));
    view->jumpToPercentVertical(50.0f);  // content top at 100 + 150
    // The top stays at 250 while the bottom moves, to 250 - 300 = -50 here and 250 - 600 = -350
    // next. Both lie within the new scroll ranges, so no edge shifts the result.
    view->setInnerContainerSize(Size(200, 300));
    EXPECT_FLOAT_EQ(view->getInnerContainer()->getTopBoundary(), 250.0f);
    view->setInnerContainerSize(Size(200, 600));
    EXPECT_FLOAT_EQ(view->getInnerContainer()->getTopBoundary(), 250.0f);
}

TEST_F(MirelScrollViewTest, ChildrenOutsideTheViewAreCulledAfterAScroll) {
    ScrollView* view = addView();
    // Rows of 50 from the content's top; with the top in view rows 0 and 1 are inside, row 2
    // touches the view's bottom edge and row 3 lies below it.
    std::vector<Widget*> rows;
    for (int i = 0; i < 4; ++i) {
        Widget* row = Widget::create();
        row->ignoreContentAdaptWithSize(false);
        row->setContentSize(Size(200, 50));
        // Anchored at the bottom-left corner, so row i reaches from 350 - 50 * i up to 400 - 50 *
        // i in the content.
        row->setAnchorPoint(Vec2());
        row->setPosition(Vec2(0, 350 - 50 * i));
        view->addChild(row);
        rows.push_back(row);
    }
    view->jumpToPercentVertical(100.0f);
    EXPECT_TRUE(rows[0]->isVisibleOutside()) << "a jump leaves the flags as they were";
    view->jumpToTop();
    view->scrollInnerBy(0.0f, -1.0f);  // blocked at the top, still a step
    const std::vector<bool> atTop = {true, true, true, false};
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i]->isVisibleOutside(), atTop[i]) << "row " << i;
    }
    // The content goes to -199.5, which puts row 1 at 100.5 to 150.5, clear of the view. A step of
    // exactly 100 would leave it touching the top edge, as row 2 touched the bottom one.
    view->scrollInnerBy(0.0f, 100.5f);
    const std::vector<bool> lower = {false, false, true, true};
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i]->isVisibleOutside(), lower[i]) << "row " << i;
    }
}

TEST_F(MirelScrollViewTest, ChildrenLiveInTheInnerContainerAndClonesCopyTheSettings) {
    ScrollView* view = addView(Size(300, 500), ScrollView::Direction::BOTH);
    view->setBounceEnabled(true);
    view->setInertiaScrollEnabled(false);
    Widget* child = Widget::create();
    child->setName("row");
    view->addChild(child, 3, 7);
    // The inner container is not counted: the child calls of the view work on what the container
    // holds.
    EXPECT_EQ(view->getChildrenCount(), 1);
    EXPECT_EQ(view->getChildByTag(7), child);
    EXPECT_EQ(view->getChildByName("row"), child);
    EXPECT_EQ(view->getInnerContainer()->getTag(), ScrollView::kInnerContainerTag);
    EXPECT_TRUE(view->isClippingEnabled());
    EXPECT_FALSE(view->getInnerContainer()->isTouchEnabled());

    auto* copy = dynamic_cast<ScrollView*>(view->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getDescription(), "ScrollView");
    EXPECT_EQ(copy->getDirection(), ScrollView::Direction::BOTH);
    EXPECT_TRUE(copy->isBounceEnabled());
    EXPECT_FALSE(copy->isInertiaScrollEnabled());
    EXPECT_EQ(copy->getInnerContainerSize().width, 300.0f);
    EXPECT_EQ(copy->getInnerContainerSize().height, 500.0f);
    ASSERT_EQ(copy->getChildrenCount(), 1);
    EXPECT_EQ(copy->getChildren().at(0)->getParent(), copy->getInnerContainer());
    events.clear();
    // A step of zero still sends one event. The copied callback belongs to this fixture, so it
    // lands in the same list, which was cleared just before.
    copy->scrollInnerBy(0.0f, 0.0f);
    EXPECT_EQ(count(ScrollEvent::SCROLLING), 1u) << "the event callback is copied";
    view->removeAllChildren();
    EXPECT_EQ(view->getChildrenCount(), 0);
}

}  // namespace
}  // namespace mirel2d::ui
