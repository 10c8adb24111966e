/*
 * Keeps a trail's nodes in a circular buffer borrowed from PolyTubeNodePools. Clear must have
 * taken a buffer before Push accepts nodes.
 */
#include "engine/world/effects/poly_tube_node_ring.h"

#include <optional>

#include "engine/world/effects/poly_tube_node_pools.h"

namespace zubo::world {

// The pools size buffers by kNodeBytes, so a mismatch would let nodes run past their buffer.
static_assert(sizeof(PolyTubeNode) == PolyTubeNodePools::kNodeBytes);

bool PolyTubeNodeRing::Clear() {
    // A buffer that has grown is kept at its size.
    tail = count = 0;
    if (nodes == nullptr) {
        nodes = static_cast<PolyTubeNode*>(PolyTubeNodePools::Instance().Take(kFirstCapacity));
        capacity = nodes == nullptr ? 0 : kFirstCapacity;
    }
    return nodes != nullptr;
}

void PolyTubeNodeRing::Release() {
    if (nodes != nullptr)
        PolyTubeNodePools::Instance().Give(nodes, capacity);
    nodes = nullptr;
    capacity = tail = count = 0;
}

bool PolyTubeNodeRing::Grow() {
    const std::optional<uint32_t> larger = PolyTubeNodePools::NextCapacity(capacity);
    if (!larger || capacity >= limit)
        return false;
    auto* grown = static_cast<PolyTubeNode*>(PolyTubeNodePools::Instance().Take(*larger));
    if (grown == nullptr)
        return false;
    // At still reads through the old buffer, tail and capacity, so the nodes land oldest first
    // from slot 0 and tail can become 0.
    for (uint32_t i = 0; i < count; ++i)
        grown[i] = At(i);
    PolyTubeNodePools::Instance().Give(nodes, capacity);
    nodes = grown;
    capacity = *larger;
    tail = 0;
    return true;
}

bool PolyTubeNodeRing::Push(const PolyTubeNode& node) {
    if (nodes == nullptr || (count == capacity && !Grow()))
        return false;
    // With capacity 64, tail 60 and count 10 the node goes to slot 6.
    nodes[(tail + count) % capacity] = node;
    ++count;
    return true;
}

// The empty test also keeps the modulo from a capacity of 0.
void PolyTubeNodeRing::DropOldest() {
    if (count == 0)
        return;
    tail = (tail + 1) % capacity;
    --count;
}

}  // namespace zubo::world
