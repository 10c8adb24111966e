#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace mirel2d {

// The optional step of a flush that culls the batches outside the screen and draws batches of one
// material together across the draw order where nothing between them overlaps. A merge plan is
// computed per layout of the flush (materials and screen rectangles) and kept for the next frames
// that have the same layout, up to 30 of them.
class BatchOptimizer {
public:
    static constexpr size_t kMaxPlans = 30;

    struct Entry {
        uint32_t materialId = 0;
        bool drawable = true;
        bool triangles = false;
        float minX = 0.0f, minY = 0.0f, maxX = 0.0f, maxY = 0.0f;
        // What the caller draws it with.
        size_t piece = 0;
        uint16_t firstVertex = 0;
        uint16_t vertexCount = 0;
        uint32_t indexCount = 0;
        // A triangles entry's indices, counted from its first vertex.
        const uint16_t* indices = nullptr;
        // The next entry drawn with this one, -1 for none.
        int32_t next = -1;
        uint32_t mergedVertices = 0;
        uint32_t mergedIndices = 0;
    };

    // The entries of the flush, emptied: the caller fills one per batch in draw order, then the steps
    // below run in order.
    std::vector<Entry>& startFlush();
    // An entry stays drawable when it reaches into the screen by more than 0.1 on both axes.
    void cull(float screenMinX, float screenMinY, float screenMaxX, float screenMaxY);
    // The plan of the layout, taken from the cache (its key compared whole) or computed and cached,
    // stamped with the frame.
    void plan(uint32_t frame);
    // The indices of the drawable entries along their chains: for a quad at vertex v, v + 1, v + 3,
    // v + 2, v + 2, v, v + 1.
    uint32_t getIndexTotal() const;
    void writeIndices(uint16_t* out) const;

    const std::vector<Entry>& getEntries() const { return entries; }
    size_t getPlanCount() const { return plans.size(); }
    // The last layout's key (per entry its material id and rectangle, packed) and its XXH32, and
    // whether its plan came from the cache.
    const std::vector<uint8_t>& getLastKey() const { return key; }
    uint32_t getLastHash() const { return hash; }
    bool wasLastHit() const { return lastHit; }

private:
    struct Plan {
        uint32_t frame;
        uint32_t hash;
        std::vector<uint8_t> key;
        std::vector<int32_t> next;
        std::vector<uint8_t> drawable;
        std::vector<uint32_t> mergedVertices;
        std::vector<uint32_t> mergedIndices;
    };

    void computeMerges();
    void keep(uint32_t frame);
    void apply(const Plan& plan);

    std::vector<Entry> entries;
    std::vector<uint8_t> key;
    uint32_t hash = 0;
    bool lastHit = false;
    std::vector<Plan> plans;
    // The merge search's grid of the flush's entries (kept between flushes for their storage).
    std::vector<uint32_t> cellStart;
    std::vector<uint32_t> cellEntries;
    std::vector<uint32_t> loose;
};

}  // namespace mirel2d
