#include "engine/world/model_objects/load_bound_object_task.h"

#include "engine/game/i_async_loader.h"
#include "engine/world/space/i_model_object_maker.h"
#include "engine/world/space/world_services.h"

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
    AddRef();
    loader->Submit(this, kPriority);
}

int32_t LoadBoundObjectTask::Load() {
    IModelObjectMaker* maker = GetModelObjectMaker();
    common::AsyncData* loaded = nullptr;
    if (!IsCancelled() && maker != nullptr && !path.empty())
        loaded = maker->LoadTemplate(path.c_str());
    result.store(loaded, std::memory_order_release);
    // A sound event needs no data: it is made on the main thread all the same.
    const bool failed = loaded == nullptr && !IsCancelled() && path.find(':') == std::string::npos;
    progress.store(failed ? -1 : 0, std::memory_order_release);
    return failed ? -1 : 0;
}

void LoadBoundObjectTask::Cancel(bool droppedUnrun) {
    cancelled.store(true, std::memory_order_release);
    if (droppedUnrun)
        progress.store(0, std::memory_order_release);
}

ISpaceObject* LoadBoundObjectTask::MakeObject() {
    common::AsyncData* loaded = result.exchange(nullptr, std::memory_order_acq_rel);
    IModelObjectMaker* maker = GetModelObjectMaker();
    ISpaceObject* made = nullptr;
    if (!IsCancelled() && progress.load(std::memory_order_acquire) == 0 && maker != nullptr)
        made = maker->CreateObject(path.c_str(), loaded, false);
    if (loaded != nullptr)
        loaded->Release();
    return made;
}

void LoadBoundObjectTask::Release() {
    if (references.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

void LoadBoundObjectTask::DropResult() {
    if (common::AsyncData* left = result.exchange(nullptr, std::memory_order_acq_rel))
        left->Release();
}

LoadBoundObjectTask::~LoadBoundObjectTask() { DropResult(); }

}  // namespace zubo::world
