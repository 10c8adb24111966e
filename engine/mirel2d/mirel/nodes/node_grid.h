#pragma once

#include <cstdint>

#include "engine/mirel2d/mirel/math/geometry.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/node.h"
#include "engine/mirel2d/mirel/renderer/custom_command.h"
#include "engine/mirel2d/mirel/renderer/group_command.h"

namespace mirel2d {

class GridBase;

// Owns a grid and a grid target: while its grid is active, what it draws (the target, then its
// children) goes into the grid's texture and the grid draws the texture as its mesh.
class NodeGrid : public Node {
public:
    static constexpr uint8_t kNodeKind = 8;

    static NodeGrid* create();
    static NodeGrid* create(const Rect& rect);
    ~NodeGrid() override;

    GridBase* getGrid() const { return grid; }
    void setGrid(GridBase* value);
    Node* getTarget() const { return gridTarget; }
    // The traversal draws the target inside the grid's group, before the children.
    Node* getKindChild() const override { return gridTarget; }
    void setTarget(Node* value);
    const Rect& getGridRect() const { return gridRect; }
    void setGridRect(const Rect& rect) { gridRect = rect; }

    void visitHelper_before_children(IRenderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    void visitHelper_after_children(IRenderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

    void onGridBeginDraw();
    void onGridEndDraw();

protected:
    NodeGrid();

private:
    bool gridActive() const;

    Director::Projection savedProjection = Director::Projection::_3D;
    Node* gridTarget = nullptr;
    GridBase* grid = nullptr;
    GroupSlot group;
    CustomCommand gridBeginCommand;
    CustomCommand gridEndCommand;
    Rect gridRect;
};

}  // namespace mirel2d
