// The dyntex module through the embedded interpreter, with a provider made here.
#include <Python.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/python/binding/dyntex_module.h"
#include "engine/zbdyntex/i_data_provider.h"
#include "tests/engine/python/support/host_harness.h"
#include "tests/engine/python/support/script_eval.h"

namespace zubo::python::testing {
namespace {

// Every answer is a constant, so the tests can compare exact text. Width and height differ, 320
// and 240, so a size tuple with the two swapped would not match.
class FixedProvider final : public dyntex::IDataProvider {
public:
    dyntex::DataProviderTransform GetTransform() override {
        dyntex::DataProviderTransform identity = {};
        // The sixteen floats lie flat, so 0, 5, 10 and 15 are the diagonal of a 4 by 4 matrix; the
        // empty braces above have already made the others zero.
        identity.m[0] = identity.m[5] = identity.m[10] = identity.m[15] = 1.0f;
        return identity;
    }
    uint32_t GetWidth() override { return 320; }
    uint32_t GetHeight() override { return 240; }
    image::PixelFormat GetPixelFormat() override { return image::PixelFormat(); }
    int GetProviderType() override { return 0; }
    bool IsDirty() override { return false; }
};

class DyntexModuleTest : public ::testing::Test {
protected:
    // gtest's ASSERT macros return from the function and cannot be used in a constructor. If the
    // start fails, EXPECT records it and the test body still runs.
    DyntexModuleTest() { EXPECT_TRUE(harness.Start()); }
    ~DyntexModuleTest() override { harness.Shutdown(); }

    // Runs under the interpreter lock.
    template <typename Action>
    auto Locked(Action action) {
        // The result is held across the release, so the action must return a value. This is why
        // callers of the void InitDyntexModule write `InitDyntexModule(), 0`. Python calls made by
        // the test itself need the lock; Exec and Eval are called without it here.
        PyGILState_STATE lock = PyGILState_Ensure();
        auto result = action();
        PyGILState_Release(lock);
        return result;
    }
    // Hands the provider to the scripts as the global name.
    bool Publish(const char* name, std::shared_ptr<dyntex::IDataProvider> provider) {
        return Locked([&] {
            // A null object means that no provider could be made, and Publish then answers false.
            // The dictionary takes its own reference, so after the release below the script's
            // global name is what keeps the object alive. PyImport_AddModule and PyModule_GetDict
            // lend their results, so neither is released.
            PyObject* object = NewDataProvider(std::move(provider));
            const bool stored =
                object != nullptr &&
                PyDict_SetItemString(PyModule_GetDict(PyImport_AddModule("__main__")), name, object) == 0;
            Py_XDECREF(object);
            return stored;
        });
    }
    bool IsProvider(const char* expression) {
        return Locked([&] {
            // An expression that raises gives null, which goes into the check as it is. The
            // pending error is cleared afterwards so that it cannot surface in a later, unrelated
            // Python call.
            PyObject* value = PyRun_String(expression, Py_eval_input, PyModule_GetDict(PyImport_AddModule("__main__")),
                                           PyModule_GetDict(PyImport_AddModule("__main__")));
            const bool answer = IsDataProvider(value);
            Py_XDECREF(value);
            PyErr_Clear();
            return answer;
        });
    }

