/*
 * Checks the script sandbox from C++ against a live interpreter: records are registered on Python
 * objects, mostly in the module guarded, Enter switches the guards on, small scripts try them out,
 * and Leave puts the originals back. A new harness starts the interpreter for each test, but the
 * sandbox is one object for the whole process, so its switches and records are reset around each
 * test. Results are read from the text Eval returns, from counts of log lines and from the pending
 * Python exception.
 */
#include <Python.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/python/i_sandbox.h"
#include "engine/python/python.h"
#include "engine/python/sandbox/sandbox.h"
#include "tests/engine/python/support/host_harness.h"
#include "tests/engine/python/support/script_eval.h"
#include "tests/support/command_output.h"

namespace zubo::python::testing {
namespace {

class SandboxTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness.files.SetDiskRoot(ZUBO_SANDBOX_SCRIPTS);
        ASSERT_TRUE(harness.Start());
        ASSERT_TRUE(
            Exec(std::string("import sys\nsys.path.extend('") + Py_GetPath() + "'.split(':'))\nimport guarded"));
        sandbox.SetCallsAllowed(false);
        sandbox.SetTrackInstances(false);
    }
    // Clear comes before Shutdown because records can hold Python objects, which need a live
    // interpreter to be released. The last test has already shut down when this runs, so the calls
    // also have to work after that.
    void TearDown() override {
        sandbox.Clear();
        sandbox.SetCallsAllowed(false);
        sandbox.SetTrackInstances(false);
        harness.Shutdown();
    }

    size_t Lines(const std::string& text) { return harness.log.Count(text); }
    // The pending exception as "Type: message", cleared.
    std::string TakeError() {
        PyObject* type = nullptr;
        PyObject* value = nullptr;
        PyObject* traceback = nullptr;
        PyErr_Fetch(&type, &value, &traceback);
        // C code may set an exception with a bare string as its value; normalizing makes it a real
        // exception object before str() is taken. With no pending error the result is empty.
        PyErr_NormalizeException(&type, &value, &traceback);
        std::string text;
        if (type != nullptr) {
            text = reinterpret_cast<PyTypeObject*>(type)->tp_name;
            PyObject* shown = PyObject_Str(value);
            text += std::string(": ") + (shown != nullptr ? PyString_AsString(shown) : "");
            Py_XDECREF(shown);
        }
        Py_XDECREF(type);
        Py_XDECREF(value);
        Py_XDECREF(traceback);
        return text;
    }

    HostHarness harness;
    Sandbox& sandbox = Sandbox::Instance();
};

TEST_F(SandboxTest, TheModulePublishesTheSandbox) {
    EXPECT_EQ(harness.registry.GetInterface("ISandbox_1.0"), static_cast<ISandbox*>(&sandbox));
}

// Refused calls log a line and change nothing. The closing call matters most: had the second Enter
// wrapped the guard again, Leave would have put a guard back and launch would not run.
TEST_F(SandboxTest, EnteringTwiceAndLeavingOutside) {
    sandbox.AddProtector("guarded", "launch", ISandbox::kGlobalFunction);
    EXPECT_FALSE(sandbox.Leave());
    EXPECT_EQ(Lines("sandbox -- not yet entered sand box!"), 1u);
    ASSERT_TRUE(sandbox.Enter());
    EXPECT_FALSE(sandbox.Enter());
    EXPECT_EQ(Lines("sandbox -- already entered sand box!"), 1u);
    EXPECT_TRUE(sandbox.IsEntered());
    EXPECT_TRUE(sandbox.Leave());
    EXPECT_FALSE(sandbox.IsEntered());
    EXPECT_EQ(Eval("guarded.launch(1)"), "('launched', (1,), [])");
}

