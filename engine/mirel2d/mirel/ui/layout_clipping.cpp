/*
 * Surrounds the drawing of a layout's children with a clip: the hook before the children queues
 * its set-up and the hook after them queues its removal. In scissor mode both are callbacks that
 * run when the renderer executes the commands, so the rectangle is computed then and not during
 * the visit. The callbacks share one stack of rectangles, and each push needs its matching pop, or
 * layouts drawn later are cut by a stale rectangle. In stencil mode a draw node holds the shape;
 * it is created and released as clipping or its type is switched.
 */
#include <algorithm>
#include <memory>

#include "engine/mirel2d/mirel/math/quaternion.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/draw_node.h"
#include "engine/mirel2d/mirel/renderer/hal_renderer.h"
#include "engine/mirel2d/mirel/renderer/i_renderer.h"
#include "engine/mirel2d/mirel/renderer/renderer.h"
#include "engine/mirel2d/mirel/ui/layout.h"

// Clipping of a layout's children: by a stencil bit of its rectangle (any transform) or by a
// scissor rectangle (unrotated), both nesting in visit order through process-wide state.
namespace mirel2d::ui {

namespace {

std::vector<Rect> scissors;

// Compares the world rotation exactly with the identity quaternion (0, 0, 0, 1), so a rotated
// ancestor counts as well. A quarter turn about z gives z and w of about 0.707 and returns true. A
// transform that yields no rotation counts as unrotated.
bool carriesRotation(const Node* node) {
    Quaternion rotation;
    if (!node->getNodeToWorldTransform().getRotation(&rotation)) {
        return false;
    }
    return rotation.x != 0.0f || rotation.y != 0.0f || rotation.z != 0.0f || rotation.w != 1.0f;
}

}  // namespace

const std::vector<Rect>& Layout::scissorStack() { return scissors; }

// In scissor mode only the flag changes; the stencil node is needed by the other type alone.
void Layout::setClippingEnabled(bool enabled) {
    if (enabled == clippingEnabled) {
        return;
    }
    clippingEnabled = enabled;
    if (clippingType != ClippingType::STENCIL) {
        return;
    }
    if (enabled) {
        clippingStencil = DrawNode::create();
        // The node is not added as a child, so this reference keeps it alive until the release
        // below, and entering or leaving the running scene is passed on by hand.
        clippingStencil->retain();
        if (isRunning()) {
            clippingStencil->onEnter();
        }
        drawStencilShape();
    } else if (clippingStencil != nullptr) {
        if (isRunning()) {
            clippingStencil->onExit();
        }
        clippingStencil->release();
        clippingStencil = nullptr;
    }
}

void Layout::setClippingType(ClippingType type) {
    if (type == clippingType) {
        return;
    }
    const bool wasEnabled = clippingEnabled;
    // Clipping is switched off under the old type and on again under the new one, so that a
    // stencil node is released or created as needed. Changing the type alone would leave a node
    // from stencil mode unreleased.
    setClippingEnabled(false);
    clippingType = type;
    setClippingEnabled(wasEnabled);
}

// Redraws the rectangle in the layout's own space; a 100 by 50 layout gives the corners (0, 0),
// (100, 0), (100, 50) and (0, 50). The guard lets callers use it in either mode.
void Layout::drawStencilShape() {
    if (!clippingEnabled || clippingType != ClippingType::STENCIL || clippingStencil == nullptr) {
        return;
    }
    // Without clearing, the polygon of an earlier size would stay in the stencil and widen the
    // clip.
    clippingStencil->clear();
    const Size& size = getContentSize();
    const Vec2 corners[4] = {Vec2(0.0f, 0.0f), Vec2(size.width, 0.0f), Vec2(size.width, size.height),
                             Vec2(0.0f, size.height)};
    const Color4F green(0.0f, 1.0f, 0.0f, 1.0f);
    clippingStencil->drawPolygon(corners, 4, green, 0.0f, green);
}

const Rect& Layout::computeClippingRect() {
    const Vec2 worldOrigin = convertToWorldSpace(Vec2());
    const AffineTransform t = getNodeToWorldAffineTransform();
    // With no rotation or skew, a and d are the world scale on x and y, so a width of 100 at scale
    // 2 covers 200 world units.
    const float scaledWidth = getContentSize().width * t.a;
    const float scaledHeight = getContentSize().height * t.d;
    float x = worldOrigin.x;
    float y = worldOrigin.y;
    if (isIgnoreAnchorPointForPosition()) {
        x -= getAnchorPoint().x * scaledWidth;
        y -= getAnchorPoint().y * scaledHeight;
    }
    float width = scaledWidth;
    float height = scaledHeight;
    // The innermost rectangle is already cut to the ones around it, so intersecting with that one
    // is enough.
    if (!scissors.empty()) {
        const Rect& parent = scissors.back();
        const float leftOver = worldOrigin.x - parent.origin.x;
        if (leftOver < 0.0f) {
            x = parent.origin.x;
            width += leftOver;
        }
        const float rightOver = (worldOrigin.x + width) - (parent.origin.x + parent.size.width);
        if (rightOver > 0.0f) {
            width -= rightOver;
        }
        // The top is cut before the bottom because this test needs the height still measured from
        // worldOrigin.y. With a parent from 0 to 100 and a layout at -20 of height 200, the top
        // loses 80, the bottom loses 20, and y 0 with height 100 remains.
        const float topOver = (worldOrigin.y + height) - (parent.origin.y + parent.size.height);
        if (topOver > 0.0f) {
            height -= topOver;
        }
        const float bottomOver = worldOrigin.y - parent.origin.y;
        if (bottomOver < 0.0f) {
            y = parent.origin.y;
            height += bottomOver;
        }
        // A layout wholly outside its parent's rectangle gets a negative extent from the cuts; it
        // becomes 0, which makes applyScissor drop the batches.
        width = std::max(width, 0.0f);
        height = std::max(height, 0.0f);
    }
    clippingRect = Rect(x, y, width, height);
    clippingRectDirty = false;
    return clippingRect;
}

void Layout::visitHelper_before_children(IRenderer* renderer, const Mat4&, uint32_t) {
    // The children are placed before they are visited, so this frame draws them at their new
    // positions.
    doLayout();
    if (!clippingEnabled) {
        return;
    }
    // A scissor rectangle is parallel to the screen axes and cannot follow a rotated layout. The
    // switch to stencil persists after the rotation has gone.
    if (clippingType == ClippingType::SCISSOR && carriesRotation(this)) {
        setClippingType(ClippingType::STENCIL);
    }
    if (clippingType == ClippingType::STENCIL) {
        visitStencil(renderer);
        return;
    }
    // The command is a member and its callback captures this, so the layout has to outlive the
    // renderer's run of the queue.
    beforeScissorCommand.init(globalZOrder);
    beforeScissorCommand.func = [this] { onBeforeVisitScissor(); };
    renderer->addCommand(&beforeScissorCommand);
}

// The order is fixed: prepare the stencil, draw the shape into it, then switch to testing against
// it. The children follow, and queueAfterContent closes the sequence in the hook after them.
void Layout::visitStencil(IRenderer* renderer) {
    stencilClip.queueBeforeShape(renderer, globalZOrder, getGLProgramState(), director);
    if (clippingStencil != nullptr) {
        clippingStencil->visit(renderer, modelViewTransform, childrenFlags);
    }
    stencilClip.queueAfterShape(renderer, globalZOrder);
}

void Layout::visitHelper_after_children(IRenderer* renderer, const Mat4&, uint32_t) {
    if (!clippingEnabled) {
        return;
    }
    if (clippingType == ClippingType::STENCIL) {
        stencilClip.queueAfterContent(renderer, globalZOrder);
        return;
    }
    afterScissorCommand.init(globalZOrder);
    afterScissorCommand.func = [this] { onAfterVisitScissor(); };
    renderer->addCommand(&afterScissorCommand);
}

void Layout::onBeforeVisitScissor() {
    // The rectangle is computed before the push, while the top of the stack is still the enclosing
    // layout's.
    scissors.push_back(computeClippingRect());
    applyScissor(scissors.back());
}

void Layout::onAfterVisitScissor() {
    if (!scissors.empty()) {
        scissors.pop_back();
    }
    // An enclosing layout may have more children to draw, so its rectangle is applied again.
    if (!scissors.empty()) {
        applyScissor(scissors.back());
        return;
    }
    if (hal::Renderer* device = hal::getRenderer()) {
        std::shared_ptr<hal::RenderStates> states = device->getRenderStates();
        hal::RasterStateDesc raster = states->getRasterState();
        raster.scissorTestEnabled = false;
        states->setRasterState(&raster);
    }
    // An empty rectangle may have left dropping switched on, which would hide whatever is drawn
    // next.
    Renderer::setBatchesDropped(false);
}

// Turns a world rectangle into viewport pixels and sets it as the device's scissor. It also
// decides anew whether batches are dropped, so a visible rectangle lifts the effect of an empty
// one.
void Layout::applyScissor(const Rect& rect) {
    hal::Renderer* device = hal::getRenderer();
    if (device == nullptr) {
        return;
    }
    std::shared_ptr<hal::RenderStates> states = device->getRenderStates();
    hal::RasterStateDesc raster = states->getRasterState();
    raster.scissorTestEnabled = true;
    states->setRasterState(&raster);
    int32_t viewX = 0;
    int32_t viewY = 0;
    int32_t viewWidth = 0;
    int32_t viewHeight = 0;
    device->getViewport(&viewX, &viewY, &viewWidth, &viewHeight);
    Vec2 origin = director->getVisibleOrigin();
    Size frame = director->getVisibleSize();
    // An orthographic matrix holds 2 / width in m[0] and the horizontal offset in m[12], so the
    // visible frame can be read back from it. For a view from x 100 to 900 these are 0.0025 and
    // -1.25, which give a width of 800 and an origin of (-1000 + 800) * -0.5 = 100.
    if (director->getProjection() == Director::Projection::_2D) {
        const Mat4& m = director->getMatrix(Director::MATRIX_STACK_TYPE::PROJECTION);
        frame = Size(2.0f / m.m[0], 2.0f / m.m[5]);
        origin = Vec2((m.m[12] * frame.width + frame.width) * -0.5f, (m.m[13] * frame.height + frame.height) * -0.5f);
    }
    const float scaleX = static_cast<float>(viewWidth) / frame.width;
    const float scaleY = static_cast<float>(viewHeight) / frame.height;
    const float pixelX = scaleX * (rect.origin.x - origin.x) - static_cast<float>(viewX);
    // World y grows upwards, while the scissor is measured from the top. In a frame 600 high, a
    // rectangle at y 100 with height 200 starts 300 below the top, or at pixel 600 when the scale
    // is 2 and the viewport starts at 0.
    const float pixelY =
        scaleY * ((frame.height - (rect.origin.y - origin.y)) - rect.size.height) + static_cast<float>(viewY);
    const float pixelWidth = scaleX * rect.size.width;
    const float pixelHeight = scaleY * rect.size.height;
    // The casts below would cut an extent such as 0.6 down to 0 pixels, so anything under one
    // pixel counts as nothing to draw.
    Renderer::setBatchesDropped(pixelWidth < 1.0f || pixelHeight < 1.0f);
    device->setScissor(static_cast<int32_t>(pixelX), static_cast<int32_t>(pixelY), static_cast<int32_t>(pixelWidth),
                       static_cast<int32_t>(pixelHeight));
}

}  // namespace mirel2d::ui
