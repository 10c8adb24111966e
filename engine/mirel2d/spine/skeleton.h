#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/mirel2d/spine/bone.h"
#include "engine/mirel2d/spine/color.h"
#include "engine/mirel2d/spine/skeleton_data.h"
#include "engine/mirel2d/spine/slot.h"

namespace spine {

// A posed instance of skeleton data: bones in the data's order (parents first), slots, the draw
// order and the skin in use.
class Skeleton {
public:
    explicit Skeleton(const SkeletonData& data);
    Skeleton(const Skeleton&) = delete;
    Skeleton& operator=(const Skeleton&) = delete;

    const SkeletonData& getData() const { return data; }
    std::vector<std::unique_ptr<Bone>>& getBones() { return bones; }
    const std::vector<std::unique_ptr<Bone>>& getBones() const { return bones; }
    std::vector<std::unique_ptr<Slot>>& getSlots() { return slots; }
    const std::vector<std::unique_ptr<Slot>>& getSlots() const { return slots; }
    std::vector<Slot*>& getDrawOrder() { return drawOrder; }
    const std::vector<Slot*>& getDrawOrder() const { return drawOrder; }
    Skin* getSkin() const { return skin; }

    void update(float delta) { time += delta; }
    void updateWorldTransform();
    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();
    // False when the data has no such skin. Slots showing the old skin's attachments take the new
    // skin's of the same name; with no skin before, the setup attachments of the new one.
    bool setSkin(const char* name);
    void setSkin(Skin* value);
    // The skin's attachment, else the default skin's; null for neither or an empty name.
    Attachment* getAttachment(int slot, const std::string& name) const;

    Color color;
    float x = 0.0f;
    float y = 0.0f;
    float time = 0.0f;

private:
    const SkeletonData& data;
    std::vector<std::unique_ptr<Bone>> bones;
    std::vector<std::unique_ptr<Slot>> slots;
    std::vector<Slot*> drawOrder;
    Skin* skin = nullptr;
};

}  // namespace spine
