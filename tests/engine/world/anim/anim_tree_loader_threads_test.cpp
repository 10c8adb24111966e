// Asynchronous tree loads on the asynchronous loader's worker, their callbacks through the game's
// event queue on the main thread, and cancels before and during a load. The documents come from
// tests/fixtures/anim/make_anim_tree_documents.py.
#include <Python.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "engine/game/async_loader.h"
#include "engine/game/engine_interfaces.h"
#include "engine/game/event_queue.h"
#include "engine/game/res_task.h"
#include "engine/game/script_lock_release.h"
#include "engine/python/python.h"
#include "engine/python/python_options.h"
#include "engine/world/anim/anim_script_ref.h"
#include "engine/world/anim/animation_tree_loader.h"
#include "engine/world/anim/animator.h"
#include "tests/engine/python/support/host_harness.h"
#include "tests/engine/world/anim/anim_tree_documents.h"
#include "tests/engine/world/anim/anim_tree_support.h"
#include "tests/support/null_game.h"
#include "tests/support/within_seconds.h"

namespace zubo::world {
namespace {

// A game whose event queue is the real one, run when the test says.
class QueueGame final : public zubo::testing::NullGame {
public:
    void PostEvent(common::IEvent* event) override { queue.PostEvent(event); }
    void RemoveEventById(uint32_t id) override { queue.RemoveEventById(id); }
    void RemoveEvent(common::IEvent* event) override { queue.RemoveEvent(event); }

    // Runs the ready events until done() holds; false after five seconds.
    bool ProcessUntil(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) {
                return false;
            }
            queue.ProcessEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    game::EventQueue queue;
};

long ScriptCount(const char* expression) {
    ScriptLockScope lock;
    PyObject* globals = PyModule_GetDict(PyImport_AddModule("__main__"));
    PyObject* value = PyRun_String(expression, Py_eval_input, globals, globals);
    const long count = value != nullptr ? PyInt_AsLong(value) : -1;
    Py_XDECREF(value);
    return count;
}

// The host with threads, the fixture documents, a game and an asynchronous loader (not yet
// started), and one animator that scripts see as "animator".
class AnimTreeLoaderThreads : public ::testing::Test {
protected:
    AnimTreeLoaderThreads() {
        python::ThreadEnableOption().value = true;
        started = harness.Start();
        files = std::make_unique<testing::TreeDocumentFiles>();
        SetEngineInterface(EngineInterface::kGame, &game);
        SetEngineInterface(EngineInterface::kAsyncLoader, &asyncLoader);
        ScriptLockScope lock;
        AnimationTreeLoader::Instance().ClearCache();
        animator = new Animator(&frameTime);
        testing::GiveSmallSkeleton(*animator);
        PyObject* globals = PyModule_GetDict(PyImport_AddModule("__main__"));
        PyDict_SetItemString(globals, "loader", AnimationTreeLoader::Instance().GetScriptObject());
        PyDict_SetItemString(globals, "animator", animator->GetScriptObject());
        PyRun_SimpleString(
            "import thread\n"
            "main_thread = thread.get_ident()\n"
            "results = []\n"
            "def done(node, *extra):\n"
            "    results.append((node.nodeName if node is not None else None, extra,"
            " thread.get_ident() == main_thread))\n");
    }
    ~AnimTreeLoaderThreads() override {
        asyncLoader.Stop();
        game.queue.Shutdown();
        {
            ScriptLockScope lock;
            PyRun_SimpleString("del loader, animator, results, done\n");
            AnimationTreeLoader::Instance().ClearCache();
            Animator::Release(animator);
        }
        SetEngineInterface(EngineInterface::kAsyncLoader, nullptr);
        SetEngineInterface(EngineInterface::kGame, nullptr);
        files.reset();
        harness.Shutdown();
        python::ThreadEnableOption().value = false;
    }

    void Run(const char* script) {
        ScriptLockScope lock;
        ASSERT_EQ(PyRun_SimpleString(script), 0) << script;
    }

