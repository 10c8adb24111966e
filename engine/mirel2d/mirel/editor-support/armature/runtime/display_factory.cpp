/*
 * Turns display data into nodes and keeps the shown node in step with its bone. buildDisplay picks
 * a builder by the type of the data already stored in the display, so setSourceData has to come
 * first; attachDisplayData does this with a copy. refreshDisplay works on the node the bone
 * currently shows and, once that node is up to date, moves the collider's vertices after it.
 */
#include "engine/mirel2d/mirel/editor-support/armature/runtime/display_factory.h"

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/editor-support/armature/armature_data.h"
#include "engine/mirel2d/mirel/editor-support/armature/armature_data_manager.h"
#include "engine/mirel2d/mirel/editor-support/armature/bone_transform_math.h"
#include "engine/mirel2d/mirel/editor-support/armature/data_versions.h"
#include "engine/mirel2d/mirel/editor-support/armature/runtime/armature.h"
#include "engine/mirel2d/mirel/editor-support/armature/runtime/bone.h"
#include "engine/mirel2d/mirel/editor-support/armature/runtime/collider_detector.h"
#include "engine/mirel2d/mirel/editor-support/armature/runtime/decorative_display.h"
#include "engine/mirel2d/mirel/editor-support/armature/runtime/display_manager.h"
#include "engine/mirel2d/mirel/editor-support/armature/runtime/skin.h"
#include "engine/mirel2d/mirel/nodes/particle_system_quad.h"

