// The "qavoice.dll" entry over a started script host with thread support and a client stand-in
// with a real (unopened) game window; the unittest module of the scripts folder runs inside the
// embedded interpreter, reaching the test through _qavoice_test.count(text) (the log lines holding
// the text).
#include "engine/voice/qavoice/qavoice_module.h"

#include <Python.h>
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "engine/client/win32_window.h"
#include "engine/client/interface/i_qa_voice_listener.h"
#include "engine/game/interface_mgr.h"
#include "engine/python/plugins/python_api.h"
#include "engine/python/python_options.h"
#include "engine/voice/qavoice/qa_voice.h"
#include "tests/engine/python/support/host_harness.h"
#include "tests/engine/python/support/script_eval.h"
#include "tests/engine/python/binding/game3d/stub_client.h"

namespace zubo::qavoice {
namespace {

using python::testing::Eval;
using python::testing::Exec;

class WindowClient final : public python::testing::StubClient {
public:
    toolkit::Win32Window* GetWindow() override { return window.get(); }
    std::shared_ptr<toolkit::Win32Window> window = std::make_shared<toolkit::Win32Window>();
};

python::testing::CaptureLog* g_log = nullptr;

PyObject* Count(PyObject*, PyObject* args) {
    const char* text = nullptr;
    if (!PyArg_ParseTuple(args, "s", &text))
        return nullptr;
    return PyInt_FromSize_t(g_log->Count(text));
}

PyMethodDef g_testFunctions[] = {{"count", Count, METH_VARARGS, nullptr}, {nullptr, nullptr, 0, nullptr}};

// The script host calls the entry with the interpreter lock held.
PluginRecord* EnterPlugin() {
    const PyGILState_STATE state = PyGILState_Ensure();
    auto* record = static_cast<PluginRecord*>(InitPlugin(nullptr));
    PyGILState_Release(state);
    return record;
}

class QaVoicePluginTest : public ::testing::Test {
protected:
    void SetUp() override {
        python::ThreadEnableOption().value = true;
        g_log = &harness.log;
        harness.Publish("IClient_1.26", static_cast<client::IClient*>(&client));
        harness.files.SetDiskRoot(ZUBO_QAVOICE_SCRIPTS);
        ASSERT_TRUE(harness.Start(ZUBO_QAVOICE_SCRIPTS));
        ASSERT_TRUE(python::testing::AddStandardLibrary(ZUBO_QAVOICE_SCRIPTS));
        const PyGILState_STATE state = PyGILState_Ensure();
        Py_InitModule("_qavoice_test", g_testFunctions);
        PyGILState_Release(state);
        IModule* module = GetIntf();
        ASSERT_TRUE(module->Init(&harness.registry));
        ASSERT_TRUE(module->Start(&harness.registry));
        record = EnterPlugin();
        ASSERT_NE(record, nullptr);
    }
    void TearDown() override {
        if (record != nullptr)
            record->shutdown(0);
        harness.Shutdown();
        python::ThreadEnableOption().value = false;
    }

    WindowClient client;
    python::testing::HostHarness harness;
    PluginRecord* record = nullptr;
};

TEST(QaVoiceModuleTest, TheScriptEntryWaitsForTheModuleWhichPublishesTheBridge) {
    EXPECT_EQ(InitPlugin(nullptr), nullptr) << "no module yet";
    IModule* module = GetIntf();
    EXPECT_EQ(GetIntf(), module);
    game::InterfaceMgr registry;
    EXPECT_TRUE(module->Init(&registry));
    EXPECT_EQ(registry.GetInterface("ICQAVOICE_0_1"), static_cast<IQaVoice*>(&CQaVoice::Instance()));
    EXPECT_TRUE(module->Start(&registry));
    module->Prerelease();
    module->Release();
}

TEST_F(QaVoicePluginTest, TheScriptModulesCallsAndCallbacks) {
    EXPECT_TRUE(python::testing::RunUnittestModule("test_qavoice"));
}

TEST_F(QaVoicePluginTest, TheWindowGetsOneListenerHoweverOftenTheScriptModuleIsMade) {
    const std::shared_ptr<toolkit::IQaVoiceListener> listener = client.window->GetQaVoiceListener();
    ASSERT_NE(listener, nullptr);
    EXPECT_EQ(EnterPlugin(), record);
    EXPECT_EQ(client.window->GetQaVoiceListener(), listener);
    client.window->SetQaVoiceListener(nullptr);
    EnterPlugin();
    EXPECT_EQ(client.window->GetQaVoiceListener(), nullptr) << "registered once per process";
    // The bridge's result slots do nothing in this build: the scripts hear nothing of them.
    ASSERT_TRUE(Exec("import qavoice\nheard = []\nqavoice.addRecordFinishCallBack(lambda *a: heard.append(a))\n"));
    listener->OnRecordFinish(false, "text", 0.5f, 7);
    listener->OnUploadFinish(true, "a", "b", 1);
    listener->OnTranslateFinish("a", "b", 2);
    listener->OnDownloadFinish(true, "a", "b", 3);
    listener->OnPlaybackFinish(4);
    EXPECT_EQ(Eval("heard"), "[]");
}

// Results may come on any thread: the callback takes the interpreter lock itself.
TEST_F(QaVoicePluginTest, ACallFromAnotherThreadTakesTheInterpreterLock) {
    ASSERT_TRUE(
        Exec("import qavoice, threading\nheard = []\n"
             "def finished(*values):\n    heard.append((values, threading.current_thread().name))\n"
             "qavoice.addRecordFinishCallBack(finished)\n"));
    const std::shared_ptr<toolkit::IQaVoiceListener> listener = client.window->GetQaVoiceListener();
    std::thread worker([&] {
        CQaVoice::Instance().StopRecord();
        listener->OnRecordFinish(true, "ignored", 2.0f, 1);
        CQaVoice::Instance().CancelRecord();
    });
    worker.join();
    EXPECT_EQ(Eval("[values for values, thread in heard]"), "[(True, '', 1.0, 0), (True, '', 1.0, 0)]");
    EXPECT_EQ(Eval("all(thread != threading.current_thread().name for values, thread in heard)"), "True");
}

}  // namespace
}  // namespace zubo::qavoice
