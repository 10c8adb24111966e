// The social module in the embedded interpreter: the channel over the platform SDK's fake, or
// over no SDK, and the listener's events. The scripts reach the test through the module
// _social_test: pump() runs the SDK's update (which delivers its queued events), journal() and
// clear() read and forget the SDK's calls, event(name, *args) calls one listener operation (None
// for a null text), count(text) counts the log's lines holding the text.
#include "engine/social/social_module.h"

#include <Python.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/client/sdk_delegate.h"
#include "engine/client/tm_pluvex.h"
#include "engine/client/win32_window.h"
#include "engine/client/interface/i_channel_listener.h"
#include "engine/game/interface_mgr.h"
#include "platform/win32/win32_library.h"
#include "tests/engine/python/support/host_harness.h"
#include "tests/engine/python/support/plugin_test_functions.h"
#include "tests/engine/python/support/script_eval.h"
#include "tests/engine/python/binding/game3d/stub_client.h"

namespace zubo::social {
namespace {

using python::testing::Eval;
using python::testing::Exec;

// The client as the module sees it: its window, and the SDK instance when there is one.
class SdkClient final : public python::testing::StubClient {
public:
    toolkit::Win32Window* GetWindow() override { return window.get(); }
    TmPluvex::ITmPluvex* GetSdkInstance() override { return sdk; }

    // The client owns the window and GetWindow lends a raw pointer, so the window is still there
    // when TearDown asks whether it let the listener go.
    std::shared_ptr<toolkit::Win32Window> window = std::make_shared<toolkit::Win32Window>();
    TmPluvex::ITmPluvex* sdk = nullptr;
};

// The interpreter calls the functions below without a fixture, so StartWith leaves pointers to the
// running test's objects here before any script runs. They are borrowed, not owned.
struct TestState {
    SdkClient* client = nullptr;
    std::vector<std::string>* journal = nullptr;
    python::testing::CaptureLog* log = nullptr;
};
TestState g_test;

PyObject* Pump(PyObject*, PyObject*) {
    if (g_test.client->sdk != nullptr) {
        g_test.client->sdk->update(0.016f);
    }
    Py_RETURN_NONE;
}

PyObject* Journal(PyObject*, PyObject*) {
    PyObject* list = PyList_New(0);
    // Without a journal the script gets an empty list, not an error.
    if (g_test.journal != nullptr) {
        for (const std::string& entry : *g_test.journal) {
            PyObject* text = PyString_FromString(entry.c_str());
            PyList_Append(list, text);
            // PyList_Append takes a reference of its own, so the one that came with the new string
            // is dropped here.
            Py_DECREF(text);
        }
    }
    return list;
}

PyObject* Clear(PyObject*, PyObject*) {
    if (g_test.journal != nullptr) {
        g_test.journal->clear();
    }
    // The log goes with the calls, so a count() after clear() finds only lines written since.
    g_test.log->Clear();
    Py_RETURN_NONE;
}

// The pointer is the Python string's own buffer: it lasts as long as the argument tuple, which
// covers the listener call but nothing later.
const char* TextOf(PyObject* value) { return value == Py_None ? nullptr : PyString_AsString(value); }

// event(name, *args) on the window's listener, as the SDK delegate would call it.
PyObject* Event(PyObject*, PyObject* args) {
    // The shared pointer keeps the listener alive for the whole call, even if the event makes the
    // window drop it.
    const std::shared_ptr<toolkit::IChannelListener> listener = g_test.client->window->GetChannelListener();
    if (listener == nullptr || PyTuple_GET_SIZE(args) < 1) {
        PyErr_SetString(PyExc_RuntimeError, "no listener");
        return nullptr;
    }
    const std::string name = PyString_AsString(PyTuple_GET_ITEM(args, 0));
    // Item 0 is the event's name, so the arguments count from 1: "order" takes a text, a number
    // and a text from items 1 to 3. The references are borrowed from the tuple.
    auto item = [&](Py_ssize_t index) { return PyTuple_GET_ITEM(args, index); };
    auto number = [&](Py_ssize_t index) { return static_cast<int32_t>(PyInt_AsLong(item(index))); };
    if (name == "init") {
        listener->OnInitFinish(number(1));
    } else if (name == "leave") {
        listener->OnLeaveSdk(number(1));
    } else if (name == "login") {
        listener->OnLogin(number(1));
    } else if (name == "logout") {
        listener->OnLogout(number(1));
    } else if (name == "realname") {
        listener->OnRealnameVerify(number(1));
    } else if (name == "extend") {
        listener->OnRealExtendFunc(TextOf(item(1)));
    } else if (name == "order") {
        listener->OnOrderCheck(TextOf(item(1)), number(2), TextOf(item(3)));
    } else if (name == "pexen") {
        listener->OnPexenUpdated(number(1) != 0);
    } else if (name == "web_view") {
        listener->OnWebView(TextOf(item(1)), TextOf(item(2)));
    } else if (name == "manager_view_close") {
        listener->OnManagerViewClose();
    } else if (name == "share") {
        listener->OnShare(number(1) != 0);
    } else if (name == "code_scan") {
        listener->OnCodeScan(number(1), TextOf(item(2)));
    } else if (name == "exit_app") {
        listener->OnExitApp();
    } else if (name == "download") {
        listener->OnDownload(TextOf(item(1)), number(2) != 0);
    } else if (name == "fyros") {
        listener->OnFyrosResult(number(1), TextOf(item(2)));
    } else if (name == "ui_state") {
        // The two queries return the listener's answer themselves and so never reach the None at
        // the end.
        return PyInt_FromLong(listener->GetUiState());
    } else if (name == "is_init_finished") {
        return PyBool_FromLong(listener->IsInitFinished() ? 1 : 0);
    } else {
        // A misspelt event name raises in the script, with the name as the message, instead of
        // passing as an event without effect.
        PyErr_SetString(PyExc_ValueError, name.c_str());
        return nullptr;
    }
    Py_RETURN_NONE;
}

// Python keeps pointers into this table for the functions it makes, so it has static storage. The
// entry of nulls ends it.
PyMethodDef g_testFunctions[] = {
    {"pump", Pump, METH_NOARGS, nullptr},    {"journal", Journal, METH_NOARGS, nullptr},
    {"clear", Clear, METH_NOARGS, nullptr},  {"count", python::testing::CountLogLines, METH_VARARGS, nullptr},
    {"event", Event, METH_VARARGS, nullptr}, {nullptr, nullptr, 0, nullptr},
};

// There is no SetUp: each test first calls StartWith to choose whether there is an SDK, and only
// then has an interpreter, a module and a listener to work with.
class SocialPluginTest : public ::testing::Test {
protected:
    void StartWith(bool withSdk) {
        if (withSdk) {
            // The fake SDK is a shared library of its own. One export hands out the SDK instance,
            // the other the list in which the fake notes its calls.
            library = dlopen(winapi::SharedObjectName(FAKE_PLUVEX_FOLDER "/TmPluvexZpay.dll").c_str(), RTLD_NOW);
            ASSERT_NE(library, nullptr) << dlerror();
            const auto getInstance =
                reinterpret_cast<TmPluvex::GetPluvexInstanceFunction>(dlsym(library, "getPluvexInstance"));
            client.sdk = getInstance(0);
            g_test.journal = reinterpret_cast<std::vector<std::string>* (*)()>(dlsym(library, "FakePluvexJournal"))();
            client.sdk->setDelegate(&delegate);
            // Cleared after the delegate is set, so nothing noted during the set-up shows in a
            // script's journal.
            g_test.journal->clear();
        }
        g_test.client = &client;
        g_test.log = &harness.log;
        python::testing::g_pluginTest.log = &harness.log;
        // The client has to be in the registry before the module's Init and Start below, which are
        // given that registry and nothing else to find it by.
        harness.Publish("IClient_1.26", static_cast<client::IClient*>(&client));
        harness.files.SetDiskRoot(ZUBO_SOCIAL_SCRIPTS);
        ASSERT_TRUE(harness.Start(ZUBO_SOCIAL_SCRIPTS));
        ASSERT_TRUE(python::testing::AddStandardLibrary(ZUBO_SCRIPT_TEST_SUPPORT));
        // Making a module needs the interpreter lock. It is held for this one step and then put
        // back as it was.
        const PyGILState_STATE state = PyGILState_Ensure();
        Py_InitModule("_social_test", g_testFunctions);
        PyGILState_Release(state);
        IModule* module = GetIntf();
        ASSERT_TRUE(module->Init(&harness.registry));
        ASSERT_TRUE(module->Start(&harness.registry));
        // The script entry comes last, as it returns null while there is no module.
        ASSERT_NE(InitPlugin(nullptr), nullptr);
    }
    void TearDown() override {
        // The listener goes first, while window and interpreter still exist. The SDK then forgets
        // the delegate, a member of this fixture, and the library is closed last, since the SDK's
        // code lies in it.
        GetIntf()->Prerelease();
        EXPECT_EQ(client.window->GetChannelListener(), nullptr) << "the window lets the listener go";
        if (client.sdk != nullptr) {
            client.sdk->setDelegate(nullptr);
        }
        harness.Shutdown();
        if (library != nullptr) {
            dlclose(library);
        }
    }