// Six records are accepted, one per kind, and repeats are turned down. Keel.steer is refused after
// keel.steer, though one names the class and the other the instance. The id taken at the start
// shows that registering alone does not replace launch.
TEST_F(SandboxTest, RegistrationsAreCheckedOncePerOwner) {
    const std::string original = Eval("id(guarded.launch)");
    sandbox.AddProtector("guarded", "launch", ISandbox::kGlobalFunction);
    sandbox.AddProtector("guarded", "launch", ISandbox::kGlobalFunction);
    EXPECT_EQ(sandbox.GetRecordCount(), 1u);
    EXPECT_EQ(Lines("sandbox -- global function named 'launch' already registered!"), 1u);
    sandbox.AddProtector("guarded", "Ship.fire", ISandbox::kClassFunction);
    sandbox.AddProtector("guarded", "Ship.fire", ISandbox::kClassFunction);
    EXPECT_EQ(Lines("sandbox -- class function named 'fire' already registered as class function!"), 1u);
    sandbox.AddProtector("guarded", "keel.steer", ISandbox::kInstanceFunction);
    sandbox.AddProtector("guarded", "keel.steer", ISandbox::kInstanceFunction);
    EXPECT_EQ(Lines("sandbox -- instance function named 'steer' already registered as instance function!"), 1u);
    sandbox.AddProtector("guarded", "Keel.steer", ISandbox::kClassFunction);
    EXPECT_EQ(Lines("sandbox -- class function named 'steer' already registered as instance function!"), 1u);
    sandbox.AddProtector("guarded", "Ship.make", ISandbox::kStaticMethod);
    sandbox.AddProtector("guarded", "Ship.make", ISandbox::kStaticMethod);
    EXPECT_EQ(Lines("sandbox -- static method named 'make' already registered!"), 1u);
    sandbox.AddProtector("guarded", "Ship.kind", ISandbox::kClassMethod);
    sandbox.AddProtector("guarded", "Ship.kind", ISandbox::kClassMethod);
    EXPECT_EQ(Lines("sandbox -- class method named 'kind' already registered!"), 1u);
    sandbox.AddProtector("guarded", "level", ISandbox::kGlobalVariable);
    sandbox.AddProtector("guarded", "level", ISandbox::kGlobalVariable);
    EXPECT_EQ(Lines("sandbox -- global variable named 'level' already registered!"), 1u);
    EXPECT_EQ(sandbox.GetRecordCount(), 6u);
    sandbox.AddProtector("guarded", "launch", 6);
    sandbox.AddSetter("guarded", "launch", -1, 0, nullptr);
    EXPECT_EQ(Lines("sandbox -- inject protector record failed!"), 1u);
    EXPECT_EQ(Lines("sandbox -- inject setter record failed!"), 1u);
    sandbox.AddProtector("no_such_module", "launch", ISandbox::kGlobalFunction);
    EXPECT_EQ(Lines("sandbox -- module named 'no_such_module' is not exist!"), 1u);
    sandbox.AddProtector("guarded", "Nothing.launch", ISandbox::kGlobalFunction);
    EXPECT_EQ(Lines("sandbox -- class object or instance object named 'Nothing' is not exist!"), 1u);
    // The module itself became the owner, where launch is already registered.
    EXPECT_EQ(Lines("sandbox -- global function named 'launch' already registered!"), 2u);
    EXPECT_EQ(sandbox.GetRecordCount(), 6u);
    EXPECT_EQ(Eval("id(guarded.launch)"), original);
}

// A refused call gives None and a log line, not an exception. The switch is read at call time, so
// turning it on after Enter lets the same guard pass its arguments through. Leave has to put back
// the very same object.
TEST_F(SandboxTest, AProtectedFunctionRefusesUntilCallsAreAllowed) {
    ASSERT_TRUE(Exec("original = guarded.launch"));
    sandbox.AddProtector("guarded", "launch", ISandbox::kGlobalFunction);
    ASSERT_TRUE(sandbox.Enter());
    EXPECT_EQ(Eval("guarded.launch(1, k=2)"), "None");
    EXPECT_EQ(Lines("Users are not supposed to invoke this function 'launch'!"), 1u);
    EXPECT_EQ(Eval("guarded.launch.__name__"), "'launch'");
    sandbox.SetCallsAllowed(true);
    EXPECT_EQ(Eval("guarded.launch(1, k=2)"), "('launched', (1,), [('k', 2)])");
    ASSERT_TRUE(sandbox.Leave());
    EXPECT_EQ(Eval("guarded.launch is original"), "True");
}

