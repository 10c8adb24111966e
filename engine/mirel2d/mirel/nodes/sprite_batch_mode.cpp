// The sprite's side of drawing inside a SpriteBatchNode: batch-space quads, dirty marks and the
// children's quads kept in the batch's atlas.
#include "engine/mirel2d/mirel/nodes/sprite.h"
#include "engine/mirel2d/mirel/nodes/sprite_batch_node.h"
#include "engine/mirel2d/mirel/renderer/texture_atlas.h"

namespace mirel2d {

// Records or clears the tie to a batch without touching the batch's descendants or quads;
// appendChild, insertQuadFromSprite and removeSpriteQuad do that part. The pointers are plain, so
// a batch has to pass null here before it goes away. Joining leaves the atlas index alone, and the
// caller sets it afterwards.
void Sprite::setBatchNode(SpriteBatchNode* batch) {
    batchNode = batch;
    if (batch == nullptr) {
        atlasIndex = -1;
        textureAtlas = nullptr;
        recursiveDirty = false;
        setDirty(false);
        // updateTransform may have left batch-space corners in the quad, and a sprite drawing
        // alone needs them in its own space again.
        setLocalQuadPositions();
    } else {
        transformToBatch = Mat4::IDENTITY;
        textureAtlas = batch->getTextureAtlas();
    }
}

// Reads the parent sprite's shouldBeHidden and transformToBatch, so a parent has to be updated
// before its children. A sprite that is not dirty keeps the quad it has in the atlas.
void Sprite::updateTransform() {
    if (isDirty()) {
        const auto* parentSprite = dynamic_cast<const Sprite*>(parent);
        const bool underHiddenParent =
            parent != nullptr && parent != batchNode && parentSprite != nullptr && parentSprite->shouldBeHidden;
        if (!visible || underHiddenParent) {
            // Four equal corners enclose no area: the sprite keeps its atlas slot, and so the
            // numbering of the others, yet nothing of it shows.
            quad.br.vertices = quad.tl.vertices = quad.tr.vertices = quad.bl.vertices = Vec3(0, 0, 0);
            shouldBeHidden = true;
        } else {
            shouldBeHidden = false;
            if (parent == nullptr || parent == batchNode || parentSprite == nullptr) {
                transformToBatch = getNodeToParentTransform();
            } else {
                // The parent's matrix stands on the left, so a point passes through this sprite's
                // own transform first and then through the parent's into batch space.
                transformToBatch = parentSprite->transformToBatch * getNodeToParentTransform();
            }
            const float* m = transformToBatch.m;
            const float x1 = offsetPosition.x;
            const float y1 = offsetPosition.y;
            const float x2 = x1 + textureRect.size.width;
            const float y2 = y1 + textureRect.size.height;
            auto corner = [&](float cx, float cy) {
                // With the offset at (2, 3), a 10 by 20 rectangle and a plain move by (100, 50),
                // bottom left lands on (102, 53) and top right on (112, 73). Depth is the sprite's
                // own positionZ, not a product of the matrix.
                return Vec3(cx * m[0] + cy * m[4] + m[12], cx * m[1] + cy * m[5] + m[13], positionZ);
            };
            quad.bl.vertices = corner(x1, y1);
            quad.br.vertices = corner(x2, y1);
            quad.tr.vertices = corner(x2, y2);
            quad.tl.vertices = corner(x1, y2);
        }
        if (textureAtlas != nullptr) {
            textureAtlas->updateQuad(&quad, atlasIndex);
        }
        // Clearing this flag lets the next setter mark the subtree again; left set,
        // afterTransformChange would return early and later moves would not reach the atlas.
        recursiveDirty = false;
        setDirty(false);
    }
    Node::updateTransform();
}

// recursiveDirty serves as a guard: setPosition followed by setScale before the next
// updateTransform walks the children once, not twice.
void Sprite::afterTransformChange() {
    if (recursiveDirty) {
        return;
    }
    recursiveDirty = true;
    setDirty(true);
    if (!children.empty()) {
        // The children's corners were computed through this sprite's transformToBatch, so they go
        // stale with it even though their own transforms did not change.
        setDirtyRecursive(true);
    }
}

void Sprite::setDirtyRecursive(bool value) {
    recursiveDirty = value;
    setDirty(value);
    for (Node* child : children) {
        if (auto* sprite = dynamic_cast<Sprite*>(child)) {
            sprite->setDirtyRecursive(true);
        }
    }
}

// Climbs through the parent sprites and stops at one already marked, whose ancestors were marked
// along with it. The batch's own flag is not set here; callers reach the batch separately.
void Sprite::markReorderDirtyUpToBatch() {
    if (reorderChildDirty) {
        return;
    }
    reorderChildDirty = true;
    if (parent != nullptr && parent != batchNode) {
        if (auto* sprite = dynamic_cast<Sprite*>(parent)) {
            sprite->markReorderDirtyUpToBatch();
        }
    }
}

// In this and the following setters Node stores the value first and the marks come after. The
// corners are worked out later, in updateTransform.
void Sprite::setScaleX(float s) {
    Node::setScaleX(s);
    afterTransformChange();
}

void Sprite::setScaleY(float s) {
    Node::setScaleY(s);
    afterTransformChange();
}

void Sprite::setScale(float x, float y) {
    Node::setScale(x, y);
    afterTransformChange();
}

void Sprite::setScale(float s) {
    Node::setScale(s);
    afterTransformChange();
}

void Sprite::setPosition(float x, float y) {
    Node::setPosition(x, y);
    afterTransformChange();
}

void Sprite::setPosition(const Vec2& point) {
    Node::setPosition(point);
    afterTransformChange();
}

void Sprite::setPositionZ(float z) {
    Node::setPositionZ(z);
    afterTransformChange();
}

void Sprite::setSkewX(float degrees) {
    Node::setSkewX(degrees);
    afterTransformChange();
}

void Sprite::setSkewY(float degrees) {
    Node::setSkewY(degrees);
    afterTransformChange();
}

void Sprite::setAnchorPoint(const Vec2& point) {
    Node::setAnchorPoint(point);
    afterTransformChange();
}

// Visibility counts as a transform change because updateTransform collapses a hidden sprite's
// quad, and its child sprites take the hidden state from it.
void Sprite::setVisible(bool value) {
    Node::setVisible(value);
    afterTransformChange();
}

void Sprite::setRotation(float degrees) {
    Node::setRotation(degrees);
    afterTransformChange();
}

void Sprite::setRotationSkewX(float degrees) {
    Node::setRotationSkewX(degrees);
    afterTransformChange();
}

void Sprite::setRotationSkewY(float degrees) {
    Node::setRotationSkewY(degrees);
    afterTransformChange();
}

void Sprite::addChild(Node* child, int32_t localZOrder, const std::string& childName) {
    // Asking canAdopt beforehand keeps a child that cannot be adopted from getting a quad in the
    // batch. A child that is not a Sprite gets none either.
    if (batchNode != nullptr && canAdopt(child)) {
        if (auto* sprite = dynamic_cast<Sprite*>(child)) {
            batchNode->appendChild(sprite);
            markReorderDirtyUpToBatch();
        }
    }
    Node::addChild(child, localZOrder, childName);
}

void Sprite::addChild(Node* child, int32_t localZOrder, int32_t childTag) {
    if (batchNode != nullptr && canAdopt(child)) {
        if (auto* sprite = dynamic_cast<Sprite*>(child)) {
            batchNode->appendChild(sprite);
            markReorderDirtyUpToBatch();
        }
    }
    Node::addChild(child, localZOrder, childTag);
}

void Sprite::removeChild(Node* child, bool cleanup) {
    // The parent check leaves another node's child with its quad. The quad goes first, while this
    // sprite still holds the child.
    if (batchNode != nullptr && child != nullptr && child->getParent() == this) {
        if (auto* sprite = dynamic_cast<Sprite*>(child)) {
            batchNode->removeSpriteQuad(sprite);
        }
    }
    Node::removeChild(child, cleanup);
}

void Sprite::removeAllChildrenWithCleanup(bool cleanup) {
    if (batchNode != nullptr) {
        for (Node* child : children) {
            if (auto* sprite = dynamic_cast<Sprite*>(child)) {
                batchNode->removeSpriteQuad(sprite);
            }
        }
    }
    Node::removeAllChildrenWithCleanup(cleanup);
}

void Sprite::reorderChild(Node* child, int32_t localZOrder) {
    // A sprite already marked has a sort pending, so repeated reorders before that sort skip the
    // climb and the call to the batch.
    if (batchNode != nullptr && !reorderChildDirty) {
        markReorderDirtyUpToBatch();
        batchNode->reorderBatch(true);
    }
    Node::reorderChild(child, localZOrder);
}

void Sprite::sortAllChildren() {
    if (!reorderChildDirty) {
        return;
    }
    Node::sortAllChildren();
    // Inside a batch the sort goes down the subtree, because the batch numbers the quads by
    // walking the children lists in their sorted order.
    if (batchNode != nullptr) {
        for (Node* child : children) {
            child->sortAllChildren();
        }
    }
}

}  // namespace mirel2d
