/*
 * Keeps one message queue per thread in a table shared by the whole process. A thread reaches its
 * own queue through a thread-local holder, other threads through the table under its mutex, and
 * each queue then has a mutex of its own.
 */
#include "platform/win32/thread_queue.h"

#include <map>
#include <memory>

#include "platform/win32/sdl_video.h"

namespace winapi::detail {

namespace {

struct QueueTable {
    std::mutex mutex;
    std::map<std::thread::id, std::shared_ptr<ThreadQueue>> queues;
};

QueueTable& Queues() {
    // Never deleted, so holders that end during program exit still find the table.
    static QueueTable* table = new QueueTable;
    return *table;
}

std::shared_ptr<ThreadQueue> SharedQueueOf(std::thread::id thread) {
    QueueTable& table = Queues();
    std::lock_guard<std::mutex> guard(table.mutex);
    std::shared_ptr<ThreadQueue>& queue = table.queues[thread];
    if (!queue) {
        queue = std::make_shared<ThreadQueue>();
    }
    // Returned as a copy, so the queue outlives its table entry while a poster still uses it.
    return queue;
}

// A thread's queue ends with the thread, so that a later thread given the same id starts
// with an empty one.
struct QueueHolder {
    std::shared_ptr<ThreadQueue> queue = SharedQueueOf(std::this_thread::get_id());
    ~QueueHolder() {
        QueueTable& table = Queues();
        std::lock_guard<std::mutex> guard(table.mutex);
        table.queues.erase(std::this_thread::get_id());
    }
};

}  // namespace

ThreadQueue& CurrentQueue() {
    thread_local QueueHolder holder;
    return *holder.queue;
}

void PostToQueue(std::thread::id thread, const MSG& message) {
    // The caller's own queue goes through CurrentQueue, so that a holder exists to erase the entry
    // when the thread ends.
    const std::shared_ptr<ThreadQueue> queue = thread == std::this_thread::get_id() ? nullptr : SharedQueueOf(thread);
    ThreadQueue& target = queue != nullptr ? *queue : CurrentQueue();
    {
        std::lock_guard<std::mutex> guard(target.mutex);
        target.posted.push_back(message);
    }
    target.wake.notify_all();
    if (thread != std::this_thread::get_id()) {
        WakeVideoThread();
    }
}

void DropQueuedMessages(HWND window) {
    ThreadQueue& queue = CurrentQueue();
    std::lock_guard<std::mutex> guard(queue.mutex);
    // A pending quit is not in this list and stays.
    std::erase_if(queue.posted, [window](const MSG& message) { return message.hwnd == window; });
}

}  // namespace winapi::detail
