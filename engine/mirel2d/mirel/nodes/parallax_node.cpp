/*
 * Moves children at their own fractions of this node's movement. Each child has a PointObject in
 * parallaxArray with its ratio and offset, and the pre-visit step sets the children's positions
 * from these when the node's absolute position has changed. Adding and removing must keep the
 * array and the child list in step.
 */
#include "engine/mirel2d/mirel/nodes/parallax_node.h"

namespace mirel2d {

PointObject* PointObject::create(const Vec2& ratio, const Vec2& offset) {
    auto* point = new PointObject();
    point->initWithPoint(ratio, offset);
    point->autorelease();
    return point;
}

bool PointObject::initWithPoint(const Vec2& ratioValue, const Vec2& offsetValue) {
    child = nullptr;
    ratio = ratioValue;
    offset = offsetValue;
    return true;
}

ParallaxNode::ParallaxNode() : parallaxArray(ccArrayNew(5)) {
    // The top byte of the visit flags holds the node kind; the lower 24 bits keep the flags
    // already set.
    setVisitFlags((getVisitFlags() & 0x00FFFFFFu) | (uint32_t{kNodeKind} << 24));
}

ParallaxNode::~ParallaxNode() { ccArrayFree(parallaxArray); }

ParallaxNode* ParallaxNode::create() {
    auto* node = new ParallaxNode();
    node->autorelease();
    return node;
}

// Adds up plain positions; the scale and rotation of ancestors are not counted.
Vec2 ParallaxNode::absolutePosition() const {
    Vec2 position = getPosition();
    for (const Node* ancestor = getParent(); ancestor != nullptr; ancestor = ancestor->getParent()) {
        position = position + ancestor->getPosition();
    }
    return position;
}

void ParallaxNode::addChild(Node* child, int32_t z, const Vec2& parallaxRatio, const Vec2& positionOffset) {
    if (child == nullptr) {
        return;
    }
    PointObject* point = PointObject::create(parallaxRatio, positionOffset);
    point->setChild(child);
    ccArrayAppendObjectWithResize(parallaxArray, point);
    const Vec2 p = absolutePosition();
    // The child already moves with this node, so p is taken off again. With p.x 100, ratio 0.5 and
    // offset 10 it gets -40 and shows at 60. It is placed now because the pre-visit step does
    // nothing until the node moves.
    child->setPosition(
        Vec2(p.x * parallaxRatio.x - p.x + positionOffset.x, p.y * parallaxRatio.y - p.y + positionOffset.y));
    Node::addChild(child, z, child->getName());
}

void ParallaxNode::removeChild(Node* child, bool cleanup) {
    for (ptrdiff_t i = 0; i < parallaxArray->num; ++i) {
        if (static_cast<PointObject*>(parallaxArray->arr[i])->getChild() == child) {
            // Without this the pre-visit step would go on positioning the removed child.
            ccArrayRemoveObjectAtIndex(parallaxArray, i, true);
            break;
        }
    }
    Node::removeChild(child, cleanup);
}

void ParallaxNode::removeAllChildrenWithCleanup(bool cleanup) {
    ccArrayRemoveAllObjects(parallaxArray);
    Node::removeAllChildrenWithCleanup(cleanup);
}

void ParallaxNode::visitHelper_preVisit(IRenderer*, const Mat4&, uint32_t) {
    const Vec2 p = absolutePosition();
    if (p.equals(lastPosition)) {
        return;
    }
    for (ptrdiff_t i = 0; i < parallaxArray->num; ++i) {
        const auto* point = static_cast<PointObject*>(parallaxArray->arr[i]);
        point->getChild()->setPosition(p.x * point->getRatio().x - p.x + point->getOffset().x,
                                       p.y * point->getRatio().y - p.y + point->getOffset().y);
    }
    lastPosition = p;
}

}  // namespace mirel2d
