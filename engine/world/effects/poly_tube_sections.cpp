/*
 * Keeps a trail's live sections as one unbroken run in a ring, adding at the newest end and
 * dropping at the oldest. The newest slot and the count define the run, and the links inside the
 * sections repeat it as slot numbers, so each change must update both. Growing moves the sections,
 * which makes earlier pointers, references and slot numbers stale.
 */
#include "engine/world/effects/poly_tube_sections.h"

namespace zubo::world {

void PolyTubeSections::Reset() {
    ring.assign(kFirstCapacity, PolyTubeSection{});
    newest = PolyTubeSection::kNone;
    count = 0;
}

void PolyTubeSections::Release() {
    // Swapping with an empty vector gives the memory back, which clear() would not promise.
    std::vector<PolyTubeSection>().swap(ring);
    newest = PolyTubeSection::kNone;
    count = 0;
}

int32_t PolyTubeSections::GetSlot(uint32_t fromNewest) const {
    const auto capacity = static_cast<int64_t>(ring.size());
    // Needs a ring of at least one slot. The remainder can be negative, hence the second step:
    // newest 1, index 3 and capacity 32 give -2, then 30.
    return static_cast<int32_t>(((newest - static_cast<int64_t>(fromNewest)) % capacity + capacity) % capacity);
}

PolyTubeSection& PolyTubeSections::FromNewest(uint32_t index) { return ring[static_cast<size_t>(GetSlot(index))]; }

const PolyTubeSection& PolyTubeSections::FromNewest(uint32_t index) const {
    return ring[static_cast<size_t>(GetSlot(index))];
}

bool PolyTubeSections::Grow() {
    const size_t capacity = ring.empty() ? kFirstCapacity : ring.size() * 2;
    std::vector<PolyTubeSection> grown(capacity);
    // Oldest first into slots 0 onwards, each linked to its neighbours in the new ring.
    for (uint32_t i = 0; i < count; ++i) {
        PolyTubeSection& to = grown[i];
        to = FromNewest(count - 1 - i);
        to.older = i == 0 ? PolyTubeSection::kNone : static_cast<int32_t>(i - 1);
        to.newer = i + 1 == count ? PolyTubeSection::kNone : static_cast<int32_t>(i + 1);
    }
    ring.swap(grown);
    newest = count == 0 ? PolyTubeSection::kNone : static_cast<int32_t>(count - 1);
    return true;
}

PolyTubeSection* PolyTubeSections::Start() {
    if (count >= kMostSections)
        return nullptr;
    // Also true after Release, when both are 0, so the first section brings the ring back.
    if (count == ring.size() && !Grow())
        return nullptr;
    const int32_t previous = newest;
    newest = previous == PolyTubeSection::kNone ? 0 : (previous + 1) % static_cast<int32_t>(ring.size());
    PolyTubeSection& made = ring[static_cast<size_t>(newest)];
    made = PolyTubeSection{};
    made.older = previous;
    if (previous != PolyTubeSection::kNone)
        ring[static_cast<size_t>(previous)].newer = newest;
    ++count;
    return &made;
}

void PolyTubeSections::DropOldest() {
    if (count == 0)
        return;
    --count;
    if (count == 0) {
        newest = PolyTubeSection::kNone;
        return;
    }
    // The count is already lowered, so this is the new oldest, whose link still names the dropped
    // slot.
    Oldest().older = PolyTubeSection::kNone;
}

}  // namespace zubo::world
