#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math3d/bounding_box.h"
#include "engine/world/i_space_object.h"

namespace zubo::world {

// A named group of a scene's objects; its slot index in the scene is the bit it owns in every object's
// group mask. Main thread.
class ObjectGroup {
public:
    ObjectGroup(std::string name, uint32_t index) : name(std::move(name)), index(index) {}

    const std::string& GetName() const { return name; }
    uint32_t GetIndex() const { return index; }
    const std::vector<ISpaceObject*>& GetMembers() const { return members; }
    // The group's one bit of the 128.
    ObjectGroupMask GetMask() const;
    // The world box of the members' nodes; not valid without one.
    math3d::BoundingBox GetBoundingBox() const;

    // Fading the group's models as one (the models that fade, IFadingModel): switching their materials
    // to the fading blend mode with full alpha (keeping the modes they had), one alpha for all, hiding
    // them, showing them at alpha 0, and giving the kept modes back.
    void PrepareFading();
    void SetAlpha(uint8_t alpha);
    void HideModels();
    void ShowModelsTransparent();
    void RestoreModels();

    // False when the object is a member already.
    bool AddMember(ISpaceObject* object);
    // False when the object is not a member.
    bool RemoveMember(ISpaceObject* object);

private:
    std::string name;
    uint32_t index;
    std::vector<ISpaceObject*> members;
};

}  // namespace zubo::world
