#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <utility>

namespace zubo::common {
class AsyncData;
class IRecordData;
}  // namespace zubo::common

namespace zubo::game {

// The process-wide queues replayed records wait in until the game takes them: one for render
// records and clock values, one for the tasks of replayed asynchronous requests. Game thread only.
class ReplayQueues {
public:
    static ReplayQueues& Instance();

    void PushRecord(uint32_t kind, common::IRecordData* record);
    // The oldest queued record of the kind, now owned by the caller; null when there is none.
    common::IRecordData* TakeRecord(uint32_t kind);
    void PushRequest(common::AsyncData* task);
    // The oldest replayed request's task; logs and answers null when none is queued.
    common::AsyncData* TakeRequest();
    // Deletes every queued record and releases every queued task (shut-down).
    void Clear();

    size_t GetRecordCount() const { return records.size(); }
    size_t GetRequestCount() const { return requests.size(); }

private:
    std::deque<std::pair<uint32_t, common::IRecordData*>> records;
    std::deque<common::AsyncData*> requests;
};

}  // namespace zubo::game
