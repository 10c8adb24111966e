/*
 * Starts counted tasks on the asynchronous loader and publishes their end. Start adds a reference
 * and submits the task; Finish, the last step of a Load, stores to the busy word, and that store
 * pairs with the acquire load in GetProgress. The tracing switch is cached in one process-wide
 * atomic that all tasks share.
 */
#include "engine/game/async_record_task.h"

#include "engine/game/engine_interfaces.h"
#include "engine/game/i_async_loader.h"
#include "engine/utils/log_front.h"
#include "engine/utils/zubo_config_item.h"

namespace zubo::common {
namespace {

constexpr int32_t kTaskTraceLevel = -10;

utils::ZuboConfigItem<bool> g_asyncTaskDebug("client", "AsyncTaskDebug", false, utils::kUndocumentedOption);
// -1 not read yet, else 0 or 1.
std::atomic<int32_t> g_progressTraced{-1};

}  // namespace

bool AsyncRecordTask::IsProgressTraced() {
    int32_t traced = g_progressTraced.load(std::memory_order_acquire);
    // Any value below 0 counts as unread; once 0 or 1 is stored, later changes to the option go
    // unseen until SetProgressTraced(-1).
    if (traced < 0) {
        traced = g_asyncTaskDebug.value ? 1 : 0;
        g_progressTraced.store(traced, std::memory_order_release);
    }
    return traced == 1;
}

void AsyncRecordTask::SetProgressTraced(int32_t traced) { g_progressTraced.store(traced, std::memory_order_release); }

void AsyncRecordTask::LogStart() {
    LogMessage(kTaskTraceLevel, "Start Execute. record_async_id:%d, m_record_data_type:%d jobname:%s", recordId,
               static_cast<int32_t>(recordDataType), GetName().c_str());
}

int32_t AsyncRecordTask::TraceProgress(int32_t progress) {
    if (IsProgressTraced())
        LogMessage(kTaskTraceLevel, "GetProgress: Name: %s Progress:%d", GetName().c_str(), progress);
    return progress;
}

void AsyncRecordTask::Start() {
    auto* loader = GetEngineInterface<game::IAsyncLoader>(EngineInterface::kAsyncLoader);
    // Without a loader no reference is added, and the busy word of a new task stays 1.
    if (loader == nullptr)
        return;
    LogStart();
    // The count must rise before Submit, because a worker may be done with the task before Submit
    // returns.
    AddRef();
    loader->Submit(this, 0);
}

void AsyncRecordTask::Release() {
    // fetch_sub gives the count before the subtraction, so 1 means this was the last reference.
    if (references.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

void AsyncRecordTask::Finish() {
    busy.store(0, std::memory_order_release);
    if (completionFlag != nullptr)
        completionFlag->store(1, std::memory_order_release);
}

}  // namespace zubo::common