// A script can hold the guard longer than the record behind it. Calling it then has to raise an
// error instead of reaching for a record that Clear removed. Clear also gives launch back without
// a Leave.
TEST_F(SandboxTest, AReplacementOutlivingItsRecordFailsCleanly) {
    sandbox.AddProtector("guarded", "launch", ISandbox::kGlobalFunction);
    ASSERT_TRUE(sandbox.Enter());
    ASSERT_TRUE(Exec("kept = guarded.launch"));
    sandbox.Clear();
    EXPECT_EQ(Eval("kept()"), "<error: exceptions.RuntimeError: the sandbox record of this function is gone>");
    EXPECT_EQ(Eval("guarded.launch(3)"), "('launched', (3,), [])");
}

// The getter's value is captured at the first call of the setter. The volume starts at 5, the
// calls set 8 and 9, and Leave calls the setter with 5. Capturing at the second call too would
// have restored 8.
TEST_F(SandboxTest, ASetterCapturesOnceAndWritesBackOnLeave) {
    sandbox.AddNamedSetter("guarded", "set_volume", ISandbox::kGlobalFunction, 0, "get_volume");
    ASSERT_TRUE(sandbox.Enter());
    EXPECT_EQ(Eval("guarded.set_volume(8)"), "'volume 8'");
    EXPECT_EQ(Eval("guarded.set_volume(9)"), "'volume 9'");
    ASSERT_TRUE(sandbox.Leave());
    EXPECT_EQ(Eval("guarded.calls"), "[('set_volume', 8), ('set_volume', 9), ('set_volume', 5)]");
    EXPECT_EQ(Eval("guarded.volume"), "[5]");
}

// The getter returns (0, 0), and Leave spreads it into two arguments rather than passing one
// tuple.
TEST_F(SandboxTest, ASetterOfSeveralValuesTakesTheCapturedTuple) {
    PyObject* getter = Python::Instance().LocateObject("guarded", "get_position");
    ASSERT_NE(getter, nullptr);
    sandbox.AddSetter("guarded", "set_position", ISandbox::kGlobalFunction, 0, getter);
    // Released straight after registering, so the record has to hold a reference of its own.
    Py_XDECREF(getter);
    ASSERT_TRUE(sandbox.Enter());
    ASSERT_TRUE(Exec("guarded.set_position(4, 7)"));
    ASSERT_TRUE(sandbox.Leave());
    EXPECT_EQ(Eval("guarded.position"), "[(0, 0)]");
}

// The fourth argument, 1, makes the setter read-only. The empty call list shows that the original
// was not called, neither for the 8 nor for a write-back on Leave.
TEST_F(SandboxTest, AReadOnlySetterRefuses) {
    sandbox.AddNamedSetter("guarded", "set_volume", ISandbox::kGlobalFunction, 1, "get_volume");
    ASSERT_TRUE(sandbox.Enter());
    EXPECT_EQ(Eval("guarded.set_volume(8)"), "None");
    EXPECT_EQ(Lines("Function 'set_volume' is read-only!"), 1u);
    ASSERT_TRUE(sandbox.Leave());
    EXPECT_EQ(Eval("guarded.calls"), "[]");
}

// fire is defined in the class, so the guard goes into the dictionary of this one ship, and
// another Ship keeps working. Restoring has to delete that entry, not store the class function in
// it. For keel.steer, 'north' is captured before 'east' is set.
TEST_F(SandboxTest, AnInstanceFunctionOnlyInTheClassIsDeletedOnRestore) {
    sandbox.AddProtector("guarded", "ship.fire", ISandbox::kInstanceFunction);
    sandbox.AddNamedSetter("guarded", "keel.steer", ISandbox::kInstanceFunction, 0, "heading");
    ASSERT_TRUE(sandbox.Enter());
    EXPECT_EQ(Eval("'fire' in guarded.ship.__dict__"), "True");
    EXPECT_EQ(Eval("guarded.ship.fire(2)"), "None");
    EXPECT_EQ(Eval("guarded.Ship().fire(2)"), "'fire 2'");
    ASSERT_TRUE(Exec("guarded.keel.steer('east')"));
    ASSERT_TRUE(sandbox.Leave());
    EXPECT_EQ(Eval("'fire' in guarded.ship.__dict__"), "False");
    EXPECT_EQ(Eval("guarded.ship.fire(2)"), "'fire 2'");
    EXPECT_EQ(Eval("guarded.calls"), "[('steer', 'east'), ('steer', 'north')]");
}

