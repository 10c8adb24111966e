/*
 * Splits a toolkit job into two halves: execute runs in Load when the loader takes the task,
 * finish runs in Finish when the posted event fires. RunAsyncJob creates the task, posts the event
 * and then submits it. The reference count decides which holder deletes it.
 */
#include "engine/mirelui/mirel_async_task.h"

#include "engine/game/async_event.h"
#include "engine/game/engine_interfaces.h"
#include "engine/game/i_async_loader.h"
#include "engine/game/i_game.h"
#include "engine/mirel2d/mirel/renderer/hal_shader.h"

namespace zubo::mirelui {
namespace {

game::IAsyncLoader* Loader() { return GetEngineInterface<game::IAsyncLoader>(EngineInterface::kAsyncLoader); }

// The event's step on the main thread.
struct FinishJob {
    void operator()(common::AsyncData* task) const { static_cast<MirelAsyncTask*>(task)->Finish(); }
};

}  // namespace

MirelAsyncTask::MirelAsyncTask(std::shared_ptr<mirel2d::hal::AsyncJob> job)
    : AsyncData("MirelAsyncTask"), job(std::move(job)) {}

MirelAsyncTask::~MirelAsyncTask() = default;

int32_t MirelAsyncTask::GetProgress() { return finished.load(std::memory_order_acquire) ? 0 : 1; }

void MirelAsyncTask::Start() {
    if (game::IAsyncLoader* loader = Loader()) {
        loader->Submit(this, kPriority);
    }
}

int32_t MirelAsyncTask::Load() {
    job->execute();
    // The release store pairs with the acquire load in GetProgress: whoever reads 0 there also
    // sees everything execute wrote.
    finished.store(true, std::memory_order_release);
    return 0;
}

void MirelAsyncTask::Release() {
    // fetch_sub returns the count before the decrement, so 1 means this was the last reference.
    if (references.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        delete this;
    }
}

void MirelAsyncTask::Finish() { job->finish(); }

void RunAsyncJob(const std::shared_ptr<mirel2d::hal::AsyncJob>& job) {
    if (job == nullptr) {
        return;
    }
    auto* game = GetEngineInterface<game::IGame>(EngineInterface::kGame);
    if (game == nullptr || Loader() == nullptr) {
        job->execute();
        job->finish();
        return;
    }
    // One reference for the loader, one for the event, which owns the task.
    auto* task = new MirelAsyncTask(job);
    // The count starts at 1, so this makes it 2. It must come before the post and the submit,
    // since a holder may release as soon as it has the task.
    task->AddRef();
    game->PostEvent(new common::AsyncEvent<FinishJob>(task, FinishJob{}, true));
    task->Start();
}

}  // namespace zubo::mirelui
