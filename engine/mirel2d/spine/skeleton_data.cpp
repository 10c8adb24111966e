/*
 * Looks up parts of a skeleton by exact name, scanning from the front, so the first of equal names
 * wins. Bones and slots come back as positions in their lists, -1 for none; skins, animations and
 * events as pointers, null for none, to objects the lists go on owning.
 */
#include "engine/mirel2d/spine/skeleton_data.h"

namespace spine {

namespace {

template <typename List>
int indexByName(const List& list, const std::string& name) {
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

template <typename Owned>
auto* findByName(const std::vector<std::unique_ptr<Owned>>& list, const std::string& name) {
    for (const std::unique_ptr<Owned>& item : list) {
        if (item->getName() == name) {
            return item.get();
        }
    }
    // The cast gives this return the pointer type of the one above, which auto* needs.
    return static_cast<Owned*>(nullptr);
}

}  // namespace

int SkeletonData::findBone(const std::string& name) const { return indexByName(bones, name); }

int SkeletonData::findSlot(const std::string& name) const { return indexByName(slots, name); }

Skin* SkeletonData::findSkin(const std::string& name) const { return findByName(skins, name); }

Animation* SkeletonData::findAnimation(const std::string& name) const { return findByName(animations, name); }

const EventData* SkeletonData::findEvent(const std::string& name) const {
    for (const std::unique_ptr<EventData>& event : events) {
        if (event->name == name) {
            return event.get();
        }
    }
    return nullptr;
}

}  // namespace spine
