#include "platform/gtk/gtk_thread.h"

#include <gtk/gtk.h>

#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace gtkhost {

namespace {

// A bounded wait on the thread's end at exit: a thread stuck in a library call must not hold the process.
constexpr std::chrono::seconds kEndBound{10};

enum class State { kIdle, kStarting, kRunning, kFailed, kStopping, kStopped };

struct Job {
    std::function<void()> work;
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    bool ran = false;
};

struct Host {
    std::mutex mutex;
    std::condition_variable changed;
    State state = State::kIdle;
    std::thread::id gtkThread;
    // The jobs wait here, under our own lock, so that every hand-over is one the sanitizers see; the
    // main context's sources only take them.
    std::deque<std::shared_ptr<Job>> jobs;
    std::map<int, std::function<void()>> endHooks;
    int nextHook = 1;
    bool ended = false;
    GMainLoop* loop = nullptr;
    // Joined once it stopped: its end (thread-local destructors of GLib, GTK and WebKit) must not run
    // beside the process's exit, which frees what they touch.
    std::thread thread;
};

Host& TheHost() {
    // Never destroyed: the thread may still be ending while the process does.
    static Host* host = new Host;
    return *host;
}

void Finish(const std::shared_ptr<Job>& job, bool ran) {
    std::lock_guard<std::mutex> guard(job->mutex);
    job->ran = ran;
    job->done = true;
    job->finished.notify_all();
}

// On the GTK thread: the oldest job. Each job has a source of its own, so that jobs still run while an
// earlier one waits in a modal dialog's loop. Once the thread is ending, jobs are answered unrun, so
// nothing opens a window after the end hooks closed them.
gboolean RunOldestJob(gpointer) {
    Host& host = TheHost();
    std::shared_ptr<Job> job;
    bool ending = false;
    {
        std::lock_guard<std::mutex> guard(host.mutex);
        if (host.jobs.empty()) {
            return G_SOURCE_REMOVE;
        }
        job = std::move(host.jobs.front());
        host.jobs.pop_front();
        ending = host.ended;
    }
    if (!ending) {
        job->work();
    }
    job->work = nullptr;
    Finish(job, !ending);
    return G_SOURCE_REMOVE;
}

// Called with the host's lock held.
bool QueueLocked(Host& host, const std::shared_ptr<Job>& job) {
    if (host.state != State::kRunning) {
        return false;
    }
    host.jobs.push_back(job);
    if (host.gtkThread != std::this_thread::get_id()) {
        // The GTK thread owns the default context for its whole run, so this always queues.
        g_main_context_invoke(nullptr, RunOldestJob, nullptr);
    } else {
        // On the GTK thread invoke would run it at once, inside whatever posted it.
        g_idle_add(RunOldestJob, nullptr);
    }
    return true;
}

void RunEndHooks() {
    Host& host = TheHost();
    std::map<int, std::function<void()>> hooks;
    {
        std::lock_guard<std::mutex> guard(host.mutex);
        host.ended = true;
        hooks.swap(host.endHooks);
    }
    for (auto& hook : hooks) {
        hook.second();
    }
}

void ThreadMain(std::string display) {
    Host& host = TheHost();
    bool started = g_main_context_acquire(nullptr) != FALSE;
    if (started) {
        // The engine formats and reads numbers in the C locale.
        gtk_disable_setlocale();
        // The page window is placed by X11 window ids.
        gdk_set_allowed_backends("x11");
        std::string program = "zubo";
        std::string option = "--display";
        std::vector<char*> arguments = {program.data()};
        if (!display.empty()) {
            arguments.push_back(option.data());
            arguments.push_back(display.data());
        }
        arguments.push_back(nullptr);
        int count = static_cast<int>(arguments.size()) - 1;
        char** values = arguments.data();
        started = gtk_init_check(&count, &values) != FALSE;
        if (!started) {
            g_main_context_release(nullptr);
        }
    }
    {
        std::lock_guard<std::mutex> guard(host.mutex);
        if (!started) {
            host.state = State::kFailed;
            host.changed.notify_all();
            return;
        }
        host.loop = g_main_loop_new(nullptr, FALSE);
        host.gtkThread = std::this_thread::get_id();
        host.state = State::kRunning;
        host.changed.notify_all();
    }
    g_main_loop_run(host.loop);
    // What was queued before the end is answered; windows the hooks closed finish going.
    for (;;) {
        {
            std::lock_guard<std::mutex> guard(host.mutex);
            if (host.jobs.empty()) {
                break;
            }
        }
        RunOldestJob(nullptr);
    }
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    g_main_loop_unref(host.loop);
    g_main_context_release(nullptr);
    std::lock_guard<std::mutex> guard(host.mutex);
    host.loop = nullptr;
    host.state = State::kStopped;
    host.changed.notify_all();
}

bool Hand(std::function<void()> work, const std::chrono::milliseconds* bound) {
    if (IsGtkThread()) {
        work();
        return true;
    }
    auto job = std::make_shared<Job>();
    job->work = std::move(work);
    {
        Host& host = TheHost();
        std::lock_guard<std::mutex> guard(host.mutex);
        if (!QueueLocked(host, job)) {
            return false;
        }
    }
    std::unique_lock<std::mutex> lock(job->mutex);
    if (bound == nullptr) {
        job->finished.wait(lock, [&] { return job->done; });
    } else if (!job->finished.wait_for(lock, *bound, [&] { return job->done; })) {
        return false;
    }
    return job->ran;
}

}  // namespace

