/*
 * Loads the data for one socket object in the background and turns it into an object later on the
 * main thread. The worker's Make leaves the loaded data in an atomic pointer, and MakeObject or
 * DropResult takes it out by exchange, so one caller alone gets to release it.
 */
#include "engine/world/model_objects/load_bound_object_task.h"

#include "engine/game/async_data.h"
#include "engine/game/i_async_loader.h"
#include "engine/world/space/i_model_object_maker.h"
#include "engine/world/space/world_services.h"

namespace zubo::world {

void LoadBoundObjectTask::Fill(const char* file, uint16_t socketIndex, uint16_t objectIndex) {
    path = file != nullptr ? file : "";
    Init(path.c_str(), kWorldPriority, ResourceTypeOfPath(path.c_str()));
    socket = socketIndex;
    object = objectIndex;
}

void LoadBoundObjectTask::Start() {
    game::IAsyncLoader* loader = GetWorldServices().asyncLoader;
    if (loader == nullptr) {
        SetProgress(-1);
        return;
    }
    LogStart();
    // The reference is taken before Submit because the worker may run the task at once.
    AddRef();
    loader->Submit(this, GetPriority());
}

ISpaceObject* LoadBoundObjectTask::Make() {
    IModelObjectMaker* maker = GetModelObjectMaker();
    if (maker != nullptr && !path.empty())
        loaded.store(maker->LoadTemplate(path.c_str()), std::memory_order_release);
    // No object comes from the worker; the data waits in the atomic, and SucceededWithoutObject
    // tells a good load from a failed one.
    return nullptr;
}

// A path with a colon, such as "a:b", counts as loaded even with no data, so MakeObject can still
// pass it on with null data.
bool LoadBoundObjectTask::SucceededWithoutObject() const { return HasResult() || path.find(':') != std::string::npos; }

void LoadBoundObjectTask::Cancel(bool droppedUnrun) {
    SetCancelled();
    if (droppedUnrun)
        SetProgress(0);
}

ISpaceObject* LoadBoundObjectTask::MakeObject() {
    common::AsyncData* data = loaded.exchange(nullptr, std::memory_order_acq_rel);
    IModelObjectMaker* maker = GetModelObjectMaker();
    ISpaceObject* made = nullptr;
    if (!IsCancelled() && GetProgress() == 0 && maker != nullptr)
        made = maker->CreateObject(path.c_str(), data, false);
    if (data != nullptr)
        data->Release();
    return made;
}

void LoadBoundObjectTask::DropResult() {
    if (common::AsyncData* left = loaded.exchange(nullptr, std::memory_order_acq_rel))
        left->Release();
}

LoadBoundObjectTask::~LoadBoundObjectTask() { DropResult(); }

}  // namespace zubo::world
