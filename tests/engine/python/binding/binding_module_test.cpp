// The lifecycle of game objects and components, run under AddressSanitizer: no operation may
// reach a deleted native object.
#include <gtest/gtest.h>

#include <string>

#include "engine/python/binding/binding_natives.h"
#include "tests/engine/python/support/host_harness.h"
#include "tests/engine/python/support/script_eval.h"

namespace zubo::python::testing {
namespace {

class BindingModuleTest : public ::testing::Test {
protected:
    BindingModuleTest() {
        EXPECT_TRUE(harness.Start());
        EXPECT_TRUE(Exec(R"(
from binding import GameObject, Component, Scene
class A(Component):
    def __init__(self):
        Component.__init__(self)
        self.calls = []
    def update(self):
        self.calls.append('update')
class B(Component):
    pass
class A2(A):
    pass
class Lazy(Component):
    def __init__(self):
        pass
class Needy(Component):
    def update(self, required):
        pass
class Other(object):
    pass
)"));
    }
    ~BindingModuleTest() override { harness.Shutdown(); }

    void ExpectAll(std::initializer_list<std::pair<const char*, const char*>> cases) {
        for (const auto& [expression, result] : cases) {
            EXPECT_EQ(Eval(expression), result) << expression;
        }
    }

    HostHarness harness;
};

TEST_F(BindingModuleTest, TheModuleHoldsItsThreeTypes) {
    ExpectAll({{"[t.__name__ for t in (Component, GameObject, Scene)]", "['Component', 'GameObject', 'Scene']"},
               {"Scene() is not None", "True"},
               {"type('S', (Scene,), {})",
                "<error: exceptions.TypeError: type 'binding.Scene' is not an acceptable base type>"}});
}

TEST_F(BindingModuleTest, ComponentsAreAddedAndFoundByClassOrPosition) {
    ASSERT_TRUE(Exec("g = GameObject()\na = g.add_component(A)\nb = g.add_component(B)\na2 = g.add_component(A2)"));
    ExpectAll({
        {"g.component_count", "3"},
        {"g.get_component(A) is a, g.get_component(A2) is a2, g.get_component(B) is b", "(True, True, True)"},
        {"g.get_component(2) is a2, g.get_component(3), g.get_component(-1)", "(True, None, None)"},
        {"g.get_component(Other)", "None"},
        {"g.get_component('A')", "<error: exceptions.TypeError: bad argument type for built-in operation>"},
        {"a.gameobject is g, Component().gameobject", "(True, None)"},
        {"g.add_component(Other), g.add_component(), g.add_component(None), g.add_component(3)",
         "(None, None, None, None)"},
        {"g.component_count", "3"},
        {"g.add_component(Lazy)",
         "<error: exceptions.RuntimeError: Failed to add component: component is not created.>"},
        {"g.component_count", "3"},
    });
}

TEST_F(BindingModuleTest, MessagesReachEveryComponentWithoutArguments) {
    ASSERT_TRUE(Exec("g = GameObject()\na = g.add_component(A)\nb = g.add_component(B)\na2 = g.add_component(A2)"));
    ExpectAll({
        {"g.send_message('update', 1, 2), a.calls, a2.calls", "(None, ['update'], ['update'])"},
        {"g.send_message('nothing')", "None"},
        {"g.send_message()", "<error: exceptions.TypeError: send_message: the message name must be a str>"},
    });
    ASSERT_TRUE(Exec("n = g.add_component(Needy)\nlast = g.add_component(A)"));
    const std::string result = Eval("g.send_message('update')");
    EXPECT_EQ(result.find("<error: exceptions.TypeError: update() takes exactly 2 arguments"), 0u) << result;
    EXPECT_EQ(Eval("a.calls, last.calls"), "(['update', 'update'], [])");
}

TEST_F(BindingModuleTest, DestroyedObjectsRefuseEveryOperation) {
    ASSERT_TRUE(Exec("g = GameObject()\na = g.add_component(A)\ng.destroy()"));
    ExpectAll({
        {"g.add_component(A)", "<error: exceptions.RuntimeError: Invalid self!>"},
        {"g.get_component(0)", "<error: exceptions.RuntimeError: Invalid self!>"},
        {"g.send_message('update')", "<error: exceptions.RuntimeError: Invalid self!>"},
        {"g.destroy()", "<error: exceptions.RuntimeError: Invalid self!>"},
        {"g.component_count", "<error: exceptions.RuntimeError: Invalid self object!>"},
        {"a.gameobject", "<error: exceptions.RuntimeError: Invalid self object!>"},
        {"a.destroy()", "<error: exceptions.RuntimeError: Invalid self!>"},
    });
}

TEST_F(BindingModuleTest, AComponentDestroyedAloneLeavesItsList) {
    ASSERT_TRUE(Exec("g = GameObject()\na = g.add_component(A)\nb = g.add_component(B)\na.destroy()"));
    ExpectAll({
        {"g.component_count, g.get_component(0) is b, g.get_component(A)", "(1, True, None)"},
        {"g.send_message('update')", "None"},
        {"a.gameobject", "<error: exceptions.RuntimeError: Invalid self object!>"},
    });
    // Dropping every script reference ends the component's script object as well.
    ASSERT_TRUE(Exec("import _weakref\nw = _weakref.ref(b)\nb.destroy()\ndel b"));
    ExpectAll({{"w(), g.component_count", "(None, 0)"}, {"g.destroy()", "None"}});
}

TEST_F(BindingModuleTest, AComponentWhoseScriptObjectWasReplacedAnswersNone) {
    ASSERT_TRUE(Exec("g = GameObject()\na = g.add_component(A)\nComponent.__init__(a)"));
    ExpectAll({
        {"g.component_count, g.get_component(0), g.get_component(A)", "(1, None, None)"},
        {"g.send_message('update'), a.calls", "(None, [])"},
        {"a.gameobject", "None"},
        {"g.destroy(), a.gameobject", "(None, None)"},
    });
}

TEST_F(BindingModuleTest, HandlersMayDestroyWhatTheyIterate) {
    ASSERT_TRUE(Exec(R"(
class Killer(Component):
    def update(self):
        self.gameobject.destroy()
class SelfKiller(Component):
    def update(self):
        self.destroy()
g = GameObject()
g.add_component(SelfKiller)
a = g.add_component(A)
g.add_component(Killer)
b = g.add_component(A)
)"));
    ExpectAll({{"g.send_message('update'), a.calls, b.calls", "(None, ['update'], [])"},
               {"g.component_count", "<error: exceptions.RuntimeError: Invalid self object!>"}});
    ASSERT_TRUE(Exec(R"(
h = GameObject()
class Destroyer(Component):
    def __init__(self):
        Component.__init__(self)
        h.destroy()
)"));
    EXPECT_EQ(Eval("h.add_component(Destroyer)"), "<error: exceptions.RuntimeError: Invalid self!>");
}

TEST_F(BindingModuleTest, ScriptObjectsEndWithoutTheirNativeObjects) {
    ASSERT_TRUE(Exec(R"(
import _weakref, gc
g = GameObject()
g.extra = 5
a = g.add_component(A)
wg = _weakref.ref(g)
del g
gc.collect()
)"));
    ExpectAll({{"wg(), a.gameobject", "(None, None)"}, {"Scene().__class__.__name__", "'Scene'"}});
}

}  // namespace
}  // namespace zubo::python::testing

namespace zubo::binding {
namespace {

// The list grows by at least four entries, to a multiple of four.
TEST(GameObjectListTest, CapacityGrowsInStepsOfFour) {
    GameObject object;
    const struct {
        size_t count;
        size_t capacity;
    } steps[] = {{1, 4}, {3, 4}, {4, 4}, {5, 8}, {9, 12}};
    for (const auto& step : steps) {
        while (object.Count() < step.count) {
            auto* component = new Component();
            component->owner = &object;
            object.Append(component);
        }
        EXPECT_EQ(object.Capacity(), step.capacity) << step.count;
    }
}

}  // namespace
}  // namespace zubo::binding
