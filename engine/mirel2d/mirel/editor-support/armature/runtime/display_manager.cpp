/*
 * Keeps a bone's list of displays and the state of the one shown: its index, entry, render node
 * and type. Index and name changes end in setActiveDecorativeDisplay, which switches the
 * colliders, drops the old node and retains the new one. The render node has its own reference
 * besides the entry's, so replacing or erasing an entry cannot free a node still in use. While
 * nothing is shown, the geometry queries return zeros and the hit test returns false.
 */
#include "engine/mirel2d/mirel/editor-support/armature/runtime/display_manager.h"

#include <new>

#include "engine/mirel2d/mirel/base/ref_create.h"
#include "engine/mirel2d/mirel/editor-support/armature/armature_data.h"
#include "engine/mirel2d/mirel/editor-support/armature/runtime/armature.h"
#include "engine/mirel2d/mirel/editor-support/armature/runtime/bone.h"
#include "engine/mirel2d/mirel/editor-support/armature/runtime/collider_detector.h"
#include "engine/mirel2d/mirel/editor-support/armature/runtime/display_factory.h"
#include "engine/mirel2d/mirel/editor-support/armature/runtime/skin.h"
#include "engine/mirel2d/mirel/nodes/particle_system_quad.h"

namespace mirelstudio {

DisplayManager* DisplayManager::create(Bone* bone) {
    return mirel2d::autoreleasedIfInitialised(new (std::nothrow) DisplayManager(),
                                              [bone](DisplayManager* manager) { return manager->init(bone); });
}

DisplayManager::~DisplayManager() {
    // The list can go first because the manager's own reference keeps the render node alive for
    // dropRenderNode.
    decoDisplayList.clear();
    dropRenderNode();
}

bool DisplayManager::init(Bone* owner) {
    // Set before the list is built, as the display builders are handed this bone.
    bone = owner;
    buildDisplayList(bone->getBoneData());
    return true;
}

void DisplayManager::dropRenderNode() {
    if (displayRenderNode != nullptr) {
        displayRenderNode->removeFromParentAndCleanup(true);
        // Balances the retain in setActiveDecorativeDisplay, and comes after the detach so that
        // the node is still alive while it is removed.
        displayRenderNode->release();
        displayRenderNode = nullptr;
    }
}

void DisplayManager::buildDisplayList(BoneData* boneData) {
    decoDisplayList.clear();
    if (boneData == nullptr) {
        return;
    }
    for (DisplayData* data : boneData->displays) {
        DecorativeDisplay* display = DecorativeDisplay::create();
        // The entry shares the bone data's own object here, whereas addDisplay with display data
        // stores a copy. It must be set before buildDisplay, which reads its type.
        display->setSourceData(data);
        BoneDisplayFactory::buildDisplay(bone, display);
        decoDisplayList.pushBack(display);
    }
}

DecorativeDisplay* DisplayManager::entryFor(int index) {
    // An index outside the list appends instead of failing: with 3 entries, both 7 and -1 create
    // entry 3, so the caller's index need not be where the display ends up.
    if (index >= 0 && static_cast<size_t>(index) < decoDisplayList.size()) {
        return decoDisplayList.at(static_cast<size_t>(index));
    }
    DecorativeDisplay* display = DecorativeDisplay::create();
    decoDisplayList.pushBack(display);
    return display;
}

void DisplayManager::addDisplay(DisplayData* displayData, int index) {
    DecorativeDisplay* display = entryFor(index);
    BoneDisplayFactory::attachDisplayData(bone, display, displayData);
    if (index == displayIndex) {
        // Without this reset changeDisplayWithIndex would see the same index and return, leaving
        // the old node on show. When index is itself -1 it still returns, so the appended entry
        // stays hidden.
        displayIndex = -1;
        changeDisplayWithIndex(index, false);
    }
}

void DisplayManager::addDisplay(mirel2d::Node* node, int index) {
    DecorativeDisplay* display = entryFor(index);
    DisplayData* data = nullptr;
    if (auto* skin = dynamic_cast<Skin*>(node)) {
        skin->setBone(bone);
        SpriteDisplayData* spriteData = SpriteDisplayData::create();
        BoneDisplayFactory::applyTextureData(bone, display, skin->getDisplayName(), skin);
        // Read before setSourceData below replaces it, so a skin put in place of a sprite keeps
        // that sprite's offset.
        SpriteDisplayData* previous = dynamic_cast<SpriteDisplayData*>(display->getSourceData());
        if (previous == nullptr) {
            // The nearest sprite display below the last entry lends its offset.
            for (ssize_t i = static_cast<ssize_t>(decoDisplayList.size()) - 2; i >= 0 && previous == nullptr; --i) {
                previous =
                    dynamic_cast<SpriteDisplayData*>(decoDisplayList.at(static_cast<size_t>(i))->getSourceData());
            }
        }
        if (previous != nullptr) {
            skin->setSkinData(previous->skinTransform);
            spriteData->skinTransform.copy(&previous->skinTransform);
        } else {
            // With no sprite entry to borrow from, the skin gets a default transform.
            skin->setSkinData(BaseData());
        }
        data = spriteData;
    } else if (auto* particles = dynamic_cast<mirel2d::ParticleSystemQuad*>(node)) {
        data = ParticleDisplayData::create();
        // Detached from its old parent before the armature is linked, so that it does not remain
        // in another node's child list.
        particles->removeFromParentAndCleanup(true);
        if (bone->getArmature() != nullptr) {
            particles->setParent(bone->getArmature());
        }
    } else if (auto* armature = dynamic_cast<Armature*>(node)) {
        data = ArmatureDisplayData::create();
        // This name is what changeDisplayWithName matches, so the entry can be shown by the
        // armature's name.
        data->displayName = armature->getName();
        armature->setParentBone(bone);
    } else {
        data = DisplayData::create();
    }
    // Node and data are stored before the switch below, which reads both from the entry.
    display->setDisplayNode(node);
    display->setSourceData(data);
    if (index == displayIndex) {
        displayIndex = -1;
        changeDisplayWithIndex(index, false);
    }
}

void DisplayManager::removeDisplay(int index) {
    if (index < 0 || static_cast<size_t>(index) >= decoDisplayList.size()) {
        return;
    }
    if (index == displayIndex) {
        // Done while the entry is still in the list, because the switch turns off the old entry's
        // collider and the erase may free that entry.
        setActiveDecorativeDisplay(nullptr);
        displayIndex = -1;
    }
    decoDisplayList.erase(decoDisplayList.begin() + index);
}

void DisplayManager::changeDisplayWithIndex(int index, bool force) {
    // Recorded even when the index is unchanged and nothing else happens.
    forceChangeDisplay = force;
    if (index == displayIndex) {
        return;
    }
    displayIndex = index;
    // With 3 entries, 7 ends up as -1 while -2 stays -2. Asking for 7 again therefore repeats the
    // clearing, but asking for -2 again returns early.
    if (index < 0 || static_cast<size_t>(index) >= decoDisplayList.size()) {
        // Past the list the bone shows nothing, as for a negative index.
        displayIndex = index < 0 ? index : -1;
        if (displayRenderNode != nullptr) {
            displayRenderNode->removeFromParentAndCleanup(true);
        }
        setActiveDecorativeDisplay(nullptr);
        return;
    }
    setActiveDecorativeDisplay(decoDisplayList.at(static_cast<size_t>(index)));
}

void DisplayManager::changeDisplayWithName(const std::string& name, bool force) {
    for (size_t i = 0; i < decoDisplayList.size(); ++i) {
        DisplayData* data = decoDisplayList.at(i)->getSourceData();
        // The first match wins when names repeat, entries without data are skipped, and an unknown
        // name leaves the shown display as it is.
        if (data != nullptr && data->displayName == name) {
            changeDisplayWithIndex(static_cast<int>(i), force);
            return;
        }
    }
}

void DisplayManager::setActiveDecorativeDisplay(DecorativeDisplay* display) {
    if (Armature* armature = bone != nullptr ? bone->getArmature() : nullptr) {
        armature->restructurePose();
    }
    // Off comes before on, so showing the same entry again, as addDisplay can, leaves its collider
    // active.
    if (activeDisplay != nullptr && activeDisplay->getCollider() != nullptr) {
        activeDisplay->getCollider()->setActive(false);
    }
    activeDisplay = display;
    if (activeDisplay != nullptr && activeDisplay->getCollider() != nullptr) {
        activeDisplay->getCollider()->setActive(true);
    }
    mirel2d::Node* node = display != nullptr ? display->getDisplayNode() : nullptr;
    if (displayRenderNode != nullptr) {
        // Checked before dropRenderNode clears the pointer, so that the bone does not keep a child
        // armature that is no longer shown.
        if (dynamic_cast<Armature*>(displayRenderNode) != nullptr) {
            bone->setChildArmature(nullptr);
        }
        // The new entry holds its own reference to its node, so dropping the old one is harmless
        // even when both are the same node.
        dropRenderNode();
    }
    displayRenderNode = node;
    if (node == nullptr) {
        displayType = CS_DISPLAY_MAX;
        return;
    }
    if (auto* armature = dynamic_cast<Armature*>(node)) {
        bone->setChildArmature(armature);
        armature->setParentBone(bone);
    } else if (auto* particles = dynamic_cast<mirel2d::ParticleSystemQuad*>(node)) {
        // The effect starts over each time it is switched to, rather than resuming where it was
        // hidden.
        particles->resetSystem();
    }
    // The new node takes the bone's current colour and opacity at the switch, so it does not
    // appear with values from before.
    node->setColor(bone->getDisplayedColor());
    node->setOpacity(bone->getDisplayedOpacity());
    node->retain();
    // The visibility last set carries over, so changing the display of a hidden bone does not
    // reveal it.
    node->setVisible(visible);
    displayType = display->getSourceData() != nullptr ? display->getSourceData()->displayType : CS_DISPLAY_MAX;
}

DecorativeDisplay* DisplayManager::getDecorativeDisplayAt(int index) const {
    return index >= 0 && static_cast<size_t>(index) < decoDisplayList.size()
               ? decoDisplayList.at(static_cast<size_t>(index))
               : nullptr;
}

void DisplayManager::setVisible(bool shown) {
    // A call while nothing is shown is not remembered: visible keeps its earlier value, and the
    // next node shown gets that.
    if (displayRenderNode == nullptr) {
        return;
    }
    visible = shown;
    displayRenderNode->setVisible(shown);
}

bool DisplayManager::containPoint(mirel2d::Vec2& point) {
    if (!visible || displayIndex < 0 || activeDisplay == nullptr || activeDisplay->getSourceData() == nullptr ||
        activeDisplay->getSourceData()->displayType != CS_DISPLAY_SPRITE) {
        return false;
    }
    mirel2d::Node* node = activeDisplay->getDisplayNode();
    // The test runs against the child tagged 0, not the display node itself; without such a child
    // there is no hit.
    mirel2d::Node* sprite = node != nullptr ? node->getChildByTag(0) : nullptr;
    if (sprite == nullptr) {
        return false;
    }
    // Converting the point into the sprite's space lets a plain rectangle test follow rotation and
    // scale. For a 40 by 20 sprite, local (30, 10) hits and (50, 10) misses; transparent pixels
    // inside the rectangle count as hits.
    const mirel2d::Vec2 local = sprite->convertToNodeSpace(point);
    const mirel2d::Size size = sprite->getContentSize();
    return mirel2d::Rect(0, 0, size.width, size.height).containsPoint(local);
}

bool DisplayManager::containPoint(float x, float y) {
    mirel2d::Vec2 point(x, y);
    return containPoint(point);
}

mirel2d::Size DisplayManager::getContentSize() const {
    return displayRenderNode != nullptr ? displayRenderNode->getContentSize() : mirel2d::Size(0, 0);
}

mirel2d::Rect DisplayManager::getBoundingBox() const {
    return displayRenderNode != nullptr ? displayRenderNode->getBoundingBox() : mirel2d::Rect(0, 0, 0, 0);
}

mirel2d::Vec2 DisplayManager::getAnchorPoint() const {
    return displayRenderNode != nullptr ? displayRenderNode->getAnchorPoint() : mirel2d::Vec2(0, 0);
}

mirel2d::Vec2 DisplayManager::getAnchorPointInPoints() const {
    return displayRenderNode != nullptr ? displayRenderNode->getAnchorPointInPoints() : mirel2d::Vec2(0, 0);
}

}  // namespace mirelstudio
