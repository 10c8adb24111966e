#pragma once

#include <cstdint>

#include "engine/math3d/bounding_box.h"
#include "engine/math3d/vector3.h"

namespace zubo::utils {
class IXmlDoc;
}

namespace zubo::render {
class ICameraBase;
class IMaterial;
class ISceneContext;
}  // namespace zubo::render

namespace zubo::world {

// A sky box: a mesh drawn around the camera at an offset. The scene owns its one sky box and
// destroys it with Release.
class ISkyBase {
public:
    // The rest of the description's "Sky" element: offset, scale, fog range and start, rotation.
    virtual void LoadFromXml(utils::IXmlDoc& sky) = 0;
    // The mesh's box; empty without a mesh.
    virtual math3d::BoundingBox GetBoundingBox() const = 0;
    // Draws the mesh centred on the camera (plus the offset) into the scene's context.
    virtual void Render(render::ISceneContext& queue, const render::ICameraBase& camera) = 0;
    // False when it has a mesh already or the mesh cannot be loaded.
    virtual bool Load(const char* meshPath) = 0;
    virtual void SetOffset(const Vector3& offset) = 0;
    virtual void SetScale(float scale) = 0;
    virtual void SetFogRange(float range) = 0;
    virtual const Vector3& GetOffset() const = 0;
    virtual void Release() = 0;
    // The "Sky" child of the parent: the mesh's path and the settings that differ from the defaults.
    virtual void SaveToXml(utils::IXmlDoc& parent) = 0;
    // The material of the mesh's sub-mesh; null without one.
    virtual render::IMaterial* GetMaterial(uint32_t index) const = 0;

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
