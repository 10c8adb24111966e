#pragma once

namespace zubo::math3d {
struct BoundingBox;
}

namespace zubo::world {

// A scene object that breaks when a blast or push strong enough reaches it (the scene's buildings);
// an object of the scene implements it beside its space object. Main thread.
class IBreakable {
public:
    // The part of the object inside the world box breaks; false when nothing did.
    virtual bool Break(const math3d::BoundingBox& box) = 0;

protected:
    ~IBreakable() = default;
};

}  // namespace zubo::world
