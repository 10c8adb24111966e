/*
 * Loads one model object through the async loader and keeps it until someone takes it. Fill comes
 * before Start, since Load reads the path without a lock. Load publishes the result and then the
 * progress; an object nobody took is released with the task.
 */
#include "engine/world/load_bound_object_task.h"

#include "engine/game/i_async_loader.h"
#include "engine/world/i_model_object_maker.h"
#include "engine/world/i_space_node.h"
#include "engine/world/world_services.h"

namespace zubo::world {

void LoadBoundObjectTask::Fill(const char* file, uint16_t socketIndex, uint16_t objectIndex) {
    path = file != nullptr ? file : "";
    name = common::SharedString(path.c_str());
    socket = socketIndex;
    object = objectIndex;
}

void LoadBoundObjectTask::Start() {
    game::IAsyncLoader* loader = GetWorldServices().asyncLoader;
    if (loader == nullptr) {
        progress.store(-1, std::memory_order_release);
        return;
    }
    // Taken before Submit, because from then on the loader may use the task on another thread.
    AddRef();
    loader->Submit(this, kPriority);
}

int32_t LoadBoundObjectTask::Load() {
    IModelObjectMaker* maker = GetModelObjectMaker();
    ISpaceObject* made = nullptr;
    if (!IsCancelled() && maker != nullptr && !path.empty())
        made = maker->CreateObject(path.c_str(), nullptr, false);
    result.store(made, std::memory_order_release);
    // Cancelling is not a failure: a task cancelled before loading ends with progress 0 and a null
    // result, while an empty path gives -1.
    const bool failed = made == nullptr && !IsCancelled();
    progress.store(failed ? -1 : 0, std::memory_order_release);
    return failed ? -1 : 0;
}

void LoadBoundObjectTask::Cancel(bool droppedUnrun) {
    cancelled.store(true, std::memory_order_release);
    // A task dropped unrun never reaches Load, so its progress is set here.
    if (droppedUnrun)
        progress.store(0, std::memory_order_release);
}

// The exchange hands the object to one caller only; a second call gets null.
ISpaceObject* LoadBoundObjectTask::TakeResult() { return result.exchange(nullptr, std::memory_order_acq_rel); }

void LoadBoundObjectTask::Release() {
    if (references.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

void LoadBoundObjectTask::DropResult() {
    ISpaceObject* left = TakeResult();
    if (left == nullptr)
        return;
    // An object on a node goes with its node.
    if (ISpaceNode* node = left->GetSpaceNode())
        node->Release();
    else
        left->Release();
}

LoadBoundObjectTask::~LoadBoundObjectTask() { DropResult(); }

}  // namespace zubo::world
