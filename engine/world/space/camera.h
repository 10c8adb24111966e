#pragma once

#include <memory>

#include "engine/world/space/camera_shake_controller.h"
#include "engine/world/space/i_camera.h"
#include "engine/world/interface/i_world_units.h"
#include "engine/world/space/space_object.h"
#include "engine/world/space/unique_name_generator.h"

namespace zubo::render {
class IRenderer;
}

namespace zubo::world {

// A scene camera over one render camera of the renderer, which it holds from construction to
// destruction and gives back then. Its node's world matrix and the shakes acting on it make the
// render camera's view. Made by CameraFactory. Main thread.
class Camera final : public SpaceObject<ICamera> {
public:
    static constexpr int32_t kKind = 2;
    static constexpr float kDefaultFov = 45.0f;
    static constexpr float kDefaultNear = 0.1f;
    static constexpr float kDefaultFar = 10000.0f;

    // Takes the render camera, which the renderer made.
    Camera(render::IRenderer& renderer, render::ICameraBase* renderCamera);

    void OnLeaveScene(INodeScene* scene) override;
    const char* GetTypeName() const override { return "Camera"; }
    int32_t GetType() const override { return kKind; }
    bool NeedsUpdate() const override { return true; }
    // Accumulates the shakes and re-applies the view unless they are neutral.
    void Update() override;
    // Hands the node and the shake result to the render camera.
    void NotifyMoved() override;

    render::ICameraBase* GetRenderCamera() override { return renderCamera; }
    void RotateX(float angle, float distance) override;
    void RotateY(float angle, float distance) override;
    void SetPerspective(float fov, float aspect, float nearZ, float farZ) override;
    void SetOrtho(float width, float height, float nearZ, float farZ) override;
    void SetAspect(float aspect) override { renderCamera->SetAspect(aspect); }
    float GetAspect() override { return renderCamera->GetAspect(); }
    void GetZRange(float& nearZ, float& farZ) override { renderCamera->GetNearFar(nearZ, farZ); }
    void SetZRange(float nearZ, float farZ) override { renderCamera->SetNearFar(nearZ, farZ); }
    void SetProjectionMatrix(const Matrix& projection) override { renderCamera->SetProjectionMatrix(projection); }
    const Matrix& GetProjectionMatrix() override { return renderCamera->GetProjection(false); }
    void SetLookAt(const Vector3& point) override { lookAt = point; }
    const Vector3& GetLookAt() const override { return lookAt; }
    void SetViewMatrix(const Matrix& view) override;
    Matrix GetViewMatrix() override;
    bool IsOrthographic() override { return renderCamera->IsOrthographic(); }
    void WorldToCamera(const Vector3& point, Vector3& out) override;
    void CameraToWorld(const Vector3& point, Vector3& out) override;
    bool WorldToScreen(const Vector3& point, Vector2& out, uint8_t target) override;
    void ScreenToWorld(const Vector2& screen, render::Ray& out, uint8_t target) override;
    const math3d::Frustum& GetFrustum() override { return renderCamera->GetFrustum(); }
    float GetFov() override { return renderCamera->GetFov(); }
    float GetShadowDistance() const override { return shadowDistance; }
    void SetShadowDistance(float distance) override { shadowDistance = distance; }

    CameraShakeController& GetShakeController() { return *shakes; }

protected:
    ~Camera() override;

private:
    void Orbit(int axis, float angle, float distance, const char* failure);

    render::IRenderer& renderer;
    float shadowDistance = -1.0f;
    render::ICameraBase* renderCamera;
    std::unique_ptr<CameraShakeController> shakes;
    float baseFov = kDefaultFov;
    // The last update applied a shaken view.
    bool shaken = false;
    Vector3 lookAt{0.0f, 0.0f, 0.0f};
};

// Makes cameras named "camera_<n>". One per process.
class CameraFactory final : public IObjectFactory {
public:
    static CameraFactory& Instance();

    uint32_t GetType() override { return Camera::kKind; }
    // Null (logged) while the renderer cannot make a render camera; the caller adds it to a scene.
    Camera* CreateCamera();

private:
    CameraFactory() = default;

    UniqueNameGenerator names{"camera"};
};

}  // namespace zubo::world