    python::testing::HostHarness harness;
    bool started = false;
    std::unique_ptr<testing::TreeDocumentFiles> files;
    QueueGame game;
    game::AsyncLoader asyncLoader;
    FrameTimeControl frameTime;
    Animator* animator = nullptr;
};

TEST_F(AnimTreeLoaderThreads, LoadsCallBackOnTheMainThreadWithAndWithoutAnArgument) {
    ASSERT_TRUE(started);
    Run("ids = [loader.LoadTree(animator, 'trees/main.xml', True, done),\n"
        "       loader.LoadTree(animator, 'plain.xml', True, done, 'extra'),\n"
        "       loader.LoadTree(animator, 'absent.xml', True, done, None)]\n"
        "assert all(isinstance(i, int) and i > 0 for i in ids), ids\n"
        "assert loader.LoadTree(animator, 'plain.xml', True, None) is None\n");
    asyncLoader.Start(nullptr);
    ASSERT_TRUE(game.ProcessUntil([] { return ScriptCount("len(results)") == 3; }));
    Run("assert results == [('top', (), True), ('rootTop', ('extra',), True), (None, (), True)], results\n");
    EXPECT_EQ(animator->fileName, "plain.xml");
    EXPECT_EQ(game.queue.GetEventCount(), 0u);
}

// Waits until the worker runs a task and, as far as a test can tell, waits in it for the
// interpreter lock; false after five seconds.
bool WaitUntilLoading(game::AsyncLoader& asyncLoader) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    const auto loading = [&asyncLoader] {
        game::ResTask* running = asyncLoader.GetRunningTask();
        return running != nullptr && running->GetData()->GetState() == common::AsyncData::kLoading;
    };
    while (!loading()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // From loading to waiting for the interpreter lock is one log line: a loaded machine may
    // take the worker off its core in between.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return true;
}

TEST_F(AnimTreeLoaderThreads, StopUnderTheInterpreterLockLetsARunningLoadFinish) {
    ASSERT_TRUE(started);
    asyncLoader.Start(nullptr);
    zubo::testing::WithinSeconds(10, "Stop during a tree load", [this] {
        ScriptLockScope lock;
        PyObject* done = PyDict_GetItemString(PyModule_GetDict(PyImport_AddModule("__main__")), "done");
        ASSERT_NE(AnimationTreeLoader::Instance().StartLoad(*animator, "trees/main.xml", done, Py_None), 0u);
        ASSERT_TRUE(WaitUntilLoading(asyncLoader));
        asyncLoader.Stop();
        EXPECT_FALSE(asyncLoader.IsRunning());
    });
    // The load the stop waited for is done and calls back.
    ASSERT_TRUE(game.ProcessUntil([] { return ScriptCount("len(results)") == 1; }));
    Run("assert results == [('top', (), True)], results\n");
}

// Loads on the worker at once; the test keeps it.
class Probe final : public common::AsyncData {
public:
    int32_t GetProgress() override { return GetState() == kLoaded ? 0 : 1; }
    void Start() override {}
    int32_t Load() override { return 0; }
    void Release() override {}
};

TEST_F(AnimTreeLoaderThreads, AWaitUnderTheInterpreterLockLetsTheLoadBeforeItFinish) {
    ASSERT_TRUE(started);
    asyncLoader.Start(nullptr);
    Probe probe;
    zubo::testing::WithinSeconds(10, "A wait behind a tree load", [this, &probe] {
        ScriptLockScope lock;
        PyObject* done = PyDict_GetItemString(PyModule_GetDict(PyImport_AddModule("__main__")), "done");
        ASSERT_NE(AnimationTreeLoader::Instance().StartLoad(*animator, "trees/main.xml", done, Py_None), 0u);
        ASSERT_TRUE(WaitUntilLoading(asyncLoader));
        asyncLoader.Submit(&probe, 1);
        asyncLoader.WaitResTask(&probe);
        EXPECT_EQ(probe.GetState(), common::AsyncData::kLoaded);
    });
    // The worker lets go of the probe before the probe goes.
    asyncLoader.Stop();
    ASSERT_TRUE(game.ProcessUntil([] { return ScriptCount("len(results)") == 1; }));
}

// A thread that does not hold the interpreter lock, with a script state of its own or none, waits
// with the lock where it is: its holder keeps it throughout.
TEST_F(AnimTreeLoaderThreads, AWaitOutsideTheInterpreterLockLeavesItWithItsHolder) {
    ASSERT_TRUE(started);
    zubo::testing::WithinSeconds(10, "A wait while another thread holds the interpreter lock", [this] {
        std::atomic<PyThreadState*> holding{nullptr};
        std::atomic<bool> letGo{false};
        std::thread holder([&] {
            ScriptLockScope lock;
            holding = PyThreadState_Get();
            while (!letGo) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
        while (holding == nullptr) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        int held = 0;
        const auto wait = [&] {
            held += __atomic_load_n(&_PyThreadState_Current, __ATOMIC_RELAXED) == holding.load() ? 1 : 0;
        };
        game::WaitWithoutScriptLock(wait);
        std::thread stranger([&wait] { game::WaitWithoutScriptLock(wait); });
        stranger.join();
        letGo = true;
        holder.join();
        EXPECT_EQ(held, 2) << "the holder's state stays current through both waits";
        Run("assert results == [], results\n");
    });
}

TEST_F(AnimTreeLoaderThreads, CancelsBeforeAndDuringALoadNeverCallBack) {
    ASSERT_TRUE(started);
    AnimationTreeLoader& loader = AnimationTreeLoader::Instance();
    // Before: the worker is not running yet.
    Run("first = loader.LoadTree(animator, 'trees/main.xml', True, done)\n"
        "loader.CancelLoadTask(first)\n");
    EXPECT_EQ(game.queue.GetEventCount(), 0u);
    EXPECT_EQ(asyncLoader.GetQueueSize(), 0);
    asyncLoader.Start(nullptr);
    // During: the worker waits for the interpreter lock this thread holds.
    {
        ScriptLockScope lock;
        PyObject* done = PyDict_GetItemString(PyModule_GetDict(PyImport_AddModule("__main__")), "done");
        const uint32_t id = loader.StartLoad(*animator, "trees/main.xml", done, Py_None);
        ASSERT_NE(id, 0u);
        ASSERT_TRUE(WaitUntilLoading(asyncLoader));
        loader.CancelLoadTask(id);
        EXPECT_FALSE(loader.IsPending(id));
        // A loading task keeps its event until it is done.
        EXPECT_EQ(game.queue.GetEventCount(), 1u);
    }
    ASSERT_TRUE(game.ProcessUntil([this] { return game.queue.GetEventCount() == 0; }));
    EXPECT_EQ(ScriptCount("len(results)"), 0);
    EXPECT_EQ(animator->fileName, "trees/main.xml");
}

}  // namespace
}  // namespace zubo::world
