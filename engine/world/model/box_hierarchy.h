#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/math3d/segment.h"

namespace zubo::world {

// A binary tree of boxes over numbered slots, for closest-hit ray walks that visit the boxes the
// ray enters nearest first and skip those past the nearest hit so far. Each box is widened beyond
// its slot's box (see Build), so a test that counts points just past a slot's edges still finds
// them. Built once, then read.
class BoxHierarchy {
public:
    struct SlotBox {
        float lower[3];
        float upper[3];
    };

    // Slot i has the box boxes[i].
    void Build(const std::vector<SlotBox>& boxes);
    void Clear();
    bool Empty() const { return nodes.empty(); }

    // Calls visit(slot) for the slots of every leaf the ray (origin + s × direction) may meet at an
    // s from 0 to `farthest`, nearer leaves first; `farthest` is read again after each leaf, so a
    // visitor that narrows it prunes the rest of the walk.
    template <typename Visit>
    void Walk(const Segment& ray, const float& farthest, Visit&& visit) const;

private:
    // An inner node's first child follows it; `first` is its second child. A leaf holds `count`
    // slots from `first` in `slots`.
    struct Node {
        float lower[3];
        uint32_t first;
        float upper[3];
        uint32_t count;
    };

    struct RayBoxes {
        float nearOrigin[3];
        float farOrigin[3];
        float inverse[3];
    };

    uint32_t BuildRange(std::vector<uint32_t>& order, uint32_t begin, uint32_t end, const std::vector<SlotBox>& boxes,
                        const std::vector<float>& centres);
    static RayBoxes Prepare(const Segment& ray, float farthest);
    // The parameter at which the ray enters the node's box; past `farthest` when it misses.
    static float Entry(const Node& node, const RayBoxes& ray, float farthest);

    std::vector<Node> nodes;
    std::vector<uint32_t> slots;
};

inline BoxHierarchy::RayBoxes BoxHierarchy::Prepare(const Segment& ray, float farthest) {
    // The ray's own rounding: points it reaches lie within this of its exact line.
    const float reach =
        std::max(std::fabs(ray.direction.x), std::max(std::fabs(ray.direction.y), std::fabs(ray.direction.z))) *
        std::max(1.0f, farthest);
    const float at = std::max(std::fabs(ray.origin.x), std::max(std::fabs(ray.origin.y), std::fabs(ray.origin.z)));
    const float slack = (at + reach) * 1e-5f;
    RayBoxes prepared;
    for (int axis = 0; axis < 3; ++axis) {
        prepared.nearOrigin[axis] = ray.origin[axis] + slack;
        prepared.farOrigin[axis] = ray.origin[axis] - slack;
        float inverse = 1.0f / ray.direction[axis];
        // A finite stand-in keeps 0 × infinity out of the slabs.
        if (!std::isfinite(inverse)) {
            inverse = std::copysign(std::numeric_limits<float>::max(), ray.direction[axis]);
        }
        prepared.inverse[axis] = inverse;
    }
    return prepared;
}

inline float BoxHierarchy::Entry(const Node& node, const RayBoxes& ray, float farthest) {
    float entry = 0.0f;
    float exit = farthest;
    for (int axis = 0; axis < 3; ++axis) {
        const float a = (node.lower[axis] - ray.nearOrigin[axis]) * ray.inverse[axis];
        const float b = (node.upper[axis] - ray.farOrigin[axis]) * ray.inverse[axis];
        entry = std::max(entry, std::min(a, b));
        exit = std::min(exit, std::max(a, b));
    }
    return entry <= exit ? entry : std::numeric_limits<float>::infinity();
}

template <typename Visit>
void BoxHierarchy::Walk(const Segment& ray, const float& farthest, Visit&& visit) const {
    if (nodes.empty()) {
        return;
    }
    const RayBoxes prepared = Prepare(ray, farthest);
    // Median splits keep the depth within log2 of the slot count, so no more than 32 wait.
    constexpr int kStackDepth = 64;
    struct Pending {
        uint32_t node;
        float entry;
    };
    Pending stack[kStackDepth];
    int depth = 0;
    const float rootEntry = Entry(nodes[0], prepared, farthest);
    if (!(rootEntry <= farthest)) {
        return;
    }
    stack[depth++] = {0, rootEntry};
    while (depth > 0) {
        const Pending pending = stack[--depth];
        if (pending.entry > farthest) {
            continue;
        }
        uint32_t index = pending.node;
        for (;;) {
            const Node& node = nodes[index];
            if (node.count != 0) {
                for (uint32_t i = 0; i < node.count; ++i) {
                    visit(slots[node.first + i]);
                }
                break;
            }
            const uint32_t left = index + 1;
            const uint32_t right = node.first;
            const float leftEntry = Entry(nodes[left], prepared, farthest);
            const float rightEntry = Entry(nodes[right], prepared, farthest);
            const bool leftIn = leftEntry <= farthest;
            const bool rightIn = rightEntry <= farthest;
            if (leftIn && rightIn) {
                const bool leftFirst = leftEntry <= rightEntry;
                stack[depth++] = leftFirst ? Pending{right, rightEntry} : Pending{left, leftEntry};
                index = leftFirst ? left : right;
                continue;
            }
            if (leftIn) {
                index = left;
            } else if (rightIn) {
                index = right;
            } else {
                break;
            }
        }
    }
}

}  // namespace zubo::world
