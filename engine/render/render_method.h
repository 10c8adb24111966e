#pragma once

#include <cstdint>
#include <span>

#include "engine/render/render_context_command.h"

namespace zubo::render {

class RenderContext;

// A way of drawing draw items. Index 0 is the effect render method through which every render step
// draws, index 1 the debug-shader method; the materials library installs them.
class RenderMethod {
public:
    static constexpr uint32_t kEffect = 0;
    static constexpr uint32_t kDebugShader = 1;
    static constexpr uint32_t kCount = 4;

    virtual ~RenderMethod() = default;
    // Null when none is installed at the index.
    static RenderMethod* Get(uint32_t index);
    // Null removes it. The installer keeps the method alive while it is installed.
    static void Install(uint32_t index, RenderMethod* method);
};

// The effect render method: applies an item's technique pass by pass with its material.
class RenderMethodEffect : public RenderMethod {
public:
    // The installed effect method, or null.
    static RenderMethodEffect* GetEffect();

    // Applies the device's default render states.
    virtual void Begin() = 0;
    // Draws one item with its technique, applying only the given passes.
    virtual void DrawItem(RenderContext& item, std::span<const uint32_t> passes) = 0;
    // Draws one item with every pass of its technique.
    virtual void Draw(RenderContext& item) = 0;

    // Every queue whose key k satisfies first <= k < end, in ascending key order, every entry in
    // order: the entry's parameter goes to its item, then the item is drawn with the entry's passes.
    // Implementations may carry state from entry to entry to skip repeated work.
    virtual void DrawQueues(const QueueMap& queues, uint32_t first, uint32_t end);

    // Calls visit for every entry of the queues first <= k < end, in the order DrawQueues draws them.
    template <typename Visit>
    static void ForEachEntry(const QueueMap& queues, uint32_t first, uint32_t end, Visit&& visit);
};

template <typename Visit>
void RenderMethodEffect::ForEachEntry(const QueueMap& queues, uint32_t first, uint32_t end, Visit&& visit) {
    if (first >= end || first > 0xFF) {
        return;
    }
    for (auto it = queues.lower_bound(static_cast<uint8_t>(first)); it != queues.end() && it->first < end; ++it) {
        for (const RenderContextCommand& entry : it->second) {
            visit(it->first, entry);
        }
    }
}

}  // namespace zubo::render
