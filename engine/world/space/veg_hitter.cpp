/*
 * Creates and releases hitters through one shared block pool, and notes accepted changes of
 * position or radius in a flag that stays set until ClearChanged.
 */
#include "engine/world/space/veg_hitter.h"

#include <cmath>

#include "engine/utils/block_pool.h"

namespace zubo::world {
namespace {

using HitterPool = BlockPool<VegHitter, VegHitter::kHittersPerBlock, alignof(VegHitter)>;

}  // namespace

VegHitter* VegHitter::New() { return HitterPool::Instance().New(); }

void VegHitter::Delete(VegHitter* hitter) {
    if (hitter == nullptr)
        return;
    // Unregistering comes before the slot goes back; otherwise the host could keep a pointer to
    // memory the pool may hand out again.
    if (IVegHitterHost* host = hitter->owner)
        host->RemoveHitter(hitter);
    HitterPool::Instance().Delete(hitter);
}

size_t VegHitter::GetLiveCount() { return HitterPool::Instance().GetLiveCount(); }

uint32_t VegHitter::GetBlockCount() { return HitterPool::Instance().GetCore().GetBlockCount(); }

bool VegHitter::SetPosition(const Vector3& value) {
    // The comparison is with the last accepted position, so small steps add up: from x = 0, a move
    // to 0.00006 is ignored, but a following one to 0.00012 is taken.
    if (std::fabs(position.x - value.x) <= kMoveTolerance && std::fabs(position.y - value.y) <= kMoveTolerance &&
        std::fabs(position.z - value.z) <= kMoveTolerance)
        return false;
    position = value;
    changed = true;
    return true;
}

bool VegHitter::SetRadius(float value) {
    if (value == radius)
        return false;
    radius = value;
    changed = true;
    return true;
}

}  // namespace zubo::world
