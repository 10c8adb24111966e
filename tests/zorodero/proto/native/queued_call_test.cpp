// Incoming calls queued for the main thread: a native exception in the call is caught and the
// call freed; a call for a service that is gone is dropped; an I/O thread feeding a service keeps
// it whole while the main thread replaces it.
#include <Python.h>

#include <gtest/gtest.h>

#include <boost/asio/io_context.hpp>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/engine/python/support/host_harness.h"
#include "tests/engine/python/support/script_eval.h"
#include "zorodero/common/log_cache.h"
#include "zorodero/io/service_manager.h"
#include "zorodero/net/connection.h"
#include "zorodero/proto/mobile/client_gate.pb.h"
#include "zorodero/proto/rpc/rpc_request_parser.h"
#include "zorodero/proto/rpc_service.h"
#include "zorodero/proto/service_registry.h"

namespace {

using zubo::python::testing::Eval;
using zubo::python::testing::Exec;

// A client whose seed_reply fails natively; it serves nothing else.
class throwing_client : public async::rpc_service<async::connection, mobile::server::IGateClient,
                                                  mobile::server::IGateService_Stub, throwing_client> {
public:
    static constexpr const char* kQualifiedName = "throwing_client";
    static const dispatch_table& builders() {
        // The function returns a reference, so the empty table is static and outlives the call.
        static const dispatch_table none;
        return none;
    }
    using rpc_service::rpc_service;

    void seed_reply(google::protobuf::RpcController*, const mobile::server::SessionSeed*, mobile::server::Void*,
                    google::protobuf::Closure*) override {
        // Counted before the throw, so runs shows how often the handler was entered even though it
        // never returns normally.
        ++runs;
        throw std::runtime_error("seed refused");
    }
    int runs = 0;
};

// Stands in for a real link where the test only needs an object to pass to set_handler. Its I/O
// overrides do nothing, and close merely marks the connection closed.
class silent_connection : public async::connection {
public:
    using connection::connection;
    void start() override {}
    bool close() override { return mark_closed(); }
    void do_async_write_data(async::send_buffer, bool, uint8_t) override {}
    void do_async_write_data(async::send_buffer) override {}
    void do_disconnect() override {}
    std::string remote_addr() override { return {}; }
    uint16_t remote_port() override { return 0; }
    std::string local_addr() override { return {}; }
    uint16_t local_port() override { return 0; }
};

std::string frame_of(uint16_t index, const google::protobuf::Message& request) {
    std::string frame;
    // EXPECT is used because ASSERT returns without a value and so cannot stand in a function that
    // returns a string.
    EXPECT_TRUE(async::write_request_frame(frame, index, request));
    return frame;
}

std::string seed_reply_frame() {
    mobile::server::SessionSeed seed;
    seed.set_seed(1);
    // Index 0 selects seed_reply. The seed's value plays no part, because the handler throws
    // without reading it.
    return frame_of(0, seed);
}

// The buffer need not be a single frame: the first test passes two joined together and expects
// both to be queued.
bool feed(async::service& target, const std::string& bytes) {
    return target.handle_data(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()));
}

class QueuedCallTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(harness.Start());
        ASSERT_TRUE(Exec("import zorodero\n"));
        std::vector<std::string> old;
        // Takes out and discards lines logged earlier, so that a test counting log lines sees only
        // its own.
        async::log_cache_instance().take_all(old);
    }
    void TearDown() override {
        // The return value is the number of calls taken from the queue, so zero means it is empty.
        // Draining comes before Shutdown so that no queued call outlives the interpreter it may
        // need.
        while (async::service_manager::instance().process_rpc_calls() > 0) {
        }
        harness.Shutdown();
    }

    zubo::python::testing::HostHarness harness;
};

