#include "engine/mirel2d/mirel/nodes/node_grid.h"

#include <new>

#include "engine/mirel2d/mirel/base/ref_create.h"
#include "engine/mirel2d/mirel/base/retained_slot.h"
#include "engine/mirel2d/mirel/nodes/grid_base.h"
#include "engine/mirel2d/mirel/renderer/i_renderer.h"

namespace mirel2d {

NodeGrid::NodeGrid() { setVisitFlags((getVisitFlags() & 0x00FFFFFFu) | (uint32_t{kNodeKind} << 24)); }

NodeGrid::~NodeGrid() {
    if (grid != nullptr) {
        grid->release();
    }
    if (gridTarget != nullptr) {
        gridTarget->release();
    }
}

NodeGrid* NodeGrid::create() {
    return autoreleasedIfInitialised(new (std::nothrow) NodeGrid(), [](NodeGrid* node) { return node->init(); });
}

NodeGrid* NodeGrid::create(const Rect& rect) {
    NodeGrid* node = create();
    if (node != nullptr) {
        node->setGridRect(rect);
    }
    return node;
}

void NodeGrid::setGrid(GridBase* value) { replaceRetained(&grid, value); }

void NodeGrid::setTarget(Node* value) {
    replaceRetained(&gridTarget, value);
    setSceneGraphChanged(true);
}

bool NodeGrid::gridActive() const { return grid != nullptr && grid->isActive(); }

void NodeGrid::visitHelper_before_children(IRenderer* renderer, const Mat4&, uint32_t) {
    group.push(renderer, globalZOrder);
    savedProjection = Director::Projection::_3D;
    if (gridActive()) {
        savedProjection = director->getProjection();
        grid->set2DProjection();
    }
    gridBeginCommand.init(globalZOrder);
    gridBeginCommand.func = [this] { onGridBeginDraw(); };
    renderer->addCommand(&gridBeginCommand);
}

void NodeGrid::visitHelper_after_children(IRenderer* renderer, const Mat4&, uint32_t) {
    if (gridActive()) {
        director->setProjection(savedProjection);
    }
    gridEndCommand.init(globalZOrder);
    gridEndCommand.func = [this] { onGridEndDraw(); };
    renderer->addCommand(&gridEndCommand);
    renderer->popGroup();
}

void NodeGrid::onGridBeginDraw() {
    if (gridActive()) {
        grid->beforeDraw(true);
    }
}

void NodeGrid::onGridEndDraw() {
    if (gridActive()) {
        grid->afterDraw(this, true);
    }
}

}  // namespace mirel2d
