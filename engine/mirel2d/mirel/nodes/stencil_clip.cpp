/*
 * Clips a subtree with one stencil bit by queueing render commands whose callbacks switch the
 * device's stencil and depth state between the draws. The queue methods run while the tree is
 * visited: queueBeforeShape, the shape, queueAfterShape, the content, queueAfterContent. The
 * callbacks run later, when the renderer executes the commands, and in the same order. What they
 * share (the saved states, the masks and whether a layer was gained) is written in onBeforeVisit
 * and read by the later steps.
 */
#include "engine/mirel2d/mirel/nodes/stencil_clip.h"

#include <memory>

#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/stencil_layers.h"
#include "engine/mirel2d/mirel/renderer/hal_renderer.h"
#include "engine/mirel2d/mirel/renderer/i_renderer.h"

namespace mirel2d {

namespace {

constexpr uint32_t kCompareNever = 0;
constexpr uint32_t kCompareEqual = 2;
constexpr uint32_t kOpKeep = 0;
constexpr uint32_t kOpZero = 1;
constexpr uint32_t kOpReplace = 2;

}  // namespace

StencilClip::StencilClip() {
    const Color4B white(255, 255, 255, 255);
    for (V3F_C4B_T2F* corner : {&clearQuad.tl, &clearQuad.bl, &clearQuad.tr, &clearQuad.br}) {
        corner->colors = white;
    }
}

void StencilClip::queueBeforeShape(IRenderer* renderer, float globalZOrder, GLProgramState* programState,
                                   const Director* director) {
    group.push(renderer, globalZOrder);

    beforeVisitCommand.init(globalZOrder);
    // The callbacks capture this, so the clip must stay alive and in place until the renderer has
    // run the queued commands.
    beforeVisitCommand.func = [this] { onBeforeVisit(); };
    renderer->addCommand(&beforeVisitCommand);

    const Vec2 origin = director->getVisibleOrigin();
    const Size size = director->getVisibleSize();
    clearQuad.bl.vertices = Vec3(origin.x, origin.y, 0.0f);
    clearQuad.br.vertices = Vec3(origin.x + size.width, origin.y, 0.0f);
    clearQuad.tl.vertices = Vec3(origin.x, origin.y + size.height, 0.0f);
    clearQuad.tr.vertices = Vec3(origin.x + size.width, origin.y + size.height, 0.0f);
    // Drawn with the identity matrix, so the clipped node's own transform does not move the quad
    // off the visible area.
    clearQuadCommand.init(globalZOrder, static_cast<Texture2D*>(nullptr), programState, BlendFunc::DISABLE, &clearQuad,
                          1, Mat4::IDENTITY, 0);
    renderer->addCommand(&clearQuadCommand);

    afterClearCommand.init(globalZOrder);
    afterClearCommand.func = [this] { onAfterClear(); };
    renderer->addCommand(&afterClearCommand);
}

void StencilClip::queueAfterShape(IRenderer* renderer, float globalZOrder) {
    afterShapeCommand.init(globalZOrder);
    afterShapeCommand.func = [this] { onAfterDrawShape(); };
    renderer->addCommand(&afterShapeCommand);
}

void StencilClip::queueAfterContent(IRenderer* renderer, float globalZOrder) {
    afterVisitCommand.init(globalZOrder);
    afterVisitCommand.func = [this] { onAfterVisit(); };
    renderer->addCommand(&afterVisitCommand);
    renderer->popGroup();
}

void StencilClip::onBeforeVisit() {
    hal::Renderer* device = hal::getRenderer();
    if (device == nullptr) {
        return;
    }
    std::shared_ptr<hal::RenderStates> states = device->getRenderStates();
    savedDepth = states->getDepthState();
    // The states are saved before anything changes; onAfterVisit puts this one back, which for a
    // nested clip is the enclosing layer's content test.
    savedStencil = states->getStencilState();
    hal::StencilStateDesc desc = savedStencil;
    layered = StencilLayers::raise();
    desc.enabled = true;
    // No pixel passes, so the clear quad and the shape leave no colour and act on the stencil
    // through the fail operation alone.
    desc.compareFunction = kCompareNever;
    if (layered) {
        mask = StencilLayers::mask();
        maskAndBelow = StencilLayers::maskAndBelow();
        desc.reference = mask;
        // Writing this layer's bit alone keeps the enclosing layers' bits. With two layers
        // outside, the bit is 2, mask is 4 and maskAndBelow is 7.
        desc.writeMask = mask;
        desc.readMask = mask;
        desc.failOperation = inverted ? kOpReplace : kOpZero;
    } else {
        // The clear quad and the shape touch nothing: their test fails and they write no bit.
        desc.writeMask = 0;
        desc.failOperation = kOpKeep;
    }
    desc.depthFailOperation = kOpKeep;
    desc.passOperation = kOpKeep;
    states->setStencilState(&desc);
    hal::DepthStateDesc depth = savedDepth;
    depth.depthWriteEnabled = false;
    states->setDepthState(&depth);
}

void StencilClip::onAfterClear() {
    hal::Renderer* device = hal::getRenderer();
    if (device == nullptr || !layered) {
        return;
    }
    std::shared_ptr<hal::RenderStates> states = device->getRenderStates();
    hal::StencilStateDesc desc = states->getStencilState();
    desc.compareFunction = kCompareNever;
    desc.reference = mask;
    desc.readMask = mask;
    // The opposite of the clear: normally the bit is 0 everywhere and the shape sets it, inverted
    // it is 1 everywhere and the shape zeroes it. The write mask still comes from onBeforeVisit.
    desc.failOperation = inverted ? kOpZero : kOpReplace;
    desc.depthFailOperation = kOpKeep;
    desc.passOperation = kOpKeep;
    states->setStencilState(&desc);
}

void StencilClip::onAfterDrawShape() {
    hal::Renderer* device = hal::getRenderer();
    if (device == nullptr) {
        return;
    }
    std::shared_ptr<hal::RenderStates> states = device->getRenderStates();
    // Restored before the content, which needs its depth writes back.
    states->setDepthState(&savedDepth);
    if (!layered) {
        states->setStencilState(&savedStencil);
        return;
    }
    hal::StencilStateDesc desc = states->getStencilState();
    desc.compareFunction = kCompareEqual;
    // Content passes only where every bit up to this layer is set. With maskAndBelow 7, a stencil
    // value of 7 passes, while 3 (inside both outer layers, outside this one) fails.
    desc.reference = maskAndBelow;
    desc.readMask = maskAndBelow;
    desc.failOperation = kOpKeep;
    desc.depthFailOperation = kOpKeep;
    desc.passOperation = kOpKeep;
    states->setStencilState(&desc);
}

void StencilClip::onAfterVisit() {
    hal::Renderer* device = hal::getRenderer();
    if (device == nullptr) {
        return;
    }
    device->getRenderStates()->setStencilState(&savedStencil);
    // Lowered only if raise succeeded; otherwise an enclosing layer would lose its bit while its
    // content is still being drawn.
    if (layered) {
        StencilLayers::lower();
    }
}

}  // namespace mirel2d
