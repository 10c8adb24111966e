// A square of cells with walls of random rectangles, and pairs of open points up to 300 apart:
// the scene the battle benchmarks walk lines and cast rays through, on their side and the peer's.
#pragma once

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "engine/math3d/vector2.h"

namespace zubo::bench {

struct WallScene {
    WallScene(int32_t cells, float cellSize) : cells(cells), cellSize(cellSize) {
        std::mt19937 random(130);
        blocked.assign(static_cast<size_t>(cells) * cells, 0);
        std::uniform_int_distribution<int> corner(0, cells - 40);
        std::uniform_int_distribution<int> side(2, 30);
        for (int wall = 0; wall < 300; ++wall) {
            const int x = corner(random);
            const int y = corner(random);
            const int w = side(random);
            const int h = side(random);
            for (int row = y; row < y + h; ++row) {
                for (int column = x; column < x + w; ++column) {
                    blocked[static_cast<size_t>(row) * cells + column] = 1;
                }
            }
        }
        const float extent = cells * cellSize;
        std::uniform_real_distribution<float> coordinate(50.0f, extent - 50.0f);
        std::uniform_real_distribution<float> offset(-300.0f, 300.0f);
        while (pairs.size() < 1024) {
            const Vector2 from{coordinate(random), coordinate(random)};
            const Vector2 to{from.x + offset(random), from.y + offset(random)};
            if (to.x > 0.0f && to.y > 0.0f && to.x < extent && to.y < extent && !IsBlocked(from) && !IsBlocked(to)) {
                pairs.push_back({from, to});
            }
        }
    }
    bool IsBlocked(Vector2 p) const {
        return blocked[static_cast<size_t>(p.y / cellSize) * cells + static_cast<size_t>(p.x / cellSize)] != 0;
    }

    int32_t cells;
    float cellSize;
    std::vector<uint8_t> blocked;  // row-major, 1 for a wall
    std::vector<std::pair<Vector2, Vector2>> pairs;
};

}  // namespace zubo::bench
