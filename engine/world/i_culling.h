#pragma once

namespace zubo::world {

class ISpaceObject;

// A culling filter of a view: whether an object stays visible this frame.
class ICulling {
public:
    virtual ~ICulling() = default;
    virtual bool IsVisible(ISpaceObject* object) = 0;
};

}  // namespace zubo::world
