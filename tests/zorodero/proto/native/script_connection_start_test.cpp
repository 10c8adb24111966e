// A server starts its peers' script connections on its own thread: taking the hold on the script
// object there happens under the interpreter lock while the main thread runs scripts.
#include <Python.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "engine/python/bind/class_type.h"
#include "tests/engine/python/support/host_harness.h"
#include "tests/engine/python/support/script_eval.h"
#include "zorodero/net/tcp/async_connection_wrapper.h"

namespace {

using zubo::python::testing::Exec;

class ScriptConnectionStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(harness.Start());
        ASSERT_TRUE(Exec("import zorodero\nzorodero.start()\nlink = zorodero.async_connection()\n"));
    }
    void TearDown() override {
        Exec("del link\nzorodero.stop()\n");
        harness.Shutdown();
    }

    zubo::python::testing::HostHarness harness;
};

TEST_F(ScriptConnectionStartTest, AStartOnAnotherThreadHoldsTheObjectOnceUntilTheCloseNotice) {
    PyObject* object = PyObject_GetAttrString(PyImport_AddModule("__main__"), "link");
    ASSERT_NE(object, nullptr);
    auto* native = zubo::python::bind::NativeOf<async::async_connection_wrapper>(object);
    ASSERT_NE(native, nullptr);
    const auto link = std::static_pointer_cast<async::async_connection_wrapper>(native->shared_from_this());
    const Py_ssize_t before = Py_REFCNT(object);
    std::atomic<bool> started{false};
    std::thread starter([&] {
        link->start();
        started.store(true);
    });
    // The main thread keeps changing the object's count, letting other threads in between rounds.
    while (!started.load()) {
        for (int i = 0; i < 100; ++i) {
            Py_INCREF(object);
            Py_DECREF(object);
        }
        Py_BEGIN_ALLOW_THREADS std::this_thread::yield();
        Py_END_ALLOW_THREADS
    }
    starter.join();
    EXPECT_EQ(Py_REFCNT(object), before + 1);
    link->close();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (Py_REFCNT(object) != before && std::chrono::steady_clock::now() < end) {
        ASSERT_TRUE(Exec("zorodero.poll(True)\n"));
        Py_BEGIN_ALLOW_THREADS std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Py_END_ALLOW_THREADS
    }
    EXPECT_EQ(Py_REFCNT(object), before);
    Py_DECREF(object);
}

}  // namespace
