#include "zorodero/proto/rpc/call_budget.h"

#include <utility>

namespace async {

call_budget::share& call_budget::share::operator=(share&& other) noexcept {
    if (this != &other) {
        if (budget_ != nullptr) {
            budget_->give_back(bytes_);
        }
        budget_ = std::move(other.budget_);
        bytes_ = other.bytes_;
    }
    return *this;
}

call_budget::share::~share() {
    if (budget_ != nullptr) {
        budget_->give_back(bytes_);
    }
}

call_budget::share call_budget::take(uint64_t bytes) {
    {
        std::lock_guard<std::mutex> guard(mutex_);
        ++calls_;
        bytes_ += bytes;
    }
    return share(shared_from_this(), bytes);
}

bool call_budget::spent() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return spent_locked();
}

bool call_budget::wait_for_room() {
    std::lock_guard<std::mutex> guard(mutex_);
    waiting_ = spent_locked();
    return waiting_;
}

bool call_budget::waiting() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return waiting_;
}

void call_budget::set_wake(std::function<void()> wake) {
    std::lock_guard<std::mutex> guard(mutex_);
    wake_ = std::move(wake);
}

void call_budget::give_back(uint64_t bytes) {
    std::function<void()> wake;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        --calls_;
        bytes_ -= bytes;
        if (waiting_ && calls_ <= kMaxCalls / 2 && bytes_ <= kMaxBytes / 2) {
            waiting_ = false;
            wake = wake_;
        }
    }
    if (wake) {
        wake();
    }
}

}  // namespace async
