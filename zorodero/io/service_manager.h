#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "zorodero/io/service_call_helper.h"

namespace async {

class login_key_encrypter;

// A login key encrypter lent out by the pool; it remembers the key path it was made from.
struct pooled_login_encrypter {
    std::unique_ptr<login_key_encrypter> encrypter;
    uint64_t path_generation = 0;
};

// The queue through which I/O threads hand calls and connection events to the main thread, and
// the pool of login key encrypters over the login key file.
class service_manager {
public:
    static service_manager& instance();

    service_manager();
    virtual ~service_manager();
    service_manager(const service_manager&) = delete;
    service_manager& operator=(const service_manager&) = delete;

    // Any thread; takes the call. False only when no queue node can be allocated.
    bool push_call(std::unique_ptr<service_call_helper> call);
    // Main thread: runs queued calls in push order, at most the per-poll limit + 1; returns how
    // many ran. A call that throws is freed and its exception leaves here; later calls stay queued.
    uint32_t process_rpc_calls();
    // Frees the queued calls without running them, for the shut-down once no poll follows.
    void drop_calls();

    // Later encrypters read this key file; pooled ones made from the old path are dropped.
    void set_login_path(const std::string& path);
    std::string login_path() const;
    // Any thread: a pooled encrypter, or a new one made from the login key path.
    pooled_login_encrypter acquire_login_encrypter();
    // Any thread: pools it again, unless its key did not load or the path changed since.
    void release_login_encrypter(pooled_login_encrypter lent);
    std::size_t pooled_login_encrypters() const;

private:
    struct call_queue;
    std::unique_ptr<call_queue> calls_;

    mutable std::mutex poolMutex_;
    std::string loginPath_;
    uint64_t pathGeneration_ = 0;
    std::vector<std::unique_ptr<login_key_encrypter>> pool_;
};

// Any thread: queues the call for the main thread's poll.
void queue_main_thread_call(std::function<void()> call);

}  // namespace async
