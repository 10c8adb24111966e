#include "engine/game/async_record_task.h"

#include "engine/game/engine_interfaces.h"
#include "engine/game/i_async_loader.h"

namespace zubo::common {

void AsyncRecordTask::Start() {
    auto* loader = GetEngineInterface<game::IAsyncLoader>(EngineInterface::kAsyncLoader);
    if (loader == nullptr)
        return;
    AddRef();
    loader->Submit(this, 0);
}

void AsyncRecordTask::Release() {
    if (references.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

void AsyncRecordTask::Finish() {
    busy.store(0, std::memory_order_release);
    if (completionFlag != nullptr)
        completionFlag->store(1, std::memory_order_release);
}

}  // namespace zubo::common
