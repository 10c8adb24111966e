#include "engine/game/replay_queues.h"

#include "engine/game/async_data.h"
#include "engine/game/i_record_data.h"
#include "engine/utils/log_front.h"

namespace zubo::game {

ReplayQueues& ReplayQueues::Instance() {
    static ReplayQueues queues;
    return queues;
}

void ReplayQueues::PushRecord(uint32_t kind, common::IRecordData* record) {
    if (record != nullptr)
        records.emplace_back(kind, record);
}

common::IRecordData* ReplayQueues::TakeRecord(uint32_t kind) {
    for (auto it = records.begin(); it != records.end(); ++it) {
        if (it->first == kind) {
            common::IRecordData* record = it->second;
            records.erase(it);
            return record;
        }
    }
    return nullptr;
}

void ReplayQueues::PushRequest(common::AsyncData* task) {
    // A request that gave no task keeps its place, so later requests still meet their own tasks.
    requests.push_back(task);
}

common::AsyncData* ReplayQueues::TakeRequest() {
    if (requests.empty()) {
        common::LogError("data miss in AsyncRequestRecordData Replay.\n");
        return nullptr;
    }
    common::AsyncData* task = requests.front();
    requests.pop_front();
    return task;
}

void ReplayQueues::Clear() {
    auto queuedRecords = std::move(records);
    records.clear();
    for (auto& [kind, record] : queuedRecords)
        delete record;
    auto queuedRequests = std::move(requests);
    requests.clear();
    for (common::AsyncData* task : queuedRequests) {
        if (task != nullptr)
            task->Release();
    }
}

}  // namespace zubo::game