    HostHarness harness;
};

TEST_F(DyntexModuleTest, TheModuleIsMadeOnceWhoeverAsksFirst) {
    Locked([] { return InitDyntexModule(), 0; });
    ASSERT_TRUE(Exec("import dyntex, sys\nfirst = sys.modules['dyntex']"));
    // `first` still names the module from the first call, so the identity check below fails if the
    // second call puts a new module in its place.
    Locked([] { return InitDyntexModule(), 0; });
    EXPECT_EQ(Eval("sys.modules['dyntex'] is first, dyntex.__doc__"), "(True, 'zubo dyntex module')");
    EXPECT_EQ(Eval("[name for name in dir(dyntex) if not name.startswith('__')]"), "['data_provider']");
    // Eval gives a raised exception back as text in this form, so failures are compared just like
    // values.
    EXPECT_EQ(Eval("dyntex.data_provider()"),
              "<error: exceptions.RuntimeError: Can't init dyntex.data_provider directly!>");
    EXPECT_EQ(Eval("dyntex.data_provider.__doc__.split('\\n')[0], dyntex.data_provider.__doc__.endswith('__init__()')"),
              "('dyntex.data_provider', True)");
    EXPECT_EQ(Eval("dyntex.data_provider.transform.__doc__"), "'(float, float...float) 16 float tuple.\\n'");
}

TEST_F(DyntexModuleTest, AProviderShowsItsTransformAndSize) {
    Locked([] { return InitDyntexModule(), 0; });
    ASSERT_TRUE(Publish("p", std::make_shared<FixedProvider>()));
    EXPECT_EQ(Eval("p.transform"), "(1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0)");
    EXPECT_EQ(Eval("p.size, repr(p), str(p)"), "((320, 240), 'dyntex.data_provider', 'dyntex.data_provider')");
    // The size can be read but not assigned: the script raises and Exec answers false.
    EXPECT_FALSE(Exec("p.size = (1, 2)"));
}

TEST_F(DyntexModuleTest, DerivedTypesPassTheCheckAndOtherObjectsDoNot) {
    Locked([] { return InitDyntexModule(), 0; });
    // The subclass has its own __init__ that never calls the base one, so Sub() succeeds where
    // data_provider() is refused. The instance has the right type but no provider behind it, which
    // is why it passes the check below while its size raises.
    ASSERT_TRUE(Exec("import dyntex\nclass Sub(dyntex.data_provider):\n    def __init__(self): pass\ns = Sub()"));
    EXPECT_TRUE(IsProvider("s"));
    EXPECT_FALSE(IsProvider("object()"));
    EXPECT_FALSE(IsProvider("None"));
    EXPECT_EQ(Eval("s.size"), "<error: exceptions.RuntimeError: dyntex.data_provider holds no provider>");
    // A null object is valid input and gives a null provider.
    EXPECT_FALSE(Locked([] { return GetDataProvider(nullptr) != nullptr; }));
}

// Before any interpreter of the process made the module: a fresh copy of the program asks.
TEST_F(DyntexModuleTest, BeforeTheModuleExistsNothingIsAProvider) {
    // The threadsafe style runs the test program again for the child instead of only forking, so
    // modules made by earlier tests in this process are not there.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child's exit code carries both checks: 0 only if the plain object was refused and no
    // provider could be made. _Exit leaves at once, without destructors or the fixture's shutdown.
    // The empty pattern matches any stderr text, so the printed line serves only to tell which
    // half failed.
    EXPECT_EXIT(
        {
            const bool plainIsNot = Exec("class Plain(object): pass\nq = Plain()") && !IsProvider("q");
            const bool noneMade = !Publish("p", std::make_shared<FixedProvider>());
            std::fprintf(stderr, "plain object refused %d, no provider made %d\n", plainIsNot, noneMade);
            std::_Exit(plainIsNot && noneMade ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(DyntexModuleTest, AnInterpreterStartedAgainMakesItsOwnModule) {
    Locked([] { return InitDyntexModule(), 0; });
    ASSERT_TRUE(Exec("import dyntex"));
    harness.Shutdown();
    ASSERT_TRUE(harness.Start());
    // The new interpreter knows nothing of the module made before the restart; it has to be
    // initialised again before an import can succeed.
    EXPECT_EQ(Eval("__import__('dyntex')"), "<error: exceptions.ImportError: No module named dyntex>");
    Locked([] { return InitDyntexModule(), 0; });
    EXPECT_EQ(Eval("__import__('dyntex').__doc__"), "'zubo dyntex module'");
    ASSERT_TRUE(Publish("p", std::make_shared<FixedProvider>()));
    EXPECT_TRUE(IsProvider("p"));
    // The object must be an instance of the type in the new module, so a type remembered from the
    // first interpreter would fail here.
    EXPECT_EQ(Eval("isinstance(p, __import__('dyntex').data_provider), p.size"), "(True, (320, 240))");
}

TEST_F(DyntexModuleTest, TheProviderOutlivesItsScriptObjectWhileATextureHoldsIt) {
    Locked([] { return InitDyntexModule(), 0; });
    auto provider = std::make_shared<FixedProvider>();
    // The weak pointer watches the provider without owning it. With the move below, the test gives
    // up its own share and the script object becomes the only owner.
    std::weak_ptr<dyntex::IDataProvider> watch = provider;
    ASSERT_TRUE(Publish("p", std::move(provider)));
    // What a dynamic texture keeps of the argument it was given.
    std::shared_ptr<dyntex::IDataProvider> kept = Locked(
        [] { return GetDataProvider(PyDict_GetItemString(PyModule_GetDict(PyImport_AddModule("__main__")), "p")); });
    // Deleting the name drops the last reference to the script object, and with it that object's
    // share. `kept` is now the only owner, so the provider must live until the reset and no
    // longer.
    ASSERT_TRUE(Exec("del p"));
    EXPECT_FALSE(watch.expired());
    kept.reset();
    EXPECT_TRUE(watch.expired());
}

}  // namespace
}  // namespace zubo::python::testing
