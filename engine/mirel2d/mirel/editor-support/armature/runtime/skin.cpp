/*
 * Places a bone's sprite in its armature without the node tree. setSkinData turns the skin's own
 * offset into a matrix, updateArmatureTransform puts the bone's matrix in front of it, and
 * updateTransform works the product out into four corners. draw submits those corners as they are,
 * so a moved bone shows only once both updates have run, in that order.
 */
#include "engine/mirel2d/mirel/editor-support/armature/runtime/skin.h"

#include <new>

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/base/ref_create.h"
#include "engine/mirel2d/mirel/editor-support/armature/runtime/armature.h"
#include "engine/mirel2d/mirel/editor-support/armature/runtime/bone.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/sprite_frame_cache.h"
#include "engine/mirel2d/mirel/renderer/i_renderer.h"
#include "engine/mirel2d/mirel/renderer/texture_atlas.h"

namespace mirelstudio {
namespace {

constexpr float kRadiansToDegrees = 57.29578f;

}  // namespace

Skin* Skin::create() {
    return mirel2d::autoreleasedIfInitialised(new (std::nothrow) Skin(), [](Skin* skin) { return skin->init(); });
}

Skin* Skin::create(const std::string& fileName) {
    return mirel2d::autoreleasedIfInitialised(new (std::nothrow) Skin(),
                                              [&fileName](Skin* skin) { return skin->initWithFile(fileName); });
}

Skin* Skin::createWithSpriteFrameName(const std::string& spriteFrameName) {
    return mirel2d::autoreleasedIfInitialised(new (std::nothrow) Skin(), [&spriteFrameName](Skin* skin) {
        return skin->initWithSpriteFrameName(spriteFrameName);
    });
}

bool Skin::initWithSpriteFrameName(const std::string& spriteFrameName) {
    // Kept before the lookup, so the display name is the one asked for even when the frame is
    // missing.
    displayName = spriteFrameName;
    mirel2d::SpriteFrame* frame = mirel2d::SpriteFrameCache::getInstance()->getSpriteFrameByName(spriteFrameName);
    if (frame == nullptr) {
        mirel2d::logWithLevel(0, "Cann't find CCSpriteFrame with %s. Please check your .plist file",
                              spriteFrameName.c_str());
        return false;
    }
    return initWithSpriteFrame(frame);
}

bool Skin::initWithFile(const std::string& fileName) {
    displayName = fileName;
    return Sprite::initWithFile(fileName);
}

void Skin::setSkinData(const BaseData& data) {
    skinData.copy(&data);
    setScaleX(skinData.scaleX);
    setScaleY(skinData.scaleY);
    // The data holds radians and the node takes degrees, with the y skew's sign turned: 0.5 in
    // both gives about 28.65 for x and -28.65 for y.
    setRotationSkewX(skinData.skewX * kRadiansToDegrees);
    setRotationSkewY(skinData.skewY * -kRadiansToDegrees);
    setPosition(skinData.x, skinData.y);
    // Kept apart from the node's transform, which the next call overwrites with the product. Later
    // updates multiply from this copy, so the bone's matrix does not pile up.
    skinMatrix = getNodeToParentTransform();
    updateArmatureTransform();
}

void Skin::updateArmatureTransform() {
    if (bone != nullptr) {
        // The skin's offset applies first and the bone's transform after it; swapped, the offset
        // would not turn with the bone.
        setNodeToParentTransform(bone->getNodeToArmatureTransform() * skinMatrix);
    }
}

void Skin::setBone(Bone* owner) {
    bone = owner;
    // A null bone, or one outside an armature, leaves the last armature in place. The world
    // transforms fall back on it when the bone is null.
    if (bone != nullptr && bone->getArmature() != nullptr) {
        armature = bone->getArmature();
    }
}

void Skin::updateTransform() {
    skinQuad = getQuad();
    if (!isVisible()) {
        // All four corners in one point give the quad no area, so a hidden skin draws nothing even
        // if its quad is submitted.
        skinQuad.bl.vertices = skinQuad.br.vertices = skinQuad.tl.vertices = skinQuad.tr.vertices =
            mirel2d::Vec3(0, 0, 0);
    } else {
        const mirel2d::Mat4& m = getNodeToParentTransform();
        const float a = m.m[0], b = m.m[1], c = m.m[4], d = m.m[5], tx = m.m[12], ty = m.m[13];
        const mirel2d::Rect& rect = getTextureRect();
        const float x1 = getOffsetPosition().x;
        const float y1 = getOffsetPosition().y;
        const float x2 = x1 + rect.size.width;
        const float y2 = y1 + rect.size.height;
        const float z = getPositionZ();
        // With no rotation, a translation of (100, 50), an offset of (2, 3) and a size of 20 by
        // 10, the bottom left is (102, 53) and the top right (122, 63).
        skinQuad.bl.vertices = mirel2d::Vec3(a * x1 + c * y1 + tx, b * x1 + d * y1 + ty, z);
        skinQuad.br.vertices = mirel2d::Vec3(a * x2 + c * y1 + tx, b * x2 + d * y1 + ty, z);
        skinQuad.tr.vertices = mirel2d::Vec3(a * x2 + c * y2 + tx, b * x2 + d * y2 + ty, z);
        skinQuad.tl.vertices = mirel2d::Vec3(a * x1 + c * y2 + tx, b * x1 + d * y2 + ty, z);
    }
    if (mirel2d::TextureAtlas* atlas = getTextureAtlas()) {
        atlas->updateQuad(&skinQuad, atlas->getTotalQuads());
    }
}

mirel2d::Mat4 Skin::getNodeToWorldTransform() const {
    const mirel2d::Mat4& own = getNodeToParentTransform();
    Armature* owner = bone != nullptr ? bone->getArmature() : armature;
    return owner != nullptr ? owner->getNodeToWorldTransform() * own : own;
}

mirel2d::Mat4 Skin::getNodeToWorldTransformAR() const {
    mirel2d::Mat4 displayTransform = getNodeToParentTransform();
    const mirel2d::Vec2 anchor = getAnchorPointInPoints();
    // The translation becomes the place where the anchor point lands: an unrotated skin at (100,
    // 50) with its anchor at (10, 5) gets (110, 55).
    const float x = displayTransform.m[0] * anchor.x + displayTransform.m[4] * anchor.y + displayTransform.m[12];
    const float y = displayTransform.m[1] * anchor.x + displayTransform.m[5] * anchor.y + displayTransform.m[13];
    displayTransform.m[12] = x;
    displayTransform.m[13] = y;
    Armature* owner = bone != nullptr ? bone->getArmature() : armature;
    return owner != nullptr ? owner->getNodeToWorldTransform() * displayTransform : displayTransform;
}

void Skin::draw(mirel2d::IRenderer* renderer, const mirel2d::Mat4&, uint32_t flags) {
    // The corners are in armature space already, so the matrix comes from the director's stack and
    // the transform passed in is ignored.
    const mirel2d::Mat4& modelView =
        mirel2d::Director::getInstance()->getMatrix(mirel2d::Director::MATRIX_STACK_TYPE::MODELVIEW);
    quadCommand.init(globalZOrder, getTexture(), getGLProgramState(), getBlendFunc(), &skinQuad, 1, modelView, flags);
    renderer->addCommand(&quadCommand);
}

}  // namespace mirelstudio