TEST_F(SandboxTest, ClassFunctionsAreReplacedAndGivenBackExactly) {
    // Read through __dict__ because Python 2 builds a new unbound method each time a function is
    // read as an attribute of its class, so an 'is' test on the attribute would fail.
    ASSERT_TRUE(Exec("fire = guarded.Ship.__dict__['fire']"));
    sandbox.AddProtector("guarded", "Ship.fire", ISandbox::kClassFunction);
    sandbox.AddNamedSetter("guarded", "Ship.set_speed", ISandbox::kClassFunction, 0, "get_speed");
    ASSERT_TRUE(sandbox.Enter());
    EXPECT_EQ(Eval("guarded.Ship().fire(1)"), "None");
    sandbox.SetCallsAllowed(true);
    EXPECT_EQ(Eval("guarded.Ship().fire(1)"), "'fire 1'");
    // The value is captured from the instance the setter is called on: fast starts at speed 1, is
    // set to 9 and 12, and gets 1 back on Leave.
    ASSERT_TRUE(Exec("fast = guarded.Ship()\nfast.set_speed(9)\nfast.set_speed(12)"));
    ASSERT_TRUE(sandbox.Leave());
    EXPECT_EQ(Eval("guarded.Ship.__dict__['fire'] is fire"), "True");
    EXPECT_EQ(Eval("fast.speed"), "1");
    EXPECT_EQ(Eval("guarded.calls"), "[('set_speed', 9), ('set_speed', 12), ('set_speed', 1)]");
}

// A class method still gets its class through the guard, hence 'Ship' in the result even when
// called on an instance. Leave has to restore the descriptor objects: a bare function in the class
// would become an ordinary method.
TEST_F(SandboxTest, StaticAndClassMethodsKeepTheirDescriptors) {
    sandbox.AddProtector("guarded", "Ship.make", ISandbox::kStaticMethod);
    sandbox.AddProtector("guarded", "Ship.kind", ISandbox::kClassMethod);
    ASSERT_TRUE(sandbox.Enter());
    EXPECT_EQ(Eval("guarded.Ship.make(1)"), "None");
    EXPECT_EQ(Eval("guarded.ship.kind(2)"), "None");
    sandbox.SetCallsAllowed(true);
    EXPECT_EQ(Eval("guarded.Ship.make(1)"), "'made 1'");
    EXPECT_EQ(Eval("guarded.ship.kind(2)"), "('Ship', 2)");
    ASSERT_TRUE(sandbox.Leave());
    EXPECT_EQ(Eval("type(guarded.Ship.__dict__['make']).__name__"), "'staticmethod'");
    EXPECT_EQ(Eval("type(guarded.Ship.__dict__['kind']).__name__"), "'classmethod'");
}

// With no getter there is nothing to capture or write back. The read-only setter still refuses,
// while the other passes its call through although calls are not allowed.
TEST_F(SandboxTest, StaticAndClassMethodSetters) {
    sandbox.AddNamedSetter("guarded", "Ship.make", ISandbox::kStaticMethod, 1, nullptr);
    sandbox.AddSetter("guarded", "Ship.kind", ISandbox::kClassMethod, 0, nullptr);
    ASSERT_TRUE(sandbox.Enter());
    EXPECT_EQ(Eval("guarded.Ship.make(1)"), "None");
    EXPECT_EQ(Lines("Function 'make' is read-only!"), 1u);
    EXPECT_EQ(Eval("guarded.Ship.kind(4)"), "('Ship', 4)");
    ASSERT_TRUE(sandbox.Leave());
    EXPECT_EQ(Eval("guarded.Ship.make(1)"), "'made 1'");
    EXPECT_EQ(Eval("type(guarded.Ship.__dict__['kind']).__name__"), "'classmethod'");
}

