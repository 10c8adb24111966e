#pragma once

#include <cstdint>

#include "engine/math3d/vector3.h"

namespace zubo::world {

// One node of a trail, 44 bytes as the GPU trail streams read them.
struct PolyTubeNode {
    Vector3 position;
    // The ribbon's length up to this node.
    float distance = 0.0f;
    float birthTime = 0.0f;
    float serial = 0.0f;
    // The texture coordinate along the ribbon of the styles that store one.
    float texCoord = 0.0f;
    Vector3 side;
    float halfWidth = 0.0f;
};
static_assert(sizeof(PolyTubeNode) == 44);

// The living nodes of a trail, oldest first, in a buffer of the node pools. A full ring doubles into
// the next pool while it is below its node limit; at the limit a new node is dropped. Main thread.
class PolyTubeNodeRing {
public:
    static constexpr uint32_t kFirstCapacity = 64;

    explicit PolyTubeNodeRing(uint32_t nodeLimit = 0) : limit(nodeLimit) {}
    ~PolyTubeNodeRing() { Release(); }
    PolyTubeNodeRing(const PolyTubeNodeRing&) = delete;
    PolyTubeNodeRing& operator=(const PolyTubeNodeRing&) = delete;

    void SetLimit(uint32_t nodeLimit) { limit = nodeLimit; }
    // Empties the ring, taking its first buffer when it has none; false when the pool gives none.
    bool Clear();
    // Gives the buffer back to its pool.
    void Release();

    uint32_t GetCount() const { return count; }
    uint32_t GetCapacity() const { return capacity; }
    // Index 0 is the oldest node.
    PolyTubeNode& At(uint32_t index) { return nodes[(tail + index) % capacity]; }
    const PolyTubeNode& At(uint32_t index) const { return nodes[(tail + index) % capacity]; }
    PolyTubeNode& Newest() { return At(count - 1); }
    // False when the node is dropped: the ring is at its limit, or a larger buffer cannot be had.
    bool Push(const PolyTubeNode& node);
    void DropOldest();

private:
    bool Grow();

    PolyTubeNode* nodes = nullptr;
    uint32_t capacity = 0;
    uint32_t tail = 0;
    uint32_t count = 0;
    uint32_t limit;
};

}  // namespace zubo::world
