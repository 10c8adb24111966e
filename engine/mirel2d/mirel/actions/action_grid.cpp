/*
 * Ties grid effects to the grid of a NodeGrid. A grid action makes its grid through the virtual
 * getGrid and installs it at start, the vertex and tile accessors then work on whatever grid the
 * node holds, and stop takes it away. ReuseGrid and StopGrid act between such actions by changing
 * the installed grid's reuse count or active state.
 */
#include "engine/mirel2d/mirel/actions/action_grid.h"

#include <new>

#include "engine/mirel2d/mirel/actions/action_reverse_targeted.h"
#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/base/ref_create.h"
#include "engine/mirel2d/mirel/nodes/node_grid.h"

namespace mirel2d {

namespace {

// The grid of the node when it is a NodeGrid with an active grid.
GridBase* activeGridOf(Node* target) {
    // A null target passes through the cast as null.
    auto* node = dynamic_cast<NodeGrid*>(target);
    GridBase* grid = node != nullptr ? node->getGrid() : nullptr;
    return grid != nullptr && grid->isActive() ? grid : nullptr;
}

}  // namespace

bool GridAction::initWithDuration(float seconds, const Size& size) {
    ActionInterval::initWithDuration(seconds);
    gridSize = size;
    return true;
}

void GridAction::startWithTarget(Node* node) {
    ActionInterval::startWithTarget(node);
    gridNodeTarget = dynamic_cast<NodeGrid*>(node);
    if (gridNodeTarget == nullptr) {
        logWithLevel(0, "mirel2d: GridAction: the target is not a NodeGrid; the action does nothing");
        return;
    }
    // Called only after gridNodeTarget is set, because Grid3DAction reads the node's area through
    // it.
    GridBase* made = getGrid();
    GridBase* installed = gridNodeTarget->getGrid();
    // With reuses left, the installed grid stays and the new one is not installed. reuse is called
    // only for an active grid whose width and height match exactly.
    if (installed != nullptr && installed->getReuseGrid() > 0) {
        if (installed->isActive() && installed->getGridSize().width == gridSize.width &&
            installed->getGridSize().height == gridSize.height) {
            installed->reuse();
        }
        return;
    }
    if (installed != nullptr && installed->isActive()) {
        installed->setActive(false);
    }
    // The plain action's getGrid answers null, so this may also leave the node without a grid.
    gridNodeTarget->setGrid(made);
    if (made != nullptr) {
        made->setActive(true);
    }
}

void GridAction::stop() {
    if (gridNodeTarget != nullptr && gridNodeTarget->getGrid() != nullptr) {
        gridNodeTarget->setGrid(nullptr);
    }
    ActionInterval::stop();
}

// Wrapping a clone leaves this action free to run on its own.
ActionInterval* GridAction::reverse() const {
    auto* copy = static_cast<FiniteTimeAction*>(clone());
    return copy != nullptr ? ReverseTime::create(copy) : nullptr;
}

GridBase* GridAction::getGrid() { return nullptr; }

GridBase* Grid3DAction::getGrid() {
    // A node grid without an area, and an action without a target yet, have the window's.
    const Rect area = gridNode() != nullptr ? gridNode()->getGridRect() : Rect::ZERO;
    Grid3D* made = area.equals(Rect::ZERO) ? Grid3D::create(gridSize, Size::ZERO) : Grid3D::create(gridSize, area);
    if (made != nullptr) {
        made->setCullFace(cullFace);
    }
    return made;
}

// Looked up at each call and not cached, since the node's grid can be replaced. A grid of another
// type also gives null.
Grid3D* Grid3DAction::mesh() const {
    return gridNode() != nullptr ? dynamic_cast<Grid3D*>(gridNode()->getGrid()) : nullptr;
}

// Without a mesh the answer is a default vector, which a caller cannot tell from a vertex with
// those values.
Vec3 Grid3DAction::getVertex(const Vec2& position) const {
    const Grid3D* grid = mesh();
    return grid != nullptr ? grid->getVertex(position) : Vec3();
}

Vec3 Grid3DAction::getOriginalVertex(const Vec2& position) const {
    const Grid3D* grid = mesh();
    return grid != nullptr ? grid->getOriginalVertex(position) : Vec3();
}

void Grid3DAction::setVertex(const Vec2& position, const Vec3& vertex) {
    if (Grid3D* grid = mesh()) {
        grid->setVertex(position, vertex);
    }
}

void Grid3DAction::setCullFace(uint32_t value) {
    // The field is kept as well, for the grids getGrid makes later.
    cullFace = value;
    if (Grid3D* grid = mesh()) {
        grid->setCullFace(value);
    }
}

// Unlike the connected mesh, tiles take no area from the node.
GridBase* TiledGrid3DAction::getGrid() { return TiledGrid3D::create(gridSize, Size::ZERO); }

TiledGrid3D* TiledGrid3DAction::tiles() const {
    return gridNode() != nullptr ? dynamic_cast<TiledGrid3D*>(gridNode()->getGrid()) : nullptr;
}

Quad3 TiledGrid3DAction::getTile(const Vec2& position) const {
    const TiledGrid3D* grid = tiles();
    return grid != nullptr ? grid->getTile(position) : Quad3{};
}

Quad3 TiledGrid3DAction::getOriginalTile(const Vec2& position) const {
    const TiledGrid3D* grid = tiles();
    return grid != nullptr ? grid->getOriginalTile(position) : Quad3{};
}

void TiledGrid3DAction::setTile(const Vec2& position, const Quad3& quad) {
    if (TiledGrid3D* grid = tiles()) {
        grid->setTile(position, quad);
    }
}

ReuseGrid* ReuseGrid::create(int32_t times) {
    return autoreleasedIfInitialised(new (std::nothrow) ReuseGrid(), [&](ReuseGrid* action) {
        action->times = times;
        return true;
    });
}

void ReuseGrid::startWithTarget(Node* node) {
    ActionInstant::startWithTarget(node);
    if (GridBase* grid = activeGridOf(node)) {
        // Counts add up: a grid with 1 reuse left and times of 2 ends with 3.
        grid->setReuseGrid(grid->getReuseGrid() + times);
    }
}

StopGrid* StopGrid::create() {
    return autoreleasedIfInitialised(new (std::nothrow) StopGrid(), [](StopGrid*) { return true; });
}

void StopGrid::startWithTarget(Node* node) {
    ActionInstant::startWithTarget(node);
    if (GridBase* grid = activeGridOf(node)) {
        // The grid is switched off but stays on the node.
        grid->setActive(false);
    }
}

}  // namespace mirel2d
