/*
 * Decides whether a candidate is dropped from a query, by shared bits or by equality. The triangle
 * test applies the same rule with one process-wide colour and mode.
 */
#include "engine/collision/bullet/col_filter.h"

#include <atomic>

namespace zubo::collision {
namespace {

std::atomic<uint32_t> g_triangleColour{0};
std::atomic<FilterType> g_triangleFilter{FilterType::kExclude};

}  // namespace

bool FilterRejects(uint32_t a, uint32_t b, FilterType type) {
    // With a = 6 and b = 4, which share a bit, kExclude and kEqual reject while kInclude and
    // kInequal keep.
    switch (type) {
        case FilterType::kInclude:
            return (a & b) == 0;
        case FilterType::kExclude:
            return (a & b) != 0;
        case FilterType::kInequal:
            return a == b;
        case FilterType::kEqual:
            return a != b;
    }
    // A value outside the four modes rejects nothing.
    return false;
}

void SetTriangleFilter(uint32_t colour, FilterType type) {
    g_triangleColour.store(colour, std::memory_order_relaxed);
    g_triangleFilter.store(type, std::memory_order_relaxed);
}

bool TriangleFilterRejects(uint32_t triangleColour) {
    return FilterRejects(triangleColour, g_triangleColour.load(std::memory_order_relaxed),
                         g_triangleFilter.load(std::memory_order_relaxed));
}

}  // namespace zubo::collision
