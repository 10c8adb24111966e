// The objects a model makes of its sockets' bound-object entries: natural child objects, reloaded
// sockets and entries switched on and off.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

#include "engine/game/async_event.h"
#include "engine/game/i_async_loader.h"
#include "engine/game/i_game.h"
#include "engine/game/script_lock_release.h"
#include "engine/utils/log_front.h"
#include "engine/world/space/i_model_object_maker.h"
#include "engine/world/model/mesh_segment.h"
#include "engine/world/model/socket.h"
#include "engine/world/model_objects/model_object.h"
#include "engine/world/model_objects/space_object_creation_task.h"
#include "engine/world/space/world_options.h"
#include "engine/world/space/world_services.h"

namespace zubo::world {
namespace {

// Read by bound-object loads on the loader's worker while the world sets it.
std::atomic<IModelObjectMaker*> g_objectMaker{nullptr};

// Entries that name a file: a non-empty path with an extension.
bool NamesAFile(const Socket::Entry& entry) { return entry.path[0] != '\0' && std::strchr(entry.path, '.') != nullptr; }

// Brings a natural child object made in the background to its model on the main thread. The event
// holds a reference to the task and the model's handle, never the model itself: a model gone
// meanwhile leaves the handle null, and what the worker made is released here.
struct SocketChildArrival {
    // A shared slot that holds the model's address. CancelSocketChildren writes null into it, and
    // the share held here keeps the slot readable until the event is done, even if the model has
    // let go of it.
    std::shared_ptr<Model*> model;
    uint16_t socket;
    uint16_t entry;

