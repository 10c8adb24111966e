/*
 * Publishes the test's interfaces and the game, then starts the host and imports game3d, because
 * what is published has to be there when the host starts.
 */
#include "tests/engine/python/binding/game3d/game3d_fixture.h"

#include <Python.h>

#include "tests/engine/python/support/script_eval.h"

namespace zubo::python::testing {

void Game3dFixture::SetUp() {
    PublishMore();
    harness.Publish("IGame_1.31", static_cast<game::IGame*>(&game));
    ASSERT_TRUE(harness.Start());
    // The interpreter's default path is one string with colons between the folders, so it is split
    // before it is added.
    const std::string path = Py_GetPath();
    ASSERT_TRUE(Exec("import sys\nsys.path.extend('" + path + "'.split(':'))\nimport game3d\nfired = []\n"));
}

}  // namespace zubo::python::testing
