#include "engine/world/model_objects/space_object_creation_task.h"

#include <cstring>
#include <strings.h>

#include "engine/game/engine_interfaces.h"
#include "engine/game/i_async_loader.h"
#include "engine/utils/log_front.h"
#include "engine/world/effects/sfx_base.h"
#include "engine/world/effects/sfx_factory.h"
#include "engine/world/model/mesh_data.h"
#include "engine/world/model/mesh_world_settings.h"
#include "engine/world/model/socket.h"
#include "engine/world/model_objects/model_factory.h"
#include "engine/world/model_objects/model_object.h"
#include "engine/world/space/space_node.h"
#include "engine/world/space/world_services.h"

namespace zubo::world {

void SpaceObjectCreationTask::Init(const char* resourceName, int32_t loaderPriority, uint32_t type) {
    name = resourceName != nullptr ? resourceName : "";
    priority = loaderPriority;
    resourceType = type;
}

uint32_t SpaceObjectCreationTask::ResourceTypeOfPath(const char* path) {
    if (path == nullptr || std::strchr(path, ':') != nullptr)
        return 0;
    const char* extension = std::strrchr(path, '.');
    return extension != nullptr && strcasecmp(extension, ".sfx") == 0 ? kEffectResource : kModelResource;
}

int32_t SpaceObjectCreationTask::GetProgress() { return TraceProgress(progress.load(std::memory_order_acquire)); }

void SpaceObjectCreationTask::Start() {
    auto* loader = GetEngineInterface<game::IAsyncLoader>(EngineInterface::kAsyncLoader);
    if (loader == nullptr)
        loader = GetWorldServices().asyncLoader;
    if (loader == nullptr) {
        // Nothing would ever run it: its waiting event must not wait for good.
        SetState(kFailed);
        progress.store(-1, std::memory_order_release);
        Finish();
        return;
    }
    LogStart();
    AddRef();
    loader->Submit(this, priority);
}

ISpaceObject* SpaceObjectCreationTask::MakeModel() {
    MeshData* data = ModelFactory::LoadMeshData(name.c_str());
    if (GetMeshWorldSettings().socketDebugLoading.load())
        AnnounceSocketObjectLoaded(name.c_str());
    if (data == nullptr)
        return nullptr;
    Model* model = data->GetState() == kLoaded ? ModelFactory::Instance().CreateModel(data, true, true, 0) : nullptr;
    if (model != nullptr && model->GetSpaceNode() == nullptr) {
        SpaceNode* node = SpaceNode::Create(nullptr);
        if (node != nullptr && !node->AttachObject(model))
            node->Release();
    }
    // The loader's reference is ours to give back; a count of one beside a made model means the model
    // kept none, and freeing the data under it would leave it dangling: kept, with the line.
    if (model != nullptr && data->GetState() == kLoaded && data->GetReferenceCount() == 1) {
        common::LogMessage(0, "ModelCreationTask::Execute release Error!!!");
        return model;
    }
    data->Release();
    return model;
}

ISpaceObject* SpaceObjectCreationTask::MakeEffect() {
    SfxBase* effect = SfxFactory::Instance().CreateSfx(name.c_str(), true, SfxBase::kFlagLoopFromData);
    if (GetMeshWorldSettings().socketDebugLoading.load())
        AnnounceSocketObjectLoaded(name.c_str());
    return effect;
}

ISpaceObject* SpaceObjectCreationTask::Make() {
    if (resourceType == 0) {
        if (auto* loader = GetEngineInterface<game::IAsyncLoader>(EngineInterface::kAsyncLoader))
            resourceType = loader->GetResType(name.c_str());
    }
    if (resourceType == kModelResource)
        return MakeModel();
    if (resourceType == kEffectResource)
        return MakeEffect();
    common::LogError("Invalid object loading %s", name.c_str());
    return nullptr;
}

int32_t SpaceObjectCreationTask::Load() {
    if (!IsCancelled())
        result.store(Make(), std::memory_order_release);
    const bool made = result.load(std::memory_order_acquire) != nullptr || (!IsCancelled() && SucceededWithoutObject());
    SetState(made ? kLoaded : kFailed);
    progress.store(made || IsCancelled() ? 0 : -1, std::memory_order_release);
    Finish();
    return made ? 0 : -1;
}

void SpaceObjectCreationTask::DropResult() {
    if (ISpaceObject* object = TakeResult()) {
        if (ISpaceNode* node = object->GetSpaceNode())
            node->Release();
        else
            object->Release();
    }
}

SpaceObjectCreationTask::~SpaceObjectCreationTask() { DropResult(); }

}  // namespace zubo::world
