/*
 * Sets the contract for a camera that turns view and projection settings into matrices, a frustum
 * and conversions between world, view and screen space. Callers set the projection by perspective,
 * by orthographic size or as a ready matrix, and the view by matrix, then read the results back.
 * Zoom and view offset are separate inputs beside these. Everything is pure virtual, so the
 * implementation decides when derived values are computed.
 */
#pragma once

#include <cstdint>

#include "engine/math3d/frustum.h"
#include "engine/math3d/matrix4.h"
#include "engine/math3d/vector2.h"
#include "engine/math3d/vector3.h"

namespace zubo::render {

// A forward declaration is enough because viewports are passed by reference only; code that
// implements the conversions needs the full type.
struct Viewport;

// A world-space ray; the direction is not normalised.
struct Ray {
    // Points on the ray are origin + t * direction, so t is a distance only after dividing by the
    // length: with direction (0, 0, 2), t = 3 lies 6 units away.
    Vector3 origin;
    Vector3 direction;
};

// The renderer's camera: view and projection, their products, the zoomed and offset effective
// matrices and the view frustum.
class ICameraBase {
public:
    virtual ~ICameraBase() = default;
    virtual void SetPerspective(float fovDegrees, float aspect, float nearZ, float farZ) = 0;
    virtual void SetOrthographic(float width, float height, float nearZ, float farZ) = 0;
    virtual void SetAspect(float aspect) = 0;
    virtual float GetAspect() const = 0;
    virtual void GetNearFar(float& nearZ, float& farZ) const = 0;
    virtual void SetNearFar(float nearZ, float farZ) = 0;
    virtual float GetFov() const = 0;
    virtual void SetProjectionMatrix(const Matrix& projection) = 0;
    virtual const Matrix& GetProjection(bool linearDepth) const = 0;
    virtual void SetViewMatrix(const Matrix& view) = 0;
    virtual const Matrix& GetViewMatrix() const = 0;
    virtual void SetWorldMatrix(const Matrix& world) = 0;
    virtual const Matrix& GetWorldMatrix() const = 0;
    virtual void SetViewOffset(const Matrix& offset) = 0;
    virtual void SetZoom(float factor) = 0;
    // Not const, like the other effective getters and GetFrustum, so code holding a const camera
    // cannot call it.
    virtual const Matrix& GetEffectiveWorld() = 0;
    virtual const Matrix& GetEffectiveProjection(bool linearDepth) = 0;
    virtual void InvalidateFrustum() = 0;
    virtual const math3d::Frustum& GetFrustum() = 0;
    virtual bool IsOrthographic() const = 0;
    virtual void WorldToView(const Vector3& point, Vector3& out) const = 0;
    virtual void ViewToWorld(const Vector3& point, Vector3& out) const = 0;
    // Check the result before using screen.
    virtual bool WorldToScreen(const Vector3& point, Vector2& screen, const Viewport& viewport) const = 0;
    virtual bool WorldToScreenOnTarget(const Vector3& point, Vector2& screen, uint8_t target) const = 0;
    virtual bool ScreenToRay(const Vector2& screen, Ray& ray, uint8_t target) const = 0;
    virtual bool ViewToScreen(const Vector3& point, Vector2& screen, const Viewport& viewport) const = 0;
    virtual bool ViewToScreenOnTarget(const Vector3& point, Vector2& screen, uint8_t target) const = 0;
    virtual bool ScreenToViewSegment(const Vector2& screen, Vector3& nearPoint, Vector3& farPoint,
                                     uint8_t target) const = 0;
    virtual const Matrix& GetViewProjection(bool linearDepth) const = 0;
    virtual const Matrix& GetCachedMatrix(bool linearDepth) = 0;
    virtual const Matrix& GetEffectiveView() = 0;
    virtual float GetExtraParam() const = 0;
    virtual void SetExtraParam(float value) = 0;
};

}  // namespace zubo::render