namespace mirelstudio {

void BoneDisplayFactory::attachDisplayData(Bone* bone, DecorativeDisplay* display, DisplayData* displayData) {
    DisplayData* copied = nullptr;
    switch (displayData->displayType) {
        case CS_DISPLAY_SPRITE:
            // The object created must match displayType, because the sprite builder casts the
            // stored data statically by that type.
            copied = SpriteDisplayData::create();
            break;
        case CS_DISPLAY_ARMATURE:
            copied = ArmatureDisplayData::create();
            break;
        case CS_DISPLAY_PARTICLE:
            copied = ParticleDisplayData::create();
            break;
        default:
            // An unhandled type returns before anything is stored, so the display keeps the node
            // and data it had.
            return;
    }
    copied->copy(displayData);
    display->setSourceData(copied);
    buildDisplay(bone, display);
}

void BoneDisplayFactory::buildDisplay(Bone* bone, DecorativeDisplay* display) {
    switch (display->getSourceData()->displayType) {
        case CS_DISPLAY_SPRITE:
            buildSpriteDisplay(bone, display);
            break;
        case CS_DISPLAY_ARMATURE:
            buildArmatureDisplay(bone, display);
            break;
        case CS_DISPLAY_PARTICLE:
            buildParticleDisplay(bone, display);
            break;
        default:
            break;
    }
}

void BoneDisplayFactory::buildSpriteDisplay(Bone* bone, DecorativeDisplay* display) {
    auto* data = static_cast<SpriteDisplayData*>(display->getSourceData());
    const std::string textureName = DisplayData::changeDisplayToTexture(data->displayName);
    // The frame name is the texture name plus an extension: "hand" looks up "hand.png". An empty
    // name gives a skin without a frame.
    Skin* skin = textureName.empty() ? Skin::create() : Skin::createWithSpriteFrameName(textureName + ".png");
    display->setDisplayNode(skin);
    // The null was stored above as well, so a failed creation leaves the display without a node.
    if (skin == nullptr) {
        return;
    }
    skin->setBone(bone);
    applyTextureData(bone, display, data->displayName, skin);
    Armature* armature = bone->getArmature();
    if (armature != nullptr && armature->getArmatureData() != nullptr) {
        // Newer data carries the skin's offset in the display itself; older data takes it from the
        // bone's rest data. Without an armature or its data no offset is set here.
        if (armature->getArmatureData()->version >= versions::kDurationToIndex) {
            skin->setSkinData(data->skinTransform);
        } else {
            skin->setSkinData(*bone->getBoneData());
        }
    }
}

void BoneDisplayFactory::applyTextureData(Bone* bone, DecorativeDisplay* display, const std::string& displayName,
                                          Skin* skin) {
    TextureData* texture =
        ArmatureDataManager::getInstance()->getTextureData(DisplayData::changeDisplayToTexture(displayName));
    if (texture == nullptr) {
        return;
    }
    skin->setAnchorPoint(mirel2d::Vec2(texture->pivotX, texture->pivotY));
    // A detector is made only for textures with contours, so callers must expect a null collider
    // even on a sprite.
    if (!texture->contours.empty()) {
        ColliderDetector* detector = ColliderDetector::create(bone);
        detector->addContours(texture->contours);
        display->setCollider(detector);
    }
}

void BoneDisplayFactory::buildArmatureDisplay(Bone* bone, DecorativeDisplay* display) {
    display->setDisplayNode(Armature::create(display->getSourceData()->displayName, bone));
}

void BoneDisplayFactory::buildParticleDisplay(Bone* bone, DecorativeDisplay* display) {
    mirel2d::ParticleSystemQuad* system = mirel2d::ParticleSystemQuad::create(display->getSourceData()->displayName);
    if (system != nullptr) {
        system->removeFromParentAndCleanup(true);
        if (bone->getArmature() != nullptr) {
            // Only the parent link is set; the system is not added through addChild.
            system->setParent(bone->getArmature());
        }
    }
    display->setDisplayNode(system);
}

void BoneDisplayFactory::refreshDisplay(Bone* bone, float dt, bool dirty) {
    mirel2d::Node* node = bone->getDisplayRenderNode();
    if (node == nullptr) {
        return;
    }
    switch (bone->getDisplayRenderNodeType()) {
        case CS_DISPLAY_SPRITE:
            // Nothing is lost by skipping the collider step too, as it also needs dirty.
            if (!dirty) {
                return;
            }
            static_cast<Skin*>(node)->updateArmatureTransform();
            break;
        case CS_DISPLAY_ARMATURE:
            // A nested armature is updated even when the bone has not moved, because its own
            // animation advances with dt.
            node->sortAllChildren();
            node->update(dt);
            break;
        case CS_DISPLAY_PARTICLE: {
            // The matrix is split into position and scale, and the system is updated regardless of
            // dirty so that its particles keep moving.
            BaseData placement;
            BoneTransformMath::fromMatrix(bone->getNodeToArmatureTransform(), placement);
            node->setPosition(placement.x, placement.y);
            node->setScaleX(placement.scaleX);
            node->setScaleY(placement.scaleY);
            node->update(dt);
            break;
        }
        default: {
            const mirel2d::Mat4 transform = bone->getNodeToArmatureTransform();
            node->setAdditionalTransform(&transform);
            break;
        }
    }
    ColliderDetector* collider = bone->getActiveCollider();
    if (dirty && collider != nullptr) {
        // Read after the switch, since the branches above may have just moved the node; read
        // earlier, the hit shapes would trail by a frame.
        mirel2d::Mat4 t = node->getNodeToParentTransform();
        const mirel2d::Vec2 anchor = node->getAnchorPointInPoints();
        // The origin is shifted to the node's anchor, as contour vertices are taken relative to
        // it. With a scale of 2, a translation of (100, 50) and an anchor of (10, 5), the origin
        // becomes (120, 60).
        const float x = t.m[0] * anchor.x + t.m[4] * anchor.y + t.m[12];
        const float y = t.m[1] * anchor.x + t.m[5] * anchor.y + t.m[13];
        t.m[12] = x;
        t.m[13] = y;
        Armature* armature = bone->getArmature();
        collider->refreshVertices(armature != nullptr ? armature->getNodeToParentTransform() * t : t);
    }
}

}  // namespace mirelstudio
