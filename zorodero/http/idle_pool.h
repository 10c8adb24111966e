#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

namespace async::http {

// Kept-alive connections waiting for their next request, keyed by (host, port) exactly as the
// request spelled them; each key's list runs from the oldest entry to the newest. Ages are counted
// on a monotonic clock, so a wall clock set back or forward ages nothing. Only idle connections are
// held: a busy one keeps itself alive. Shared by the manager and, weakly, by its connections, which
// may outlive it. Any thread; the lock is never held across more than a close request, which only
// posts.
template <typename Client>
class idle_pool {
public:
    using clock = std::chrono::steady_clock;
    using clock_function = std::function<clock::time_point()>;
    static constexpr std::chrono::milliseconds max_idle{1000};

    explicit idle_pool(clock_function now = [] { return clock::now(); }) : now_(std::move(now)) {}
    // The registry of connections would keep a dropped idle connection open.
    ~idle_pool() {
        for (auto& [k, list] : entries_) {
            for (auto& [since, client] : list) {
                client->close();
            }
        }
    }
    idle_pool(const idle_pool&) = delete;
    idle_pool& operator=(const idle_pool&) = delete;

    // The newest connection younger than max_idle; the stale ones met on the way are closed and
    // dropped. Empty when there is none.
    std::shared_ptr<Client> take(const std::string& host, uint16_t port) {
        const std::lock_guard lock(mutex_);
        const clock::time_point now = now_();
        const auto found = entries_.find(key{host, port});
        if (found == entries_.end()) {
            return nullptr;
        }
        auto& list = found->second;
        while (!list.empty()) {
            entry newest = std::move(list.back());
            list.pop_back();
            if (now - newest.first < max_idle) {
                return std::move(newest.second);
            }
            newest.second->close();
        }
        return nullptr;
    }

    void put(std::shared_ptr<Client> client) {
        const std::lock_guard lock(mutex_);
        auto& list = entries_[key{client->host(), client->port()}];
        list.emplace_back(now_(), std::move(client));
    }

    // Takes the given connection out; stale entries of other connections met before it, oldest
    // first, are closed and dropped on the way.
    void remove(const Client* client) {
        const std::lock_guard lock(mutex_);
        const clock::time_point now = now_();
        const auto found = entries_.find(key{client->host(), client->port()});
        if (found == entries_.end()) {
            return;
        }
        auto& list = found->second;
        for (auto it = list.begin(); it != list.end();) {
            if (it->second.get() == client) {
                list.erase(it);
                return;
            }
            if (now - it->first >= max_idle) {
                it->second->close();
                it = list.erase(it);
            } else {
                ++it;
            }
        }
    }

    std::size_t size() const {
        const std::lock_guard lock(mutex_);
        std::size_t count = 0;
        for (const auto& [k, list] : entries_) {
            count += list.size();
        }
        return count;
    }

private:
    using key = std::pair<std::string, uint16_t>;
    using entry = std::pair<clock::time_point, std::shared_ptr<Client>>;

    const clock_function now_;
    mutable std::mutex mutex_;
    std::map<key, std::list<entry>> entries_;
};

}  // namespace async::http
