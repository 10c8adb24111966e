/*
 * Finds a route between two cells of a tile grid by weighted A* and writes its cells to a
 * UnitPath. Search takes nodes from the context's NodePool and orders the waiting ones in its
 * OpenList; it resets both first, so a context serves one search at a time. Nodes refer to each
 * other by cell offsets, which lead to the parent during the search and are then turned round to
 * run from the start.
 */
#include "engine/battle/grid_search.h"

#include <algorithm>
#include <cmath>

#include "engine/battle/shape_query.h"
#include "engine/battle/truncation.h"
#include "engine/battle/unit_path.h"

namespace zubo::game {
namespace {

constexpr uint32_t kNodeOpen = 0x1;
constexpr uint32_t kNodeClosed = 0x2;
constexpr int32_t kStraightStepCost = 10;
constexpr int32_t kDiagonalStepCost = 14;

struct SearchNeighbour {
    int32_t offset;
    int32_t rows;
    int32_t columns;
    int32_t cost;
    // The two cells a diagonal step cuts past (0 for a straight step).
    int32_t cornerA;
    int32_t cornerB;
};

// The fixed order in which a node's neighbours are looked at.
void SearchNeighbours(int32_t w, SearchNeighbour (&out)[8]) {
    // Offsets count cells, with w cells to a row. On equal f the earlier arrival stays, so this
    // order helps decide between equal routes and changing it can change the result.
    out[0] = {w - 1, 1, -1, kDiagonalStepCost, w, -1};
    out[1] = {w, 1, 0, kStraightStepCost, 0, 0};
    out[2] = {w + 1, 1, 1, kDiagonalStepCost, w, 1};
    out[3] = {1, 0, 1, kStraightStepCost, 0, 0};
    out[4] = {1 - w, -1, 1, kDiagonalStepCost, -w, 1};
    out[5] = {-w, -1, 0, kStraightStepCost, 0, 0};
    out[6] = {-w - 1, -1, -1, kDiagonalStepCost, -w, -1};
    out[7] = {-1, 0, -1, kStraightStepCost, 0, 0};
}

// The heuristic toward one goal, its cell split once. Rounding a float's square root taken in
// double precision gives the float square root exactly, so the float one is used.
struct HeuristicToGoal {
    HeuristicToGoal(int32_t goal, int32_t width, float weight)
        : width(width), goalA(goal / width), goalB(goal % width), weight(weight) {}
    int32_t operator()(int32_t cell) const { return At(cell / width, cell % width); }
    int32_t At(int32_t row, int32_t column) const {
        // Unsigned differences may wrap and still square correctly: 3 rows back and 4 columns on
        // give 9 + 16 = 25, so a weight of 10 yields 50.
        const auto da = static_cast<uint32_t>(row - goalA);
        const auto db = static_cast<uint32_t>(column - goalB);
        const auto squared = static_cast<int32_t>(da * da + db * db);
        return TruncateToInt32(std::sqrt(static_cast<float>(squared)) * weight);
    }
    int32_t width;
    int32_t goalA;
    int32_t goalB;
    float weight;
};

// The neighbour's row and column come from the node's: a step off either side of a row lands on
// the next or the previous row, as the cell offsets do.
int32_t HeuristicOfNeighbour(const HeuristicToGoal& heuristic, int32_t width, int32_t row, int32_t column,
                             const SearchNeighbour& step) {
    int32_t nextRow = row + step.rows;
    int32_t nextColumn = column + step.columns;
    // With a width of 10, a step of +1 from row 3, column 9 goes from cell 39 to 40: column 10
    // becomes column 0 of row 4, the same cell.
    if (nextColumn < 0) {
        nextColumn += width;
        --nextRow;
    } else if (nextColumn >= width) {
        nextColumn -= width;
        ++nextRow;
    }
    return heuristic.At(nextRow, nextColumn);
}

template <bool kUntilShape>
uint32_t Search(const SearchGridView& grid, const Vector2& origin, float cellSize, int32_t start, int32_t goal,
                uint8_t mask, SearchContext& context, const IShapeQuery* shape, UnitPath& path) {
    NodePool& pool = context.pool;
    OpenList& open = context.open;
    const int32_t width = grid.width;
    const int32_t last = width * grid.height - 1;
    pool.Reset(last + 1);
    open.Clear();
    // The byte after the last cell is the layer's first obstacle counter; nothing lies before
    // the first cell.
    const auto free = [&](int32_t index) { return index >= 0 && index <= last + 1 && (grid.cells[index] & mask) == 0; };
    const HeuristicToGoal heuristic(goal, width, HeuristicWeight(start, goal, width));
    path.cellCount = 0;
    path.cellCursor = 0;
    path.points.clear();
    SearchNode* first = pool.GetOrCreate(start);
    if (first == nullptr) {
        path.cost = 0;
        return kPathFound | kPathPartial;
    }
    // The start's link of 0 ends the backward walk below. It is never relinked, since a way back
    // to the start costs more than 0. Its own cell is not tested against the mask.
    first->g = 0;
    first->link = 0;
    first->f = heuristic(start);
    first->flags |= kNodeOpen;
    open.Push(first);
    SearchNode* best = first;
    int32_t bestH = first->f;
    SearchNeighbour neighbours[8];
    SearchNeighbours(width, neighbours);
    while (!open.Empty()) {
        SearchNode* n = open.PopMin();
        n->flags = (n->flags & ~kNodeOpen) | kNodeClosed;
        if constexpr (kUntilShape) {
            const Vector2 centre{static_cast<float>(n->cell % width) * cellSize + origin.x,
                                 static_cast<float>(n->cell / width) * cellSize + origin.y};
            if (shape->Contains(centre)) {
                best = n;
                break;
            }
        } else if (n->cell == goal) {
            // Stopping when the goal is taken off the list, not when it is first seen, leaves room
            // for a cheaper way to replace its link.
            best = n;
            break;
        }
        const bool hasParent = n->link != 0;
        const int32_t parent = n->cell + n->link;
        const int32_t row = n->cell / width;
        const int32_t column = n->cell % width;
        for (const SearchNeighbour& step : neighbours) {
            const int32_t cell = n->cell + step.offset;
            if ((hasParent && cell == parent) || cell < 0 || cell > last || !free(cell)) {
                continue;
            }
            // Both side cells must be free. From the last cell, the step of 1 - width has a corner
            // at last + 1, the counter byte, which free admits; from cell 0, a corner of -1 counts
            // as blocked.
            if (step.cornerA != 0 && (!free(n->cell + step.cornerA) || !free(n->cell + step.cornerB))) {
                continue;
            }
            SearchNode* m = pool.GetOrCreate(cell);
            // A full pool turns away new cells only; known ones are still found and can be
            // improved.
            if (m == nullptr) {
                continue;
            }
            // A node met before keeps its cell's heuristic as f less g.
            const bool met = (m->flags & (kNodeOpen | kNodeClosed)) != 0;
            const int32_t h = met            ? m->f - m->g
                              : cell == goal ? 0
                                             : HeuristicOfNeighbour(heuristic, width, row, column, step);
            const int32_t g = n->g + step.cost;
            const int32_t f = g + h;
            if (met && f >= m->f) {
                continue;
            }
            m->cell = cell;
            m->link = n->cell - cell;
            m->g = g;
            m->f = f;
            // The weighted heuristic can overestimate, so a closed node may later be reached more
            // cheaply; it then goes back on the list to be expanded again.
            m->flags &= ~kNodeClosed;
            if ((m->flags & kNodeOpen) != 0) {
                open.Update(m);
            } else {
                m->flags |= kNodeOpen;
                open.Push(m);
            }
            if (h < bestH) {
                best = m;
                bestH = h;
            }
        }
    }
    // Both variants compare with the goal cell, so a stop inside the shape at another cell is
    // reported as partial too.
    const uint32_t partial = best->cell == goal ? 0 : kPathPartial;
    // Turn the parent chain around so that it runs from the start to best.
    SearchNode* node = best;
    int32_t next = 0;
    bool hasNext = false;
    while (node != nullptr) {
        // Read before the link is overwritten. For a route 5, 6, 7 the links 0, -1, -1 become 1,
        // 1, 0.
        const int32_t parentLink = node->link;
        node->link = hasNext ? next - node->cell : 0;
        if (parentLink == 0) {
            break;
        }
        next = node->cell;
        hasNext = true;
        node = pool.GetOrCreate(node->cell + parentLink);
    }
    bool cut = false;
    for (node = first; node != nullptr;) {
        path.cells[static_cast<size_t>(path.cellCount++)] = node->cell;
        if (node->link == 0) {
            break;
        }
        // Tested after the link, so a route of exactly kMaximumCells cells is not cut. A cut route
        // keeps its first cells, while the cost below stays that of the whole way to best.
        if (path.cellCount == UnitPath::kMaximumCells) {
            cut = true;
            break;
        }
        node = pool.GetOrCreate(node->cell + node->link);
    }
    path.cost = best->g;
    return kPathFound | partial | (cut ? kPathPartial : 0);
}

}  // namespace

namespace {

// Generations fit the high half of a cell's entry.
constexpr uint32_t kGenerations = 0x10000;
// Past this many cells (8 MiB of entries) a grid's cells are found through the hash.
constexpr int32_t kMostDirectCells = 1 << 21;

// A power of two of at least the buckets asked and two a node.
int32_t BucketsFor(int32_t capacity, int32_t buckets) {
    // Asking for 256 buckets with 1000 nodes doubles up to 2048. Lookups mask with the count less
    // one, so the number asked has to be a power of two itself.
    int32_t count = std::max(buckets, 1);
    while (count < 2 * capacity) {
        count *= 2;
    }
    return count;
}

}  // namespace

NodePool::NodePool(int32_t capacity, int32_t buckets, uint8_t flag)
    : nodes(static_cast<size_t>(capacity)),
      heads(static_cast<size_t>(BucketsFor(capacity, buckets)), kEnd),
      headGenerations(heads.size(), 0),
      links(static_cast<size_t>(capacity), kEnd),
      capacity(capacity),
      bucketCount(BucketsFor(capacity, buckets)),
      flag(flag) {}

void NodePool::Reset(int32_t cells) {
    // A new generation empties both tables without touching them. When its 16 bits run out, the
    // tables are zeroed and counting restarts at 1, since 0 marks an entry never used; without
    // that, very old entries would look current.
    if (++generation == kGenerations) {
        std::fill(headGenerations.begin(), headGenerations.end(), 0);
        std::fill(byCell.begin(), byCell.end(), 0);
        generation = 1;
    }
    // The table only grows. A grid above the limit leaves it as it is, and cells from directCells
    // on go through the hash.
    if (cells > static_cast<int32_t>(byCell.size()) && cells <= kMostDirectCells) {
        byCell.resize(static_cast<size_t>(cells), 0);
        directCells = static_cast<uint32_t>(byCell.size());
    }
    used = 0;
}

SearchNode* NodePool::CreateDirect(uint32_t& entry, int32_t cell) {
    if (used >= capacity) {
        return nullptr;
    }
    entry = (generation << 16) | static_cast<uint32_t>(used);
    return Create(cell);
}

SearchNode* NodePool::GetOrCreateHashed(int32_t cell) {
    const uint32_t bucket = HashCell(cell) & static_cast<uint32_t>(bucketCount - 1);
    // A stale head is emptied before its chain is followed, because its indices belong to an
    // earlier search.
    if (headGenerations[bucket] != generation) {
        headGenerations[bucket] = generation;
        heads[bucket] = kEnd;
    }
    for (uint16_t index = heads[bucket]; index != kEnd; index = links[index]) {
        if (nodes[index].cell == cell) {
            return &nodes[index];
        }
    }
    if (used >= capacity) {
        return nullptr;
    }
    links[static_cast<size_t>(used)] = heads[bucket];
    heads[bucket] = static_cast<uint16_t>(used);
    return Create(cell);
}

SearchNode* NodePool::Create(int32_t cell) {
    SearchNode& node = nodes[static_cast<size_t>(used++)];
    // Slots are reused between searches: with old state bits left in, Search would take the node
    // for one already met and derive h from its f and g. heapIndex stays stale until Push sets it.
    node.flags &= ~(kNodeOpen | kNodeClosed);
    node.g = 0;
    node.f = 0;
    node.link = 0;
    node.cell = cell;
    return &node;
}

OpenList::OpenList(int32_t capacity) : heap(static_cast<size_t>(capacity) + 1, Entry{0, nullptr}), capacity(capacity) {}

uint32_t HashCell(int32_t cell) {
    const auto k = static_cast<uint32_t>(cell);
    uint32_t h = ~k + (k << 18);
    h ^= static_cast<uint32_t>(static_cast<int32_t>(h) >> 31);
    h *= 21;
    h ^= static_cast<uint32_t>(static_cast<int32_t>(h) >> 11);
    h *= 65;
    h ^= static_cast<uint32_t>(static_cast<int32_t>(h) >> 22);
    return h;
}

int32_t GridHeuristic(int32_t a, int32_t b, int32_t width, float weight) {
    return HeuristicToGoal(b, width, weight)(a);
}

float HeuristicWeight(int32_t start, int32_t goal, int32_t width) {
    // At weight 1 the heuristic is the distance in whole cells: 300 cells give about 18, while 100
    // give about 6 and are raised to 10. A larger weight heads more directly for the goal, at the
    // price of a possibly dearer route.
    const float v = static_cast<float>(GridHeuristic(start, goal, width, 1.0f)) * 0.06f;
    return v <= 10.0f ? 10.0f : std::fmin(32.0f, v);
}

uint32_t SearchGrid(const SearchGridView& grid, int32_t start, int32_t goal, uint8_t mask, SearchContext& context,
                    UnitPath& path) {
    return Search<false>(grid, {0.0f, 0.0f}, 0.0f, start, goal, mask, context, nullptr, path);
}

uint32_t SearchGridUntil(const SearchGridView& grid, const Vector2& origin, float cellSize, int32_t start, int32_t goal,
                         uint8_t mask, SearchContext& context, const IShapeQuery& shape, UnitPath& path) {
    return Search<true>(grid, origin, cellSize, start, goal, mask, context, &shape, path);
}

}  // namespace zubo::game
