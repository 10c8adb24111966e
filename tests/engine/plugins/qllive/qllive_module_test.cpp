// The module "zbqllive.dll" and the script module qllive in the embedded interpreter, over the fake player
// library (or none) and the fake message library. The scripts reach the test through _qllive_test:
// picture(width, height, value), message(json) and error(code) call back as the library's thread would;
// post(kind, player[, extra]) queues an event the library never posts (4 with a url, 6 with a flag);
// deliver() runs the module's hook as the script host does before each frame; count(text) counts the
// log's lines that hold the text and clear_log() forgets them; journal() empties and hands back the fake library's
// calls; use_messages() lets the message library be found, stage(text) and message_journal() reach it; and prerelease()
// runs the module's pre-release.
#include "engine/plugins/qllive/qllive_module.h"

#include <Python.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/plugins/qllive/ql_live_player_win32.h"
#include "engine/plugins/qllive/py_qllive_player.h"
#include "engine/plugins/qllive/qllive_events.h"
#include "engine/python/plugins/python_api.h"
#include "platform/qlplayer/zaviz_ozidezir.h"
#include "platform/win32/win32_library.h"
#include "tests/engine/plugins/plugin_module_checks.h"
#include "tests/engine/plugins/qllive/library_beside.h"
#include "tests/engine/plugins/qllive/qllive_test_support.h"
#include "tests/engine/python/support/host_harness.h"
#include "tests/engine/python/support/plugin_test_functions.h"
#include "tests/engine/python/support/script_eval.h"
#include "tests/support/fake_qlplayer/fake_qlplayer.h"

