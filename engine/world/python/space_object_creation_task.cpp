/*
 * Makes a model or an effect by name on the loader's worker and hands it to the main thread
 * through atomics. Init must come before Start, which queues the task; Load then makes the object,
 * stores it in result, publishes progress and finishes. The main thread watches progress, takes
 * the object and clears the result; whatever is still there at the end is released by the
 * destructor.
 */
#include "engine/world/python/space_object_creation_task.h"

#include <Python.h>

#include "engine/game/engine_interfaces.h"
#include "engine/game/i_async_loader.h"
#include "engine/world/python/py_model.h"
#include "engine/world/python/py_sfx.h"
#include "engine/utils/log_front.h"
#include "engine/world/effects/sfx_base.h"
#include "engine/world/effects/sfx_factory.h"
#include "engine/world/model/mesh_data.h"
#include "engine/world/model/mesh_world_settings.h"
#include "engine/world/model/socket.h"
#include "engine/world/model_objects/model_factory.h"
#include "engine/world/model_objects/model_object.h"
#include "engine/world/space/space_node.h"

namespace zubo::world {

void SpaceObjectCreationTask::Init(const char* resourceName, int32_t loaderPriority, uint32_t type) {
    name = resourceName != nullptr ? resourceName : "";
    priority = loaderPriority;
    resourceType = type;
}

void SpaceObjectCreationTask::Start() {
    auto* loader = GetEngineInterface<game::IAsyncLoader>(EngineInterface::kAsyncLoader);
    if (loader == nullptr)
        return;
    // This is the loader's reference, taken before Submit because the worker may run the task at
    // once.
    AddRef();
    loader->Submit(this, priority);
}

ISpaceObject* SpaceObjectCreationTask::MakeModel() {
    MeshData* data = ModelFactory::LoadMeshData(name.c_str());
    if (GetMeshWorldSettings().socketDebugLoading.load())
        AnnounceSocketObjectLoaded(name.c_str());
    if (data == nullptr)
        return nullptr;
    // Data that did not reach kLoaded gives no model, which Load then reports as -1.
    Model* model = data->GetState() == kLoaded ? ModelFactory::Instance().CreateModel(data, true, true, 0) : nullptr;
    // A model without a node gets a new one; if attaching fails, the node is released and the
    // model is returned without it.
    if (model != nullptr && model->GetSpaceNode() == nullptr) {
        SpaceNode* node = SpaceNode::Create(nullptr);
        if (node != nullptr && !node->AttachObject(model))
            node->Release();
    }
    // Gives back the mesh data reference whether or not a model was made.
    data->Release();
    return model;
}

ISpaceObject* SpaceObjectCreationTask::MakeEffect() {
    SfxBase* effect = SfxFactory::Instance().CreateSfx(name.c_str(), true, SfxBase::kFlagLoopFromData);
    if (GetMeshWorldSettings().socketDebugLoading.load())
        AnnounceSocketObjectLoaded(name.c_str());
    return effect;
}

int32_t SpaceObjectCreationTask::Load() {
    // Checked once before the making: a cancel that arrives later does not stop it, and the object
    // still lands in result.
    if (!IsCancelled()) {
        // Type 0 means Init left the kind open, so the loader is asked for it by name.
        if (resourceType == 0) {
            if (auto* loader = GetEngineInterface<game::IAsyncLoader>(EngineInterface::kAsyncLoader))
                resourceType = loader->GetResType(name.c_str());
        }
        if (resourceType == kModelResource)
            result.store(MakeModel(), std::memory_order_release);
        else if (resourceType == kEffectResource)
            result.store(MakeEffect(), std::memory_order_release);
        else
            common::LogError("Invalid object loading %s", name.c_str());
    }
    const bool made = result.load(std::memory_order_acquire) != nullptr;
    // Stored after result with release order, so a thread that reads 0 here also sees the object.
    // A cancelled task publishes 0 too, so 0 does not promise a result.
    progress.store(made || IsCancelled() ? 0 : -1, std::memory_order_release);
    Finish();
    return made ? 0 : -1;
}

PyObject* SpaceObjectCreationTask::GetScriptResult() {
    ISpaceObject* object = GetResult();
    PyObject* wrapped = nullptr;
    if (auto* model = dynamic_cast<Model*>(object)) {
        model->SetScriptCreated(true);
        wrapped = WrapModel(*model);
    } else if (auto* effect = dynamic_cast<SfxBase*>(object)) {
        effect->SetScriptCreated(true);
        wrapped = WrapSfx(*effect);
    } else {
        Py_INCREF(Py_None);
        return Py_None;
    }
    // Without this the destructor would release the object the handle now owns.
    ClearResult();
    return wrapped;
}

SpaceObjectCreationTask::~SpaceObjectCreationTask() {
    if (ISpaceObject* object = result.exchange(nullptr)) {
        // An object on a node goes through the node's release, one without a node through its own,
        // never both.
        if (ISpaceNode* node = object->GetSpaceNode())
            node->Release();
        else
            object->Release();
    }
}

}  // namespace zubo::world
