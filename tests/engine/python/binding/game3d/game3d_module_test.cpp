/*
 * Checks the shape of the game3d module as a script sees it: its document string, its types, the
 * number of constants and functions, and a sample of constant values. The tests need no extra
 * interfaces and so use the plain fixture under another name. The counts cover the whole module,
 * so adding or removing an entry means changing the number here.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/engine/python/binding/game3d/game3d_fixture.h"
#include "tests/engine/python/support/script_eval.h"

namespace zubo::python::testing {
namespace {

using Game3dModuleTest = Game3dFixture;

TEST_F(Game3dModuleTest, TheHostCreatesTheModuleWithItsDocumentAndTypes) {
    EXPECT_EQ(Eval("game3d.__doc__"), "'Module game3d.'");
    EXPECT_EQ(Eval("(repr(game3d.shared_object), repr(game3d.async_task))"),
              "(\"<type 'game3d.shared_object'>\", \"<type 'game3d.async_task'>\")");
    // The import would not be enough to show that the host made the module itself, so the log is
    // searched for the line that says otherwise.
    for (const auto& line : harness.log.Lines()) {
        EXPECT_EQ(line.text.find("game3d is not built in"), std::string::npos) << line.text;
    }
}

TEST_F(Game3dModuleTest, EightyEightIntegerConstants) {
    // Names such as GT_Taps contain small letters and fail isupper(), so the prefix is tested as
    // well.
    EXPECT_EQ(Eval("len([n for n in dir(game3d) if n.isupper() or n.startswith('GT_')])"), "88");
    // The comparison is with the exact type, so a bool or a long would fail although it prints
    // much the same.
    EXPECT_EQ(Eval("all(type(getattr(game3d, n)) is int for n in dir(game3d) if n.isupper())"), "True");
}

TEST_F(Game3dModuleTest, EveryFunctionIsThere) {
    // get_engine_version is listed twice and counts once.
    EXPECT_EQ(Eval("len([n for n in dir(game3d) if type(getattr(game3d, n)).__name__ == "
                   "'builtin_function_or_method'])"),
              "244");
}

// The sample takes in zero, a negative value and names whose numbers are easily swapped, such as
// WINDOW_TYPE_NORMAL with 1 and WINDOW_TYPE_FULLSCREEN with 0.
TEST_F(Game3dModuleTest, ConstantsKeepTheirEdgeValues) {
    const struct {
        const char* name;
        const char* value;
    } cases[] = {
        {"WINDOW_TYPE_NORMAL", "1"},
        {"WINDOW_TYPE_FULLSCREEN", "0"},
        {"NETWORK_UNAVAILABLE", "-1"},
        {"SM_SHOW_ALL", "1"},
        {"SM_NO_SCALE", "0"},
        {"AVK_MENU", "82"},
        {"GT_Taps", "3"},
        {"DEVICE_GL", "2"},
        {"ENCODING_CP936", "9"},
        {"PICK_IMAGE_FAIL", "7"},
        {"VM_CUSTUM_SIZE", "1"},
        {"STATE_FAILED", "3"},
        {"SHARED_OBJECT_STATE_LOADED", "2"},
        {"PICK_IMAGE_SAVE_MODE_STRETCH", "5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Eval(std::string("game3d.") + c.name), c.value) << c.name;
    }
}

}  // namespace
}  // namespace zubo::python::testing
