/*
 * Builds the box tree that Walk reads. Build widens each slot's box, takes the box centres and
 * lets BuildRange split the slot numbers in place, halving them until a range is small enough for
 * a leaf. Nodes and slots refer to each other by index, and the order in which nodes are appended
 * is part of the format.
 */
#include "engine/world/model/box_hierarchy.h"

#include <algorithm>
#include <numeric>

namespace zubo::world {
namespace {

// Slots a leaf holds at most.
constexpr uint32_t kLeafSlots = 4;
// How far a slot's box is widened: a share of its size (a triangle test counts points up to a
// ten-thousandth of the triangle's size past its edges) and of its distance from the origin (the
// rounding of its coordinates).
constexpr float kSizeSlack = 1e-3f;
constexpr float kPlaceSlack = 1e-5f;

BoxHierarchy::SlotBox Widened(const BoxHierarchy::SlotBox& box) {
    float size = 0.0f;
    float place = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        size = std::max(size, box.upper[axis] - box.lower[axis]);
        place = std::max({place, std::fabs(box.lower[axis]), std::fabs(box.upper[axis])});
    }
    // A box whose longest side is 2 and whose largest coordinate is 100 grows by 0.002 + 0.001 =
    // 0.003 on each side.
    const float slack = size * kSizeSlack + place * kPlaceSlack;
    BoxHierarchy::SlotBox widened = box;
    for (int axis = 0; axis < 3; ++axis) {
        widened.lower[axis] -= slack;
        widened.upper[axis] += slack;
    }
    return widened;
}

}  // namespace

void BoxHierarchy::Clear() {
    nodes.clear();
    slots.clear();
}

void BoxHierarchy::Build(const std::vector<SlotBox>& boxes) {
    Clear();
    if (boxes.empty()) {
        return;
    }
    std::vector<SlotBox> widened;
    widened.reserve(boxes.size());
    std::vector<float> centres;
    centres.reserve(boxes.size() * 3);
    for (const SlotBox& box : boxes) {
        widened.push_back(Widened(box));
        for (int axis = 0; axis < 3; ++axis) {
            centres.push_back((box.lower[axis] + box.upper[axis]) * 0.5f);
        }
    }
    slots.resize(boxes.size());
    std::iota(slots.begin(), slots.end(), 0u);
    // A starting capacity, not a limit: 100 slots reserve 52 nodes, but halving them makes 63.
    nodes.reserve(2 * (boxes.size() / kLeafSlots + 1));
    BuildRange(slots, 0, static_cast<uint32_t>(slots.size()), widened, centres);
}

uint32_t BoxHierarchy::BuildRange(std::vector<uint32_t>& order, uint32_t begin, uint32_t end,
                                  const std::vector<SlotBox>& boxes, const std::vector<float>& centres) {
    const auto index = static_cast<uint32_t>(nodes.size());
    nodes.emplace_back();
    // Filled as a local and stored by index at the end, since the recursion may grow the node
    // vector and move its elements.
    Node node{};
    float centreLow[3];
    float centreHigh[3];
    for (int axis = 0; axis < 3; ++axis) {
        // Inverted bounds, so the first box replaces both ends.
        node.lower[axis] = centreLow[axis] = std::numeric_limits<float>::max();
        node.upper[axis] = centreHigh[axis] = -std::numeric_limits<float>::max();
    }
    for (uint32_t i = begin; i < end; ++i) {
        const SlotBox& box = boxes[order[i]];
        for (int axis = 0; axis < 3; ++axis) {
            node.lower[axis] = std::min(node.lower[axis], box.lower[axis]);
            node.upper[axis] = std::max(node.upper[axis], box.upper[axis]);
            const float centre = centres[size_t{order[i]} * 3 + axis];
            centreLow[axis] = std::min(centreLow[axis], centre);
            centreHigh[axis] = std::max(centreHigh[axis], centre);
        }
    }
    if (end - begin <= kLeafSlots) {
        node.first = begin;
        node.count = end - begin;
        nodes[index] = node;
        return index;
    }
    int axis = 0;
    for (int a = 1; a < 3; ++a) {
        // Splits along the axis where the centres spread widest; on a tie the lower axis stays.
        if (centreHigh[a] - centreLow[a] > centreHigh[axis] - centreLow[axis]) {
            axis = a;
        }
    }
    // Halves by count, whatever the spread: the depth stays logarithmic.
    const uint32_t middle = begin + (end - begin) / 2;
    // A partition around the middle is enough, no full sort. At least five slots get here, so
    // neither half is empty: five split into two and three.
    std::nth_element(order.begin() + begin, order.begin() + middle, order.begin() + end,
                     [&centres, axis](uint32_t a, uint32_t b) {
                         return centres[size_t{a} * 3 + axis] < centres[size_t{b} * 3 + axis];
                     });
    // This half must be built first: its root then lands at index + 1, where Walk looks for it
    // without a stored link.
    BuildRange(order, begin, middle, boxes, centres);
    node.first = BuildRange(order, middle, end, boxes, centres);
    // Zero marks an inner node; a leaf has at least one slot because Build returns early on no
    // boxes.
    node.count = 0;
    nodes[index] = node;
    return index;
}

}  // namespace zubo::world