// Whether an object fits its kind is checked in Enter, not on registration. launch is installed
// first, then Ship.fire fails as it is no static method, so launch has to be given back before
// Enter returns false.
TEST_F(SandboxTest, AFailedEnterTakesBackWhatItInstalled) {
    sandbox.AddProtector("guarded", "launch", ISandbox::kGlobalFunction);
    sandbox.AddProtector("guarded", "Ship.fire", ISandbox::kStaticMethod);
    EXPECT_FALSE(sandbox.Enter());
    EXPECT_EQ(Lines("sandbox -- 'fire' enters sand box failed!"), 1u);
    EXPECT_EQ(TakeError(), "exceptions.AttributeError: 'fire' is not a staticmethod in guarded.Ship!");
    EXPECT_FALSE(sandbox.IsEntered());
    EXPECT_EQ(Eval("guarded.launch(1)"), "('launched', (1,), [])");
    sandbox.Clear();
    sandbox.AddProtector("guarded", "Ship.make", ISandbox::kClassFunction);
    sandbox.AddProtector("guarded", "ship.speed", ISandbox::kInstanceFunction);
    sandbox.AddProtector("guarded", "missing", ISandbox::kGlobalFunction);
    EXPECT_FALSE(sandbox.Enter());
    EXPECT_EQ(TakeError(), "exceptions.AttributeError: 'make' is not a class function in guarded.Ship!");
    sandbox.Clear();
    sandbox.AddProtector("guarded", "ship.speed", ISandbox::kInstanceFunction);
    EXPECT_FALSE(sandbox.Enter());
    EXPECT_EQ(TakeError(), "exceptions.AttributeError: 'speed' is not an instance function!");
    sandbox.Clear();
    sandbox.AddProtector("guarded", "missing", ISandbox::kGlobalFunction);
    EXPECT_FALSE(sandbox.Enter());
    EXPECT_EQ(TakeError(), "exceptions.AttributeError: GetAttr: can not find attribute\\function\\method 'missing'");
}

// The guarded way to set the variable is a function in sys.__dict__ under 'level/setterhook'.
// Calling it without arguments logs a parse failure even while calls are refused. Once allowed, it
// sets level to 7; Leave brings back 3 and removes the hook.
TEST_F(SandboxTest, GlobalVariablesChangeOnlyThroughTheirHook) {
    sandbox.AddProtector("guarded", "level", ISandbox::kGlobalVariable);
    ASSERT_TRUE(sandbox.Enter());
    ASSERT_TRUE(Exec("hook = sys.__dict__['level/setterhook']"));
    EXPECT_EQ(Eval("hook(7)"), "None");
    EXPECT_EQ(Lines("Users are not supposed to invoke this variable 'level'!"), 1u);
    EXPECT_EQ(Eval("hook()"), "None");
    EXPECT_EQ(Lines("Global variable 'level' parse args failed!"), 1u);
    sandbox.SetCallsAllowed(true);
    EXPECT_EQ(Eval("hook(7)"), "0");
    EXPECT_EQ(Eval("guarded.level"), "7");
    ASSERT_TRUE(sandbox.Leave());
    EXPECT_EQ(Eval("guarded.level"), "3");
    EXPECT_EQ(Eval("'level/setterhook' in sys.__dict__"), "False");
}

TEST_F(SandboxTest, AReadOnlyVariableSetterAndATakenHook) {
    sandbox.AddSetter("guarded", "level", ISandbox::kGlobalVariable, 1, nullptr);
    ASSERT_TRUE(sandbox.Enter());
    EXPECT_EQ(Eval("sys.__dict__['level/setterhook'](9)"), "None");
    EXPECT_EQ(Lines("Global variable 'level' is read-only!"), 1u);
    ASSERT_TRUE(sandbox.Leave());
    sandbox.Clear();
    // A None under the hook's name counts as taken, so what matters is the key and not a usable
    // value.
    ASSERT_TRUE(Exec("sys.__dict__['level/setterhook'] = None"));
    sandbox.AddProtector("guarded", "level", ISandbox::kGlobalVariable);
    EXPECT_FALSE(sandbox.Enter());
    EXPECT_EQ(Lines("Global variable 'level' already hooked!"), 1u);
    PyErr_Clear();
}

