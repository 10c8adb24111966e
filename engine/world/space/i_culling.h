#pragma once

namespace zubo::world {

class ISpaceObject;

// A culling view of a frame: whether an object may be visible. An object the view cannot judge is visible.
class ICulling {
public:
    virtual bool Cull(ISpaceObject* object) = 0;
    virtual ~ICulling() = default;
};

}  // namespace zubo::world
