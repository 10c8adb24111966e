/*
 * Drives a ScrollView with simulated touches in a test window and checks the resulting offset,
 * zoom, touch count and clipping. The fixture owns the window, the action manager and a counting
 * delegate, and each touch test adds its own view to the window's scene. Nothing moves by itself
 * after a release: coasting and animated offsets advance only when a test steps the director's
 * scheduler through run(). The last test uses no touches and instead renders into a recorder to
 * compare the scissor rectangles set.
 */
#include "engine/mirel2d/mirel/extension/scroll_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/mirel2d/mirel/actions/action_manager.h"
#include "engine/mirel2d/mirel/base/scheduler.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/gl_view.h"
#include "engine/mirel2d/mirel/fonts/device.h"
#include "engine/mirel2d/mirel/renderer/custom_command.h"
#include "engine/mirel2d/mirel/renderer/hal_render_states.h"
#include "engine/mirel2d/mirel/renderer/hal_renderer.h"
#include "engine/mirel2d/mirel/ui/layout.h"
#include "tests/engine/mirel2d/mirel/nodes/ui_window.h"
#include "tests/support/mirel_recording/drawing_scope.h"
#include "tests/support/mirel_recording/recording_renderer.h"

namespace mirel2d::extension {
namespace {

using zubo::testing::UiWindow;

// Counts the scroll and zoom steps.
struct CountingDelegate : ScrollViewDelegate {
    void scrollViewDidScroll(ScrollView*) override { ++scrolls; }
    void scrollViewDidZoom(ScrollView*) override { ++zooms; }
    int scrolls = 0;
    int zooms = 0;
};

class MirelExtensionScrollViewTest : public ::testing::Test {
protected:
    // Stops whatever actions a test left running; a destructor's body runs before the members are
    // destroyed, so the window is still there at this point.
    ~MirelExtensionScrollViewTest() override { actions->removeAllActions(); }
    // A 200 x 200 view at the origin over 400 x 400 content, its bottom left corner shown.
    ScrollView* addView() {
        ScrollView* view = ScrollView::create(Size(200, 200));
        // With content of 400 in a view of 200, the offset on each axis may lie between 200 - 400
        // = -200 and 0, the range the tests below work in.
        view->setContentSize(Size(400, 400));
        view->setDelegate(&heard);
        window.scene->root->addChild(view);
        return view;
    }
    // Runs the director's frames (the view's schedules and actions) for the time given.
    void run(float seconds) {
        // At least one step is made for any positive time. run(kDt) makes exactly one, since t
        // equals kDt after it and the comparison is strict; the coasting test relies on that to
        // sample every frame.
        for (float t = 0.0f; t < seconds; t += kDt) {
            window.stage.director->getScheduler()->update(kDt);
        }
    }
    // Points a finger travels for a distance in inches on this screen.
    static float pointsFor(float inches) {
        // Inches times dots per inch gives pixels, and dividing by the mean of the two view scales
        // gives points. At 160 dpi and a scale of 2, for example, a quarter of an inch is 40
        // pixels or 20 points.
        return inches * static_cast<float>(Device::getScreenDpi()) / ((window_scale_x() + window_scale_y()) / 2.0f);
    }
    static float window_scale_x() { return Director::getInstance()->getOpenGLView()->getScaleX(); }
    static float window_scale_y() { return Director::getInstance()->getOpenGLView()->getScaleY(); }

