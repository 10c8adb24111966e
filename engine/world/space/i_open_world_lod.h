#pragma once

#include <set>
#include <string>

#include "engine/math3d/vector3.h"

namespace zubo::utils {
class IXmlDoc;
}

namespace zubo::world {

// The open-world level-of-detail system of a large scene; it reads the header file's "OpenWorld" element.
// While it is on it also takes part in streaming: it bounds the viewers' ranges, gives the radius of the
// far convex areas around a viewer, takes the near and far area names of each viewer update and reports
// when what it shows changed.
class IOpenWorldLod {
public:
    using Names = std::set<std::string>;

    virtual void Load(utils::IXmlDoc& openWorld) = 0;
    virtual bool IsOn() const { return false; }
    virtual float ClampViewRange(float range) const { return range; }
    virtual float GetAreaRadius() const { return 0.0f; }
    // False when the near areas are not to be loaded.
    virtual bool TakeAreaSets(const Vector3& position, const Names& near, const Names& far) { return true; }
    // True once for each change since the last call.
    virtual bool TakeChange() { return false; }

protected:
    ~IOpenWorldLod() = default;
};

}  // namespace zubo::world
