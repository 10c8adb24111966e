/*
 * Holds two process-wide settings as atomics, since shapes may be made on several threads. Relaxed
 * order suffices because each value stands alone and publishes no other data.
 */
#include "engine/collision/bullet/module_values.h"

#include <atomic>

namespace zubo::collision {
namespace {

std::atomic<float> g_margin{1.0f};
std::atomic<uint32_t> g_colourToRemove{0};

}  // namespace

float GetShapeMargin() { return g_margin.load(std::memory_order_relaxed); }

void SetShapeMargin(float margin) { g_margin.store(margin, std::memory_order_relaxed); }

uint32_t GetColourToRemove() { return g_colourToRemove.load(std::memory_order_relaxed); }

void SetColourToRemove(uint32_t colour) { g_colourToRemove.store(colour, std::memory_order_relaxed); }

}  // namespace zubo::collision
