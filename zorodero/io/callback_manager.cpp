#include "zorodero/io/callback_manager.h"

#include <boost/lockfree/queue.hpp>

namespace async {

struct callback_manager::queue {
    boost::lockfree::queue<std::function<void()>*> items{100};
};

callback_manager& callback_manager::instance() {
    static callback_manager manager;
    return manager;
}

callback_manager::callback_manager() : callback_queue(std::make_unique<queue>()) {}

callback_manager::~callback_manager() {
    callback_queue->items.consume_all([](std::function<void()>* callback) { delete callback; });
}

bool callback_manager::push(std::function<void()> callback) {
    auto entry = std::make_unique<std::function<void()>>(std::move(callback));
    if (!callback_queue->items.push(entry.get())) {
        return false;
    }
    entry.release();
    return true;
}

uint32_t callback_manager::run_callbacks() {
    uint32_t count = 0;
    std::function<void()>* raw = nullptr;
    while (count < max_per_run && callback_queue->items.pop(raw)) {
        const std::unique_ptr<std::function<void()>> callback(raw);
        if (!*callback) {
            throw empty_callback_error();
        }
        (*callback)();
        ++count;
    }
    return count;
}

}  // namespace async
