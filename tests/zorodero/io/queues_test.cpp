/*
 * Tests the two queues that carry work to the main thread, callbacks and service calls, first
 * through one common face and then each for its own rules. A drain runs items in push order and
 * stops at one more than its limit, so with a limit of 200 it runs 201. Both queues are reached
 * through process-wide instances, so each test must leave them empty and put a changed limit back.
 * The threaded tests push from four threads while the test's own thread drains.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "zorodero/common/net_settings.h"
#include "zorodero/io/callback_manager.h"
#include "zorodero/io/service_manager.h"

namespace {

// A queued call that records its number, optionally throws, and tells when it is freed.
class recording_call : public async::service_call_helper {
public:
    // The list is held by reference and must outlive the queued call. The shared pointer is there
    // only for its lifetime: it is released when the queue frees the call.
    recording_call(std::vector<int>& ran, int number, std::shared_ptr<int> alive = nullptr, bool throws = false)
        : ran_(ran), number_(number), alive_(std::move(alive)), throws_(throws) {}
    void run() override {
        // Recorded before the throw, so that a failing call still counts as one that ran.
        ran_.push_back(number_);
        if (throws_) {
            throw std::runtime_error("call failed");
        }
    }

private:
    std::vector<int>& ran_;
    int number_;
    std::shared_ptr<int> alive_;
    bool throws_;
};

// Both main-thread queues behind one face: push a recording item, drain once.
struct queue_face {
    const char* name;
    bool (*push)(std::vector<int>& ran, int number, std::shared_ptr<int> alive, bool throws);
    uint32_t (*drain)();
};

bool push_callback(std::vector<int>& ran, int number, std::shared_ptr<int> alive, bool throws) {
    // The callback keeps its own copy of alive, so the pointer lives exactly as long as the queued
    // callback once this function has returned.
    return async::callback_manager::instance().push([&ran, number, alive, throws] {
        ran.push_back(number);
        if (throws) {
            throw std::runtime_error("callback failed");
        }
    });
}

bool push_service_call(std::vector<int>& ran, int number, std::shared_ptr<int> alive, bool throws) {
    return async::service_manager::instance().push_call(
        std::make_unique<recording_call>(ran, number, std::move(alive), throws));
}

// The lambdas capture nothing, so they convert to the plain function pointers of the struct.
const queue_face kQueues[] = {
    {"callbacks", push_callback, [] { return async::callback_manager::instance().run_callbacks(); }},
    {"service calls", push_service_call, [] { return async::service_manager::instance().process_rpc_calls(); }},
};

TEST(MainThreadQueuesTest, ADrainRunsAtMost201InPushOrder) {
    for (const queue_face& queue : kQueues) {
        std::vector<int> ran;
        // Shows that the shared queue starts empty; something left by another test would upset the
        // counts below.
        EXPECT_EQ(queue.drain(), 0u) << queue.name;
        for (int i = 0; i < 250; ++i) {
            ASSERT_TRUE(queue.push(ran, i, nullptr, false));
        }
        // The 250 items take two drains, 201 and then 49, and the third finds nothing.
        EXPECT_EQ(queue.drain(), 201u) << queue.name;
        EXPECT_EQ(queue.drain(), 49u) << queue.name;
        EXPECT_EQ(queue.drain(), 0u) << queue.name;
        ASSERT_EQ(ran.size(), 250u);
        for (int i = 0; i < 250; ++i) {
            EXPECT_EQ(ran[i], i);
        }
    }
}

TEST(MainThreadQueuesTest, AThrowingItemIsFreedAndLaterItemsStayQueued) {
    for (const queue_face& queue : kQueues) {
        std::vector<int> ran;
        auto watch = std::make_shared<int>(0);
        std::weak_ptr<int> freed = watch;
        queue.push(ran, 1, nullptr, false);
        // The test gives up its own reference here, so the queued item owns the last one and the
        // weak pointer shows when it is freed.
        queue.push(ran, 2, std::move(watch), true);
        queue.push(ran, 3, nullptr, false);
        // The error leaves the drain at the second item. That item is already out of the queue, so
        // the next drain goes on with the third and does not repeat it.
        EXPECT_THROW(queue.drain(), std::runtime_error) << queue.name;
        EXPECT_TRUE(freed.expired()) << queue.name;
        EXPECT_EQ(ran, (std::vector<int>{1, 2})) << queue.name;
        EXPECT_EQ(queue.drain(), 1u) << queue.name;
        EXPECT_EQ(ran, (std::vector<int>{1, 2, 3})) << queue.name;
    }
}

TEST(CallbackManagerTest, AnEmptyCallableRaisesTheFunctionError) {
    auto& callbacks = async::callback_manager::instance();
    std::vector<int> ran;
    // Pushing an empty callable is accepted; the error comes when its turn to run arrives.
    callbacks.push(nullptr);
    push_callback(ran, 1, nullptr, false);
    try {
        callbacks.run_callbacks();
        FAIL() << "no error";
    } catch (const async::empty_callback_error& error) {
        EXPECT_STREQ(error.what(), "call to empty boost::function");
    }
    // The empty entry was used up by the failed drain, so only the recording callback is left.
    EXPECT_EQ(callbacks.run_callbacks(), 1u);
}

TEST(CallbackManagerTest, ACallbackPushedByACallbackRunsInTheSameDrainWhileUnderTheLimit) {
    auto& callbacks = async::callback_manager::instance();
    std::vector<int> ran;
    for (int i = 0; i < 200; ++i) {
        push_callback(ran, i, nullptr, false);
    }
    // The 200th pushes one more (it runs as the 201st), which pushes another (next drain).
    callbacks.push([&] {
        ran.push_back(200);
        callbacks.push([&] {
            ran.push_back(201);
            callbacks.push([&] { ran.push_back(202); });
        });
    });
    // The 200 fillers, numbered 0 to 199, and the callback that records 200 make up the 201 of
    // this drain, so the one it pushed has to wait.
    EXPECT_EQ(callbacks.run_callbacks(), 201u);
    EXPECT_EQ(ran.back(), 200);
    // Now the limit is far off: the callback that records 201 pushes the one for 202, and both run
    // in this drain.
    EXPECT_EQ(callbacks.run_callbacks(), 2u);
    EXPECT_EQ(ran.back(), 202);
}

TEST(ServiceManagerTest, TheLimitBoundsEachDrain) {
    auto& services = async::service_manager::instance();
    std::vector<int> ran;
    // Even a limit of 0 lets one call through in each drain, so the queue always moves forward.
    async::set_max_rpc_processed_per_tick(0);
    for (int i = 0; i < 3; ++i) {
        push_service_call(ran, i, nullptr, false);
    }
    EXPECT_EQ(services.process_rpc_calls(), 1u);
    EXPECT_EQ(services.process_rpc_calls(), 1u);
    // The limit holds for the whole process, and the other tests count on 200.
    async::set_max_rpc_processed_per_tick(200);
    EXPECT_EQ(services.process_rpc_calls(), 1u);
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));

    // A connection event queued as a call runs its callback.
    bool connected = false;
    services.push_call(std::make_unique<async::channel_callback_service_call_helper>([&] { connected = true; }));
    services.push_call(std::make_unique<async::channel_callback_service_call_helper>(nullptr));
    // The helper without a callback is counted like the other and does nothing.
    EXPECT_EQ(services.process_rpc_calls(), 2u);
    EXPECT_TRUE(connected);
}

// I/O threads flood the call queue while the main thread drains it within the limit: every call
// runs once, and each producer's calls run in the order it pushed them.
TEST(ServiceManagerThreadsTest, ManyProducersOneDrainingConsumer) {
    auto& services = async::service_manager::instance();
    constexpr int kProducers = 4;
    constexpr int kCallsEach = 5000;
    // One list for each producer keeps their orders apart. The calls run inside the drain, so only
    // the draining thread writes to the lists.
    std::vector<std::vector<int>> ran(kProducers);
    std::atomic<int> producing{kProducers};
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p) {
        producers.emplace_back([&, p] {
            for (int i = 0; i < kCallsEach; ++i) {
                // A push can be refused, and is then tried again with a new call until it is
                // taken. Without that, a call would be missing from the totals.
                while (!services.push_call(std::make_unique<recording_call>(ran[p], i))) {
                }
            }
            producing.fetch_sub(1);
        });
    }
    uint64_t total = 0;
    for (;;) {
        // Read before the drain, and the order matters: with the check afterwards, a producer
        // could push its last calls between an empty drain and the check, and the loop would end
        // with them still queued.
        const bool done = producing.load() == 0;
        const uint32_t drained = services.process_rpc_calls();
        EXPECT_LE(drained, 201u);
        total += drained;
        if (done && drained == 0) {
            break;
        }
    }
    for (std::thread& producer : producers) {
        producer.join();
    }
    // Four producers with 5000 calls each make 20000, so none was lost or run twice.
    EXPECT_EQ(total, uint64_t{kProducers} * kCallsEach);
    for (const auto& each : ran) {
        ASSERT_EQ(each.size(), static_cast<std::size_t>(kCallsEach));
        for (int i = 0; i < kCallsEach; ++i) {
            ASSERT_EQ(each[i], i);
        }
    }
}

TEST(CallbackManagerThreadsTest, ManyProducersOneDrainingConsumer) {
    auto& callbacks = async::callback_manager::instance();
    constexpr int kProducers = 4;
    constexpr int kCallsEach = 5000;
    int ran = 0;  // main thread only
    std::atomic<int> producing{kProducers};
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p) {
        producers.emplace_back([&] {
            for (int i = 0; i < kCallsEach; ++i) {
                callbacks.push([&ran] { ++ran; });
            }
            producing.fetch_sub(1);
        });
    }
    for (;;) {
        // Taken before the drain here too, so an empty drain ends the loop only if the producers
        // had already finished when it began.
        const bool done = producing.load() == 0;
        if (callbacks.run_callbacks() == 0 && done) {
            break;
        }
    }
    for (std::thread& producer : producers) {
        producer.join();
    }
    EXPECT_EQ(ran, kProducers * kCallsEach);
}

}  // namespace
