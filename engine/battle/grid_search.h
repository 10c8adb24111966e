#pragma once

#include <cstdint>
#include <vector>

#include "engine/math3d/vector2.h"

namespace zubo::game {

class IShapeQuery;
class UnitPath;

// Search result bits: a route was produced, it is partial, no route exists at all (alone).
inline constexpr uint32_t kPathFound = 0x40000000;
inline constexpr uint32_t kPathPartial = 0x40;
inline constexpr uint32_t kPathNone = 0x80000000;

struct SearchNode {
    int32_t g = 0;
    int32_t f = 0;
    int32_t link = 0;  // cell offset to the parent while searching, to the next cell after
    uint32_t flags = 0;
    int32_t cell = 0;
    int32_t heapIndex = 0;  // where the open list holds it
};

// The nodes of one search, found by cell through a hash with 16-bit chains. Holds at most
// 65,535 nodes (0xffff ends a chain). The table has at least two buckets a node, whatever the
// buckets asked, so that chains stay short in a full pool; a reset only moves to the next
// generation of buckets. A search that names its grid's cell count finds its cells in a table of
// their own instead, made when a larger grid is first searched.
class NodePool {
public:
    static constexpr uint16_t kEnd = 0xffff;

    NodePool(int32_t capacity, int32_t buckets, uint8_t flag);
    void Reset(int32_t cells = 0);
    // None when the cell is new and the pool is full. The grid's own table is looked at inline:
    // a search asks for up to eight cells a node.
    SearchNode* GetOrCreate(int32_t cell) {
        if (static_cast<uint32_t>(cell) < directCells) {
            uint32_t& entry = byCell[static_cast<size_t>(cell)];
            if ((entry >> 16) == generation) {
                return &nodes[entry & 0xffff];
            }
            return CreateDirect(entry, cell);
        }
        return GetOrCreateHashed(cell);
    }
    int32_t Capacity() const { return capacity; }
    int32_t Used() const { return used; }

private:
    SearchNode* Create(int32_t cell);
    SearchNode* CreateDirect(uint32_t& entry, int32_t cell);
    SearchNode* GetOrCreateHashed(int32_t cell);

    std::vector<SearchNode> nodes;
    std::vector<uint16_t> heads;
    // The generation a bucket's head was set in; an older one means the bucket is empty.
    std::vector<uint32_t> headGenerations;
    std::vector<uint16_t> links;
    // By cell: the generation in the high half, the node in the low one.
    std::vector<uint32_t> byCell;
    uint32_t directCells = 0;  // byCell's size
    int32_t capacity;
    int32_t bucketCount;
    int32_t used = 0;
    uint32_t generation = 1;
    uint8_t flag;
};

// A binary min-heap on f whose tie rules decide between equal routes: a node never climbs
// above a parent of equal f, and the left child wins a tie on the way down.
class OpenList {
public:
    explicit OpenList(int32_t capacity);
    void Clear() { count = 0; }
    bool Empty() const { return count == 0; }
    int32_t Count() const { return count; }
    SearchNode* At(int32_t index) const { return heap[static_cast<size_t>(index)].node; }
    void Push(SearchNode* node);
    // Inline, as the searches' loop wants it.
    [[gnu::always_inline]] SearchNode* PopMin();
    // The node's f fell: it climbs from where it is.
    void Update(SearchNode* node);

private:
    // A node's f beside it, so that the comparisons stay in the heap's own memory.
    struct Entry {
        int32_t f;
        SearchNode* node;
    };

    [[gnu::always_inline]] void SiftUp(int32_t index, Entry entry);

    std::vector<Entry> heap;
    int32_t capacity;
    int32_t count = 0;
};

// The heap's storage is read through a local pointer: the stores into the nodes' heap indices
// would otherwise make the compiler reload the members on every level.
inline void OpenList::SiftUp(int32_t index, Entry entry) {
    Entry* const entries = heap.data();
    while (index > 0) {
        const int32_t parent = (index - 1) / 2;
        const Entry above = entries[parent];
        if (!(above.f > entry.f)) {
            break;
        }
        entries[index] = above;
        above.node->heapIndex = index;
        index = parent;
    }
    entries[index] = entry;
    entry.node->heapIndex = index;
}

inline void OpenList::Push(SearchNode* node) {
    if (count > capacity) {
        return;  // every open node is a pool node, so this cannot happen
    }
    SiftUp(count++, Entry{node->f, node});
}

inline SearchNode* OpenList::PopMin() {
    Entry* const entries = heap.data();
    SearchNode* top = entries[0].node;
    const int32_t remaining = --count;
    if (remaining == 0) {
        return top;
    }
    const Entry moved = entries[remaining];
    int32_t hole = 0;
    for (int32_t left = 1; left < remaining; left = 2 * hole + 1) {
        int32_t child = left;
        if (left + 1 < remaining && entries[left].f > entries[left + 1].f) {
            child = left + 1;
        }
        const Entry up = entries[child];
        entries[hole] = up;
        up.node->heapIndex = hole;
        hole = child;
    }
    SiftUp(hole, moved);
    return top;
}

inline void OpenList::Update(SearchNode* node) {
    const int32_t index = node->heapIndex;
    if (index < count && heap[static_cast<size_t>(index)].node == node) {
        SiftUp(index, Entry{node->f, node});
    }
}

struct SearchContext {
    SearchContext(int32_t capacity, int32_t buckets, uint8_t flag) : pool(capacity, buckets, flag), open(capacity) {}
    NodePool pool;
    OpenList open;
};

// A layer's cells as the search reads them: the byte at width x height is the layer's first
// obstacle counter, as peers read it.
struct SearchGridView {
    const uint8_t* cells;
    int32_t width;
    int32_t height;
};

uint32_t HashCell(int32_t cell);
int32_t GridHeuristic(int32_t a, int32_t b, int32_t width, float weight);
// 10 up to about 167 cells, growing to 32 at 533 cells and beyond.
float HeuristicWeight(int32_t start, int32_t goal, int32_t width);

// Weighted A* over eight neighbours (10 straight, 14 diagonal, no corner cutting). A goal it
// cannot reach gives the route to the reached cell of smallest heuristic, marked partial.
uint32_t SearchGrid(const SearchGridView& grid, int32_t start, int32_t goal, uint8_t mask, SearchContext& context,
                    UnitPath& path);
// The same, stopping at the first expanded cell whose centre the shape holds.
uint32_t SearchGridUntil(const SearchGridView& grid, const Vector2& origin, float cellSize, int32_t start, int32_t goal,
                         uint8_t mask, SearchContext& context, const IShapeQuery& shape, UnitPath& path);

}  // namespace zubo::game
