#include "zorodero/udp/udp_command_queue.h"

#include <boost/lockfree/queue.hpp>

namespace async {

namespace {

constexpr std::size_t kReservedNodes = 100;

}  // namespace

struct udp_command_queue::queue : boost::lockfree::queue<udp_command*> {
    queue() : boost::lockfree::queue<udp_command*>(kReservedNodes) {}
};

udp_command_queue::udp_command_queue() : queue_(std::make_unique<queue>()) {}

udp_command_queue::~udp_command_queue() {
    udp_command* left = nullptr;
    while (queue_->pop(left)) {
        delete left;
    }
}

bool udp_command_queue::push(std::unique_ptr<udp_command> command) {
    if (!queue_->push(command.get())) {
        return false;
    }
    command.release();
    return true;
}

std::unique_ptr<udp_command> udp_command_queue::pop() {
    udp_command* taken = nullptr;
    return queue_->pop(taken) ? std::unique_ptr<udp_command>(taken) : nullptr;
}

}  // namespace async
