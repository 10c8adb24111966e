/*
 * Checks how a view fits a design resolution onto the screen and how it maps platform touch ids to
 * small slot numbers. The policy tests attach a view to the director, change frame and design
 * sizes, and compare scale, view port and visible area; scissor and view port calls are read back
 * from a recording renderer. The touch tests send batches of ids through TouchStage, whose
 * listener turns each event into one line of text. Steps within a test build on the sizes or held
 * touches left by the steps before.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/mirel2d/mirel/nodes/event.h"
#include "engine/mirel2d/mirel/nodes/event_dispatcher.h"
#include "engine/mirel2d/mirel/nodes/event_listener_touch.h"
#include "engine/mirel2d/mirel/nodes/gl_view.h"
#include "engine/mirel2d/mirel/nodes/touch.h"
#include "tests/engine/mirel2d/mirel/nodes/director_stage.h"
#include "tests/support/mirel_recording/captured_mirel_log.h"
#include "tests/support/mirel_recording/drawing_scope.h"

namespace {

using mirel2d::GLViewImpl;
using mirel2d::Rect;
using mirel2d::ResolutionPolicy;
using mirel2d::Size;
using mirel2d::TouchId;
using mirel2d::Vec2;
using zubo::testing::DirectorStage;

// The view goes to the director before the design size is set, so the tests can see the director's
// window size follow the design size.
GLViewImpl* attachedView(mirel2d::Director* director, Size screen, Size design, ResolutionPolicy policy) {
    GLViewImpl* view = GLViewImpl::createWithRect("MirelUI", Rect(0, 0, screen.width, screen.height), 1.0f);
    view->setFrameSize(screen.width, screen.height);
    director->setOpenGLView(view);
    view->setDesignResolutionSize(design.width, design.height, policy);
    return view;
}

TEST(GLViewPolicies, ThePoliciesScaleAndPlaceTheDesign) {
    DirectorStage stage;
    zubo::testing::DrawingScope drawing;
    GLViewImpl* view = attachedView(stage.director, Size(1920, 1080), Size(1280, 720), ResolutionPolicy::SHOW_ALL);
    EXPECT_EQ(view->getViewName(), "MirelUI");
    EXPECT_EQ(view->getScaleX(), 1.5f);
    EXPECT_EQ(view->getScaleY(), 1.5f);
    EXPECT_EQ(view->getViewPortRect(), Rect(0, 0, 1920, 1080));
    EXPECT_EQ(stage.director->getWinSize(), Size(1280, 720));
    EXPECT_TRUE(stage.director->getEventDispatcher()->isEnabled());

    // NO_BORDER takes the larger of 1920/1280 = 1.5 and 1200/720 = 1.667. The design is then
    // 2133.33 wide, 213.33 more than the screen, and half of that hangs over on the left. In
    // design units 1920/1.667 = 1152 stay visible, starting at (1280 - 1152)/2 = 64.
    view->setFrameSize(1920, 1200);
    view->setDesignResolutionSize(1280, 720, ResolutionPolicy::NO_BORDER);
    EXPECT_FLOAT_EQ(view->getScaleX(), 1200.0f / 720);
    EXPECT_NEAR(view->getViewPortRect().origin.x, -106.67f, 1e-2f);
    EXPECT_EQ(view->getViewPortRect().origin.y, 0.0f);
    EXPECT_NEAR(view->getViewPortRect().size.width, 2133.33f, 1e-2f);
    EXPECT_NEAR(view->getViewPortRect().size.height, 1200, 1e-3f);
    EXPECT_NEAR(stage.director->getVisibleSize().width, 1152, 1e-3f);
    EXPECT_NEAR(stage.director->getVisibleSize().height, 720, 1e-3f);
    EXPECT_NEAR(stage.director->getVisibleOrigin().x, 64, 1e-3f);
    EXPECT_NEAR(stage.director->getVisibleOrigin().y, 0, 1e-3f);

    // FIXED_HEIGHT keeps the height, so the scale is 720/720 = 1 and the design width asked for
    // gives way to 1000/1 = 1000.
    view->setFrameSize(1000, 720);
    view->setDesignResolutionSize(1280, 720, ResolutionPolicy::FIXED_HEIGHT);
    EXPECT_EQ(view->getScaleX(), 1.0f);
    EXPECT_EQ(view->getDesignResolutionSize(), Size(1000, 720));
    EXPECT_EQ(stage.director->getWinSize(), Size(1000, 720));

    // The old policy staying in place shows that the whole call is dropped, not just the size.
    view->setDesignResolutionSize(0, 720, ResolutionPolicy::SHOW_ALL);
    EXPECT_EQ(view->getResolutionPolicy(), ResolutionPolicy::FIXED_HEIGHT) << "a zero dimension is ignored";
}

TEST(GLViewPolicies, ScissorsAndConversionsGoThroughTheView) {
    DirectorStage stage;
    zubo::testing::DrawingScope drawing;
    stage.director->setProjection(mirel2d::Director::Projection::_2D);
    GLViewImpl* view = attachedView(stage.director, Size(1920, 1080), Size(1280, 720), ResolutionPolicy::SHOW_ALL);
    // At scale 1.5 the height 50.5 becomes 75.75 pixels and is cut to 75. Reading it back gives
    // 75/1.5 = 50, so the half point is lost.
    view->setScissorInPoints(10, 20, 100, 50.5f);
    ASSERT_EQ(drawing.hal.scissors.size(), 1u);
    EXPECT_EQ(drawing.hal.scissors[0], (zubo::testing::RecordingHalRenderer::Area{15, 30, 150, 75}));
    EXPECT_EQ(view->getScissorRect(), Rect(10, 20, 100, 50));
    EXPECT_FALSE(drawing.hal.viewports.empty());
    EXPECT_EQ(drawing.hal.viewports.back(), (zubo::testing::RecordingHalRenderer::Area{0, 0, 1920, 1080}));

    // With frame and design equal the scale is 1, which leaves only the flip of the y axis: the UI
    // origin is at the top, the GL origin at the bottom, so y = 0 becomes 720.
    view->setFrameSize(1280, 720);
    view->setDesignResolutionSize(1280, 720, ResolutionPolicy::SHOW_ALL);
    Vec2 gl = stage.director->convertToGL(Vec2(0, 0));
    EXPECT_NEAR(gl.x, 0, 1e-3f);
    EXPECT_NEAR(gl.y, 720, 1e-3f);
    Vec2 back = stage.director->convertToUI(gl);
    EXPECT_NEAR(back.x, 0, 1e-3f);
    EXPECT_NEAR(back.y, 0, 1e-3f);
    stage.director->end();
    EXPECT_EQ(stage.director->getOpenGLView(), nullptr);
}

// A view with a listener that notes the slot ids of every touch batch.
struct TouchStage {
    DirectorStage stage;
    GLViewImpl* view;
    std::vector<std::string> heard;

    TouchStage() {
        view = GLViewImpl::createWithRect("MirelUI", Rect(), 1.0f);
        stage.director->setOpenGLView(view);
        auto* listener = mirel2d::EventListenerTouchAllAtOnce::create();
        // The returned callback holds this and the pointer to a string literal, so it outlives the
        // constructor. It writes to this very object, so a TouchStage must not be copied or moved
        // while its listener is registered.
        auto note = [this](const char* what) {
            return [this, what](const std::vector<mirel2d::Touch*>& touches, mirel2d::Event*) {
                std::string line = what;
                for (mirel2d::Touch* touch : touches) {
                    line += " " + std::to_string(touch->getId());
                }
                heard.push_back(line);
            };
        };
        listener->onTouchesBegan = note("began");
        listener->onTouchesMoved = note("moved");
        listener->onTouchesEnded = note("ended");
        listener->onTouchesCancelled = note("cancelled");
        stage.director->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    }
    bool began(std::vector<TouchId> ids) { return call(&GLViewImpl::touchesBegan, ids); }
    bool ended(std::vector<TouchId> ids) { return call(&GLViewImpl::touchesEnded, ids); }
    bool cancelled(std::vector<TouchId> ids) { return call(&GLViewImpl::touchesCancel, ids); }
    bool moved(std::vector<TouchId> ids) { return call(&GLViewImpl::touchesMoved, ids); }

    // The four entry points share one parameter list, so a member pointer selects among them.
    // Position and pressure are the same for each touch because the tests look at ids only; the
    // arrays must be as long as ids, since only one count is passed.
    template <typename Entry>
    bool call(Entry entry, const std::vector<TouchId>& ids) {
        std::vector<float> xs(ids.size(), 5.0f), ys(ids.size(), 7.0f);
        std::vector<double> pressures(ids.size(), 0.5), maxima(ids.size(), 1.0);
        return (view->*entry)(static_cast<int32_t>(ids.size()), ids.data(), xs.data(), ys.data(), pressures.data(),
                              maxima.data());
    }
};

TEST(GLViewTouches, FifteenSlotsLowestFreeFirst) {
    TouchStage touches;
    std::vector<TouchId> sixteen;
    // Ids 100 to 115 are one more than the slots: 100 to 114 take slots 0 to 14 in order and 115
    // is refused.
    for (TouchId id = 100; id < 116; ++id) {
        sixteen.push_back(id);
    }
    zubo::testing::CapturedMirelLog log;
    touches.began(sixteen);
    ASSERT_EQ(touches.heard.size(), 1u);
    EXPECT_EQ(touches.heard[0], "began 0 1 2 3 4 5 6 7 8 9 10 11 12 13 14");
    bool refused = false;
    for (const auto& entry : log.Entries()) {
        refused |= entry.text == "The touches is more than MAX_TOUCHES, unusedIndex = -1";
    }
    EXPECT_TRUE(refused);
    // Ids 103 and 107 held slots 3 and 7. Once freed, these go to 200 and 201 in that order, and
    // 202 is left without one.
    touches.ended({103, 107});
    touches.began({200, 201, 202});
    EXPECT_EQ(touches.heard.back(), "began 3 7") << "the third new touch finds no slot";
    // Three of the sixteen ids hold no slot now: 103 and 107 have ended and 115 never got one.
    // Slots 3 and 7 are missing from the line because they belong to 200 and 201, which this batch
    // does not name.
    touches.cancelled(sixteen);
    EXPECT_EQ(touches.heard.back(), "cancelled 0 1 2 4 5 6 8 9 10 11 12 13 14");
    touches.ended({200, 201});
}

TEST(GLViewTouches, DuplicatesAndUnknownTouchesAreSkipped) {
    TouchStage touches;
    zubo::testing::CapturedMirelLog log;
    // The first 7 takes slot 0, its repeat in the same batch is skipped without using up a slot,
    // and 8 takes slot 1.
    touches.began({7, 7, 8});
    EXPECT_EQ(touches.heard.back(), "began 0 1");
    // Id 7 is still held, so the batch has nothing to report: the call returns false and the
    // listener is not called, which the unchanged line count confirms.
    EXPECT_FALSE(touches.began({7}));
    EXPECT_EQ(touches.heard.size(), 1u) << "nothing new began";
    EXPECT_FALSE(touches.moved({99}));
    touches.moved({8});
    EXPECT_EQ(touches.heard.back(), "moved 1");
    EXPECT_FALSE(touches.ended({99}));
    touches.ended({7, 8});
    EXPECT_EQ(touches.heard.back(), "ended 0 1");
    touches.began({9});
    EXPECT_EQ(touches.heard.back(), "began 0") << "an ended touch's slot is free again";
    touches.ended({9});
    // The log covers the whole test, so the messages are searched for anywhere in it instead of at
    // a fixed place.
    std::vector<std::string> texts;
    for (const auto& entry : log.Entries()) {
        texts.push_back(entry.text);
    }
    EXPECT_NE(std::find(texts.begin(), texts.end(), "if the index doesn't exist, it is an error"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "touchesBegan: size = 0"), texts.end());
}

}  // namespace