TEST_F(SandboxTest, AProtectedDictionaryIsReadOnly) {
    sandbox.ProtectDict("guarded", "settings");
    EXPECT_EQ(sandbox.GetRecordCount(), 0u);
    sandbox.ProtectDict("guarded", "config");
    ASSERT_EQ(sandbox.GetRecordCount(), 1u);
    ASSERT_TRUE(sandbox.Enter());
    // Item syntax, dict methods and a direct call through the dict type enter by different routes,
    // so each needs its own refusal.
    const char* refusals[] = {"c['x'] = 1",
                              "del c['a']",
                              "c.setdefault('x', 1)",
                              "c.pop('a')",
                              "c.popitem()",
                              "c.update(x=1)",
                              "c.clear()",
                              "c.__setitem__('x', 1)",
                              "dict.__delitem__(c, 'a')"};
    ASSERT_TRUE(Exec("c = guarded.config"));
    for (const char* refusal : refusals) {
        EXPECT_FALSE(Exec(refusal)) << refusal;
    }
    EXPECT_EQ(Lines("RuntimeError: Dict 'config' is read-only!"), std::size(refusals));
    EXPECT_EQ(Eval("c"), "{'a': 1}");
    // The guard sits in the dict type shared by the whole interpreter, so other dictionaries have
    // to stay writable.
    ASSERT_TRUE(Exec("other = {}\nother['x'] = 1\nother.update(y=2)"));
    EXPECT_EQ(Eval("sorted(other.items())"), "[('x', 1), ('y', 2)]");
    sandbox.SetCallsAllowed(true);
    ASSERT_TRUE(Exec("c['x'] = 2"));
    ASSERT_TRUE(sandbox.Leave());
}

// ProtectDict changes a slot of PyDict_Type at registration, before Enter, and that type serves
// the whole process. Clear has to put the old pointer back, or later tests would run on a changed
// type.
TEST_F(SandboxTest, TheDictEntryPointsComeBackWithTheLastProtector) {
    const auto assign = PyDict_Type.tp_as_mapping->mp_ass_subscript;
    sandbox.ProtectDict("guarded", "config");
    EXPECT_NE(PyDict_Type.tp_as_mapping->mp_ass_subscript, assign);
    sandbox.Clear();
    EXPECT_EQ(PyDict_Type.tp_as_mapping->mp_ass_subscript, assign);
    ASSERT_TRUE(Exec("guarded.config.__setitem__('b', 2)\nguarded.config.clear()"));
    const auto item = PyList_Type.tp_as_sequence->sq_ass_item;
    sandbox.ProtectList("guarded", "items");
    sandbox.Clear();
    EXPECT_EQ(PyList_Type.tp_as_sequence->sq_ass_item, item);
}

TEST_F(SandboxTest, AProtectedListIsReadOnly) {
    sandbox.ProtectList("guarded", "items");
    ASSERT_TRUE(sandbox.Enter());
    ASSERT_TRUE(Exec("l = guarded.items"));
    const char* refusals[] = {
        "l[0] = 9",    "del l[0]",    "l[0:1] = [7]",   "del l[0:1]",          "l += [4]",
        "l *= 2",      "l.append(4)", "l.insert(0, 1)", "l.extend([5])",       "l.pop()",
        "l.remove(1)", "l.reverse()", "l.sort()",       "l.__setitem__(0, 5)", "list.__setslice__(l, 0, 1, [])"};
    for (const char* refusal : refusals) {
        EXPECT_FALSE(Exec(refusal)) << refusal;
    }
    EXPECT_EQ(Lines("RuntimeError: List 'items' is read-only!"), std::size(refusals));
    EXPECT_EQ(Eval("l"), "[1, 2, 3]");
    ASSERT_TRUE(sandbox.Leave());
}

// With calls allowed, the guarded containers must act like stock ones. The same script runs here
// and in the system's Python 2.7, and the two outputs have to match. The count of 3000 lines rules
// out a match of two empty texts.
TEST_F(SandboxTest, WithCallsAllowedContainersBehaveAsStockPython) {
    ASSERT_TRUE(Exec("import types\nbox = types.ModuleType('box')\nbox.d = {}\nbox.l = []\nsys.modules['box'] = box"));
    sandbox.ProtectDict("box", "d");
    sandbox.ProtectList("box", "l");
    sandbox.SetCallsAllowed(true);
    ASSERT_TRUE(sandbox.Enter());
    ASSERT_TRUE(
        Exec("import container_operations\nout = []\n"
             "container_operations.run(box.d, box.l, out.append)\ntext = ''.join(out)"));
    ASSERT_TRUE(sandbox.Leave());
    const std::string embedded = Eval("text");
    const zubo::testing::CommandResult python =
        zubo::testing::RunShell("/usr/bin/python2.7 " ZUBO_SANDBOX_SCRIPTS "/container_operations.py");
    ASSERT_EQ(python.status, 0);
    const std::string& stock = python.output;
    // The output goes into a triple-quoted literal, so it must hold no triple quotes and no
    // backslashes, which Python would read as escapes.
    ASSERT_TRUE(Exec("stock = " + std::string("'''") + stock + "'''"));
    EXPECT_EQ(Eval("text == stock"), "True");
    EXPECT_EQ(Eval("text.count('\\n')"), "3000");
}

