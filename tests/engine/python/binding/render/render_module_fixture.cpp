/*
 * Starts the embedded interpreter over a recording renderer and game, and compares script
 * expressions with their expected repr and journalled renderer calls.
 */
#include "tests/engine/python/binding/render/render_module_fixture.h"

#include <Python.h>

#include <string>

#include "tests/engine/python/support/script_eval.h"

namespace zubo::python::testing {

void RenderModuleFixture::SetUp() {
    harness.Publish("IRenderer_1.49", static_cast<render::IRenderer*>(&renderer));
    harness.Publish("IGame_1.31", static_cast<game::IGame*>(&game));
    ASSERT_TRUE(harness.Start());
    // The interpreter's default search path goes on the end of sys.path, so entries already there
    // are searched first.
    const std::string path = Py_GetPath();
    ASSERT_TRUE(Exec("import sys\nsys.path.extend('" + path + "'.split(':'))\nimport render\n"));
    renderer.journal.clear();
}

void RenderModuleFixture::CheckCalls(const std::vector<JournalCase>& cases) {
    for (const JournalCase& c : cases) {
        // Cleared before each case, so an empty expected journal proves that the call never
        // reached the renderer.
        renderer.journal.clear();
        EXPECT_EQ(Eval(c.call), c.result) << c.call;
        EXPECT_EQ(renderer.journal, c.journal) << c.call;
    }
}

// The renderer lets go of the callables the scripts left with it while the interpreter still runs.
void RenderModuleFixture::TearDown() {
    Exec(
        "for name in ('logic', 'post_logic', 'end_of_frame', 'render', 'post_world_render'):\n"
        "    getattr(render, 'set_' + name)(None)\n");
    harness.Shutdown();
}

}  // namespace zubo::python::testing
