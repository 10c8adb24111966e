#include "zorodero/io/service_manager.h"

#include <iostream>

#include <boost/lockfree/queue.hpp>

#include "zorodero/common/net_settings.h"
#include "zorodero/encrypter/encrypter_algorithm.h"

namespace async {

struct service_manager::call_queue {
    boost::lockfree::queue<service_call_helper*> items{100};
};

service_manager& service_manager::instance() {
    static service_manager manager;
    return manager;
}

service_manager::service_manager() : calls_(std::make_unique<call_queue>()) {}

service_manager::~service_manager() {
    drop_calls();
    std::cout << "async::lock_free_stack<class async::login_key_encrypter>::~lock_free_stack"
              << " cnt: " << pool_.size() << std::endl;
}

bool service_manager::push_call(std::unique_ptr<service_call_helper> call) {
    if (!calls_->items.push(call.get())) {
        return false;
    }
    call.release();
    return true;
}

uint32_t service_manager::process_rpc_calls() {
    const uint32_t limit = max_rpc_processed_per_tick();
    uint32_t count = 0;
    service_call_helper* raw = nullptr;
    while (calls_->items.pop(raw)) {
        const std::unique_ptr<service_call_helper> call(raw);
        call->run();
        ++count;
        if (count > limit) {
            break;
        }
    }
    return count;
}

void service_manager::drop_calls() {
    calls_->items.consume_all([](service_call_helper* call) { delete call; });
}

void service_manager::set_login_path(const std::string& path) {
    std::lock_guard lock(poolMutex_);
    loginPath_ = path;
    ++pathGeneration_;
    pool_.clear();
}

std::string service_manager::login_path() const {
    std::lock_guard lock(poolMutex_);
    return loginPath_;
}

pooled_login_encrypter service_manager::acquire_login_encrypter() {
    std::string path;
    pooled_login_encrypter lent;
    {
        std::lock_guard lock(poolMutex_);
        lent.path_generation = pathGeneration_;
        if (!pool_.empty()) {
            lent.encrypter = std::move(pool_.back());
            pool_.pop_back();
            return lent;
        }
        path = loginPath_;
    }
    // Reading and parsing the key file happens outside the lock.
    lent.encrypter = std::make_unique<login_key_encrypter>(path);
    return lent;
}

void service_manager::release_login_encrypter(pooled_login_encrypter lent) {
    if (!lent.encrypter || lent.encrypter->get_key_size() <= 0) {
        return;
    }
    std::lock_guard lock(poolMutex_);
    if (lent.path_generation == pathGeneration_) {
        pool_.push_back(std::move(lent.encrypter));
    }
}

std::size_t service_manager::pooled_login_encrypters() const {
    std::lock_guard lock(poolMutex_);
    return pool_.size();
}

void queue_main_thread_call(std::function<void()> call) {
    service_manager::instance().push_call(std::make_unique<channel_callback_service_call_helper>(std::move(call)));
}

}  // namespace async
