// render.texture_shader through the embedded interpreter over the recording renderer: stages,
// parameters by the value's kind, and shading at once or as a task.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/python/binding/render/render_module_fixture.h"
#include "tests/engine/python/support/script_eval.h"

namespace zubo::python::testing {
namespace {

// Drives render.texture_shader from Python and compares the calls that arrive in the recording
// renderer's journal. The set-up creates a shader s and two textures, then clears the journal so
// that a test sees only its own calls. Scripts collect stages, parameters and a target on the
// shader, and shade then either works at once or hands the work to a task. In the threaded case
// the test ends the task by hand and steps the game to let the callback run.
class ScriptTextureShaderTest : public RenderModuleFixture {
protected:
    void SetUp() override {
        RenderModuleFixture::SetUp();
        ASSERT_TRUE(
            Exec("s = render.texture_shader()\n"
                 "target = render.texture('target.png')\n"
                 "source = render.texture('source.png')"));
        renderer.journal.clear();
    }
    // The record of the shader made in SetUp; it can still be read after the script has deleted s.
    RecordingTextureShader& Shader() { return renderer.shaders.front(); }
};

TEST_F(ScriptTextureShaderTest, ConstantsAndCreation) {
    // The values fall into groups that use different hexadecimal digits: TSOP_TEXTURE to
    // TSOP_MUL_MATRIX are multiples of 16, the RGB blends multiples of 256 and the alpha blends
    // multiples of 4096. One of each can thus be added without a carry into the next.
    EXPECT_EQ(Eval("[getattr(render, n) for n in ('TSOP_NONE', 'TSOP_COPY', 'TSOP_COPY_RGB', 'TSOP_LERP_TEX', "
                   "'TSOP_ADD_COLOR', 'TSOP_MUL_COLOR_LERP', 'TSOP_CHANGE_HSL_LERP', 'TSOP_MUL_MATRIX_LERP', "
                   "'TSOP_CUSTOM', 'TSOP_ZERO', 'TSOP_TEXTURE', 'TSOP_COLOR', 'TSOP_MUL_COLOR', 'TSOP_CHANGE_HSL', "
                   "'TSOP_MUL_MATRIX', 'TSBLEND_RGB_NONE', 'TSBLEND_RGB_COPY', 'TSBLEND_RGB_LERP', "
                   "'TSBLEND_RGB_ADD', 'TSBLEND_RGB_MUL', 'TSBLEND_A_NONE', 'TSBLEND_A_COPY', 'TSBLEND_A_MUL', "
                   "'TSBLEND_A_MAX')]"),
              "[0, 1, 2, 3, 4, 5, 6, 7, 65535, 0, 16, 32, 48, 64, 80, 0, 256, 512, 768, 1024, 0, 4096, 8192, 12288]");
    // 48 + 512 + 12288 = 12848, or 0x3230, with one digit for each part.
    EXPECT_EQ(Eval("render.TSOP_MUL_COLOR + render.TSBLEND_RGB_LERP + render.TSBLEND_A_MAX"), "12848");
    EXPECT_EQ(Eval("repr(s)"), "'texture_shader'");
    EXPECT_EQ(Eval("render.texture_shader(1)"),
              "<error: exceptions.TypeError: function takes exactly 0 arguments (1 given)>");
    ASSERT_TRUE(Exec("del s"));
    EXPECT_TRUE(Shader().released);
}

TEST_F(ScriptTextureShaderTest, StagesAndTargets) {
    // set_target(3) neither raises nor reaches the shader, so the journal holds a single
    // SetTarget. A rect tuple may be longer than four items; the rest is ignored.
    ASSERT_TRUE(
        Exec("s.set_target(target)\n"
             "s.set_target(3)\n"
             "s.add_stage(render.TSOP_MUL_COLOR + render.TSBLEND_RGB_LERP + render.TSBLEND_A_MAX,"
             " (0, 0, 128, 64))\n"
             "s.add_stage(render.TSOP_COPY, (1, 2, 3, 4, 'more items are not read'))\n"
             "s.clear_stage()"));
    EXPECT_EQ(renderer.journal, (TextureJournal{
                                    "shader SetTarget target.png",
                                    "shader AddStage 12848 0 0 128 64",
                                    "shader AddStage 1 1 2 3 4",
                                    "shader ClearStages",
                                }));
    renderer.journal.clear();
    struct Case {
        const char* statement;
        const char* error;
    };
    // The first rect is well formed and is turned down only by the shader, as too wide for the
    // target. The others fail while the arguments are read. 4294967306 is 2^32 + 10 and
    // -4294967296 is -2^32; cut to 32 bits they would become 10 and 0 and pass as valid edges.
    for (const Case& c : {
             Case{"s.add_stage(1, (0, 0, 512, 16))", "TypeError: rect outside texture dimension"},
             Case{"s.add_stage(1, (0, 0, 16))", "TypeError: a rect tuple of 4 ints is required!"},
             Case{"s.add_stage(1, ())", "TypeError: a rect tuple of 4 ints is required!"},
             Case{"s.add_stage(1, [0, 0, 1, 1])", "TypeError: a rect tuple of 4 ints is required!"},
             Case{"s.add_stage(1, (0, 'a', 1, 1))", "TypeError: an integer is required"},
             Case{"s.add_stage(1, (0, 0, 4294967306, 16))", "OverflowError: a rect edge does not fit 32 bits!"},
             Case{"s.add_stage(1, (-4294967296, 0, 1, 1))", "OverflowError: a rect edge does not fit 32 bits!"},
             Case{"s.add_stage('1', (0, 0, 1, 1))", "TypeError: an integer is required"},
         }) {
        EXPECT_EQ(Run(c.statement), "<error: exceptions." + std::string(c.error) + ">") << c.statement;
    }
    // Only the oversized rect got as far as the shader; the calls with malformed arguments left no
    // entry.
    EXPECT_EQ(renderer.journal, TextureJournal{"shader AddStage 1 0 0 512 16"});
}

TEST_F(ScriptTextureShaderTest, TheValuesKindPicksTheParameter) {
    // The Python type selects the setter: texture, long for a packed colour, four numbers for a
    // colour, three for HSL, float, or matrix. Numbers inside the tuples may be ints. A rect is
    // read only from a tuple, so the list version falls back to the whole texture.
    ASSERT_TRUE(
        Exec("import math3d\n"
             "m = math3d.matrix()\n"
             "s.set_param(0, 1, source)\n"
             "s.set_param(0, 2, source, (4, 8, 12, 16))\n"
             "s.set_param(0, 2, source, [4, 8, 12, 16])\n"
             "s.set_param(1, 0, 255L)\n"
             "s.set_param(1, 0, 0xFFFFFFFFL)\n"
             "s.set_param(1, 1, (0.5, 1, 0.25, 1.0))\n"
             "s.set_param(2, 0, (120.0, 0.5, 2))\n"
             "s.set_param(3, 0, 0.75)\n"
             "s.set_param(3, 1, m)"));
    EXPECT_EQ(renderer.journal, (TextureJournal{
                                    "shader SetTextureParam 0 1 source.png whole",
                                    "shader SetTextureParam 0 2 source.png 4 8 12 16",
                                    "shader SetTextureParam 0 2 source.png whole",
                                    "shader SetColorParam 1 0 0xff",
                                    "shader SetColorParam 1 0 0xffffffff",
                                    "shader SetColor4Param 1 1 0.5 1 0.25 1",
                                    "shader SetHslParam 2 0 120 0.5 2",
                                    "shader SetFloatParam 3 0 0.75",
                                    "shader SetMatrixParam 3 1 1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1",
                                }));
    renderer.journal.clear();
    struct Case {
        const char* statement;
        const char* error;
    };
    // A plain int is refused where 255L is accepted, so packed colours need the L suffix. A
    // tuple's length is judged before its items: two items are a type error of the parameter,
    // while three or four with a bad item complain about the float. After a texture, a tuple of
    // the wrong length raises and is not ignored as a list is.
    for (const Case& c : {
             Case{"s.set_param(0, 0, 255)", "TypeError: Param type error!"},
             Case{"s.set_param(0, 0, True)", "TypeError: Param type error!"},
             Case{"s.set_param(0, 0, (1.0, 2.0))", "TypeError: Param type error!"},
             Case{"s.set_param(0, 0, 'red')", "TypeError: Param type error!"},
             Case{"s.set_param(0, 0, None)", "TypeError: Param type error!"},
             Case{"s.set_param(0, 0, (1.0, 'g', 0.5, 1.0))", "TypeError: a float is required"},
             Case{"s.set_param(0, 0, (1.0, 0.5, None))", "TypeError: a float is required"},
             Case{"s.set_param(0, 0, source, (0, 0, 4))", "TypeError: a rect tuple of 4 ints is required!"},
             Case{"s.set_param(0, 0, source, (0, 0, 4, None))", "TypeError: an integer is required"},
             Case{"s.set_param(0, 0)", "TypeError: function takes at least 3 arguments (2 given)"},
         }) {
        EXPECT_EQ(Run(c.statement), "<error: exceptions." + std::string(c.error) + ">") << c.statement;
    }
    // No failing call got through, not even those whose first items were valid.
    EXPECT_EQ(renderer.journal, TextureJournal{});
}

TEST_F(ScriptTextureShaderTest, ShadingAtOnceCallsTheCallbackAtOnce) {
    // The second callback takes any arguments, which shows that it is called with none. Its
    // explicit False behaves like leaving the flag out.
    ASSERT_TRUE(
        Exec("calls = []\n"
             "s.set_target(target)\n"
             "s.add_stage(1, (0, 0, 8, 8))\n"
             "r = s.shade()\n"
             "s.shade(lambda: calls.append('done'))\n"
             "s.shade(lambda *a: calls.append(a), False)"));
    EXPECT_EQ(Eval("r, calls"), "(None, ['done', ()])");
    // In each Shade entry the first number is the thread flag and the second the count of stages.
    // All three calls show one stage and the target, so shading at once uses up neither.
    EXPECT_EQ(renderer.journal, (TextureJournal{
                                    "shader SetTarget target.png",
                                    "shader AddStage 1 0 0 8 8",
                                    "shader Shade 0 1 target.png",
                                    "shader Shade 0 1 target.png",
                                    "shader Shade 0 1 target.png",
                                }));
    // Shading at once creates no task, which is why no step is needed before calls is read.
    EXPECT_TRUE(Shader().tasks.empty());
}

TEST_F(ScriptTextureShaderTest, ThreadedShadingHandsTheWorkToATaskAndCallsBackWhenItIsDone) {
    // The same shader is shaded twice in a row, first with a callback and then without, to compare
    // who gives the task back.
    ASSERT_TRUE(
        Exec("calls = []\n"
             "s.set_target(target)\n"
             "s.add_stage(1, (0, 0, 8, 8))\n"
             "s.shade(lambda: calls.append('done'), True)\n"
             "s.shade(None, True)"));
    EXPECT_EQ(renderer.journal, (TextureJournal{
                                    "shader SetTarget target.png",
                                    "shader AddStage 1 0 0 8 8",
                                    "shader Shade 1 1 target.png",
                                    // The stages and the target went with the first task.
                                    "shader Shade 1 0 null",
                                }));
    ASSERT_EQ(Shader().tasks.size(), 2u);
    RecordingLoadTask& first = Shader().tasks[0];
    RecordingLoadTask& second = Shader().tasks[1];
    // Both tasks are started by the shade call itself, whether or not there is a callback.
    EXPECT_EQ(first.starts, 1);
    EXPECT_EQ(second.starts, 1);
    // Without a callback nobody waits for the task.
    EXPECT_EQ(second.releases, 1);
    // The waiting event still needs this task to learn when it ends, so it must not be released
    // yet.
    EXPECT_EQ(first.releases, 0);
    // The first step finds the task unfinished and must leave the callback alone; only the step
    // after progress becomes 0 calls it.
    harness.game.Step(16.0f);
    EXPECT_EQ(Eval("calls"), "[]");
    first.progress = 0;
    harness.game.Step(16.0f);
    EXPECT_EQ(Eval("calls"), "['done']");
    // Exactly one release, made once the callback's event is done with the task.
    EXPECT_EQ(first.releases, 1);
}

}  // namespace
}  // namespace zubo::python::testing