    // The order of these members matters: the delegate is built from the client, and the harness,
    // declared last, is destroyed before the client it has published.
    SdkClient client;
    client::SdkDelegate delegate{client};
    void* library = nullptr;
    python::testing::HostHarness harness{true};
};

TEST(SocialModuleTest, TheScriptEntryWaitsForTheModuleAndTheModuleIsInTheClientsTable) {
    EXPECT_EQ(InitPlugin(nullptr), nullptr) << "no module yet";
    IModule* module = GetIntf();
    EXPECT_EQ(GetIntf(), module);
    // Init takes a null registry and Start an empty one without failing, so neither insists on
    // finding a client.
    EXPECT_TRUE(module->Init(nullptr));
    game::InterfaceMgr empty;
    EXPECT_TRUE(module->Start(&empty));
    module->Prerelease();
}

TEST_F(SocialPluginTest, ChannelOverTheSdk) {
    StartWith(true);
    EXPECT_TRUE(python::testing::RunUnittestModule("test_channel"));
}

TEST_F(SocialPluginTest, ChannelWithoutAnSdk) {
    StartWith(false);
    EXPECT_TRUE(python::testing::RunUnittestModule("test_channel_without_sdk"));
}

TEST_F(SocialPluginTest, ListenerEvents) {
    StartWith(true);
    EXPECT_TRUE(python::testing::RunUnittestModule("test_channel_listener"));
}

// The listener is on the window once StartWith returns, even with no SDK. That the window lets it
// go is checked in TearDown.
TEST_F(SocialPluginTest, TheWindowHoldsTheListenerUntilThePrerelease) {
    StartWith(false);
    EXPECT_NE(client.window->GetChannelListener(), nullptr);
    // A second set-up keeps the listener it made.
    const std::shared_ptr<toolkit::IChannelListener> first = client.window->GetChannelListener();
    InitPlugin(nullptr);
    EXPECT_EQ(client.window->GetChannelListener(), first);
}

}  // namespace
}  // namespace zubo::social
