/*
 * Creates and destroys scene nodes in pool slots and counts the live ones. Create builds a node
 * inside an allocated slot; Destroy must first claim the slot, so a refused pointer changes
 * neither the pool nor the count.
 */
#include "engine/world/space_node.h"

#include <atomic>
#include <new>

#include "engine/world/space_node_pool.h"
#include "engine/world/unique_name_generator.h"

namespace zubo::world {
namespace {

std::atomic<size_t> g_liveNodes{0};

UniqueNameGenerator& NodeNames() {
    static UniqueNameGenerator names("node");
    return names;
}

}  // namespace

SpaceNodePool& SpaceNode::GetPool() {
    // Slots are exactly this size, so a derived class with more members would not fit.
    static SpaceNodePool pool(sizeof(SpaceNode));
    return pool;
}

SpaceNode* SpaceNode::Create(const char* name) {
    void* slot = GetPool().Allocate();
    if (slot == nullptr)
        return nullptr;
    auto* node = ::new (slot) SpaceNode(name != nullptr ? std::string(name) : NodeNames().Next());
    g_liveNodes.fetch_add(1, std::memory_order_relaxed);
    return node;
}

void SpaceNode::Destroy(SpaceNode* node) {
    if (node == nullptr || !GetPool().Claim(node))
        return;
    // TearDown needs a living object, so it precedes the destructor; the slot goes back last, when
    // nothing uses its memory.
    node->TearDown(false);
    node->~SpaceNode();
    GetPool().Return(node);
    g_liveNodes.fetch_sub(1, std::memory_order_relaxed);
}

size_t SpaceNode::GetLiveCount() { return g_liveNodes.load(std::memory_order_relaxed); }

}  // namespace zubo::world