    void operator()(SpaceObjectCreationTask* task) const {
        if (task == nullptr)
            return;
        // Read when the event runs rather than when it was posted, since the model may have
        // cancelled its children in between.
        Model* owner = *model;
        if (owner == nullptr || task->IsCancelled()) {
            task->DropResult();
            return;
        }
        // The task may have been attached early by FinishSocketChildNow; AttachArrivedSocketChild
        // finds that out from its pending list.
        owner->AttachArrivedSocketChild(*task, socket, entry);
    }
};

// PostSocketChild posts from the game thread alone; on any other thread it declines and the caller
// makes the object itself.
bool OnGameThread() { return GetWorldServices().gameThread == std::this_thread::get_id(); }

}  // namespace

// The release store pairs with the acquire load in GetModelObjectMaker, so a worker that sees the
// new pointer also sees what was written to the maker before it was set here.
void SetModelObjectMaker(IModelObjectMaker* maker) { g_objectMaker.store(maker, std::memory_order_release); }

IModelObjectMaker* GetModelObjectMaker() { return g_objectMaker.load(std::memory_order_acquire); }

// No maker and a maker that fails look the same to the caller: an error is logged and null comes
// back.
ISpaceObject* Model::MakeSocketObject(const char* path, common::AsyncData* loadedTemplate, bool visible) {
    IModelObjectMaker* maker = GetModelObjectMaker();
    ISpaceObject* object = maker != nullptr ? maker->CreateObject(path, loadedTemplate, visible) : nullptr;
    if (object == nullptr)
        common::LogError("Failed to create natural child object %s on model %s!", path, GetFilename().c_str());
    return object;
}

// Each entry goes to the background if PostSocketChild accepts it and is otherwise made and
// attached at once, so on return some children may be present and others still pending.
void Model::CreateSegmentChildObjects(uint32_t segmentIndex) {
    MeshSegment* segment = GetSegment(segmentIndex);
    IModelObjectMaker* maker = GetModelObjectMaker();
    // With the on-demand switch on, a model that does not ask for natural children gets none here;
    // GetSocketObj can still make them when they are requested.
    if (maker == nullptr || segment == nullptr || (!naturalChildren && GetWorldSwitches().onDemandBoundObject))
        return;
    for (uint16_t k = 0; k < segment->GetSocketCount(); ++k) {
        Socket* socket = segment->GetSocket(k);
        if (socket == nullptr || !socket->GetMustShow())
            continue;
        // Sockets are numbered across the whole model, and the base is where this segment's
        // numbers start: base 7 and k = 2 give socket 9.
        const auto index = static_cast<uint16_t>(socketBases[segmentIndex] + k);
        for (uint16_t e = 0; e < socket->GetObjectCount(); ++e) {
            const Socket::Entry* entry = socket->GetObjectEntry(e);
            if (entry == nullptr || !NamesAFile(*entry) || !entry->active)
                continue;
            // True means the task now owns the work, and making the object here as well would give
            // the entry two children.
            if (PostSocketChild(entry->path, index, e))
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

// Replaces the children of active entries with objects made from freshly loaded templates, at once
// and without background tasks.
void Model::ReloadSockets() {
    for (uint32_t index = 0; GetModelObjectMaker() != nullptr && index < GetSocketCount(); ++index) {
        Socket* socket = SplitSocket(index);
        for (uint16_t e = 0; socket != nullptr && e < socket->GetObjectCount(); ++e) {
            const Socket::Entry* entry = socket->GetObjectEntry(e);
            // Wider than NamesAFile, as it needs no extension: an entry with the path "lamp" is
            // passed over by CreateSegmentChildObjects but is reloaded here.
            if (entry == nullptr || entry->path[0] == '\0' || !entry->active)
                continue;
            common::AsyncData* reloaded = GetSocketObjTemplate(index, e, true);
            ISpaceObject* object = MakeSocketObject(socket->GetObjectEntry(e)->path, reloaded, false);
            // The old child has not been touched yet, so a failed load leaves the model with what
            // it had.
            if (object == nullptr)
                continue;
            // The old object stays with its node.
            if (ISpaceNode* old = FindSocketChild(static_cast<uint16_t>(index), e))
                old->RemoveFromParent();
            // Attached after the old child has left its parent, so that the entry does not have
            // two children at once.
            AttachToSocket(object, static_cast<uint16_t>(index), static_cast<int16_t>(e), 0);
        }
    }
}

// Made on first use and then shared by the events posted for this model. After
// CancelSocketChildren the old slot stays null for those events, and a later call starts a new
// one.
std::shared_ptr<Model*> Model::GetLifeHandle() {
    if (lifeHandle == nullptr)
        lifeHandle = std::make_shared<Model*>(this);
    return lifeHandle;
}

// Returns false, with nothing created, when there is no game or loader, when called off the game
// thread, or when the path has no known resource type. The caller must then make the object
// itself.
bool Model::PostSocketChild(const char* path, uint16_t socket, uint16_t entry) {
    const WorldServices& services = GetWorldServices();
    if (services.game == nullptr || services.asyncLoader == nullptr || !OnGameThread() ||
        SpaceObjectCreationTask::ResourceTypeOfPath(path) == 0) {
        return false;
    }
    // The reference that comes with creation belongs to socketChildTasks. It is given back once,
    // either by AttachArrivedSocketChild after the entry is erased or by CancelSocketChildren.
    auto* task = new SpaceObjectCreationTask;
    task->Init(path, SpaceObjectCreationTask::kWorldPriority, SpaceObjectCreationTask::ResourceTypeOfPath(path));
    // The task is listed and its event queued before Start, so the worker cannot finish something
    // the model does not yet know about.
    socketChildTasks.push_back({socket, entry, task});
    services.game->PostEvent(new common::AsyncEventForRefTask<SocketChildArrival, SpaceObjectCreationTask>(
        task, SocketChildArrival{GetLifeHandle(), socket, entry}, false));
    task->Start();
    return true;
}

// Reached from the queued event and from FinishSocketChildNow. Whichever comes first takes the
// task off the list and uses its result; the other finds no match and stops there.
void Model::AttachArrivedSocketChild(SpaceObjectCreationTask& task, uint16_t socket, uint16_t entry) {
    // Comparing addresses is enough, because the event keeps its task alive and the address cannot
    // pass to a new task meanwhile.
    const auto found = std::find_if(socketChildTasks.begin(), socketChildTasks.end(),
                                    [&](const SocketChildTask& pending) { return pending.task == &task; });
    if (found == socketChildTasks.end()) {
        task.DropResult();
        return;
    }
    socketChildTasks.erase(found);
    // From here the object is this function's to place: it is either attached to the socket or
    // released below.
    ISpaceObject* object = task.TakeResult();
    if (object == nullptr) {
        common::LogError("Failed to create natural child object %s on model %s!", task.GetName().c_str(),
                         GetFilename().c_str());
    } else if (socket >= GetSocketCount() || FindSocketChild(socket, entry) != nullptr ||
               !AttachToSocket(object, socket, static_cast<int16_t>(entry), 0)) {
        // Its socket went with a mesh, or it was made at once meanwhile.
        if (ISpaceNode* node = object->GetSpaceNode())
            node->Release();
        else
            object->Release();
    } else if (IVisibleObject* shown = object->AsVisibleObject()) {
        // Shown only now that it hangs on its socket.
        shown->SetVisible(true, false, false);
    }
    // Gives back the list's reference. The early return above must not do so, since whoever
    // removed the entry has already released it.
    task.Release();
}

// Brings a pending child to its finished state before returning, so GetSocketObj can find it
// attached instead of making a second one. An entry with nothing pending is left alone.
void Model::FinishSocketChildNow(uint16_t socket, uint16_t entry) {
    const auto found = std::find_if(
        socketChildTasks.begin(), socketChildTasks.end(),
        [&](const SocketChildTask& pending) { return pending.socket == socket && pending.entry == entry; });
    if (found == socketChildTasks.end())
        return;
    SpaceObjectCreationTask* task = found->task;
    game::IAsyncLoader* loader = GetWorldServices().asyncLoader;
    // Progress above 0 means the load is not over. If the loader can still hand the task back, it
    // is loaded on this thread; if not, the worker has it or it is already done, and the loop
    // below waits for progress to fall to 0.
    if (task->GetProgress() > 0 && loader != nullptr && loader->RemoveTask(task)) {
        task->Load();
    } else {
        // The worker runs it and may call a script, which needs the interpreter lock.
        game::WaitWithoutScriptLock([task] {
            while (task->GetProgress() > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
    }
    // Its event, still queued, finds the task no longer pending here and drops nothing more.
    AttachArrivedSocketChild(*task, socket, entry);
}

// Cuts the model loose from its background children. The flag is set before the reference is
// released, because the task may not outlive that release.
void Model::CancelSocketChildren() {
    for (const SocketChildTask& pending : socketChildTasks) {
        pending.task->SetCancelled();
        pending.task->Release();
    }
    socketChildTasks.clear();
    // The null must be written through the shared slot, where waiting events will read it.
    // Resetting the pointer alone would drop this model's share and leave them with the old
    // address.
    if (lifeHandle != nullptr) {
        *lifeHandle = nullptr;
        lifeHandle.reset();
    }
}

// Looks for the object in order: attached child, parked object, finished load, new load, immediate
// creation. Null with create set may mean that a load has just begun or is still running, so the
// caller can ask again later.
ISpaceObject* Model::GetSocketObj(uint16_t socketIndex, uint16_t entryIndex, bool create, common::AsyncData** task) {
    // Cleared first, so that the returns that report no task leave null behind rather than the
    // caller's old value.
    if (task != nullptr)
        *task = nullptr;
    if (socketIndex >= GetSocketCount())
        return nullptr;
    if (create)
        FinishSocketChildNow(socketIndex, entryIndex);
    if (ISpaceNode* child = FindSocketChild(socketIndex, entryIndex)) {
        if (ISpaceObject* object = child->GetObject())
            return object;
    }
    Socket* socket = SplitSocket(socketIndex);
    const Socket::Entry* entry = socket != nullptr ? socket->GetObjectEntry(entryIndex) : nullptr;
    // Without create, or for a missing or inactive entry, nothing is made; the caller learns only
    // of a load that may be under way.
    if (!create || entry == nullptr || !entry->active) {
        if (task != nullptr)
            *task = socketObjects.GetLoadingTask(socketIndex, entryIndex);
        return nullptr;
    }
    // A parked object is used before anything is loaded, which is what makes recycling worthwhile.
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
            // The load has been started and there is nothing to hand out yet; the next request
            // finds its loading task and collects the result.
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

// Asks with create false, so recycling an entry that has no object does not make one just to park
// it.
void Model::RecycleSocketObj(uint16_t socket, uint16_t entry) {
    if (ISpaceObject* object = GetSocketObj(socket, entry, false, nullptr))
        RecycleSocketObject(*object, socket, entry);
}

void Model::DestroySocketObject(uint16_t socket, uint16_t entry) {
    ISpaceNode* child = FindSocketChild(socket, entry);
    if (child == nullptr) {
        // Take removes the object from the parked store, so a later request cannot be handed what
        // is released below.
        ISpaceObject* parked = socketObjects.Take(socket, entry);
        child = parked != nullptr ? parked->GetSpaceNode() : nullptr;
    }
    if (child != nullptr)
        child->Release();
}

// Switching on makes a missing object or shows the existing one; switching off hides it and keeps
// it for the next time. A speaker that is not a visible object is told to play or stop instead.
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
        // Switching off something that was never made needs no work, so it ends here without
        // creating the object.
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
