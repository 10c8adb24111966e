#include "engine/world/model_objects/socket_object_mgr.h"

#include <algorithm>

#include "engine/game/async_data.h"
#include "engine/world/model_objects/space_object_creation_task.h"
#include "engine/world/space/i_model_object_maker.h"
#include "engine/world/space/i_space_object.h"
#include "engine/world/space/space_node.h"

namespace zubo::world {
namespace {

uint32_t Key(uint16_t socket, uint16_t entry) { return static_cast<uint32_t>(socket) << 16 | entry; }

// A load given back before it was claimed: a creation task is cancelled, and what it made already goes
// here, on the main thread, rather than with the worker's last reference.
void GiveBack(common::AsyncData* task) {
    if (auto* creation = dynamic_cast<SpaceObjectCreationTask*>(task)) {
        creation->SetCancelled();
        if (creation->GetProgress() <= 0)
            creation->DropResult();
    }
    task->Release();
}

}  // namespace

SocketObjectMgr::~SocketObjectMgr() {
    for (const Loading& record : loading)
        GiveBack(record.task);
    if (parking != nullptr)
        parking->Release();
}

void SocketObjectMgr::Park(ISpaceObject& object, uint16_t socket, uint16_t entry) {
    if (object.GetSpaceNode() == nullptr)
        SpaceNode::Create(nullptr)->AttachObject(&object);
    auto* node = dynamic_cast<SpaceNode*>(object.GetSpaceNode());
    if (node == nullptr)
        return;
    if (node->GetParent() != nullptr)
        node->RemoveFromParent();
    if (parking == nullptr)
        parking = SpaceNode::Create("SocketObjectManager");
    IModel* model = nullptr;
    node->GetBindInfo(nullptr, nullptr, &model, nullptr);
    node->SetBindInfo(model, &socket, &entry, kBindToSocket);
    parking->AddChild(static_cast<ISpaceNode*>(node), false);
}

ISpaceObject* SocketObjectMgr::Take(uint16_t socket, uint16_t entry) {
    SpaceNode* node = parking != nullptr ? parking->FindBoundChild(socket, entry) : nullptr;
    if (node == nullptr)
        return nullptr;
    node->RemoveFromParent();
    return node->GetObject();
}

size_t SocketObjectMgr::GetParkedCount() const {
    return parking != nullptr ? static_cast<size_t>(parking->GetChildCount()) : 0;
}

bool SocketObjectMgr::StartLoad(uint16_t socket, uint16_t entry, const char* path, common::AsyncData* loadedTemplate,
                                IModelObjectMaker& maker) {
    if (loading.size() >= kMaxLoading || GetLoadingTask(socket, entry) != nullptr)
        return false;
    common::AsyncData* task = maker.StartObject(path, loadedTemplate, true);
    if (task == nullptr)
        return false;
    loading.push_back({socket, entry, task});
    return true;
}

common::AsyncData* SocketObjectMgr::GetLoadingTask(uint16_t socket, uint16_t entry) const {
    for (const Loading& record : loading) {
        if (record.socket == socket && record.entry == entry)
            return record.task;
    }
    return nullptr;
}

bool SocketObjectMgr::TakeLoaded(uint16_t socket, uint16_t entry, IModelObjectMaker& maker, ISpaceObject*& object) {
    object = nullptr;
    const auto found = std::find_if(loading.begin(), loading.end(), [&](const Loading& record) {
        return record.socket == socket && record.entry == entry;
    });
    if (found == loading.end())
        return false;
    common::AsyncData* task = found->task;
    const int32_t state = task->GetState();
    if (state != common::AsyncData::kLoaded && state != common::AsyncData::kFailed)
        return false;
    if (state == common::AsyncData::kLoaded)
        object = maker.TakeObject(*task);
    loading.erase(found);
    task->Release();
    return true;
}

void SocketObjectMgr::RemoveSockets(uint16_t first, uint16_t count) {
    const auto gone = [first, count](uint32_t socket) { return socket >= first && socket - first < count; };
    const auto lowered = [first, count](uint32_t socket) {
        return static_cast<uint16_t>(socket >= first + count ? socket - count : socket);
    };
    std::erase_if(loading, [&](const Loading& record) {
        if (!gone(record.socket))
            return false;
        GiveBack(record.task);
        return true;
    });
    for (Loading& record : loading)
        record.socket = lowered(record.socket);
    // Parked objects go with their sockets' mesh or follow their socket down, as attached ones do; a
    // release takes the last child into the released one's place, which was visited already.
    for (int32_t i = parking != nullptr ? parking->GetChildCount() - 1 : -1; i >= 0; --i) {
        auto* node = static_cast<SpaceNode*>(parking->GetChild(i));
        uint16_t socket = 0;
        IModel* model = nullptr;
        uint32_t type = 0;
        node->GetBindInfo(&socket, nullptr, &model, &type);
        if (gone(socket)) {
            node->Release();
            continue;
        }
        const uint16_t moved = lowered(socket);
        node->SetBindInfo(model, &moved, nullptr, type);
    }
    std::map<uint32_t, uint32_t> kept;
    for (const auto& [key, value] : values) {
        if (!gone(key >> 16))
            kept.emplace(Key(lowered(key >> 16), static_cast<uint16_t>(key)), value);
    }
    values = std::move(kept);
}

uint32_t SocketObjectMgr::SetValue(uint16_t socket, uint16_t entry, uint32_t value) {
    uint32_t& stored = values[Key(socket, entry)];
    const uint32_t previous = stored;
    stored = value;
    return previous;
}

uint32_t SocketObjectMgr::TakeValue(uint16_t socket, uint16_t entry) {
    const auto found = values.find(Key(socket, entry));
    if (found == values.end())
        return 0;
    const uint32_t value = found->second;
    values.erase(found);
    return value;
}

}  // namespace zubo::world
