#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/math3d/bounding_box.h"
#include "engine/world/space/i_space_object.h"

namespace zubo::world {
class INodeScene;
}

namespace zubo::world {

// A named group of a scene's objects; its slot index in the scene is the bit it owns in every object's
// group mask. Main thread.
class ObjectGroup {
public:
    // Called with each member until it answers false.
    class IVisitor {
    public:
        virtual bool Visit(ISpaceObject* object) = 0;

    protected:
        ~IVisitor() = default;
    };

    // The scene whose objects alone may join (null: any placed object).
    ObjectGroup(std::string name, uint32_t index, const INodeScene* scene = nullptr)
        : name(std::move(name)), index(index), scene(scene) {}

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

    // The group-wide fades of triggers and scene files, on the members that are models: every
    // sub-material to the fading mode at full alpha with the model switch off; alpha 0 and shown; back
    // to the opaque mode with the switch on; and the latter shown.
    void BeginFade();
    void FadeToZero() { ShowModelsTransparent(); }
    void EndFade();
    void ShowAndRestore();
    // The union of the model members' world boxes; an empty box at the origin without one.
    math3d::BoundingBox GetModelBoundingBox() const;

    // False for null, an object without a node or of another scene's node, and a member. A member takes
    // the group's bit into its group mask and, with an override for index 0, its visibility.
    bool AddMember(ISpaceObject* object);
    // False when the object is not a member; it loses the group's bit.
    bool RemoveMember(ISpaceObject* object);
    void Clear();
    uint32_t GetCount() const { return static_cast<uint32_t>(members.size()); }
    void ForEach(IVisitor& visitor) const;
    // Only index 0 is kept; it shows or hides every member that can be.
    void SetVisible(int32_t index, bool visible);
    uint8_t GetVisibleOverride(int32_t index) const { return index < 1 ? overrideValue : 0; }
    uint8_t HasVisibleOverride(int32_t index) const { return index < 1 ? overrideSet : 0; }

private:
    std::string name;
    uint32_t index;
    const INodeScene* scene;
    std::vector<ISpaceObject*> members;
    // The members again, so that a join of many is not a search of the list.
    std::unordered_set<ISpaceObject*> memberSet;
    uint8_t overrideSet = 0;
    uint8_t overrideValue = 0;
};

}  // namespace zubo::world
