// The objects a model makes of its sockets' bound-object entries: natural child objects, reloaded
// sockets and entries switched on and off.
#include <atomic>
#include <cstring>

#include "engine/utils/log_front.h"
#include "engine/world/space/i_model_object_maker.h"
#include "engine/world/model/mesh_segment.h"
#include "engine/world/model/socket.h"
#include "engine/world/model_objects/model_object.h"
#include "engine/world/space/world_options.h"

namespace zubo::world {
namespace {

// Read by bound-object loads on the loader's worker while the world sets it.
std::atomic<IModelObjectMaker*> g_objectMaker{nullptr};

// Entries that name a file: a non-empty path with an extension.
bool NamesAFile(const Socket::Entry& entry) { return entry.path[0] != '\0' && std::strchr(entry.path, '.') != nullptr; }

}  // namespace

void SetModelObjectMaker(IModelObjectMaker* maker) { g_objectMaker.store(maker, std::memory_order_release); }

IModelObjectMaker* GetModelObjectMaker() { return g_objectMaker.load(std::memory_order_acquire); }

ISpaceObject* Model::MakeSocketObject(const char* path, common::AsyncData* loadedTemplate, bool visible) {
    IModelObjectMaker* maker = GetModelObjectMaker();
    ISpaceObject* object = maker != nullptr ? maker->CreateObject(path, loadedTemplate, visible) : nullptr;
    if (object == nullptr)
        common::LogError("Failed to create natural child object %s on model %s!", path, GetFilename().c_str());
    return object;
}

void Model::CreateSegmentChildObjects(uint32_t segmentIndex) {
    MeshSegment* segment = GetSegment(segmentIndex);
    IModelObjectMaker* maker = GetModelObjectMaker();
    if (maker == nullptr || segment == nullptr || (!naturalChildren && GetWorldSwitches().onDemandBoundObject))
        return;
    for (uint16_t k = 0; k < segment->GetSocketCount(); ++k) {
        Socket* socket = segment->GetSocket(k);
        if (socket == nullptr || !socket->GetMustShow())
            continue;
        const auto index = static_cast<uint16_t>(socketBases[segmentIndex] + k);
        for (uint16_t e = 0; e < socket->GetObjectCount(); ++e) {
            const Socket::Entry* entry = socket->GetObjectEntry(e);
            if (entry == nullptr || !NamesAFile(*entry) || !entry->active)
                continue;
            ISpaceObject* object = MakeSocketObject(entry->path, entry->loaded, true);
            if (object == nullptr)
                continue;
            if (object->GetType() == kSpeakerObject)
                maker->PlaySpeaker(*object, true);
            AttachToSocket(object, index, static_cast<int16_t>(e), 0);
        }
    }
}

void Model::CreateNaturalChildObjects() {
    for (uint32_t s = 0; s < segments.size(); ++s)
        CreateSegmentChildObjects(s);
}

void Model::ReloadSockets() {
    for (uint32_t index = 0; GetModelObjectMaker() != nullptr && index < GetSocketCount(); ++index) {
        Socket* socket = SplitSocket(index);
        for (uint16_t e = 0; socket != nullptr && e < socket->GetObjectCount(); ++e) {
            const Socket::Entry* entry = socket->GetObjectEntry(e);
            if (entry == nullptr || entry->path[0] == '\0' || !entry->active)
                continue;
            socket->ReloadObject(e);
            const Socket::Entry* reloaded = socket->GetObjectEntry(e);
            ISpaceObject* object = MakeSocketObject(reloaded->path, reloaded->loaded, false);
            if (object == nullptr)
                continue;
            // The old object stays with its node.
            if (ISpaceNode* old = FindSocketChild(static_cast<uint16_t>(index), e))
                old->RemoveFromParent();
            AttachToSocket(object, static_cast<uint16_t>(index), static_cast<int16_t>(e), 0);
        }
    }
}

ISpaceObject* Model::GetSocketObj(uint16_t socketIndex, uint16_t entryIndex, bool create, common::AsyncData** task) {
    if (task != nullptr)
        *task = nullptr;
    if (socketIndex >= GetSocketCount())
        return nullptr;
    if (ISpaceNode* child = FindSocketChild(socketIndex, entryIndex)) {
        if (ISpaceObject* object = child->GetObject())
            return object;
    }
    Socket* socket = SplitSocket(socketIndex);
    const Socket::Entry* entry = socket != nullptr ? socket->GetObjectEntry(entryIndex) : nullptr;
    if (!create || entry == nullptr || !entry->active) {
        if (task != nullptr)
            *task = socketObjects.GetLoadingTask(socketIndex, entryIndex);
        return nullptr;
    }
    ISpaceObject* object = socketObjects.Take(socketIndex, entryIndex);
    IModelObjectMaker* maker = GetModelObjectMaker();
    if (object == nullptr && maker != nullptr) {
        if (socketObjects.GetLoadingTask(socketIndex, entryIndex) != nullptr) {
            // Asked again while it loads: the object once the load is over.
            if (!socketObjects.TakeLoaded(socketIndex, entryIndex, *maker, object))
                return nullptr;
            if (object == nullptr) {
                common::LogError("Failed to create natural child object %s on model %s!", entry->path,
                                 GetFilename().c_str());
                return nullptr;
            }
        } else if (common::AsyncData* loaded = socket->GetSocketObject(entryIndex, false);
                   socketObjects.StartLoad(socketIndex, entryIndex, entry->path, loaded, *maker)) {
            return nullptr;
        } else {
            object = MakeSocketObject(entry->path, loaded, true);
        }
    }
    if (object != nullptr && !AttachToSocket(object, socketIndex, static_cast<int16_t>(entryIndex), 0)) {
        // Kept for the next request rather than lost.
        socketObjects.Park(*object, socketIndex, entryIndex);
        return nullptr;
    }
    return object;
}

void Model::RecycleSocketObject(ISpaceObject& object, uint16_t socket, uint16_t entry) {
    socketObjects.Park(object, socket, entry);
}

void Model::RecycleSocketObj(uint16_t socket, uint16_t entry) {
    if (ISpaceObject* object = GetSocketObj(socket, entry, false, nullptr))
        RecycleSocketObject(*object, socket, entry);
}

void Model::DestroySocketObject(uint16_t socket, uint16_t entry) {
    ISpaceNode* child = FindSocketChild(socket, entry);
    if (child == nullptr) {
        ISpaceObject* parked = socketObjects.Take(socket, entry);
        child = parked != nullptr ? parked->GetSpaceNode() : nullptr;
    }
    if (child != nullptr)
        child->Release();
}

void Model::OnActiveSocketBoundObj(uint16_t socketIndex, uint16_t entryIndex, bool active) {
    if (GetSpaceNode() == nullptr) {
        common::LogError("Model::OnActiveSocketBoundObj failed: model has no space node!");
        return;
    }
    ISpaceNode* child = FindSocketChild(socketIndex, entryIndex);
    ISpaceObject* object = child != nullptr ? child->GetObject() : nullptr;
    if (object == nullptr) {
        Socket* socket = SplitSocket(socketIndex);
        const Socket::Entry* entry = socket != nullptr ? socket->GetObjectEntry(entryIndex) : nullptr;
        if (!active || entry == nullptr || GetModelObjectMaker() == nullptr)
            return;
        if (ISpaceObject* made = MakeSocketObject(entry->path, entry->loaded, true))
            AttachToSocket(made, socketIndex, static_cast<int16_t>(entryIndex), 0);
        return;
    }
    if (IVisibleObject* visible = object->AsVisibleObject())
        visible->SetVisible(active, false, false);
    else if (IModelObjectMaker* maker = GetModelObjectMaker(); maker != nullptr && object->GetType() == kSpeakerObject)
        maker->PlaySpeaker(*object, active);
}

}  // namespace zubo::world
