#include "zorodero/net/udp/udp_command_queue.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <boost/lockfree/queue.hpp>

#include <cstdint>

namespace async {

namespace {

constexpr std::size_t kReservedNodes = 100;

}  // namespace

struct udp_command_queue::queue : boost::lockfree::queue<udp_command*> {
    queue() : boost::lockfree::queue<udp_command*>(kReservedNodes) {}
};

udp_command_queue::udp_command_queue()
    : queue_(std::make_unique<queue>()), wake_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

udp_command_queue::~udp_command_queue() {
    udp_command* left = nullptr;
    while (queue_->pop(left)) {
        delete left;
    }
    if (wake_ >= 0) {
        close(wake_);
    }
}

bool udp_command_queue::push(std::unique_ptr<udp_command> command) {
    if (!queue_->push(command.get())) {
        return false;
    }
    command.release();
    if (wake_ >= 0) {
        const uint64_t one = 1;
        // A full counter is still readable: the wake is not lost.
        [[maybe_unused]] const ssize_t written = write(wake_, &one, sizeof one);
    }
    return true;
}

void udp_command_queue::clear_wake() {
    if (wake_ >= 0) {
        uint64_t count = 0;
        [[maybe_unused]] const ssize_t read_bytes = read(wake_, &count, sizeof count);
    }
}

std::unique_ptr<udp_command> udp_command_queue::pop() {
    udp_command* taken = nullptr;
    return queue_->pop(taken) ? std::unique_ptr<udp_command>(taken) : nullptr;
}

}  // namespace async