bool EnsureRunning(const std::string& display) {
    Host& host = TheHost();
    std::unique_lock<std::mutex> lock(host.mutex);
    if (host.state == State::kIdle) {
        host.state = State::kStarting;
        try {
            host.thread = std::thread(ThreadMain, display);
        } catch (const std::system_error&) {
            host.state = State::kFailed;
            return false;
        }
        host.changed.wait(lock, [&] { return host.state != State::kStarting; });
        if (host.state == State::kFailed) {
            // It returns right after saying so.
            std::thread failed = std::move(host.thread);
            lock.unlock();
            failed.join();
            lock.lock();
        } else if (host.state == State::kRunning) {
            lock.unlock();
            std::atexit(Stop);
            lock.lock();
        }
    } else if (host.state == State::kStarting) {
        host.changed.wait(lock, [&] { return host.state != State::kStarting; });
    }
    return host.state == State::kRunning;
}

bool IsRunning() {
    Host& host = TheHost();
    std::lock_guard<std::mutex> guard(host.mutex);
    return host.state == State::kRunning;
}

bool IsGtkThread() {
    Host& host = TheHost();
    std::lock_guard<std::mutex> guard(host.mutex);
    return host.gtkThread == std::this_thread::get_id() &&
           (host.state == State::kRunning || host.state == State::kStopping);
}

bool Call(std::function<void()> work, std::chrono::milliseconds bound) { return Hand(std::move(work), &bound); }

bool CallUntilDone(std::function<void()> work) { return Hand(std::move(work), nullptr); }

bool Post(std::function<void()> work) {
    auto job = std::make_shared<Job>();
    job->work = std::move(work);
    Host& host = TheHost();
    std::lock_guard<std::mutex> guard(host.mutex);
    return QueueLocked(host, job);
}

int AddEndHook(std::function<void()> hook) {
    Host& host = TheHost();
    std::lock_guard<std::mutex> guard(host.mutex);
    if (host.state != State::kRunning || host.ended) {
        return 0;
    }
    const int id = host.nextHook++;
    host.endHooks.emplace(id, std::move(hook));
    return id;
}

void RemoveEndHook(int id) {
    Host& host = TheHost();
    std::lock_guard<std::mutex> guard(host.mutex);
    host.endHooks.erase(id);
}

void Stop() {
    Host& host = TheHost();
    if (IsGtkThread()) {
        // The process ends from the GTK thread itself (the display went): close what is open, no wait.
        RunEndHooks();
        return;
    }
    auto job = std::make_shared<Job>();
    job->work = [] {
        RunEndHooks();
        g_main_loop_quit(TheHost().loop);
    };
    std::unique_lock<std::mutex> lock(host.mutex);
    if (!QueueLocked(host, job)) {
        return;
    }
    host.state = State::kStopping;
    const bool stopped = host.changed.wait_for(lock, kEndBound, [&] { return host.state == State::kStopped; });
    std::thread thread = std::move(host.thread);
    lock.unlock();
    if (!thread.joinable()) {
        return;
    }
    // Stopped, it is a return away from its end; one stuck in a library call is left to the process's end.
    if (stopped) {
        thread.join();
    } else {
        thread.detach();
    }
}

}  // namespace gtkhost
