#include "zorodero/net/server_manager.h"

#include "zorodero/net/server.h"

namespace async {

server_manager& server_manager::instance() {
    static server_manager manager;
    return manager;
}

void server_manager::add_server(const std::shared_ptr<server>& started) {
    std::lock_guard lock(mutex_);
    servers_.insert(started);
}

void server_manager::stop_all() {
    decltype(servers_) stopping;
    {
        std::lock_guard lock(mutex_);
        stopping.swap(servers_);
    }
    for (const auto& each : stopping) {
        each->stop();
    }
}

std::size_t server_manager::size() const {
    std::lock_guard lock(mutex_);
    return servers_.size();
}

}  // namespace async
