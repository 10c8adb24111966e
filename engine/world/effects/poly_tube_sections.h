#pragma once

#include <cstdint>
#include <vector>

#include "engine/math3d/vector3.h"

namespace zubo::world {

// One section of an extended trail, 80 bytes: where it is and how it moves, its side, the control points
// towards its neighbours, its length to the older one, its width and age, and its links.
struct PolyTubeSection {
    static constexpr int32_t kNone = -1;

    Vector3 position;
    Vector3 velocity;
    Vector3 side{0.0f, 0.0f, 1.0f};
    Vector3 forward;
    Vector3 backward;
    float length = 0.0f;
    float width = 1.0f;
    float age = 0.0f;
    int32_t newer = kNone;
    int32_t older = kNone;
};
static_assert(sizeof(PolyTubeSection) == 80);

// The live run of an extended trail's sections, linked newest to oldest through a ring that doubles when
// full, copied in order with the links made again. Bounded: past kMostSections no section starts, so a
// trail never asks for more than a vertex block holds many times over. Main thread.
class PolyTubeSections {
public:
    static constexpr uint32_t kFirstCapacity = 32;
    static constexpr uint32_t kMostSections = 2048;

    // Frees the sections and starts a ring of 32.
    void Reset();
    void Release();
    uint32_t GetCount() const { return count; }
    uint32_t GetCapacity() const { return static_cast<uint32_t>(ring.size()); }
    bool IsEmpty() const { return count == 0; }
    // Index 0 is the newest; count - 1 the oldest.
    PolyTubeSection& FromNewest(uint32_t index);
    const PolyTubeSection& FromNewest(uint32_t index) const;
    PolyTubeSection& Newest() { return FromNewest(0); }
    PolyTubeSection& Oldest() { return FromNewest(count - 1); }
    // A new newest section, default-made; null when the run is at its bound.
    PolyTubeSection* Start();
    void DropOldest();
    // The ring slot of a section, which the links name.
    int32_t GetSlot(uint32_t fromNewest) const;

private:
    bool Grow();

    std::vector<PolyTubeSection> ring;
    // The slot of the newest section; sections run from it backwards around the ring.
    int32_t newest = PolyTubeSection::kNone;
    uint32_t count = 0;
};

}  // namespace zubo::world
