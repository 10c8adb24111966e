#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

namespace zubo::toolkit {

// The data of private window messages in flight: posted from any thread under an id that
// travels in the message, taken out once on the window's thread.
class UserMessageMailbox {
public:
    static UserMessageMailbox& Instance();

    uint32_t Store(std::shared_ptr<void> data);
    // Empty when the id is unknown (or already taken).
    std::shared_ptr<void> Take(uint32_t id);

private:
    UserMessageMailbox() = default;

    std::mutex mutex;
    std::map<uint32_t, std::shared_ptr<void>> pending;
    uint32_t nextId = 0;
};

}  // namespace zubo::toolkit
