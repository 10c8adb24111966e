#include "engine/mirel2d/mirel/nodes/clipping_rectangle_node.h"

#include <memory>

#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/gl_view.h"
#include "engine/mirel2d/mirel/renderer/hal_render_states.h"
#include "engine/mirel2d/mirel/renderer/hal_renderer.h"
#include "engine/mirel2d/mirel/renderer/i_renderer.h"

namespace mirel2d {

ClippingRectangleNode::ClippingRectangleNode() {
    setVisitFlags(((getVisitFlags() & 0x00FFFFFFu) | (uint32_t{kNodeKind} << 24)) & ~uint32_t{kVisitDraw});
}

ClippingRectangleNode* ClippingRectangleNode::create() {
    auto* node = new ClippingRectangleNode();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

ClippingRectangleNode* ClippingRectangleNode::create(const Rect& clippingRegion) {
    ClippingRectangleNode* node = create();
    if (node != nullptr) {
        node->setClippingRegion(clippingRegion);
    }
    return node;
}

void ClippingRectangleNode::visitHelper_before_children(IRenderer* renderer, const Mat4&, uint32_t) {
    beforeVisitCommand.init(globalZOrder);
    beforeVisitCommand.func = [this] { onBeforeVisitScissor(); };
    renderer->addCommand(&beforeVisitCommand);
}

void ClippingRectangleNode::visitHelper_after_children(IRenderer* renderer, const Mat4&, uint32_t) {
    afterVisitCommand.init(globalZOrder);
    afterVisitCommand.func = [this] { onAfterVisitScissor(); };
    renderer->addCommand(&afterVisitCommand);
}

void ClippingRectangleNode::onBeforeVisitScissor() {
    hal::Renderer* device = hal::getRenderer();
    if (!clippingEnabled || device == nullptr) {
        return;
    }
    std::shared_ptr<hal::RenderStates> states = device->getRenderStates();
    hal::RasterStateDesc raster = states->getRasterState();
    raster.scissorTestEnabled = true;
    states->setRasterState(&raster);

    float scaleX = getScaleX();
    float scaleY = getScaleY();
    for (const Node* ancestor = getParent(); ancestor != nullptr; ancestor = ancestor->getParent()) {
        scaleX *= ancestor->getScaleX();
        scaleY *= ancestor->getScaleY();
    }
    // The world position already holds every scale: only the size is scaled here.
    const Vec2 point = convertToWorldSpace(clippingRegion.origin);
    const float width = clippingRegion.size.width * scaleX;
    const float height = clippingRegion.size.height * scaleY;
    float y = point.y;
    if (device->getShaderLanguage() != hal::HighLevelLanguage::kMetal) {
        y = director->getVisibleSize().height - point.y - height;
    }
    if (GLView* view = director->getOpenGLView()) {
        view->setScissorInPoints(point.x, y, width, height);
    }
}

void ClippingRectangleNode::onAfterVisitScissor() {
    hal::Renderer* device = hal::getRenderer();
    if (!clippingEnabled || device == nullptr) {
        return;
    }
    std::shared_ptr<hal::RenderStates> states = device->getRenderStates();
    hal::RasterStateDesc raster = states->getRasterState();
    raster.scissorTestEnabled = false;
    states->setRasterState(&raster);
}

}  // namespace mirel2d
