#pragma once

#include <cstdint>

#include "engine/math3d/frustum.h"
#include "engine/math3d/matrix4.h"
#include "engine/math3d/vector2.h"
#include "engine/math3d/vector3.h"
#include "engine/render/i_camera_base.h"
#include "engine/world/space/i_space_object.h"

namespace zubo::world {

// A scene camera (kind 2): its node places it, it drives one render camera and converts points between
// world, camera and screen space. Angles in radians, fields of view in degrees. Main thread.
class ICamera : public ISpaceObject {
public:
    virtual render::ICameraBase* GetRenderCamera() = 0;
    // Orbits about the point `distance` ahead on the camera's own x (y) axis; 0 turns in place.
    virtual void RotateX(float angle, float distance) = 0;
    virtual void RotateY(float angle, float distance) = 0;
    // Near and far at or below 0.0001 keep the current ones.
    virtual void SetPerspective(float fov, float aspect, float nearZ, float farZ) = 0;
    virtual void SetOrtho(float width, float height, float nearZ, float farZ) = 0;
    virtual void SetAspect(float aspect) = 0;
    virtual float GetAspect() = 0;
    virtual void GetZRange(float& nearZ, float& farZ) = 0;
    virtual void SetZRange(float nearZ, float farZ) = 0;
    virtual void SetProjectionMatrix(const Matrix& projection) = 0;
    virtual const Matrix& GetProjectionMatrix() = 0;
    virtual void SetLookAt(const Vector3& point) = 0;
    virtual const Vector3& GetLookAt() const = 0;
    // Places the node at the view's inverse; nothing without a node.
    virtual void SetViewMatrix(const Matrix& view) = 0;
    virtual Matrix GetViewMatrix() = 0;
    virtual bool IsOrthographic() = 0;
    // Without a node these log and leave the output as it was.
    virtual void WorldToCamera(const Vector3& point, Vector3& out) = 0;
    virtual void CameraToWorld(const Vector3& point, Vector3& out) = 0;
    // The screen point on the numbered render target; false without a node or behind the camera.
    virtual bool WorldToScreen(const Vector3& point, Vector2& out, uint8_t target) = 0;
    // The ray through the screen point, from the near to the far plane (not normalised); the output
    // stays as it was without a node or target.
    virtual void ScreenToWorld(const Vector2& screen, render::Ray& out, uint8_t target) = 0;
    virtual const math3d::Frustum& GetFrustum() = 0;
    virtual float GetFov() = 0;
    virtual float GetShadowDistance() const = 0;
    virtual void SetShadowDistance(float distance) = 0;

protected:
    ~ICamera() override = default;
};

}  // namespace zubo::world
