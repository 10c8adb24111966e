/*
 * Keeps message data in a map under increasing ids until it is collected. One mutex guards both
 * the counter and the map, so Store and Take may run on different threads. Take removes the entry,
 * which makes the caller an owner of the data.
 */
#include "engine/client/user_message_mailbox.h"

namespace zubo::toolkit {

UserMessageMailbox& UserMessageMailbox::Instance() {
    static UserMessageMailbox mailbox;
    return mailbox;
}

uint32_t UserMessageMailbox::Store(std::shared_ptr<void> data) {
    std::lock_guard<std::mutex> guard(mutex);
    const uint32_t id = nextId++;
    pending[id] = std::move(data);
    return id;
}

std::shared_ptr<void> UserMessageMailbox::Take(uint32_t id) {
    std::lock_guard<std::mutex> guard(mutex);
    auto found = pending.find(id);
    if (found == pending.end()) {
        return nullptr;
    }
    // Moved out before the erase, which destroys the map's own pointer.
    std::shared_ptr<void> data = std::move(found->second);
    pending.erase(found);
    return data;
}

}  // namespace zubo::toolkit