namespace zubo::qllive {
namespace {

using testing::LoadedEntry;
using testing::PlayerLibrary;
using testing::RunsBeside;

using python::testing::g_pluginTest;

// Looks the entry up again on each call and loads nothing itself, so the result is null while the
// fake library is not loaded and also when its entry returns null. Callers turn both cases into
// NoCallback's exception.
TAMLORN_QL::ZAvizOZIdezirCallback* FakeCallback() {
    auto entry = LoadedEntry<FakeQLPlayerCallbackFunction>(testing::FakePlayerLibrary(), "FakeQLPlayerCallback");
    return entry != nullptr ? entry() : nullptr;
}

// Sets the exception and returns null, the pair Python expects from a failing function, so callers
// can return this result directly.
PyObject* NoCallback() {
    PyErr_SetString(PyExc_RuntimeError, "the fake player library has made no player");
    return nullptr;
}

// Runs the callback on the script's own thread and returns after it. Each byte of the picture gets
// the same value: picture(2, 2, 7) passes 16 bytes of 7. Only the low 8 bits of value count, so
// 256 gives 0.
PyObject* Picture(PyObject*, PyObject* args) {
    int width = 0;
    int height = 0;
    int value = 0;
    if (!PyArg_ParseTuple(args, "iii", &width, &height, &value)) {
        return nullptr;
    }
    TAMLORN_QL::ZAvizOZIdezirCallback* callback = FakeCallback();
    if (callback == nullptr) {
        return NoCallback();
    }
    // Widening width first makes the whole product size_t, not int. The buffer dies when this
    // function returns, so the pointer handed on holds only during the call.
    const std::vector<uint8_t> pixels(size_t(width) * height * 4, static_cast<uint8_t>(value));
    callback->OnVideoUpdated(width, height, pixels.data());
    Py_RETURN_NONE;
}

// The text belongs to the argument tuple and is borrowed for the call. The "s" format refuses None
// and strings with embedded zero bytes, so the callback gets a plain C string.
PyObject* Message(PyObject*, PyObject* args) {
    const char* json = nullptr;
    if (!PyArg_ParseTuple(args, "s", &json)) {
        return nullptr;
    }
    TAMLORN_QL::ZAvizOZIdezirCallback* callback = FakeCallback();
    if (callback == nullptr) {
        return NoCallback();
    }
    callback->OnMessage(json);
    Py_RETURN_NONE;
}

PyObject* Error(PyObject*, PyObject* args) {
    int code = 0;
    if (!PyArg_ParseTuple(args, "i", &code)) {
        return nullptr;
    }
    TAMLORN_QL::ZAvizOZIdezirCallback* callback = FakeCallback();
    if (callback == nullptr) {
        return NoCallback();
    }
    callback->OnError(code);
    Py_RETURN_NONE;
}

// The kind decides the payload's type, which has to match what the receiver of that kind reads.
// The two kinds with their own payload need the third argument; the others ignore it.
PyObject* Post(PyObject*, PyObject* args) {
    int kind = 0;
    PyObject* player = nullptr;
    PyObject* extra = nullptr;
    if (!PyArg_ParseTuple(args, "iO|O", &kind, &player, &extra)) {
        return nullptr;
    }
    // The cast is unchecked: the second argument must be one of the module's player objects.
    auto* object = reinterpret_cast<PlayerObject*>(player);
    const int32_t id = (*object->holder)->InstanceId();
    std::shared_ptr<QLLiveEventParam> param;
    if (kind == QLLIVE_EVENT_REPORT_STAT) {
        auto stat = std::make_shared<QLLiveReportStatEventParam>(id);
        stat->url = PyString_AsString(extra);
        param = stat;
    } else if (kind == QLLIVE_EVENT_FREE_FLOW) {
        auto flow = std::make_shared<QLLiveFreeFlowEventParam>(id);
        flow->flag = PyObject_IsTrue(extra) == 1;
        param = flow;
    } else {
        param = std::make_shared<QLLiveEventParam>(id);
    }
    // This only queues the event under the module's name; a script sees it after deliver().
    AddPluginEvent("qllive", kind, param);
    Py_RETURN_NONE;
}

PyObject* ClearLog(PyObject*, PyObject*) {
    g_pluginTest.log->Clear();
    Py_RETURN_NONE;
}

// Copies the entries to a Python list, then empties the source, so a second call straight after
// gives an empty list. A null source gives an empty list too, so a script cannot tell a library
// that is not loaded from one without calls.
PyObject* TextList(std::vector<std::string>* entries) {
    PyObject* list = PyList_New(0);
    if (entries != nullptr) {
        for (const std::string& entry : *entries) {
            PyObject* text = PyString_FromString(entry.c_str());
            PyList_Append(list, text);
            // The list took its own reference in PyList_Append, so the one from
            // PyString_FromString is given up here.
            Py_DECREF(text);
        }
        entries->clear();
    }
    return list;
}

PyObject* Journal(PyObject*, PyObject*) {
    auto entry = LoadedEntry<FakeQLPlayerJournalFunction>(testing::FakePlayerLibrary(), "FakeQLPlayerJournal");
    return TextList(entry != nullptr ? entry() : nullptr);
}

// LoadedEntry finds only a library already in the process, so this path must name the same file
// the module loads.
const std::filesystem::path kMessageLibrary = std::filesystem::path(FAKE_VEVORUDE_FOLDER) / "VEVorUde.so";

// Sets the search folder and loads nothing. Until the module itself has loaded the library,
// stage() raises and message_journal() gives an empty list.
PyObject* UseMessages(PyObject*, PyObject*) {
    winapi::SetDllDirectoryA(FAKE_VEVORUDE_FOLDER);
    Py_RETURN_NONE;
}

PyObject* Stage(PyObject*, PyObject* args) {
    const char* text = nullptr;
    if (!PyArg_ParseTuple(args, "s", &text)) {
        return nullptr;
    }
    auto entry = LoadedEntry<FakeVEVorUdeStageFunction>(kMessageLibrary, "FakeVEVorUdeStage");
    if (entry == nullptr) {
        PyErr_SetString(PyExc_RuntimeError, "the message library is not loaded");
        return nullptr;
    }
    entry(text);
    Py_RETURN_NONE;
}

PyObject* MessageJournal(PyObject*, PyObject*) {
    auto entry = LoadedEntry<FakeVEVorUdeJournalFunction>(kMessageLibrary, "FakeVEVorUdeJournal");
    return TextList(entry != nullptr ? entry() : nullptr);
}

// A script may run this before TearDown runs it again, so the module's pre-release has to bear
// being called twice.
PyObject* Prerelease(PyObject*, PyObject*) {
    GetIntf()->Prerelease();
    Py_RETURN_NONE;
}

// Python keeps pointers into this table, so it must outlive the interpreter's use of it; the null
// row ends it.
PyMethodDef g_testFunctions[] = {
    {"picture", Picture, METH_VARARGS, nullptr},
    {"message", Message, METH_VARARGS, nullptr},
    {"error", Error, METH_VARARGS, nullptr},
    {"post", Post, METH_VARARGS, nullptr},
    {"deliver", python::testing::DeliverPluginEvents, METH_NOARGS, nullptr},
    {"count", python::testing::CountLogLines, METH_VARARGS, nullptr},
    {"clear_log", ClearLog, METH_NOARGS, nullptr},
    {"journal", Journal, METH_NOARGS, nullptr},
    {"use_messages", UseMessages, METH_NOARGS, nullptr},
    {"stage", Stage, METH_VARARGS, nullptr},
    {"message_journal", MessageJournal, METH_NOARGS, nullptr},
    {"prerelease", Prerelease, METH_NOARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

// Start is called by each test and is not SetUp, so a test can first check which player library is
// beside the program and leave without starting the interpreter.
class QLLivePluginTest : public ::testing::Test {
protected:
    void Start() {
        ASSERT_NO_FATAL_FAILURE(plugins::testing::StartModule(harness, ZUBO_QLLIVE_SCRIPTS, ZUBO_SCRIPT_TEST_SUPPORT,
                                                              "_qllive_test", g_testFunctions, &GetIntf, &InitPlugin));
        // A fatal failure in StartModule returns before this line, so TearDown then leaves the
        // harness alone.
        started = true;
    }
    // Runs for tests that returned early too, hence the flag. The pre-release goes first, while
    // the interpreter is still there for the module to let go of its Python objects.
    void TearDown() override {
        if (started) {
            GetIntf()->Prerelease();
            harness.Shutdown();
        }
    }

    python::testing::HostHarness harness{true};
    bool started = false;
};

TEST(QLLiveModuleTest, TheScriptEntryWaitsForTheModuleWhichIsInTheClientsTable) {
    plugins::testing::ExpectModuleEntries("zbqllive.dll", &GetIntf, &InitPlugin);
}

TEST_F(QLLivePluginTest, PlayersAndTheirEvents) {
    if (!RunsBeside(PlayerLibrary::kFake)) {
        return;
    }
    Start();
    EXPECT_TRUE(python::testing::RunUnittestModule("test_qllive_player"));
}

// One run can cover both states because the message library's folder is set only when a script
// calls use_messages().
TEST_F(QLLivePluginTest, ModuleFunctionsWithoutAndWithTheMessageLibrary) {
    if (!RunsBeside(PlayerLibrary::kFake)) {
        return;
    }
    Start();
    EXPECT_TRUE(python::testing::RunUnittestModule("test_qllive_module"));
}

TEST_F(QLLivePluginTest, ThePrereleaseBreaksTheCyclesOfPlayersAndCallbacks) {
    if (!RunsBeside(PlayerLibrary::kFake)) {
        return;
    }
    Start();
    EXPECT_TRUE(python::testing::RunUnittestModule("test_qllive_cycles"));
}

// With no library loaded, picture(), message() and error() raise RuntimeError and journal() stays
// empty, while post() still works because it needs only a player object.
TEST_F(QLLivePluginTest, PlayersWithoutThePlayerLibrary) {
    if (!RunsBeside(PlayerLibrary::kNone)) {
        return;
    }
    Start();
    EXPECT_TRUE(python::testing::RunUnittestModule("test_qllive_without_library"));
}

}  // namespace
}  // namespace zubo::qllive
