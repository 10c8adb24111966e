#include "engine/mirel2d/mirel/actions/action_progress.h"

#include <gtest/gtest.h>

#include "engine/mirel2d/mirel/nodes/progress_timer.h"
#include "engine/mirel2d/mirel/ui/loading_bar.h"
#include "tests/engine/mirel2d/mirel/actions/action_stage.h"
#include "tests/support/mirel_recording/captured_mirel_log.h"

namespace mirel2d {
namespace {

using actiontest::ActionStage;
using zubo::testing::CapturedMirelLog;

// A loading bar of its own kind, which the actions do not take for a loading bar.
class OwnBar : public ui::LoadingBar {
public:
    static OwnBar* create() {
        auto* bar = new OwnBar();
        bar->init();
        bar->autorelease();
        return bar;
    }
};

// ProgressTo goes from a loading bar's present percent, or a timer's percentage, to its own;
// the from-to actions between theirs; reversals swap them and ProgressTo has none.
TEST(MirelProgressActions, DriveLoadingBarsAndTimers) {
    ActionStage stage;
    ui::LoadingBar* bar = stage.running(ui::LoadingBar::create());
    int shown = 0;
    bar->addPercentChangedCallback([&shown](ui::LoadingBar*, float) { ++shown; });
    // A bar 120 long: its changes are shown.
    bar->ignoreContentAdaptWithSize(false);
    bar->setContentSize(Size(120, 20));
    bar->forceAdaptRenderers();
    bar->setPercent(20);
    ProgressTo* to = ProgressTo::create(1, 80);
    to->startWithTarget(bar);
    to->update(0.5f);
    EXPECT_FLOAT_EQ(bar->getPercent(), 50);
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(to->reverse(), nullptr);

    ProgressTimer* timer = stage.running(ProgressTimer::create(nullptr));
    timer->setPercentage(10);
    ProgressTo* again = ProgressTo::create(1, 30);
    again->startWithTarget(timer);
    again->update(0.5f);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 20);

    ProgressFromTo* fromTo = ProgressFromTo::create(2, 90, 10);
    fromTo->startWithTarget(timer);
    fromTo->update(0.25f);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 70);
    ProgressFromTo* back = fromTo->reverse();
    back->startWithTarget(bar);
    back->update(0.25f);
    EXPECT_FLOAT_EQ(bar->getPercent(), 30);
    EXPECT_EQ(back->getDuration(), 2.0f);

    LoadingBarProgressFromTo* barOnly = LoadingBarProgressFromTo::create(1, 0, 100);
    barOnly->startWithTarget(bar);
    barOnly->update(1);
    EXPECT_FLOAT_EQ(bar->getPercent(), 100);
}

// Anything else, a loading bar of another class included, logs and is left alone.
TEST(MirelProgressActions, OtherTargetsAreLeftAlone) {
    ActionStage stage;
    CapturedMirelLog log;
    OwnBar* own = stage.running(OwnBar::create());
    own->setPercent(40);
    for (ActionInterval* action : {static_cast<ActionInterval*>(ProgressTo::create(1, 80)),
                                   static_cast<ActionInterval*>(ProgressFromTo::create(1, 0, 80)),
                                   static_cast<ActionInterval*>(LoadingBarProgressFromTo::create(1, 0, 80))}) {
        action->startWithTarget(own);
        action->update(1);
        action->startWithTarget(stage.node());
        action->update(1);
    }
    EXPECT_FLOAT_EQ(own->getPercent(), 40);
    EXPECT_EQ(log.Count("it does nothing"), 6u);
}

}  // namespace
}  // namespace mirel2d
