/*
 * Turns a colour curve into a fixed array of samples, then answers lookups by picking the nearest
 * stored entry without blending. The builders differ only in how many entries they ask for.
 */
#include "engine/world/effects/poly_tube_color_table.h"

#include <algorithm>
#include <cmath>

#include "engine/world/sfx/curve_life_time.h"

namespace zubo::world {
namespace {

// Keeps a lookup at the top of the range inside the table.
constexpr float kHalfStep = 0.48f;

}  // namespace

void PolyTubeColorTable::BuildByAge(const math3d::ColorCurve& curve, float sectionLifespan) {
    BuildSized(curve, sectionLifespan * 30.0f);
}

void PolyTubeColorTable::BuildByDistance(const math3d::ColorCurve& curve, float nodeLength) {
    BuildSized(curve, nodeLength * 10.0f);
}

void PolyTubeColorTable::BuildSized(const math3d::ColorCurve& curve, float wanted) {
    // A negative, huge or not finite product stays inside the bounds.
    const float bounded = std::isnan(wanted) ? 0.0f : std::clamp(wanted, 0.0f, static_cast<float>(kMostEntries));
    const auto size = std::max<uint32_t>(static_cast<uint32_t>(bounded), 2);
    entries.resize(size);
    for (uint32_t i = 0; i < size; ++i) {
        // The divisor is size, not size - 1, so with 4 entries the curve is sampled at 0, 0.25,
        // 0.5 and 0.75, not at its end.
        const float fraction = std::min(1.0f, static_cast<float>(i) / static_cast<float>(size));
        entries[i] = curve.Evaluate(CurveLifeTime(curve, fraction));
    }
}

uint32_t PolyTubeColorTable::Lookup(float t) const {
    if (entries.empty())
        return 0xFFFFFFFFu;
    const float fraction = std::isnan(t) ? 0.0f : std::clamp(t, 0.0f, 1.0f);
    // With 100 entries, t = 1 gives 99.52 and so entry 99, while t = 0 gives -0.48, raised to
    // entry 0.
    const float place = fraction * static_cast<float>(entries.size()) - kHalfStep;
    const auto index = static_cast<size_t>(std::max(place, 0.0f));
    return entries[std::min(index, entries.size() - 1)];
}

}  // namespace zubo::world
