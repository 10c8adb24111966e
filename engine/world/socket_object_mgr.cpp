/*
 * Parks space objects under a private node, tagged with a socket and entry pair, so that Take can
 * find one by that pair. The first Park makes the parking node. A separate map stores one number
 * per pair, independent of the parked objects.
 */
#include "engine/world/socket_object_mgr.h"

#include "engine/world/space_node.h"

namespace zubo::world {
namespace {

// Socket in the upper 16 bits, entry in the lower: socket 2, entry 5 gives 131077, so no two pairs
// collide.
uint32_t Key(uint16_t socket, uint16_t entry) { return static_cast<uint32_t>(socket) << 16 | entry; }

}  // namespace

SocketObjectMgr::~SocketObjectMgr() {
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
    // The node's bound model is read back first because SetBindInfo takes model, socket and entry
    // together.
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

uint32_t SocketObjectMgr::SetValue(uint16_t socket, uint16_t entry, uint32_t value) {
    // A new pair starts at 0 here, so a stored 0 and no value look the same to the caller.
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
