#pragma once

#include <functional>

namespace async {

// One piece of work an I/O thread queues for the main thread; the queue owns it until it has run.
class service_call_helper {
public:
    virtual ~service_call_helper() = default;
    virtual void run() = 0;
};

// A connection event (connected, data read, closed) bound on the I/O thread.
class channel_callback_service_call_helper : public service_call_helper {
public:
    explicit channel_callback_service_call_helper(std::function<void()> callback) : callback_(std::move(callback)) {}
    void run() override {
        if (callback_) {
            callback_();
        }
    }

private:
    std::function<void()> callback_;
};

}  // namespace async
