/*
 * Turns a level of detail into the 16-bit triangle list of a square chunk grid with b + 1 vertices
 * per row. ChooseLevel picks the quads per side, StitchLevels raises a side to a finer neighbour's
 * level, and BuildLodIndices fills the list from that record. The grid is split into an interior,
 * which depends on the own level alone, and a ring one quad wide, whose four sides each follow
 * their neighbour.
 */
#include "engine/terrain/chunk_lod_indices.h"

#include <algorithm>

namespace zubo::terrain {
namespace {

constexpr int32_t kMinForcedLevel = 4;

// The sum is cut to 16 bits, so base plus the largest grid index, (b + 1)^2 - 1, has to stay
// within 65535.
void Emit(std::vector<uint16_t>& out, uint32_t base, int32_t a, int32_t b, int32_t c) {
    out.push_back(static_cast<uint16_t>(base + static_cast<uint32_t>(a)));
    out.push_back(static_cast<uint16_t>(base + static_cast<uint32_t>(b)));
    out.push_back(static_cast<uint16_t>(base + static_cast<uint32_t>(c)));
}

void BuildInterior(int32_t b, int32_t level, uint32_t base, std::vector<uint16_t>& out) {
    if (level - 1 < 2)
        return;
    const int32_t k = b / level;
    const int32_t pitch = b + 1;
    // The diagonal flips from quad to quad and once more per row, so an even level gives a
    // checkerboard: level 4 has true, false in its first interior row and false, true in its
    // second.
    bool pattern = true;
    for (int32_t i = 1; i <= level - 2; ++i) {
        for (int32_t j = 1; j <= level - 2; ++j) {
            const int32_t a = i * k * pitch + j * k;
            const int32_t bb = a + k;
            const int32_t c = a + k * pitch;
            const int32_t d = c + k;
            if (pattern) {
                Emit(out, base, a, bb, d);
                Emit(out, base, a, d, c);
            } else {
                Emit(out, base, a, bb, c);
                Emit(out, base, bb, d, c);
            }
            pattern = !pattern;
        }
        pattern = !pattern;
    }
}

struct SideWalk {
    int32_t start;
    int32_t along;
    int32_t inward;
};

// Corner, direction along the edge and direction inwards of each side, for a step of one vertex.
SideWalk Side(int32_t b, int32_t side, int32_t step) {
    const int32_t pitch = b + 1;
    // The walks circle the grid, each starting at the corner where the one before ends, with
    // inward on the same hand, so all sides share one winding.
    switch (side) {
        case 0:
            return {0, step, step * pitch};
        case 1:
            return {b, step * pitch, -step};
        case 2:
            return {pitch * pitch - 1, -step, -step * pitch};
        default:
            return {pitch * b, -step * pitch, step};
    }
}

void BuildEdge(int32_t b, int32_t level, int32_t side, uint32_t base, std::vector<uint16_t>& out) {
    const SideWalk walk = Side(b, side, b / level);
    bool pattern = true;
    for (int32_t q = 0; q < level; ++q) {
        const int32_t p = walk.start + q * walk.along;
        const int32_t across = p + walk.inward + walk.along;
        if (pattern) {
            // A corner quad is shared by two sides, each drawing one half. For b = 8 and level 4,
            // side 0 ends with (6, 8, 24) and side 1 starts with (8, 26, 24).
            if (q != 0)
                Emit(out, base, p, across, p + walk.inward);
            if (q != level - 1)
                Emit(out, base, p, p + walk.along, across);
        } else {
            if (q != 0)
                Emit(out, base, p, p + walk.along, p + walk.inward);
            if (q != level - 1)
                Emit(out, base, p + walk.along, across, p + walk.inward);
        }
        pattern = !pattern;
    }
}

bool CanStitch(int32_t own, int32_t neighbour) {
    return own % 2 == 0 && neighbour % 2 == 0 && own >= 2 && neighbour >= own;
}

// Each fan spans two own quads, hence the even own level in CanStitch. For b = 8, own 4 and
// neighbour 8 on side 0, the first rim is 0, 1, 2, 3, 4, 22 around centre 20, five triangles that
// use each edge vertex of the finer side.
void BuildStitchedEdge(int32_t b, int32_t own, int32_t neighbour, int32_t side, uint32_t base,
                       std::vector<uint16_t>& out) {
    const int32_t k = b / own;
    const int32_t f = b / neighbour;
    const int32_t r = k / f;
    const SideWalk edge = Side(b, side, f);
    const SideWalk inner = Side(b, side, k);
    // The inner row runs one own quad in from the edge, parallel to it.
    const int32_t innerStart = inner.start + inner.inward;
    const int32_t innerStep = inner.along;
    auto innerVertex = [&](int32_t i) { return innerStart + i * innerStep; };
    auto edgeVertex = [&](int32_t i) { return edge.start + i * edge.along; };
    std::vector<int32_t> rim;
    for (int32_t n = 0; n < own / 2; ++n) {
        rim.clear();
        // The inner row's two end vertices lie on the adjoining sides' edges, so the first and
        // last fan leave them out.
        if (n > 0)
            rim.push_back(innerVertex(2 * n));
        for (int32_t i = 2 * n * r; i <= (2 * n + 2) * r; ++i)
            rim.push_back(edgeVertex(i));
        if (n < own / 2 - 1)
            rim.push_back(innerVertex(2 * n + 2));
        const int32_t centre = innerVertex(2 * n + 1);
        for (size_t i = 0; i + 1 < rim.size(); ++i)
            Emit(out, base, rim[i], rim[i + 1], centre);
    }
}

}  // namespace

int32_t ChooseLevel(int32_t b, float distance, const float* thresholds, int32_t count, bool holes,
                    int32_t forcedShift) {
    if (holes)
        return b;
    if (forcedShift > 0)
        return std::max(std::min(kMinForcedLevel, b), b >> std::min(forcedShift, 31));
    int32_t index = 0;
    // Counting stops at the first threshold above the distance, so they should ascend. With 50,
    // 100, 200 and distance 100 the index is 2, and b = 16 gives level 4.
    while (index < count && !(thresholds[index] > distance))
        ++index;
    return std::max(1, b >> std::min(index, 31));
}

LevelRecord StitchLevels(int32_t own, const int32_t* neighbourLevels[4], bool holes) {
    LevelRecord record;
    record.own = own;
    for (int32_t side = 0; side < 4; ++side) {
        const int32_t* neighbour = neighbourLevels[side];
        // Only the coarser of two neighbours changes its side; the finer one keeps its own level
        // there.
        record.sides[side] = (holes || neighbour == nullptr) ? own : std::max(own, *neighbour);
    }
    return record;
}

uint32_t BuildLodIndices(int32_t b, const LevelRecord& record, uint32_t base, std::vector<uint16_t>& out) {
    out.clear();
    const int32_t own = record.own;
    if (own < 1 || b % own != 0)
        return 0;
    BuildInterior(b, own, base, out);
    for (int32_t side = 0; side < 4; ++side) {
        const int32_t neighbour = record.sides[side];
        // A side that cannot be stitched keeps the plain edge, so that no gap opens.
        if (neighbour > own && b % neighbour == 0 && CanStitch(own, neighbour))
            BuildStitchedEdge(b, own, neighbour, side, base, out);
        else
            BuildEdge(b, own, side, base, out);
    }
    return static_cast<uint32_t>(out.size() / 3);
}

uint32_t BuildHoleIndices(int32_t b, const HoleMap& holes, uint32_t base, std::vector<uint16_t>& out) {
    out.clear();
    BuildGridIndices(b, &holes, out);
    for (uint16_t& index : out)
        index = static_cast<uint16_t>(index + base);
    return static_cast<uint32_t>(out.size() / 3);
}

uint32_t PadMergedIndices(int32_t b, std::vector<uint16_t>& list, uint32_t& fillers) {
    const auto full = static_cast<uint32_t>(2 * b * b);
    const auto emitted = static_cast<uint32_t>(list.size() / 3);
    fillers = full > emitted ? full - emitted : 0;
    // Filler triangles (0, 0, 0) have no area. A plain level 4 on b = 8 emits 32 triangles, so 96
    // fillers bring the list to 128.
    list.resize(static_cast<size_t>(full) * 3, 0);
    return full;
}

}  // namespace zubo::terrain
