/*
 * Runs scene transitions frame by frame on a test clock and checks the events of both scenes, when
 * input is off, and what gets drawn. A test calls begin, which puts a transition over a running
 * scene, and then moves the clock until the director runs the new scene. Both scenes write to one
 * shared event list, so its order shows how their calls interleave. begin may be called again in
 * the same test once the earlier transition has ended, as it makes two fresh scenes each time.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/actions/action_manager.h"
#include "engine/mirel2d/mirel/actions/transition_fade.h"
#include "engine/mirel2d/mirel/actions/transition_flip.h"
#include "engine/mirel2d/mirel/actions/transition_grid.h"
#include "engine/mirel2d/mirel/actions/transition_move.h"
#include "engine/mirel2d/mirel/actions/transition_progress.h"
#include "engine/mirel2d/mirel/nodes/event_dispatcher.h"
#include "engine/mirel2d/mirel/nodes/gl_view.h"
#include "engine/mirel2d/mirel/renderer/hal_renderer.h"
#include "tests/engine/mirel2d/mirel/nodes/director_stage.h"
#include "tests/support/mirel_recording/drawing_scope.h"
#include "tests/support/mirel_recording/recording_renderer.h"

namespace mirel2d {
namespace {

using zubo::testing::DirectorStage;
using zubo::testing::DrawingScope;
using zubo::testing::RecordingRenderer;
using zubo::testing::StageScene;

using MakeTransition = std::function<TransitionScene*(float, Scene*)>;

// A director on a test clock with a real action manager, a 1280 x 720 window, the recording
// device layer and renderer.
class MirelTransitionTest : public ::testing::Test {
protected:
    MirelTransitionTest() {
        director->setActionManager(ActionManager::create());
        // Window and design size are equal, so EXACT_FIT scales by 1 on both axes and the grid
        // test can count tiles straight from 1280 x 720.
        GLViewImpl* view = GLViewImpl::createWithRect("MirelUI", Rect(0, 0, 1280, 720), 1.0f);
        view->setFrameSize(1280, 720);
        director->setOpenGLView(view);
        view->setDesignResolutionSize(1280, 720, ResolutionPolicy::EXACT_FIT);
        renderer.attachView();
        director->setRenderer(&renderer);
    }
    // The renderer is a member declared after the stage, so it is destroyed first. The director's
    // pointer to it is taken back here, before that happens.
    ~MirelTransitionTest() override { director->setRenderer(nullptr); }

    // The stage clock counts in milliseconds: frame(0.1f) moves it on by about 100. The clock has
    // to move before updateLogic so that this frame's logic sees the new time. frame(0) runs a
    // full pass with no time gone by, which is enough for a pending scene switch.
    void frame(float seconds) {
        stage.now += seconds * 1000.0;
        director->updateLogic();
        renderer.render();
    }

    // The out scene running, then the transition to the in scene asked for and switched to.
    TransitionScene* begin(const MakeTransition& make, bool pushed = false) {
        // Both scenes get the address of the fixture's event list and append to it, each under its
        // own name.
        out = StageScene::create(&events, "out");
        director->runWithScene(out);
        frame(0);
        in = StageScene::create(&events, "in");
        // Each transition is given 1 second, which the frame limit in runToTheInScene counts on.
        TransitionScene* transition = make(1.0f, in);
        EXPECT_NE(transition, nullptr);
        if (pushed) {
            director->pushScene(transition);
        } else {
            director->replaceScene(transition);
        }
        // Drops what the out scene logged while it started, so the list begins with the events of
        // the switch made in the frame below.
        events.clear();
        frame(0);
        return transition;
    }

    // Frames of a tenth of a second until the in scene runs; false when it never does.
    bool runToTheInScene() {
        // A transition of 1 second needs about 10 of these frames. The limit of 40, about 4
        // seconds, turns a transition that never ends into a failed test instead of an endless
        // loop.
        for (int i = 0; i < 40 && director->getRunningScene() != in; ++i) {
            frame(0.1f);
        }
        return director->getRunningScene() == in;
    }

    // The stage has to be declared before director, whose initial value is read from it.
    DirectorStage stage;
    Director* director = stage.director;
    RecordingRenderer renderer;
    DrawingScope scope;
    std::vector<std::string> events;
    // Plain pointers to the scenes of the latest begin. The fixture neither retains nor releases
    // them, and the next begin overwrites them.
    StageScene* out = nullptr;
    StageScene* in = nullptr;
};

// Every kind reaches finish and the switch, with input off only in between, the stage events of
// the Part and the out scene cleaned up after a replacement; the drawing order per kind.
TEST_F(MirelTransitionTest, EveryKindSwitchesToTheInScene) {
    struct Case {
        const char* name;
        MakeTransition make;
        bool inOnTop;
    };
    // The last value is the expected drawing order. It can differ within a family: SlideInL and
    // SlideInT keep the in scene underneath, SlideInR and SlideInB put it on top. PageTurn is
    // listed twice because its last argument turns the order round.
    const Case cases[] = {
        {"RotoZoom", [](float d, Scene* s) { return TransitionRotoZoom::create(d, s); }, true},
        {"JumpZoom", [](float d, Scene* s) { return TransitionJumpZoom::create(d, s); }, true},
        {"MoveInL", [](float d, Scene* s) { return TransitionMoveInL::create(d, s); }, true},
        {"MoveInR", [](float d, Scene* s) { return TransitionMoveInR::create(d, s); }, true},
        {"MoveInT", [](float d, Scene* s) { return TransitionMoveInT::create(d, s); }, true},
        {"MoveInB", [](float d, Scene* s) { return TransitionMoveInB::create(d, s); }, true},
        {"SlideInL", [](float d, Scene* s) { return TransitionSlideInL::create(d, s); }, false},
        {"SlideInR", [](float d, Scene* s) { return TransitionSlideInR::create(d, s); }, true},
        {"SlideInB", [](float d, Scene* s) { return TransitionSlideInB::create(d, s); }, true},
        {"SlideInT", [](float d, Scene* s) { return TransitionSlideInT::create(d, s); }, false},
        {"ShrinkGrow", [](float d, Scene* s) { return TransitionShrinkGrow::create(d, s); }, true},
        {"FlipX", [](float d, Scene* s) { return TransitionFlipX::create(d, s); }, true},
        {"FlipY", [](float d, Scene* s) { return TransitionFlipY::create(d, s); }, true},
        {"FlipAngular", [](float d, Scene* s) { return TransitionFlipAngular::create(d, s); }, true},
        {"ZoomFlipX", [](float d, Scene* s) { return TransitionZoomFlipX::create(d, s); }, true},
        {"ZoomFlipY", [](float d, Scene* s) { return TransitionZoomFlipY::create(d, s); }, true},
        {"ZoomFlipAngular", [](float d, Scene* s) { return TransitionZoomFlipAngular::create(d, s); }, true},
        {"Fade", [](float d, Scene* s) { return TransitionFade::create(d, s, Color3B(255, 0, 0)); }, true},
        {"CrossFade", [](float d, Scene* s) { return TransitionCrossFade::create(d, s); }, true},
        {"TurnOffTiles", [](float d, Scene* s) { return TransitionTurnOffTiles::create(d, s); }, false},
        {"SplitCols", [](float d, Scene* s) { return TransitionSplitCols::create(d, s); }, true},
        {"SplitRows", [](float d, Scene* s) { return TransitionSplitRows::create(d, s); }, true},
        {"FadeTR", [](float d, Scene* s) { return TransitionFadeTR::create(d, s); }, false},
        {"FadeBL", [](float d, Scene* s) { return TransitionFadeBL::create(d, s); }, false},
        {"FadeUp", [](float d, Scene* s) { return TransitionFadeUp::create(d, s); }, false},
        {"FadeDown", [](float d, Scene* s) { return TransitionFadeDown::create(d, s); }, false},
        {"PageTurn", [](float d, Scene* s) { return TransitionPageTurn::create(d, s, false); }, false},
        {"PageTurnBack", [](float d, Scene* s) { return TransitionPageTurn::create(d, s, true); }, true},
        {"ProgressRadialCCW", [](float d, Scene* s) { return TransitionProgressRadialCCW::create(d, s); }, false},
        {"ProgressRadialCW", [](float d, Scene* s) { return TransitionProgressRadialCW::create(d, s); }, false},
        {"ProgressHorizontal", [](float d, Scene* s) { return TransitionProgressHorizontal::create(d, s); }, false},
        {"ProgressVertical", [](float d, Scene* s) { return TransitionProgressVertical::create(d, s); }, false},
        {"ProgressInOut", [](float d, Scene* s) { return TransitionProgressInOut::create(d, s); }, false},
        {"ProgressOutIn", [](float d, Scene* s) { return TransitionProgressOutIn::create(d, s); }, false},
    };
    EventDispatcher* dispatcher = director->getEventDispatcher();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TransitionScene* transition = begin(c.make);
        EXPECT_EQ(director->getRunningScene(), transition);
        EXPECT_EQ(transition->isInSceneOnTop(), c.inOnTop);
        EXPECT_FALSE(dispatcher->isEnabled());
        // At the switch the out scene is told that it is leaving and the in scene enters, but the
        // out scene has not exited yet: both take part until the transition ends.
        EXPECT_EQ(events, (std::vector<std::string>{"out leaving", "in enter"}));
        events.clear();
        // An ASSERT, because the next case can't start properly while this transition is still
        // running.
        ASSERT_TRUE(runToTheInScene());
        EXPECT_TRUE(dispatcher->isEnabled());
        // The out scene exits before the in scene counts as entered. Its clean-up comes last, and
        // only because begin replaced it rather than pushing.
        EXPECT_EQ(events, (std::vector<std::string>{"out exit", "in entered", "out cleanup"}));
        // Several kinds hide, move or scale the in scene on the way. It has to end as a plain
        // scene: visible, at the origin and at a scale of exactly 1.
        EXPECT_TRUE(in->isVisible());
        EXPECT_EQ(in->getPosition(), Vec2(0, 0));
        EXPECT_EQ(in->getScale(), 1.0f);
    }
}

// A pushed transition leaves the out scene without a clean-up.
TEST_F(MirelTransitionTest, APushKeepsTheOutSceneIntact) {
    begin([](float d, Scene* s) { return TransitionFade::create(d, s); }, true);
    events.clear();
    ASSERT_TRUE(runToTheInScene());
    // The same end as after a replacement, but without "out cleanup": a pushed-over scene may be
    // returned to, so its actions and timers must survive.
    EXPECT_EQ(events, (std::vector<std::string>{"out exit", "in entered"}));
}

// On 1280 x 720 the tile kinds draw a grid of 21 x 12 tiles and the page turn one of 16 x 12.
TEST_F(MirelTransitionTest, GridsFollowTheWindow) {
    struct Case {
        MakeTransition make;
        int32_t triangles;
    };
    // Two triangles per tile: 2 * 21 * 12 = 504 for the tile kinds and 2 * 16 * 12 = 384 for the
    // page turn. On this window a tile is about 61 x 60 in the first grid and 80 x 60 in the
    // second.
    const Case cases[] = {
        {[](float d, Scene* s) { return TransitionTurnOffTiles::create(d, s); }, 2 * 21 * 12},
        {[](float d, Scene* s) { return TransitionFadeTR::create(d, s); }, 2 * 21 * 12},
        {[](float d, Scene* s) { return TransitionPageTurn::create(d, s, false); }, 2 * 16 * 12},
    };
    for (const Case& c : cases) {
        TransitionScene* transition = begin(c.make);
        frame(0.1f);
        // Forgets the draws made so far, then visits and renders the transition by itself, so the
        // list holds just this one pass.
        scope.hal.draws.clear();
        transition->visit(&renderer, Mat4::IDENTITY, 0);
        renderer.render();
        bool found = false;
        for (const auto& draw : scope.hal.draws) {
            // The grid may be one of several draws, so a single match is enough. The count is
            // compared with triangles, 504 for example, not with the 1512 indices they use.
            found |= draw.indices != nullptr && draw.count == c.triangles;
        }
        EXPECT_TRUE(found) << c.triangles;
        ASSERT_TRUE(runToTheInScene());
    }
}

// Without room for the pictures the cross fade and the progress kinds finish at once, and input
// comes back with the in scene.
TEST_F(MirelTransitionTest, PictureKindsWithoutPicturesFinishAtOnce) {
    const MakeTransition kinds[] = {[](float d, Scene* s) { return TransitionCrossFade::create(d, s); },
                                    [](float d, Scene* s) { return TransitionProgressRadialCW::create(d, s); }};
    for (const MakeTransition& make : kinds) {
        // The device layer is gone only while begin runs, which is when the transition starts and
        // wants its pictures. It is put back before the frames that follow.
        hal::setRenderer(nullptr);
        begin(make);
        hal::setRenderer(&scope.hal);
        // No time passes in these two frames, so the in scene can be running only if the
        // transition gave up at once instead of playing its second.
        frame(0.0f);
        frame(0.0f);
        EXPECT_EQ(director->getRunningScene(), in);
        EXPECT_TRUE(director->getEventDispatcher()->isEnabled());
    }
}

}  // namespace
}  // namespace mirel2d
