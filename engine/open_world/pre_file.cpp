/*
 * Decodes a visible-set tree from raw bytes and answers which ids a point can see. ReadPreFile
 * copies the records out and then has IsTree walk them from node 0; a tree that passes can be
 * indexed without further checks, which is what CollectVisibleIds does. Trees from elsewhere must
 * meet the same rules before they are queried.
 */
#include "engine/open_world/pre_file.h"

#include <cstring>

namespace zubo::world {
namespace {

constexpr size_t kPreHeaderBytes = 10;
constexpr size_t kPreNodeBytes = 36;

// Copies bytes instead of casting the pointer, because offsets such as 2 and 6 are not aligned for
// a uint32_t. Values arrive in the machine's own byte order.
template <typename T>
void Field(const uint8_t* at, size_t offset, T& out) {
    std::memcpy(&out, at + offset, sizeof out);
}

// Walks the same links as CollectVisibleIds, ignoring a leaf's children, so a node that cannot be
// reached from the root is neither checked nor refused.
bool IsTree(const PreViewTree& tree) {
    if (tree.nodes.empty())
        return true;
    std::vector<uint8_t> seen(tree.nodes.size(), 0);
    std::vector<uint32_t> pending{0};
    while (!pending.empty()) {
        const uint32_t at = pending.back();
        pending.pop_back();
        // Refusing a second visit also ends cycles: if both children of a node are 3, the second 3
        // popped fails here.
        if (at >= tree.nodes.size() || seen[at] != 0)
            return false;
        seen[at] = 1;
        const PreViewNode& node = tree.nodes[at];
        if (size_t{node.firstId} + node.idCount > tree.ids.size())
            return false;
        if (node.leaf != 0)
            continue;
        for (uint16_t child : {node.secondChild, node.firstChild}) {
            if (child != 0)
                pending.push_back(child);
        }
    }
    return true;
}

}  // namespace

bool ReadPreFile(const uint8_t* bytes, size_t size, PreViewTree& out) {
    out = PreViewTree{};
    if (bytes == nullptr || size < kPreHeaderBytes)
        return false;
    uint32_t nodeCount = 0;
    uint32_t idCount = 0;
    Field(bytes, 2, nodeCount);
    Field(bytes, 6, idCount);
    const size_t left = size - kPreHeaderBytes;
    // Dividing keeps the counts from overflowing. With 100 bytes, 90 follow the header: at most 2
    // nodes (72 bytes), and then at most 9 ids in the other 18.
    if (nodeCount > left / kPreNodeBytes || idCount > (left - size_t{nodeCount} * kPreNodeBytes) / 2)
        return false;
    out.nodes.resize(nodeCount);
    const uint8_t* at = bytes + kPreHeaderBytes;
    for (PreViewNode& node : out.nodes) {
        Field(at, 0, node.leaf);
        Field(at, 4, node.centre);
        Field(at, 16, node.halfExtents);
        Field(at, 28, node.firstId);
        Field(at, 30, node.idCount);
        Field(at, 32, node.firstChild);
        Field(at, 34, node.secondChild);
        at += kPreNodeBytes;
    }
    out.ids.resize(idCount);
    if (idCount != 0)
        std::memcpy(out.ids.data(), at, size_t{idCount} * 2);
    if (!IsTree(out)) {
        out = PreViewTree{};
        return false;
    }
    return true;
}

bool StrictlyInside(const std::array<float, 3>& centre, const std::array<float, 3>& halfExtents, const Vector3& point) {
    const float coordinates[3] = {point.x, point.y, point.z};
    for (int axis = 0; axis < 3; ++axis) {
        const float low = centre[axis] - halfExtents[axis];
        const float high = centre[axis] + halfExtents[axis];
        // Written as a negation so that a NaN coordinate counts as outside. A zero half extent
        // holds no point.
        if (!(coordinates[axis] > low && coordinates[axis] < high))
            return false;
    }
    return true;
}

void CollectVisibleIds(const PreViewTree& tree, const Vector3& point, std::set<uint16_t>& ids) {
    if (tree.nodes.empty())
        return;
    // The file was checked to be a tree, so every node is met once.
    std::vector<uint32_t> pending{0};
    while (!pending.empty()) {
        const PreViewNode& node = tree.nodes[pending.back()];
        pending.pop_back();
        // The root's ids go in without a box test; boxes are tested below, before a child is
        // queued. The set merges ids that several nodes share.
        ids.insert(tree.ids.begin() + node.firstId, tree.ids.begin() + node.firstId + node.idCount);
        if (node.leaf != 0)
            continue;
        for (uint16_t child : {node.secondChild, node.firstChild}) {
            if (child != 0 && StrictlyInside(tree.nodes[child].centre, tree.nodes[child].halfExtents, point))
                pending.push_back(child);
        }
    }
}

}  // namespace zubo::world
