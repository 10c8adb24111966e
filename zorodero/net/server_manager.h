#pragma once

#include <memory>
#include <mutex>
#include <set>

namespace async {

class server;

// Keeps every started server alive until the scripts stop them all.
class server_manager {
public:
    static server_manager& instance();

    server_manager() = default;
    virtual ~server_manager() = default;
    server_manager(const server_manager&) = delete;
    server_manager& operator=(const server_manager&) = delete;

    // A server added twice is kept once.
    void add_server(const std::shared_ptr<server>& started);
    // Stops every registered server and lets go of them. The stops run outside the lock, so a
    // server's stop (or a script it calls) may start or register servers.
    void stop_all();
    std::size_t size() const;

private:
    mutable std::mutex mutex_;
    std::set<std::shared_ptr<server>, std::owner_less<std::shared_ptr<server>>> servers_;
};

}  // namespace async
