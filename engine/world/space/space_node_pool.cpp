/*
 * Sets up the node pool's block allocator for slots of nodeSize bytes.
 */
#include "engine/world/space/space_node_pool.h"

namespace zubo::world {

SpaceNodePool::SpaceNodePool(size_t nodeSize) : slots(nodeSize, kSlotsPerChunk, kAlignment) {}

}  // namespace zubo::world
