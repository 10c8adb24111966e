#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/game/i_record_data.h"

namespace zubo::game {

// Kind 0x200: one request to the asynchronous loader.
class AsyncRequestRecordData final : public common::IRecordData {
public:
    // Longest name a replayed request may carry, its zero included.
    static constexpr uint32_t kMaxNameSize = 4096;

    // A new request, numbered from the process-wide request counter (the first is 1).
    AsyncRequestRecordData(const char* name, uint32_t type, uint32_t priority);
    // The record factory; what it reads is a replayed record.
    static common::IRecordData* Read(common::IRecordStream& stream);

    void Release() override;
    bool Serialize(common::IRecordStream& stream) override;
    // Has the engine's loader start the load without waiting. The task goes to the result slot
    // whose address is the flag, or, with flag 0, to the request replay queue.
    int32_t Apply(intptr_t flag) override;
    int32_t ToString(char* buffer, size_t size) override;

    uint32_t GetRequestId() const { return requestId; }
    const std::string& GetName() const { return name; }
    uint32_t GetType() const { return type; }
    uint32_t GetPriority() const { return priority; }

private:
    AsyncRequestRecordData() = default;
    bool Transfer(common::IRecordStream& stream);

    uint32_t requestId = 0;
    std::string name;
    uint32_t type = 0;
    uint32_t priority = 0;
};

}  // namespace zubo::game