TEST_F(QueuedCallTest, ANativeExceptionInAnIncomingCallIsCaughtAndTheCallFreed) {
    auto client = std::make_shared<throwing_client>(nullptr);
    // Feeding only queues the calls. They run inside process_rpc_calls on the next line, which
    // counts both although both throw, so the first failure must not stop the second.
    ASSERT_TRUE(feed(*client, seed_reply_frame() + seed_reply_frame()));
    EXPECT_EQ(async::service_manager::instance().process_rpc_calls(), 2u);
    EXPECT_EQ(client->runs, 2);
    std::vector<std::string> lines;
    async::log_cache_instance().take_all(lines);
    int failures = 0;
    for (const std::string& line : lines) {
        // The comparison adds 1 for a matching line and 0 otherwise. The text includes the full
        // method name and the exception's message, so changing either means changing this string.
        failures += line.find(
                        "async::rpc_service_call_helper::run mobile.server.IGateClient.seed_reply failed: "
                        "seed refused") != std::string::npos;
    }
    EXPECT_EQ(failures, 2);
}

TEST_F(QueuedCallTest, ACallQueuedForAServiceFreedWithoutDisconnectionIsDropped) {
    auto client = std::make_shared<throwing_client>(nullptr);
    ASSERT_TRUE(feed(*client, seed_reply_frame()));
    // Releases the test's only owner while the call is still queued. The call is still taken off
    // the queue, hence the count of 1 below, but its handler must not run.
    client.reset();
    // Under AddressSanitizer a run that touched the freed service would stop here.
    EXPECT_EQ(async::service_manager::instance().process_rpc_calls(), 1u);
}

TEST_F(QueuedCallTest, AnIoThreadFeedsWhileTheMainThreadReplacesTheService) {
    ASSERT_TRUE(
        Exec("class Counting(zorodero.rpc_handler):\n"
             "    acks = 0\n"
             "    def ping_gate_ack(self, ts):\n"
             "        Counting.acks += 1\n"
             "def make():\n"
             "    return Counting(zorodero.service_type.gate_client)\n"));
    // PyImport_AddModule returns a borrowed reference, so only make is owned here, and it is
    // released at the end of the test.
    PyObject* make = PyObject_GetAttrString(PyImport_AddModule("__main__"), "make");
    ASSERT_NE(make, nullptr);
    boost::asio::io_context io;
    auto link = std::make_shared<silent_connection>(io);
    async::service_binding binding;
    mobile::server::PingTimestamp ping;
    ping.set_ts(5);
    const std::string bytes = frame_of(9, ping);
    // The feeder starts before the first handler is set, so early frames may find no service. They
    // are still expected to be accepted.
    std::thread feeder([&] {
        for (int i = 0; i < 3000; ++i) {
            EXPECT_TRUE(binding.handle_data(reinterpret_cast<const uint8_t*>(bytes.data()),
                                            static_cast<uint32_t>(bytes.size())));
        }
    });
    for (int i = 0; i < 300; ++i) {
        PyObject* handler = PyObject_CallObject(make, nullptr);
        ASSERT_NE(handler, nullptr);
        EXPECT_TRUE(binding.set_handler(*link, handler, "test"));
        // Drops the reference from PyObject_CallObject. From here the handler lives only through
        // what the binding keeps.
        Py_DECREF(handler);
        async::service_manager::instance().process_rpc_calls();
        // A replaced service the feeder held last is freed on its thread, under the interpreter lock.
        Py_BEGIN_ALLOW_THREADS;
        std::this_thread::yield();
        Py_END_ALLOW_THREADS;
    }
    // The join must happen with the interpreter lock released: the feeder may need that lock to
    // free a service, and waiting for it while holding the lock would deadlock.
    Py_BEGIN_ALLOW_THREADS;
    feeder.join();
    Py_END_ALLOW_THREADS;
    // Runs what the feeder queued after the last round, so that the count read below is final.
    while (async::service_manager::instance().process_rpc_calls() > 0) {
    }
    // Only an upper bound can be checked. At most 3000 frames are counted once each, but a frame
    // that met no handler, or whose service was replaced before its call ran, adds nothing.
    EXPECT_LE(std::stoi(Eval("Counting.acks")), 3000);
    binding.on_closed(false);
    Py_DECREF(make);
}

}  // namespace
