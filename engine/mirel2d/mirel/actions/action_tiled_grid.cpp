/*
 * Animates a node's grid tile by tile: tiles are shuffled, faded out, switched off, bounced or
 * slid apart. An update takes a tile's original corners, changes them and sets the tile, so errors
 * do not add up from frame to frame. FadeOutTRTiles::update lets testFunc say how much of a tile
 * is left and then hides, shrinks or restores it; the other fades supply their own testFunc.
 * ShuffleTiles and TurnOffTiles draw their random order at start, so update needs a start before
 * it.
 */
#include "engine/mirel2d/mirel/actions/action_tiled_grid.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <numeric>
#include <utility>

#include "engine/mirel2d/mirel/base/random.h"
#include "engine/mirel2d/mirel/base/ref_create.h"
#include "engine/mirel2d/mirel/nodes/director.h"

namespace mirel2d {

namespace {

// With this seed the generator goes on from its present state, so the order depends on the calls
// made before.
constexpr uint32_t kUnseeded = 0xFFFFFFFFu;

// 0..count-1 shuffled by the toolkit's generator from the last entry down, seeded unless the
// seed is all ones.
std::vector<uint32_t> shuffledOrder(uint32_t seed, uint32_t count) {
    // The same seed and count give the same order, which lets a clone repeat the effect on a grid
    // of the same size.
    if (seed != kUnseeded) {
        srand(seed);
    }
    std::vector<uint32_t> order(count);
    std::iota(order.begin(), order.end(), 0u);
    // The index is signed so that it can pass below 0 and end the loop; with a count of 0 it
    // starts at -1 and nothing runs.
    for (int64_t i = int64_t{count} - 1; i >= 0; --i) {
        // j lies in 0..i, so entries already placed above i are not moved again.
        const auto j = static_cast<int64_t>(rand()) % (i + 1);
        std::swap(order[static_cast<size_t>(i)], order[static_cast<size_t>(j)]);
    }
    return order;
}

void moveTile(Quad3& quad, const Vec3& by) {
    quad.bl += by;
    quad.br += by;
    quad.tl += by;
    quad.tr += by;
}

// Every tile (i in 0..columns-1, j in 0..rows-1) of the size.
template <class Visit>
void eachTile(const Size& size, Visit visit) {
    const auto columns = static_cast<int32_t>(size.width);
    const auto rows = static_cast<int32_t>(size.height);
    for (int32_t i = 0; i < columns; ++i) {
        // j runs fastest, so tiles come in the order of the index i * rows + j. The shuffled
        // orders number tiles the same way, and ShuffleTiles::update counts on this to match its
        // records.
        for (int32_t j = 0; j < rows; ++j) {
            visit(i, j, Vec2(static_cast<float>(i), static_cast<float>(j)));
        }
    }
}

// The tiles of the installed grid, whose own size bounds the walks; none without a grid.
uint32_t tileCount(const TiledGrid3D* grid) {
    return grid != nullptr
               ? static_cast<uint32_t>(grid->getGridSize().width) * static_cast<uint32_t>(grid->getGridSize().height)
               : 0;
}

void turnOn(TiledGrid3D* grid, const Vec2& position) {
    // Putting back the original corners undoes a shrink as well as a turn-off.
    if (grid != nullptr) {
        grid->setTile(position, grid->getOriginalTile(position));
    }
}

void turnOff(TiledGrid3D* grid, const Vec2& position) {
    if (grid != nullptr) {
        // With its corners all in one point the tile covers no area and does not show.
        grid->setTile(position, Quad3{});
    }
}

}  // namespace

ShuffleTiles* ShuffleTiles::create(float duration, const Size& gridSize, uint32_t seed) {
    return autoreleasedIfInitialised(new (std::nothrow) ShuffleTiles(), [&](ShuffleTiles* action) {
        action->seed = seed;
        return action->initWithDuration(duration, gridSize);
    });
}

// Looks up the tile drawn for a position and returns the way to it in whole tiles. With 3 rows,
// position (1, 2) has index 1 * 3 + 2 = 5; if entry 5 holds tile 1, that is (0, 1), and the result
// is (-1, -1).
Size ShuffleTiles::getDelta(const Size& position) const {
    const TiledGrid3D* grid = tiles();
    const auto rows = grid != nullptr ? static_cast<uint32_t>(grid->getGridSize().height) : 0u;
    const double at = static_cast<double>(position.width) * rows + position.height;
    // Written as a negation so that a NaN is refused too. The range has to be tested before the
    // cast to an index, which is undefined for a value that does not fit, and rows is a divisor
    // further down.
    if (rows == 0 || !(at >= 0.0) || at >= static_cast<double>(tilesOrder.size())) {
        return Size::ZERO;
    }
    const auto index = static_cast<size_t>(at);
    const uint32_t tile = tilesOrder[index];
    return Size(static_cast<float>(tile / rows) - position.width, static_cast<float>(tile % rows) - position.height);
}

void ShuffleTiles::startWithTarget(Node* node) {
    TiledGrid3DAction::startWithTarget(node);
    // Comes after the base start, because the order is sized by the grid that tiles() gives then.
    tilesOrder = shuffledOrder(seed, tileCount(tiles()));
    // Emptied first, or a second start would append to the records of the first.
    tileRecords.clear();
    if (tiles() == nullptr) {
        return;
    }
    eachTile(tiles()->getGridSize(), [&](int32_t, int32_t, const Vec2& at) {
        tileRecords.push_back({at, at, getDelta(Size(at.x, at.y))});
    });
}

void ShuffleTiles::update(float time) {
    TiledGrid3D* grid = tiles();
    if (grid == nullptr) {
        return;
    }
    const Vec2 step = grid->getStep();
    size_t next = 0;
    eachTile(grid->getGridSize(), [&](int32_t, int32_t, const Vec2& at) {
        // Records are matched by their place in the walk; a grid that has grown since the start
        // leaves its extra tiles untouched.
        if (next >= tileRecords.size()) {
            return;
        }
        Tile& tile = tileRecords[next++];
        tile.position = Vec2(tile.delta.width, tile.delta.height) * time;
        Quad3 quad = grid->getOriginalTile(at);
        // The offset in tiles becomes whole units, cut towards zero: a delta of 2 at time 0.25
        // with a step of 25 gives 12.5, so 12, and a delta of -2 gives -12.
        moveTile(quad, Vec3(std::trunc(tile.position.x * step.x), std::trunc(tile.position.y * step.y), 0.0f));
        grid->setTile(at, quad);
    });
}

ShuffleTiles* ShuffleTiles::clone() const { return create(duration, gridSize, seed); }

FadeOutTRTiles* FadeOutTRTiles::create(float duration, const Size& gridSize) {
    return autoreleasedIfInitialised(new (std::nothrow) FadeOutTRTiles(), [&](FadeOutTRTiles* action) {
        return action->initWithDuration(duration, gridSize);
    });
}

// The fade runs from tile (0, 0) to the far corner. On a 4 by 4 grid at time 0.5 the divisor is 4:
// tile (0, 0) gives 0, tile (1, 1) gives 0.5 to the sixth, about 0.016, and tile (2, 2) gives 1.
// The high power keeps the band of half-shrunk tiles narrow.
float FadeOutTRTiles::testFunc(const Size& position, float time) {
    const Vec2 n = Vec2(gridSize.width, gridSize.height) * time;
    // At time 0 there is nothing to divide by, and the tiles are all whole.
    if (n.x + n.y == 0.0f) {
        return 1.0f;
    }
    return std::pow((position.width + position.height) / (n.x + n.y), 6.0f);
}

void FadeOutTRTiles::transformTile(const Vec2& position, float distance) {
    TiledGrid3D* grid = tiles();
    if (grid == nullptr) {
        return;
    }
    Quad3 quad = grid->getOriginalTile(position);
    // Each corner moves towards the middle by the missing share of half a step: with a step of 20
    // and a distance of 0.5 that is 5. At distance 1 nothing moves.
    const float dx = grid->getStep().x / 2.0f * (1.0f - distance);
    const float dy = grid->getStep().y / 2.0f * (1.0f - distance);
    quad.bl += Vec3(dx, dy, 0);
    quad.br += Vec3(-dx, dy, 0);
    quad.tl += Vec3(dx, -dy, 0);
    quad.tr += Vec3(-dx, -dy, 0);
    grid->setTile(position, quad);
}

void FadeOutTRTiles::turnOnTile(const Vec2& position) { turnOn(tiles(), position); }

void FadeOutTRTiles::turnOffTile(const Vec2& position) { turnOff(tiles(), position); }

void FadeOutTRTiles::update(float time) {
    if (tiles() == nullptr) {
        return;
    }
    eachTile(tiles()->getGridSize(), [&](int32_t i, int32_t j, const Vec2& at) {
        const float distance = testFunc(Size(static_cast<float>(i), static_cast<float>(j)), time);
        // distance is the measure from testFunc and not a length: 0 hides the tile, a value below
        // 1 shrinks it, and 1 or more shows it whole. The last case has to set the tile too, as an
        // earlier update may have hidden or shrunk it.
        if (distance == 0.0f) {
            turnOffTile(at);
        } else if (distance < 1.0f) {
            transformTile(at, distance);
        } else {
            turnOnTile(at);
        }
    });
}

FadeOutTRTiles* FadeOutTRTiles::clone() const { return create(duration, gridSize); }

FadeOutBLTiles* FadeOutBLTiles::create(float duration, const Size& gridSize) {
    return autoreleasedIfInitialised(new (std::nothrow) FadeOutBLTiles(), [&](FadeOutBLTiles* action) {
        return action->initWithDuration(duration, gridSize);
    });
}

// The ratio is turned over and the time runs down, so the far corner goes first. On a 4 by 4 grid
// at time 0.5, tile (3, 3) gives (4 / 6) to the sixth, about 0.088, while tile (1, 1) gives 64 and
// stays whole.
float FadeOutBLTiles::testFunc(const Size& position, float time) {
    const Vec2 n = Vec2(gridSize.width, gridSize.height) * (1.0f - time);
    // Tile (0, 0) would divide by zero; it counts as whole at any time.
    if (position.width + position.height == 0.0f) {
        return 1.0f;
    }
    return std::pow((n.x + n.y) / (position.width + position.height), 6.0f);
}

FadeOutBLTiles* FadeOutBLTiles::clone() const { return create(duration, gridSize); }

FadeOutUpTiles* FadeOutUpTiles::create(float duration, const Size& gridSize) {
    return autoreleasedIfInitialised(new (std::nothrow) FadeOutUpTiles(), [&](FadeOutUpTiles* action) {
        return action->initWithDuration(duration, gridSize);
    });
}

// Only the height counts, so a row fades as one. With 4 rows at time 0.5, row 0 gives 0, row 1
// about 0.016 and row 2 gives 1.
float FadeOutUpTiles::testFunc(const Size& position, float time) {
    const Vec2 n = Vec2(gridSize.width, gridSize.height) * time;
    if (n.y == 0.0f) {
        return 1.0f;
    }
    return std::pow(position.height / n.y, 6.0f);
}

// Only y changes: the tile keeps its width and closes to a flat line.
void FadeOutUpTiles::transformTile(const Vec2& position, float distance) {
    TiledGrid3D* grid = tiles();
    if (grid == nullptr) {
        return;
    }
    Quad3 quad = grid->getOriginalTile(position);
    const float dy = grid->getStep().y / 2.0f * (1.0f - distance);
    quad.bl.y += dy;
    quad.br.y += dy;
    quad.tl.y -= dy;
    quad.tr.y -= dy;
    grid->setTile(position, quad);
}

FadeOutUpTiles* FadeOutUpTiles::clone() const { return create(duration, gridSize); }

FadeOutDownTiles* FadeOutDownTiles::create(float duration, const Size& gridSize) {
    return autoreleasedIfInitialised(new (std::nothrow) FadeOutDownTiles(), [&](FadeOutDownTiles* action) {
        return action->initWithDuration(duration, gridSize);
    });
}

// Fades from the highest row down. With 4 rows at time 0.5, row 3 gives (2 / 3) to the sixth,
// about 0.088, and row 1 gives 64, so it is whole.
float FadeOutDownTiles::testFunc(const Size& position, float time) {
    const Vec2 n = Vec2(gridSize.width, gridSize.height) * (1.0f - time);
    // Row 0 has no height to divide by and counts as whole at any time.
    if (position.height == 0.0f) {
        return 1.0f;
    }
    return std::pow(n.y / position.height, 6.0f);
}

FadeOutDownTiles* FadeOutDownTiles::clone() const { return create(duration, gridSize); }

// 0 is a real seed here, so this form switches tiles off in the same order on each run over a grid
// of the same size.
TurnOffTiles* TurnOffTiles::create(float duration, const Size& gridSize) { return create(duration, gridSize, 0); }

TurnOffTiles* TurnOffTiles::create(float duration, const Size& gridSize, uint32_t seed) {
    return autoreleasedIfInitialised(new (std::nothrow) TurnOffTiles(), [&](TurnOffTiles* action) {
        action->seed = seed;
        return action->initWithDuration(duration, gridSize);
    });
}

void TurnOffTiles::turnOnTile(const Vec2& position) { turnOn(tiles(), position); }

void TurnOffTiles::turnOffTile(const Vec2& position) { turnOff(tiles(), position); }

void TurnOffTiles::startWithTarget(Node* node) {
    TiledGrid3DAction::startWithTarget(node);
    tilesOrder = shuffledOrder(seed, tileCount(tiles()));
}

void TurnOffTiles::update(float time) {
    const auto rows = tiles() != nullptr ? static_cast<uint32_t>(tiles()->getGridSize().height) : 0;
    // rows divides the tile numbers below, so 0 has to leave first.
    if (rows == 0) {
        return;
    }
    const auto count = static_cast<uint32_t>(tilesOrder.size());
    // Rounded down: 12 tiles at time 0.3 give 3.6, so the first 3 in the order are off.
    const auto off = static_cast<uint32_t>(static_cast<float>(count) * time);
    for (uint32_t n = 0; n < count; ++n) {
        const uint32_t tile = tilesOrder[n];
        const Vec2 at(static_cast<float>(tile / rows), static_cast<float>(tile % rows));
        if (n < off) {
            turnOffTile(at);
        } else {
            // Tiles past the count are set as well, so a time that runs backwards brings them on
            // again.
            turnOnTile(at);
        }
    }
}

TurnOffTiles* TurnOffTiles::clone() const { return create(duration, gridSize, seed); }

JumpTiles3D* JumpTiles3D::create(float duration, const Size& gridSize, uint32_t numberOfJumps, float amplitude) {
    return autoreleasedIfInitialised(new (std::nothrow) JumpTiles3D(), [&](JumpTiles3D* action) {
        action->jumps = numberOfJumps;
        action->amplitude = amplitude;
        return action->initWithDuration(duration, gridSize);
    });
}

void JumpTiles3D::update(float time) {
    TiledGrid3D* grid = tiles();
    if (grid == nullptr) {
        return;
    }
    const float a = amplitude * amplitudeRate;
    const float first = std::sin(kGridPi * time * static_cast<float>(jumps) * 2.0f) * a;
    // Half a turn ahead of first, so the two groups move oppositely. With 2 jumps at time 0.125
    // the sines are 1 and -1.
    const float second = std::sin(kGridPi * (2.0f * static_cast<float>(jumps) * time + 1.0f)) * a;
    eachTile(grid->getGridSize(), [&](int32_t i, int32_t j, const Vec2& at) {
        Quad3 quad = grid->getOriginalTile(at);
        // Even and odd sums of i and j split the tiles like a chessboard.
        moveTile(quad, Vec3(0, 0, (i + j) % 2 == 0 ? first : second));
        grid->setTile(at, quad);
    });
}

JumpTiles3D* JumpTiles3D::clone() const { return create(duration, gridSize, jumps, amplitude); }

SplitRows* SplitRows::create(float duration, uint32_t rows) {
    return autoreleasedIfInitialised(new (std::nothrow) SplitRows(), [&](SplitRows* action) {
        action->rows = rows;
        // A single column, so a tile is a whole row.
        return action->initWithDuration(duration, Size(1, static_cast<float>(rows)));
    });
}

void SplitRows::startWithTarget(Node* node) {
    TiledGrid3DAction::startWithTarget(node);
    // The distance to travel is fixed here, and a window resized during the run does not change
    // it.
    winSize = Director::getInstance()->getWinSize();
}

void SplitRows::update(float time) {
    TiledGrid3D* grid = tiles();
    if (grid == nullptr) {
        return;
    }
    // The installed grid may have fewer rows than were asked for, and tiles beyond it must not be
    // touched.
    const auto height = std::min(rows, static_cast<uint32_t>(grid->getGridSize().height));
    for (uint32_t j = 0; j < height; ++j) {
        const Vec2 at(0, static_cast<float>(j));
        Quad3 quad = grid->getOriginalTile(at);
        // Even rows go left and odd rows right, by a full window width at time 1. With a width of
        // 800 at time 0.25, row 0 stands at -200 and row 1 at 200.
        moveTile(quad, Vec3((j % 2 == 0 ? -1.0f : 1.0f) * winSize.width * time, 0, 0));
        grid->setTile(at, quad);
    }
}

SplitRows* SplitRows::clone() const { return create(duration, rows); }

SplitCols* SplitCols::create(float duration, uint32_t cols) {
    return autoreleasedIfInitialised(new (std::nothrow) SplitCols(), [&](SplitCols* action) {
        action->cols = cols;
        return action->initWithDuration(duration, Size(static_cast<float>(cols), 1));
    });
}

void SplitCols::startWithTarget(Node* node) {
    TiledGrid3DAction::startWithTarget(node);
    winSize = Director::getInstance()->getWinSize();
}

void SplitCols::update(float time) {
    TiledGrid3D* grid = tiles();
    if (grid == nullptr) {
        return;
    }
    // Bounded by the installed grid for the same reason as the rows in SplitRows::update.
    const auto width = std::min(cols, static_cast<uint32_t>(grid->getGridSize().width));
    for (uint32_t i = 0; i < width; ++i) {
        const Vec2 at(static_cast<float>(i), 0);
        Quad3 quad = grid->getOriginalTile(at);
        // Even columns move towards lower y and odd ones towards higher y: with a height of 600 at
        // time 0.5, by -300 and 300.
        moveTile(quad, Vec3(0, (i % 2 == 0 ? -1.0f : 1.0f) * winSize.height * time, 0));
        grid->setTile(at, quad);
    }
}

SplitCols* SplitCols::clone() const { return create(duration, cols); }

}  // namespace mirel2d
