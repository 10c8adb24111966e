#include "zorodero/io/io_manager.h"

#include <Python.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>

#include "zorodero/common/cache_log_stream.h"
#include "zorodero/common/net_settings.h"
#include "zorodero/io/callback_manager.h"
#include "zorodero/io/interpreter_lock.h"
#include "zorodero/io/service_manager.h"
#include "zorodero/timer/timer_manager.h"

namespace async {
namespace {

constexpr std::chrono::microseconds kWaitDuration{10000};
constexpr int64_t kBusyPassMicroseconds = 100;

std::mutex g_waitMutex;
std::condition_variable g_waitCondition;

void run_worker(boost::asio::io_context& loop, uint32_t index) {
    char name[16];
    std::snprintf(name, sizeof(name), "ios_%u", index);
    // A handler's exception ends that handler only; the loop goes on.
    for (;;) {
        try {
            loop.run();
            return;
        } catch (const std::exception& error) {
            ZORODERO_LOG("ERROR") << "async::io_manager::run"
                                  << " " << name << " handler error: " << error.what();
        } catch (...) {
            ZORODERO_LOG("ERROR") << "async::io_manager::run"
                                  << " " << name << " unknown handler error";
        }
    }
}

}  // namespace

struct io_manager::threads {
    boost::asio::io_context loop;
    std::optional<boost::asio::executor_work_guard<boost::asio::io_context::executor_type>> work;
    std::thread master;
};

io_manager& io_manager::instance() {
    static io_manager manager;
    return manager;
}

io_manager::io_manager() : threads_(std::make_unique<threads>()) {
    // The queues the I/O threads fill are made first so that they are destroyed after this joins them.
    service_manager::instance();
    callback_manager::instance();
}

io_manager::~io_manager() {
    // At process exit the interpreter may be gone: stop and join without it.
    running_.store(false);
    threads_->work.reset();
    threads_->loop.stop();
    join_threads();
    // No poll follows. A queued notice may own the last reference to a connection whose strand
    // and timers live in this loop, which dies with this object, before the queue's own manager.
    service_manager::instance().drop_calls();
}

boost::asio::io_context& io_manager::get_io_service() { return threads_->loop; }

void io_manager::start() {
    if (running_.load()) {
        return;
    }
    // I/O threads that call scripts take the interpreter lock, which must exist before they run.
    if (holds_interpreter_lock() && !PyEval_ThreadsInitialized()) {
        PyEval_InitThreads();
    }
    running_.store(true);
    threads_->loop.restart();
    threads_->work.emplace(threads_->loop.get_executor());
    const uint32_t count = threadCount_;
    threads_->master = std::thread([this, count] {
        char name[16];
        std::snprintf(name, sizeof(name), "io_manager");
        std::vector<std::thread> workers;
        workers.reserve(count);
        for (uint32_t i = 0; i < count; ++i) {
            workers.emplace_back(run_worker, std::ref(threads_->loop), i);
        }
        for (std::thread& worker : workers) {
            worker.join();
        }
    });
}

void io_manager::stop() {
    running_.store(false);
    threads_->work.reset();
    threads_->loop.stop();
    without_interpreter_lock([this] { join_threads(); });
}

void io_manager::join_threads() {
    if (threads_->master.joinable()) {
        threads_->master.join();
    }
}

bool io_manager::poll(bool noWait) {
    if (!running_.load()) {
        return false;
    }
    const auto begin = std::chrono::steady_clock::now();
    service_manager::instance().process_rpc_calls();
    timer_manager::instance().process_timers();
    callback_manager::instance().run_callbacks();
    const int64_t elapsed =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - begin).count();
    loopTime_ = static_cast<int32_t>(static_cast<uint32_t>(loopTime_) + static_cast<uint32_t>(elapsed));
    if (!noWait && elapsed < kBusyPassMicroseconds) {
        without_interpreter_lock([this] { wait(); });
    }
    return running_.load();
}

void io_manager::wait() {
    if (!use_condition()) {
        std::this_thread::sleep_for(kWaitDuration);
        return;
    }
    std::unique_lock lock(g_waitMutex);
    g_waitCondition.wait_until(lock, std::chrono::system_clock::now() + kWaitDuration);
}

}  // namespace async
