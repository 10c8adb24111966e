#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zubo::world {

class ISpaceObject;

// A named group of a scene's objects; its slot index in the scene is the bit it owns in every object's
// group mask. Main thread.
class ObjectGroup {
public:
    ObjectGroup(std::string name, uint32_t index) : name(std::move(name)), index(index) {}

    const std::string& GetName() const { return name; }
    uint32_t GetIndex() const { return index; }
    const std::vector<ISpaceObject*>& GetMembers() const { return members; }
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
