#pragma once

#include <cstdint>

#include "engine/mirel2d/mirel/actions/action_instant.h"
#include "engine/mirel2d/mirel/actions/action_interval.h"
#include "engine/mirel2d/mirel/math/geometry.h"
#include "engine/mirel2d/mirel/math/vec3.h"
#include "engine/mirel2d/mirel/nodes/grid3d.h"

namespace mirel2d {

class GridBase;
class NodeGrid;

// The single-precision pi of the effects' formulas.
inline constexpr float kGridPi = 3.1415927f;

// An interval action that animates the mesh of its NodeGrid's grid: its start installs a grid of
// its size (or goes on with a reused one), its stop removes the grid. Started on a node that is
// not a NodeGrid it logs a line and does nothing.
class GridAction : public ActionInterval {
public:
    bool initWithDuration(float duration, const Size& gridSize);
    const Size& getGridSize() const { return gridSize; }
    void startWithTarget(Node* target) override;
    void stop() override;
    // A reversal in time of a clone.
    ActionInterval* reverse() const override;
    // The grid a start installs; the plain action makes none.
    virtual GridBase* getGrid();

protected:
    GridAction() = default;
    NodeGrid* gridNode() const { return gridNodeTarget; }

    Size gridSize;

private:
    NodeGrid* gridNodeTarget = nullptr;
};

// Works on a connected mesh: reads the undistorted vertices and writes the moved ones.
class Grid3DAction : public GridAction {
public:
    GridBase* getGrid() override;
    Vec3 getVertex(const Vec2& position) const;
    Vec3 getOriginalVertex(const Vec2& position) const;
    void setVertex(const Vec2& position, const Vec3& vertex);
    uint32_t getCullFace() const { return cullFace; }
    // Also on the grid already installed.
    void setCullFace(uint32_t value);

protected:
    Grid3DAction() = default;
    // The installed mesh, null while there is none.
    Grid3D* mesh() const;

    uint32_t cullFace = 0;
};

// Works on separate tiles: reads the undistorted corners and writes the moved ones.
class TiledGrid3DAction : public GridAction {
public:
    GridBase* getGrid() override;
    Quad3 getTile(const Vec2& position) const;
    Quad3 getOriginalTile(const Vec2& position) const;
    void setTile(const Vec2& position, const Quad3& quad);

protected:
    TiledGrid3DAction() = default;
    // The installed tiles, null while there are none.
    TiledGrid3D* tiles() const;
};

// Lets the next starts of a same-sized grid action go on with the installed grid's shape.
class ReuseGrid : public ActionInstant {
public:
    static ReuseGrid* create(int32_t times);
    void startWithTarget(Node* target) override;
    ReuseGrid* reverse() const override { return clone(); }
    ReuseGrid* clone() const override { return create(times); }

private:
    ReuseGrid() = default;

    int32_t times = 0;
};

// Switches the installed grid off.
class StopGrid : public ActionInstant {
public:
    static StopGrid* create();
    void startWithTarget(Node* target) override;
    StopGrid* reverse() const override { return clone(); }
    StopGrid* clone() const override { return create(); }

private:
    StopGrid() = default;
};

}  // namespace mirel2d
