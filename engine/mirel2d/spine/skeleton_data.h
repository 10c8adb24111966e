#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/mirel2d/spine/animation.h"
#include "engine/mirel2d/spine/bone_data.h"
#include "engine/mirel2d/spine/skin.h"
#include "engine/mirel2d/spine/slot_data.h"

namespace spine {

// Everything a skeleton file holds, checked by its reader: every index in it points at what the
// file holds. Shared by the skeletons made from it; it must outlive them.
class SkeletonData {
public:
    int findBone(const std::string& name) const;
    int findSlot(const std::string& name) const;
    Skin* findSkin(const std::string& name) const;
    Animation* findAnimation(const std::string& name) const;
    const EventData* findEvent(const std::string& name) const;

    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<std::unique_ptr<Skin>> skins;
    // The skin named "default", when the file has one.
    Skin* defaultSkin = nullptr;
    std::vector<std::unique_ptr<EventData>> events;
    std::vector<std::unique_ptr<Animation>> animations;
};

}  // namespace spine
