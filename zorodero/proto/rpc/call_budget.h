#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

namespace async {

// How much of one sub-channel's input waits for the main thread as decoded calls. The channel
// takes a share for every call it queues and the call gives it back when it has run or is
// dropped; once the calls waiting pass either bound, the channel holds the rest of its input
// (and its connection stops reading) until the main thread has run half of them. A block that
// inflates or decodes to far more than it carries thus costs what its waiting calls do, not 32
// times itself.
class call_budget : public std::enable_shared_from_this<call_budget> {
public:
    // The poll runs up to 201 calls a pass: several passes' worth wait.
    static constexpr uint32_t kMaxCalls = 1024;
    // The decoded requests' memory, as protobuf counts it.
    static constexpr uint64_t kMaxBytes = uint64_t{4} << 20;

    // A call's part of the budget, given back when the call goes.
    class share {
    public:
        share() = default;
        share(std::shared_ptr<call_budget> budget, uint64_t bytes) : budget_(std::move(budget)), bytes_(bytes) {}
        share(share&& other) noexcept = default;
        share& operator=(share&& other) noexcept;
        ~share();

    private:
        std::shared_ptr<call_budget> budget_;
        uint64_t bytes_ = 0;
    };

    // I/O thread.
    share take(uint64_t bytes);
    bool spent() const;
    // I/O thread, when spent: true when it still is, the wake then armed for when half has run;
    // false when the main thread made room meanwhile.
    bool wait_for_room();
    // Whether a wake is armed and has not fired.
    bool waiting() const;
    // Called on whatever thread gives back the share that makes room.
    void set_wake(std::function<void()> wake);

private:
    void give_back(uint64_t bytes);
    bool spent_locked() const { return calls_ >= kMaxCalls || bytes_ >= kMaxBytes; }

    mutable std::mutex mutex_;
    uint32_t calls_ = 0;
    uint64_t bytes_ = 0;
    bool waiting_ = false;
    std::function<void()> wake_;
};

using call_share = call_budget::share;

}  // namespace async
