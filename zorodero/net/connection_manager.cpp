#include "zorodero/net/connection_manager.h"

#include "zorodero/common/cache_log_stream.h"
#include "zorodero/net/connection.h"

namespace async {

connection_manager& connection_manager::instance() {
    static connection_manager manager;
    return manager;
}

void connection_manager::add_connection(const std::shared_ptr<connection>& added) {
    std::lock_guard lock(mutex_);
    connections_.insert(added);
    added->set_id(++history_num_);
}

void connection_manager::remove_connection(const std::shared_ptr<connection>& removed) {
    std::lock_guard lock(mutex_);
    connections_.erase(removed);
}

std::set<std::shared_ptr<connection>> connection_manager::snapshot() const {
    std::lock_guard lock(mutex_);
    return connections_;
}

void connection_manager::stop_all() {
    const auto registered = snapshot();
    ZORODERO_LOG("INFO") << "async::connection_manager::stop_all"
                         << " size: " << registered.size();
    for (const auto& each : registered) {
        each->close();
    }
}

void connection_manager::set_nocwnd_rt(bool off) {
    const auto registered = snapshot();
    ZORODERO_LOG("INFO") << "async::connection_manager::set_nocwnd_rt"
                         << " size: " << registered.size();
    for (const auto& each : registered) {
        each->set_nocwnd(off);
    }
}

std::size_t connection_manager::size() const {
    std::lock_guard lock(mutex_);
    return connections_.size();
}

}  // namespace async
