#pragma once

#include <cstdint>
#include <vector>

#include "engine/world/sfx/key_curve.h"

namespace zubo::world {

// The colours a trail looks up by age or by distance along it, sampled from its colour curve.
class PolyTubeColorTable {
public:
    // Entries beyond this are not worth their memory: one per frame of a minute-long section at 30 fps
    // already exceeds what a ribbon shows.
    static constexpr uint32_t kMostEntries = 4096;

    // Sampled by age at 30 entries a second of the section life span, or by distance at 10 entries a
    // unit of node spacing; at least 2 entries, at most kMostEntries.
    void BuildByAge(const math3d::ColorCurve& curve, float sectionLifespan);
    void BuildByDistance(const math3d::ColorCurve& curve, float nodeLength);
    // wanted entries, bounded as above.
    void BuildSized(const math3d::ColorCurve& curve, float wanted);
    void Clear() { entries.clear(); }

    // The entry at the fraction t (kept to 0..1); white when the table is empty.
    uint32_t Lookup(float t) const;
    uint32_t GetSize() const { return static_cast<uint32_t>(entries.size()); }

private:
    std::vector<uint32_t> entries;
};

}  // namespace zubo::world
