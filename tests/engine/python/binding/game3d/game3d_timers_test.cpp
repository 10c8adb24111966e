/*
 * Exercises the script side of timers, delayed calls and frame pacing. Scripts register callbacks
 * that append to the list named fired, Step advances the game by a number of milliseconds, and the
 * list then shows what ran and when. Two kinds of number are in play: timer ids, which
 * activate_timer and unregister_timer take, and event ids from the queue, which delay_exec returns
 * and cancel_delay_exec takes.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/game/i_event.h"
#include "tests/engine/python/binding/game3d/game3d_fixture.h"
#include "tests/engine/python/support/script_eval.h"

namespace zubo::python::testing {
namespace {

using Game3dTimersTest = Game3dFixture;

// Automatic ids start right above 63, the highest id a script may choose itself, so the two ranges
// cannot collide. The queue numbers its events separately, so the first timer is event 1 and timer
// 64 at once.
TEST_F(Game3dTimersTest, FirstAutomaticTimerIdIs64AndFirstEventIdIs1) {
    EXPECT_EQ(Eval("game3d.register_timer(100.0, lambda: None)"), "64");
    EXPECT_EQ(Eval("game3d.register_timer(100.0, lambda: None)"), "65");
    EXPECT_EQ(harness.game.queue.GetEventById(1)->GetName(), std::string("TimerEvent"));
}

// Registering only creates the timer. Ten steps pass without a call because activate_timer was
// never used.
TEST_F(Game3dTimersTest, TimerNeverActivatedNeverFires) {
    ASSERT_TRUE(Exec("game3d.register_timer(10.0, lambda: fired.append(1))"));
    for (int i = 0; i < 10; ++i) {
        Step();
    }
    EXPECT_EQ(Eval("fired"), "[]");
}

TEST_F(Game3dTimersTest, StarvedTimerCatchesUpOncePerFrame) {
    // The frame number sits in a one-element list, so the test can change it and the lambda reads
    // the current value when it fires.
    ASSERT_TRUE(
        Exec("t = game3d.register_timer(100.0, lambda: fired.append(frame[0]))\nframe = [0]\n"
             "game3d.activate_timer(t, True)"));
    // Starved for 350 ms, then 10 ms frames.
    Exec("frame[0] = 1");
    Step(350.0f);
    // Frame n ends at 350 + 10 * (n - 1) ms: frame 6 at 400, frame 16 at 500 and frame 26 at 600.
    // A timer fires at most once in a step, so the backlog of three is spread over frames 1 to 3.
    for (int i = 2; i <= 30; ++i) {
        Exec("frame[0] = " + std::to_string(i));
        Step(10.0f);
    }
    // Due at 100, 200 and 300 (frames 1 to 3, at 350, 360 and 370 ms), then 400 at 400 ms (frame 6),
    // then every 100 ms.
    EXPECT_EQ(Eval("fired"), "[1, 2, 3, 6, 16, 26]");
}

TEST_F(Game3dTimersTest, ExplicitIdsUpTo63AndEachOnce) {
    ASSERT_TRUE(
        Exec("game3d.register_timer(5, 10.0, lambda: fired.append('first'))\n"
             "game3d.register_timer(5, 10.0, lambda: fired.append('second'))\n"
             "game3d.register_timer(64, 10.0, lambda: fired.append('big'))\n"
             "game3d.register_timer(-1, 10.0, lambda: fired.append('negative'))\n"
             "game3d.activate_timer(5, True)\n"
             "game3d.activate_timer(64, True)\n"));
    // Only the first registration of id 5 survives. The repeated id and the ids 64 and -1 leave no
    // event, and activating 64 afterwards does nothing.
    EXPECT_EQ(harness.game.queue.GetEventCount(), 1u);
    Step(10.0f);
    EXPECT_EQ(Eval("fired"), "['first']");
    // 63 is the upper end of the permitted range. The form with an explicit id answers None,
    // whereas the automatic form answers the new id.
    EXPECT_EQ(Eval("game3d.register_timer(63, 10.0, lambda: None)"), "None");
}

TEST_F(Game3dTimersTest, UnregisterAndPauseStopATimer) {
    ASSERT_TRUE(
        Exec("game3d.register_timer(7, 10.0, lambda: fired.append(7))\n"
             "game3d.activate_timer(7, True)\n"));
    Step(10.0f);
    ASSERT_TRUE(Exec("game3d.activate_timer(7, False)"));
    Step(10.0f);
    ASSERT_TRUE(Exec("game3d.activate_timer(7, True)"));
    Step(10.0f);
    // Unregistering twice and activating an id that is gone are both harmless.
    ASSERT_TRUE(Exec("game3d.unregister_timer(7)\ngame3d.unregister_timer(7)\ngame3d.activate_timer(7, True)"));
    Step(10.0f);
    // The four steps in turn fire, stay silent while paused, fire again, and stay silent once the
    // timer is unregistered, which makes two entries.
    EXPECT_EQ(Eval("fired"), "[7, 7]");
    EXPECT_EQ(harness.game.queue.GetEventCount(), 0u);
}

TEST_F(Game3dTimersTest, DelayedCallsRunInTheStepTheirTimeIsReached) {
    // Each step is 16 ms. A delay of 50 is reached in step 4 at 64 ms, and 48 exactly in step 3.
    // With the scaled flag the doubled speed makes each step count 32 ms, so 50 is passed in step
    // 2. A delay of zero still waits for the first step.
    const struct {
        const char* call;
        int frame;
    } cases[] = {
        {"game3d.delay_exec(0.0, mark)", 1},
        {"game3d.delay_exec(50.0, mark)", 4},
        {"game3d.delay_exec(48.0, mark)", 3},
        {"game3d.delay_exec(50.0, mark, None, True)", 2},
        {"game3d.delay_exec(50.0, mark, None, False)", 4},
    };
    for (const auto& c : cases) {
        game.timeScales[0] = 1.0f;
        harness.game.globalSpeedRate = 2.0f;  // only scaled calls follow it
        // The slice deletion empties the existing list in place, so each case starts clean with
        // the same list object.
        ASSERT_TRUE(Exec("del fired[:]\nframe = [0]\ndef mark(): fired.append(frame[0])\n" + std::string(c.call)));
        // The frame number is set before the step, so mark records the step it runs in. Six steps
        // go beyond the latest due frame and would reveal a second call.
        for (int i = 1; i <= 6; ++i) {
            Exec("frame[0] = " + std::to_string(i));
            Step(16.0f);
        }
        EXPECT_EQ(Eval("fired"), "[" + std::to_string(c.frame) + "]") << c.call;
    }
}

TEST_F(Game3dTimersTest, DelayedCallsTakeTheirArgumentsAndNonTuplesFailWhenRun) {
    // A tuple is spread over the parameters, so (2, 3) gives 5. The bare 5 is accepted at
    // registration and fails only when the call runs.
    ASSERT_TRUE(
        Exec("game3d.delay_exec(0.0, lambda a, b: fired.append(a + b), (2, 3))\n"
             "game3d.delay_exec(0.0, lambda a: fired.append(a), 5)\n"));
    Step();
    EXPECT_EQ(Eval("fired"), "[5]");
    EXPECT_GE(harness.log.Count("SCRIPT ERROR"), 1u);
    // The failed call is removed from the queue as well, so it is not tried again.
    EXPECT_EQ(harness.game.queue.GetEventCount(), 0u);
}

TEST_F(Game3dTimersTest, TimeScaleAboveZeroOnlyAndOnDelayedCalls) {
    // At scale 4 a delay of 64 ms needs only 16 ms of game time, which a single default step
    // covers. The zero and negative scales and the unknown id 12345 are passed over without an
    // error.
    ASSERT_TRUE(
        Exec("d = game3d.delay_exec(64.0, lambda: fired.append(1))\n"
             "game3d.set_delay_time_scale(d, 0.0)\n"
             "game3d.set_delay_time_scale(d, -2.0)\n"
             "game3d.set_delay_time_scale(d, 4.0)\n"
             "game3d.set_delay_time_scale(12345, 4.0)\n"));
    Step();
    EXPECT_EQ(Eval("fired"), "[1]");
}

TEST_F(Game3dTimersTest, CancelByIdTakesAnyKindAndCancelAllEmptiesEverything) {
    // The delayed call becomes event 1 and the timer event 2, while t holds the timer's own id.
    // That is why the timer can later be cancelled with the number 2.
    ASSERT_TRUE(
        Exec("d = game3d.delay_exec(0.0, lambda: fired.append('d'))\n"
             "t = game3d.register_timer(1.0, lambda: fired.append('t'))\n"
             "game3d.activate_timer(t, True)\n"
             "game3d.cancel_delay_exec(d)\n"
             "game3d.cancel_delay_exec(999)\n"));
    Step();
    EXPECT_EQ(Eval("fired"), "['t']");
    // The timer cancelled by its event id has left the table: unregistering it is harmless.
    ASSERT_TRUE(Exec("game3d.cancel_delay_exec(2)\ngame3d.unregister_timer(t)\ngame3d.activate_timer(t, True)"));
    // Cancelling everything covers registered timers as well as delayed calls, so activating timer
    // 3 afterwards finds nothing.
    ASSERT_TRUE(
        Exec("game3d.delay_exec(10.0, lambda: fired.append('x'))\n"
             "game3d.register_timer(3, 1.0, lambda: fired.append('y'))\n"
             "game3d.cancel_all_delay_exec()\n"
             "game3d.activate_timer(3, True)\n"));
    Step();
    EXPECT_EQ(Eval("fired"), "['t']");
    EXPECT_EQ(harness.game.queue.GetEventCount(), 0u);
}

TEST_F(Game3dTimersTest, PacingValuesReachTheGame) {
    // Zero and negative rates are refused and 400 is accepted. The last accepted value stays, so
    // the next line reads 30.
    EXPECT_EQ(Eval("[game3d.set_frame_rate(n) for n in (0, -3, 400, 30)]"), "[False, False, True, True]");
    EXPECT_EQ(Eval("game3d.get_frame_rate()"), "30");
    game.frameCount = 12;
    game.renderFrameCount = 9;
    game.frameInterval = 33.5f;
    EXPECT_EQ(Eval("(game3d.get_frame_count(), game3d.get_render_frame_count(), game3d.get_frame_delta_time())"),
              "(12, 9, 33.5)");
    // The rates 2.0 and 0.5, the second given with index 2, read back below as 1.0, their product.
    // The speed for delayed calls is a separate value and arrives in gameSpeed.
    ASSERT_TRUE(
        Exec("game3d.set_global_speed_rate(2.0)\ngame3d.set_global_speed_rate(0.5, 2)\n"
             "game3d.set_delay_exec_speed_rate(3.0)\ngame3d.set_sleep_frame(2)\n"
             "game3d.set_scene_delta_time(5.0)\ngame3d.set_paused_exit_time(4)\n"
             "game3d.set_frame_interval(2)\n"));
    EXPECT_EQ(Eval("game3d.get_global_speed_rate()"), "1.0");
    EXPECT_EQ(game.gameSpeed, 3.0f);
    // Entries follow the order of the script: set_sleep_frame gives the render interval,
    // set_scene_delta_time the notification and set_paused_exit_time the run limit. The final
    // set_frame_interval leaves no entry.
    EXPECT_EQ(game.calls, (std::vector<std::string>{"render interval 2", "notify 5.000000", "run limit 4"}));
}

TEST_F(Game3dTimersTest, WrongArgumentsRaiseTheArgumentError) {
    const char* calls[] = {
        "game3d.register_timer('x', lambda: 0)",
        "game3d.delay_exec()",
        "game3d.set_frame_rate('a')",
        "game3d.activate_timer(1)",
        "game3d.get_frame_rate(1)",
    };
    for (const char* call : calls) {
        // Only the start of the error text is compared, so the wording after the exception's name
        // may vary.
        EXPECT_EQ(Eval(call).rfind("<error: exceptions.TypeError", 0), 0u) << call << " " << Eval(call);
    }
}

TEST_F(Game3dTimersTest, EventDumpParsesAsXml) {
    // minidom raises on text that is not well formed, which would make Exec fail. The parsed names
    // stay in the interpreter for the checks below.
    ASSERT_TRUE(
        Exec("game3d.delay_exec(50.0, lambda: 0, None, True)\ngame3d.register_timer(10.0, lambda: 0)\n"
             "import xml.dom.minidom\n"
             "doc = xml.dom.minidom.parseString(game3d.dump_all_events())\n"
             "events = doc.documentElement.getElementsByTagName('Event')\n"));
    EXPECT_EQ(Eval("doc.documentElement.tagName"), "u'Zubo'");
    // Attributes come back as Python 2 unicode strings, hence the u prefixes. Events are listed in
    // the order of their ids.
    EXPECT_EQ(Eval("[(e.getAttribute('id'), e.getAttribute('type')) for e in events]"),
              "[(u'1', u'DelayEvent'), (u'2', u'TimerEvent')]");
    // The flag comes from the fourth argument of delay_exec, which ties the call to the global
    // speed.
    EXPECT_EQ(Eval("'FrameScaleInfluenced: 1' in events[0].getAttribute('debuginfo')"), "True");
}

}  // namespace
}  // namespace zubo::python::testing
