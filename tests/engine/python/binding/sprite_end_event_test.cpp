// Sprite end events of render.texture, run by the game's real event queue.
#include <Python.h>
#include <gtest/gtest.h>

#include <string>

#include "tests/engine/python/binding/texture_script_fixture.h"

namespace zubo::python::testing {
namespace {

// Holds one recorded texture, known to the scripts as "t", and two script callbacks that log their
// name and arguments into the global list calls.
class SpriteEndEventTest : public TextureScriptFixture {
protected:
    // Type 3 passes as a sprite for the registration, while type 1 is refused. The arguments go
    // through str(), so a texture shows up as its name, "walk.spr".
    SpriteEndEventTest() : sprite(ScriptTexture("walk.spr")) {
        sprite.type = 3;
        EXPECT_TRUE(
            Exec("calls = []\n"
                 "def first(*args): calls.append(('first',) + tuple(str(a) for a in args))\n"
                 "def second(*args): calls.append(('second',) + tuple(str(a) for a in args))"));
    }
    // The sprite reaches its end, then one event pass runs.
    void EndAndStep() {
        // The flag is raised by hand in place of a played animation; the pass consumes it, so each
        // further end needs it raised again.
        sprite.endNotice = true;
        harness.game.Step(16.0f);
    }

    RecordingScriptTexture& sprite;
};

TEST_F(SpriteEndEventTest, TheCallbackRunsWithTheTextureAtEachEndWhenMultiple) {
    ASSERT_TRUE(Exec("t.register_on_end_event(first)"));
    harness.game.Step(16.0f);
    EXPECT_EQ(Eval("calls"), "[]");
    EndAndStep();
    EXPECT_FALSE(sprite.endNotice);
    EndAndStep();
    EXPECT_EQ(Eval("calls"), "[('first', 'walk.spr'), ('first', 'walk.spr')]");
    // Registered without a second argument, the event stays queued after two ends.
    EXPECT_EQ(harness.game.queue.GetEventCount(), 1u);
}

TEST_F(SpriteEndEventTest, ASingleEventRunsOnceAndGoes) {
    ASSERT_TRUE(Exec("t.register_on_end_event(first, False)"));
    EndAndStep();
    // The second end finds no event left, so calls keeps its single entry.
    EndAndStep();
    EXPECT_EQ(Eval("calls"), "[('first', 'walk.spr')]");
    EXPECT_EQ(harness.game.queue.GetEventCount(), 0u);
}

TEST_F(SpriteEndEventTest, ASecondRegistrationReplacesTheFirstAndNoneUnregisters) {
    ASSERT_TRUE(Exec("t.register_on_end_event(first)\nt.register_on_end_event(second)"));
    EndAndStep();
    EXPECT_EQ(Eval("calls"), "[('second', 'walk.spr')]");
    ASSERT_TRUE(Exec("t.register_on_end_event(None)"));
    EXPECT_EQ(harness.game.queue.GetEventCount(), 0u);
    EndAndStep();
    EXPECT_EQ(Eval("len(calls)"), "1");
}

TEST_F(SpriteEndEventTest, TheEventHoldsTheSpriteUntilItGoes) {
    ASSERT_TRUE(Exec("t.register_on_end_event(first, False)\ndel t"));
    // With the script name gone, the pending event alone keeps the texture referenced; running it
    // brings the count to 0.
    EXPECT_EQ(sprite.references, 2);
    EndAndStep();
    EXPECT_EQ(Eval("calls"), "[('first', 'walk.spr')]");
    EXPECT_EQ(sprite.references, 0);
}

TEST_F(SpriteEndEventTest, OnlySpritesAndCallablesRegister) {
    EXPECT_EQ(Eval("t.register_on_end_event(3)"), "<error: exceptions.TypeError: Invalid callback>");
    sprite.type = 1;
    EXPECT_EQ(Eval("t.register_on_end_event(first)"),
              "<error: exceptions.TypeError: Only a sprite can register on-end event!>");
    // Both refusals must leave nothing behind in the queue.
    EXPECT_EQ(harness.game.queue.GetEventCount(), 0u);
}

}  // namespace
}  // namespace zubo::python::testing
