#pragma once

namespace zubo::world {

class IVisibleObject;

// The scene's level-of-detail groups as the scene's object entry uses them: a visible object takes part
// in level of detail from when it enters the scene until it leaves. Main thread.
class ILodGroups {
public:
    virtual void Register(IVisibleObject* object) = 0;
    virtual void Unregister(IVisibleObject* object) = 0;

protected:
    ~ILodGroups() = default;
};

}  // namespace zubo::world