    static constexpr float kDt = 1.0f / 60.0f;
    UiWindow window;
    // Actions step with the director's frames, as in the program.
    ActionManager* actions = [] {
        // Members are initialised in the order they are declared, so the window has been built
        // before this initialiser asks for the director.
        ActionManager* manager = ActionManager::create();
        Director::getInstance()->setActionManager(manager);
        return manager;
    }();
    CountingDelegate heard;
};

// The step that leaves the dead zone only starts the drag. If it also moved the content, the view
// would jump by the whole distance the finger had gone before the drag was recognised.
TEST_F(MirelExtensionScrollViewTest, DragsPastTheDeadZoneWithoutAJump) {
    ScrollView* view = addView();
    view->setContentOffset(Vec2(-100, -100));
    const float deadZone = pointsFor(ScrollView::kMoveInches);
    ASSERT_TRUE(window.began(1, 100, 100));
    window.moved(1, 100 + deadZone * 0.8f, 100);
    EXPECT_FALSE(view->isTouchMoved()) << "within the dead zone";
    EXPECT_FLOAT_EQ(view->getContentOffset().x, -100.0f);
    // This step alone is 0.7 of the dead zone, and only the distance from where the finger went
    // down, 1.5 times the zone, exceeds it. The zone is therefore measured from the start of the
    // touch and not from move to move.
    window.moved(1, 100 + deadZone * 1.5f, 100);
    EXPECT_TRUE(view->isTouchMoved());
    EXPECT_FLOAT_EQ(view->getContentOffset().x, -100.0f) << "the first step past it moves by nothing";
    window.moved(1, 100 + deadZone * 1.5f + 10.0f, 100);
    EXPECT_NEAR(view->getContentOffset().x, -90.0f, 0.5f) << "later steps follow the finger";
    window.cancelled(1, 0, 0);
}

TEST_F(MirelExtensionScrollViewTest, PullsAtAThirdPastTheEdgeDeceleratesAndReturns) {
    ScrollView* view = addView();
    view->setContentOffset(Vec2(0, -100));  // at the left limit
    const float deadZone = pointsFor(ScrollView::kMoveInches);
    ASSERT_TRUE(window.began(1, 50, 100));
    window.moved(1, 50 + deadZone * 2.0f, 100);
    EXPECT_FLOAT_EQ(view->getContentOffset().x, 0.0f);
    // A step that begins on the limit still counts in full, taking the offset from 0 to 1. The
    // next one begins outside the range and is scaled: 1 + 20 * 0.35 = 8.
    window.moved(1, 50 + deadZone * 2.0f + 1.0f, 100);  // to 1 point past the edge
    window.moved(1, 50 + deadZone * 2.0f + 21.0f, 100);
    EXPECT_NEAR(view->getContentOffset().x, 1.0f + 20.0f * ScrollView::kBounceRatio, 0.5f) << "0.35 past the edge";
    window.ended(1, 50 + deadZone * 2.0f + 21.0f, 100);
    // Coasting on until an inset or the 1-point stop, then 0.15 s back to the limit.
    run(2.0f);
    EXPECT_FLOAT_EQ(view->getContentOffset().x, 0.0f);
    // The finger moved only sideways and -100 is within -200..0, so the return to the limit leaves
    // this axis alone.
    EXPECT_FLOAT_EQ(view->getContentOffset().y, -100.0f);
}

// The last drag step becomes the speed of the coasting, which shrinks to 0.95 of itself each
// frame. From -197 a speed of 2 travels about 20 points and dies out inside the range. From -92 a
// speed of 8 could go about 140 points before falling to 1, so it passes the edge at 0 and meets
// the inset at 40 first.
TEST_F(MirelExtensionScrollViewTest, CoastingDecaysToAOnePointStopOrReturnsFromAnInset) {
    struct Case {
        const char* name;
        float start;
        float fling;  // the last drag step, in points
        bool returns;
    };
    for (const Case& c :
         {Case{"stops inside", -199.0f, 2.0f, false}, Case{"runs past the edge", -100.0f, 8.0f, true}}) {
        SCOPED_TRACE(c.name);
        ScrollView* view = addView();
        view->setDirection(ScrollView::Direction::HORIZONTAL);
        view->setContentOffset(Vec2(c.start, 0));
        const float deadZone = pointsFor(ScrollView::kMoveInches);
        ASSERT_TRUE(window.began(1, 20, 100));
        window.moved(1, 20 + deadZone * 2.0f, 100);
        window.moved(1, 20 + deadZone * 2.0f + c.fling, 100);
        window.ended(1, 20 + deadZone * 2.0f + c.fling, 100);
        std::vector<float> xs = {view->getContentOffset().x};
        for (int frame = 0; frame < 120; ++frame) {
            run(kDt);
            xs.push_back(view->getContentOffset().x);
        }
        // The coasting starts with the frame after the release.
        ASSERT_EQ(xs[1], xs[0]);
        // Drops the doubled sample, so xs[0] is the release position and xs[1] - xs[0] the first
        // real step. With the double left in, the ratio below would divide by a step of 0.
        xs.erase(xs.begin());
        // Serves both as the number of coasting steps and as the index of the sample the last of
        // them led to. The loop moves it on while the next step is 0.95 of the one before, within
        // 0.001, so a stop or the start of the return animation ends the count.
        size_t coasting = 1;
        while (coasting + 1 < xs.size() && xs[coasting + 1] - xs[coasting] > 0.0f &&
               std::fabs((xs[coasting + 1] - xs[coasting]) / (xs[coasting] - xs[coasting - 1]) - 0.95f) < 1e-3f) {
            ++coasting;
        }
        if (!c.returns) {
            // 2 * 0.95^13 is about 1.03 and 2 * 0.95^14 about 0.98, so the speed first drops to 1
            // or less after 14 steps.
            EXPECT_EQ(coasting, 14u) << "0.95 a step from 2 points until a step of 1 or less";
            EXPECT_LE(xs[coasting] - xs[coasting - 1], 1.1f);
            EXPECT_EQ(xs.back(), xs[coasting]) << "then it rests";
        } else {
            EXPECT_GE(xs[coasting], 40.0f) << "stopped at the inset, a fifth of the view past the edge";
            // 0.15 s at 60 frames a second is about 9 frames; rounding up and adding one allows
            // for the frame in which the animation starts.
            const size_t back = coasting + static_cast<size_t>(std::ceil(ScrollView::kAnimationDuration / kDt)) + 1;
            ASSERT_LT(back, xs.size());
            EXPECT_FLOAT_EQ(xs[back], 0.0f) << "back at the edge 0.15 s later";
            EXPECT_GT(xs[back - 3], 0.0f) << "an animation, not a jump";
        }
        // Takes this case's view out of the scene, so the touches of the next case meet only their
        // own view.
        view->removeFromParent();
    }
}

TEST_F(MirelExtensionScrollViewTest, ATwoFingerPinchZoomsClampedAndAThirdFingerIsRefused) {
    ScrollView* view = addView();
    view->setMinScale(0.5f);
    view->setMaxScale(2.0f);
    ASSERT_TRUE(window.began(1, 80, 100));
    ASSERT_TRUE(window.began(2, 120, 100));
    EXPECT_FALSE(window.began(3, 150, 150)) << "a third finger";
    EXPECT_EQ(view->getTouchCount(), 2u);
    window.moved(2, 140, 100);  // 40 apart to 60: 1.5
    EXPECT_NEAR(view->getZoomScale(), 1.5f, 0.02f);
    // The fingers are now 320 apart, eight times the 40 they started with, which is far above the
    // maximum scale of 2.
    window.moved(2, 400, 100);
    EXPECT_FLOAT_EQ(view->getZoomScale(), 2.0f) << "clamped";
    EXPECT_GT(heard.zooms, 0);
    window.ended(2, 400, 100);
    window.ended(1, 80, 100);
    EXPECT_EQ(view->getTouchCount(), 0u);

    // Two touches that start at one point zoom nothing.
    view->setZoomScale(1.0f);
    ASSERT_TRUE(window.began(4, 100, 100));
    ASSERT_TRUE(window.began(5, 100, 100));
    window.moved(5, 160, 100);
    EXPECT_FLOAT_EQ(view->getZoomScale(), 1.0f);
    // The starting distance is 0, and 60 / 0 is infinite in floating point. An infinite scale
    // multiplied by a zero offset gives NaN, so the offset is checked as well as the scale.
    EXPECT_FALSE(std::isnan(view->getContentOffset().x));
    window.ended(5, 160, 100);
    window.ended(4, 100, 100);
}

TEST_F(MirelExtensionScrollViewTest, HidingDropsTheTouches) {
    ScrollView* view = addView();
    ASSERT_TRUE(window.began(1, 100, 100));
    view->setVisible(false);
    EXPECT_EQ(view->getTouchCount(), 0u);
    EXPECT_FALSE(view->isDragging());
    view->setVisible(true);
    // The finger stays down across the hiding and goes on sending events. Showing the view again
    // does not take the touch back, so these may neither drag the content nor set it coasting.
    window.moved(1, 150, 100);
    window.ended(1, 150, 100);
    EXPECT_FLOAT_EQ(view->getContentOffset().x, 0.0f) << "the dropped touch moves nothing";
    EXPECT_FALSE(window.began(2, 300, 100)) << "outside the view";
}

TEST_F(MirelExtensionScrollViewTest, LimitsOffsetsAndVisibleNodes) {
    ScrollView* view = addView();
    EXPECT_FLOAT_EQ(view->minContainerOffset().x, -200.0f);
    view->setBounceable(false);
    // Without bouncing each axis is clamped by itself: 50 is cut to the upper limit 0 and -500 to
    // the lower limit -200.
    view->setContentOffset(Vec2(50, -500));
    EXPECT_FLOAT_EQ(view->getContentOffset().x, 0.0f);
    EXPECT_FLOAT_EQ(view->getContentOffset().y, -200.0f);
    view->setBounceable(true);
    view->setContentOffsetInDuration(Vec2(30, 30), 0.15f);
    // Twice the animation's duration, so it has surely finished when the offset is read.
    run(0.3f);
    EXPECT_FLOAT_EQ(view->getContentOffset().x, 30.0f) << "an animated offset ignores the limits";

    view->setMaxScale(2.0f);
    view->setZoomScale(2.0f);
    // Dividing by the scale turns the offset into container coordinates: the view shows 100 / 2 =
    // 50 to 150 across and 50 / 2 = 25 to 125 up. The node at (52, 27) falls within that, while
    // the one at (30, 10) with a size of 10 ends at (40, 20), short of it.
    view->setContentOffset(Vec2(-100, -50));
    auto* inside = Node::create();
    inside->setContentSize(Size(10, 10));
    inside->setPosition(Vec2(52, 27));
    auto* outside = Node::create();
    outside->setContentSize(Size(10, 10));
    outside->setPosition(Vec2(30, 10));
    view->addChild(inside);
    view->addChild(outside);
    EXPECT_EQ(inside->getParent(), view->getContainer());
    EXPECT_TRUE(view->isNodeVisible(inside)) << "the view starts at (50, 25) at scale 2";
    EXPECT_FALSE(view->isNodeVisible(outside));
}

// Notes whether the scissor test is on when it is drawn.
class ScissorNoter : public Node {
public:
    static ScissorNoter* create(std::vector<bool>* seen) {
        auto* node = new ScissorNoter();
        node->init();
        node->autorelease();
        node->seen = seen;
        return node;
    }
    void draw(IRenderer* renderer, const Mat4&, uint32_t) override {
        command.init(getGlobalZOrder());
        // Drawing only queues the command. The lambda runs later, inside the renderer's render(),
        // and so sees the scissor state in force at that place in the command order and not the
        // state during the visit.
        command.func = [this] { seen->push_back(scissorOn()); };
        renderer->addCommand(&command);
    }
    static bool scissorOn() { return hal::getRenderer()->getRenderStates()->getRasterState().scissorTestEnabled; }

private:
    // A member and not a local, because the renderer is given its address in draw and uses it
    // after draw has returned.
    CustomCommand command;
    std::vector<bool>* seen = nullptr;
};

// Inside a scissor-clipping layout the view's own rectangle holds for its children and the
// layout's again for the layout's later children.
TEST_F(MirelExtensionScrollViewTest, EndingItsClipRestoresAnEnclosingLayoutsRectangle) {
    zubo::testing::DrawingScope scope;
    zubo::testing::RecordingRenderer renderer;
    renderer.attachView();
    ui::Layout* layout = ui::Layout::create();
    layout->setContentSize(Size(300, 200));
    layout->setClippingType(ui::Layout::ClippingType::SCISSOR);
    layout->setClippingEnabled(true);
    std::vector<bool> seen;
    ScrollView* view = ScrollView::create(Size(100, 80));
    view->setPosition(Vec2(20, 30));
    view->addChild(ScissorNoter::create(&seen));
    // The local orders 1 and 2 put the layout's own noter after the scroll view, so it is drawn
    // once the view's clip has ended.
    layout->addChild(view, 1);
    layout->addChild(ScissorNoter::create(&seen), 2);
    window.scene->root->addChild(layout);
    window.scene->root->visit(&renderer, Mat4(), 0);
    renderer.render();
    ASSERT_EQ(scope.hal.scissors.size(), 3u) << "the layout's, the view's, the layout's again";
    EXPECT_EQ(scope.hal.scissors[2], scope.hal.scissors[0]);
    EXPECT_NE(scope.hal.scissors[1], scope.hal.scissors[0]);
    EXPECT_EQ(seen, (std::vector<bool>{true, true})) << "the layout's later child is still clipped";
    EXPECT_FALSE(ScissorNoter::scissorOn()) << "off after the layout";
}

}  // namespace
}  // namespace mirel2d::extension