// A refused import looks just like a missing module, also for one that is already loaded.
// container_operations staying out of sys.modules shows that its code was not run.
TEST_F(SandboxTest, AProtectedImportIsRefusedAlsoWhenBuiltInOrLoaded) {
    sandbox.ProtectImport("binascii");
    sandbox.ProtectImport("guarded");
    sandbox.ProtectImport("container_operations");
    ASSERT_TRUE(sandbox.Enter());
    EXPECT_EQ(Eval("__import__('binascii')"), "<error: exceptions.ImportError: No module named binascii>");
    EXPECT_EQ(Eval("__import__('guarded')"), "<error: exceptions.ImportError: No module named guarded>");
    EXPECT_FALSE(Exec("import container_operations"));
    EXPECT_EQ(Eval("'container_operations' in sys.modules"), "False");
    EXPECT_TRUE(Exec("import json"));
    sandbox.SetCallsAllowed(true);
    EXPECT_TRUE(Exec("import container_operations, binascii"));
    ASSERT_TRUE(sandbox.Leave());
    // Taken after Leave and still different from the __import__ that Clear brings back: the import
    // guard stays in place until the records go.
    ASSERT_TRUE(Exec("saved_import = __import__"));
    sandbox.Clear();
    EXPECT_EQ(Eval("__import__ is saved_import"), "False");
    EXPECT_EQ(Eval("type(__import__).__name__"), "'builtin_function_or_method'");
    sandbox.SetCallsAllowed(false);
    EXPECT_TRUE(Exec("import binascii"));
}

// Three objects are made (b, a and gone) and one is deleted, so Leave finds two and destroys them.
// An object made after Leave is no longer tracked, so the count of added lines stays at 3.
TEST_F(SandboxTest, AnObjectCleanerDestroysWhatIsLeft) {
    sandbox.AddObjectCleaner("guarded", "Tracked");
    sandbox.AddObjectCleaner("guarded", "settings");
    ASSERT_EQ(sandbox.GetRecordCount(), 1u);
    sandbox.SetTrackInstances(true);
    ASSERT_TRUE(sandbox.Enter());
    // b is held only by a: a's destroy() frees it while the walk still has it to do.
    ASSERT_TRUE(Exec("a = guarded.Tracked('a', guarded.Tracked('b'))\ngone = guarded.Tracked('gone')\ndel gone"));
    EXPECT_EQ(Lines("AddObject [Tracked]"), 3u);
    EXPECT_EQ(Lines("RemoveObject [Tracked]"), 1u);
    ASSERT_TRUE(sandbox.Leave());
    EXPECT_EQ(Lines("OnExit [Tracked]. remain 2 objects"), 1u);
    EXPECT_EQ(Eval("sorted(guarded.Tracked.destroyed)"), "['a', 'b']");
    ASSERT_TRUE(Exec("c = guarded.Tracked('c')"));
    EXPECT_EQ(Lines("AddObject [Tracked]"), 3u);
    EXPECT_EQ(Eval("c.name"), "'c'");
}

// Shutting down while entered has to leave the sandbox and drop its records, since the sandbox
// object lives on after the interpreter.
TEST_F(SandboxTest, TheHostLeavesTheSandboxAtRelease) {
    sandbox.AddProtector("guarded", "launch", ISandbox::kGlobalFunction);
    ASSERT_TRUE(sandbox.Enter());
    harness.Shutdown();
    EXPECT_FALSE(sandbox.IsEntered());
    EXPECT_EQ(sandbox.GetRecordCount(), 0u);
}

}  // namespace
}  // namespace zubo::python::testing
