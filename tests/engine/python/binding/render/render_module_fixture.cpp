#include "tests/engine/python/binding/render/render_module_fixture.h"

#include "tests/engine/python/support/script_eval.h"

namespace zubo::python::testing {

void RenderModuleFixture::SetUp() {
    harness.Publish("IRenderer_1.49", static_cast<render::IRenderer*>(&renderer));
    harness.Publish("IGame_1.31", static_cast<game::IGame*>(&game));
    ASSERT_TRUE(harness.Start());
    ASSERT_TRUE(Exec("import render"));
    renderer.journal.clear();
}

std::string RenderModuleFixture::Run(const std::string& statement) {
    return Eval("eval(compile(\"\"\"" + statement + "\"\"\", '<test>', 'exec'))");
}

// The renderer lets go of the callables the scripts left with it while the interpreter still runs.
void RenderModuleFixture::TearDown() {
    Exec(
        "for name in ('logic', 'post_logic', 'end_of_frame', 'render', 'post_world_render'):\n"
        "    getattr(render, 'set_' + name)(None)\n");
    harness.Shutdown();
}

}  // namespace zubo::python::testing
