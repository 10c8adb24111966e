/*
 * Builds a posed skeleton from shared data and keeps its bones, slots, draw order and skin
 * consistent. The skeleton owns its bones and slots, while the draw order holds plain pointers to
 * those slots. The data is held by reference and skins are borrowed, so the data has to outlive
 * the skeleton.
 */
#include "engine/mirel2d/spine/skeleton.h"

#include "engine/mirel2d/spine/attachment.h"

namespace spine {

Skeleton::Skeleton(const SkeletonData& data) : data(data) {
    bones.reserve(data.bones.size());
    for (const BoneData& bone : data.bones) {
        // A parent index must be below the bone's own: bone 2 may name 0 or 1, since only those
        // exist yet. A negative index marks a root.
        Bone* parent = bone.parent < 0 ? nullptr : bones[static_cast<size_t>(bone.parent)].get();
        bones.push_back(std::make_unique<Bone>(bone, *this, parent));
    }
    slots.reserve(data.slots.size());
    for (const SlotData& slot : data.slots) {
        slots.push_back(std::make_unique<Slot>(slot, *this, *bones[static_cast<size_t>(slot.bone)]));
        drawOrder.push_back(slots.back().get());
    }
    setToSetupPose();
}

void Skeleton::updateWorldTransform() {
    // List order puts parents before their children.
    for (const std::unique_ptr<Bone>& bone : bones) {
        bone->updateWorldTransform();
    }
}

void Skeleton::setToSetupPose() {
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

void Skeleton::setBonesToSetupPose() {
    for (const std::unique_ptr<Bone>& bone : bones) {
        bone->setToSetupPose();
    }
}

void Skeleton::setSlotsToSetupPose() {
    // Rebuilt from the slot list, which undoes any reordering.
    drawOrder.clear();
    for (const std::unique_ptr<Slot>& slot : slots) {
        drawOrder.push_back(slot.get());
        slot->setToSetupPose();
    }
}

// A null name removes the skin and succeeds; an unknown name leaves the current skin in place.
bool Skeleton::setSkin(const char* name) {
    if (name == nullptr) {
        setSkin(static_cast<Skin*>(nullptr));
        return true;
    }
    Skin* found = data.findSkin(name);
    if (found == nullptr) {
        return false;
    }
    setSkin(found);
    return true;
}

void Skeleton::setSkin(Skin* value) {
    if (value != nullptr) {
        for (const std::unique_ptr<Slot>& slot : slots) {
            const int index = slot->getData().index;
            // With an old skin in use, a slot showing nothing stays empty: neither branch applies
            // to it.
            if (skin != nullptr && slot->attachment != nullptr) {
                // The old skin's attachment of the same name, if the new skin has one.
                Attachment* same = value->getAttachment(index, slot->attachment->getName());
                if (same != nullptr) {
                    slot->attachment = same;
                }
            } else if (skin == nullptr && !slot->getData().attachmentName.empty()) {
                Attachment* setup = value->getAttachment(index, slot->getData().attachmentName);
                if (setup != nullptr) {
                    slot->attachment = setup;
                }
            }
        }
    }
    // Assigned last because the loop tells the two cases apart by the old skin. Taking the skin
    // away leaves the slots' attachments as they are.
    skin = value;
}

Attachment* Skeleton::getAttachment(int slot, const std::string& name) const {
    if (name.empty()) {
        return nullptr;
    }
    if (skin != nullptr) {
        if (Attachment* found = skin->getAttachment(slot, name)) {
            return found;
        }
    }
    return data.defaultSkin == nullptr ? nullptr : data.defaultSkin->getAttachment(slot, name);
}

}  // namespace spine
