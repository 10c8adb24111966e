#pragma once

#include "engine/math3d/vector3.h"

namespace zubo::utils {
class IXmlDoc;
}

namespace zubo::world {

// A sky box: a mesh drawn around the camera at an offset. The scene owns its one sky box and
// destroys it with Release.
class ISkyBase {
public:
    // The rest of the description's "Sky" element: offset, scale, fog range and start, rotation.
    virtual void LoadFromXml(utils::IXmlDoc& sky) = 0;
    // False when it has a mesh already or the mesh cannot be loaded.
    virtual bool Load(const char* meshPath) = 0;
    virtual void SetOffset(const Vector3& offset) = 0;
    virtual const Vector3& GetOffset() const = 0;
    virtual void Release() = 0;

protected:
    ~ISkyBase() = default;
};

// Makes the scenes' sky boxes.
class ISkyBoxFactory {
public:
    virtual ISkyBase* CreateSkyBox() = 0;

protected:
    ~ISkyBoxFactory() = default;
};

}  // namespace zubo::world
