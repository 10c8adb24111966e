/*
 * Drives a render camera from a scene node and the shakes acting on it. Update accumulates the
 * shakes and, when they have an effect or have just lost it, calls NotifyMoved, which combines
 * node matrix, shake offset and zoom and pushes the result to the render camera. The screen
 * projections run NotifyMoved first too, so they work on the current pose. Without a node, the
 * calls that need one return early.
 */
#include "engine/world/space/camera.h"

#include "engine/game/engine_interfaces.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/utils/log_front.h"
#include "engine/world/space/i_node_scene.h"
#include "engine/world/space/i_object_scene.h"

namespace zubo::world {
namespace {

// A main target of no height (a minimised window) would give an endless aspect.
float MainTargetAspect(render::IRenderer& renderer) {
    int32_t width = 0, height = 0;
    if (!renderer.GetMainTargetSize(&width, &height) || height <= 0 || width <= 0)
        return 1.0f;
    return static_cast<float>(width) / static_cast<float>(height);
}

}  // namespace

Camera::Camera(render::IRenderer& renderer, render::ICameraBase* renderCamera)
    : renderer(renderer), renderCamera(renderCamera), shakes(std::make_unique<CameraShakeController>()) {
    renderCamera->SetPerspective(kDefaultFov, MainTargetAspect(renderer), kDefaultNear, kDefaultFar);
    // Read back rather than copied from the constant, so zoom scales the angle the render camera
    // really holds.
    baseFov = renderCamera->GetFov();
}

Camera::~Camera() {
    // Shakes are detached while the controller still exists, since a detach may call back into it.
    shakes->ClearShakes();
    renderer.DestroyRenderCamera(renderCamera);
}

void Camera::OnLeaveScene(INodeScene* scene) {
    // The scene must not keep a camera that has left it as its active one.
    if (auto* owner = dynamic_cast<IObjectScene*>(scene); owner != nullptr && owner->GetActiveCamera() == this)
        owner->SetActiveCamera(nullptr);
    SpaceObject::OnLeaveScene(scene);
}

void Camera::Update() {
    shakes->AccumulateShakes();
    const bool neutral = shakes->IsShakeNeutral();
    // A shake whose values went back to neutral while it stays registered (out of its reach) gives the
    // plain view back once, rather than leaving the last shaken one.
    if (!neutral || shaken)
        NotifyMoved();
    shaken = !neutral;
}

void Camera::NotifyMoved() {
    ISpaceNode* node = GetSpaceNode();
    if (node == nullptr)
        return;
    // Both overrides write to the node itself, so the pose they set stays after the shake ends,
    // until something else moves the node.
    if (shakes->mode == CameraShakeController::kOverrideMatrixMode) {
        node->SetWorldMatrix(shakes->overrideMatrix);
    } else if (shakes->overrideValue > 0.0f) {
        // The override value only switches the placement on: the camera stands one unit behind.
        const Vector3 forward = node->GetWorldMatrix().GetRow(2).Normalized();
        node->SetWorldPosition(lookAt - forward);
    }
    // Points multiply from the left, so an offset placed after the world matrix shifts the view
    // along world axes, not the camera's own. A matrix that cannot be inverted leaves the previous
    // view in place.
    Matrix view = node->GetWorldMatrix() * shakes->offsetMatrix;
    if (view.Inverse())
        renderCamera->SetViewMatrix(view);
    // Scaling baseFov, not the current angle, keeps the zoom from compounding: 45 at zoom 1.1
    // gives 49.5 on every call, not 54.45 on the second.
    if (!renderCamera->IsOrthographic())
        renderCamera->SetPerspective(shakes->zoomFactor * baseFov, renderCamera->GetAspect(), 0.0f, 0.0f);
    // Cleared only after the view was applied, so a removed shake still gets its refresh if the
    // node was missing at first.
    shakes->listChanged = false;
}

void Camera::Orbit(int axis, float angle, float distance, const char* failure) {
    ISpaceNode* node = GetSpaceNode();
    if (node == nullptr) {
        common::LogError("%s", failure);
        return;
    }
    const math3d::Matrix3& rotation = node->GetRotation();
    // The pivot lies distance units ahead along row 2, and the camera swings round it. With
    // distance 10, row 2 at (0, 0, 1) and a quarter turn about Y, the node ends 10 ahead and 10 to
    // one side. Offset and turn are computed before the node changes, as rotation may refer to the
    // node's own state.
    const Vector3 offset = rotation.GetRow(2) * distance;
    const Matrix turn = Matrix::MakeRotationAxis(rotation.GetRow(axis).Normalized(), angle);
    node->SetPosition(node->GetPosition() + offset - offset * turn);
    if (axis == 0)
        node->RotateX(angle);
    else
        node->RotateY(angle);
}

void Camera::RotateX(float angle, float distance) {
    Orbit(0, angle, distance, "Camera::RotateX failed: camera has no space node!");
}

void Camera::RotateY(float angle, float distance) {
    Orbit(1, angle, distance, "Camera::RotateY failed: camera has no space node!");
}

void Camera::SetPerspective(float fov, float aspect, float nearZ, float farZ) {
    renderCamera->SetPerspective(fov, aspect, nearZ, farZ);
    baseFov = renderCamera->GetFov();
}

void Camera::SetOrtho(float width, float height, float nearZ, float farZ) {
    renderCamera->SetOrthographic(width, height, nearZ, farZ);
}

void Camera::SetViewMatrix(const Matrix& view) {
    ISpaceNode* node = GetSpaceNode();
    if (node == nullptr)
        return;
    // Inverting a copy first means a singular matrix changes neither the render camera nor the
    // node.
    Matrix world = view;
    if (!world.Inverse())
        return;
    renderCamera->SetViewMatrix(view);
    node->SetWorldMatrix(world);
}

Matrix Camera::GetViewMatrix() {
    ISpaceNode* node = GetSpaceNode();
    return node != nullptr ? node->GetInverseWorldMatrix() : renderCamera->GetViewMatrix();
}

void Camera::WorldToCamera(const Vector3& point, Vector3& out) {
    if (ISpaceNode* node = GetSpaceNode())
        out = node->WorldToLocal(point);
    else
        common::LogError("Camera::WorldToCamera failed: camera has no space node!");
}

void Camera::CameraToWorld(const Vector3& point, Vector3& out) {
    if (ISpaceNode* node = GetSpaceNode())
        out = node->LocalToWorld(point);
    else
        common::LogError("Camera::CameraToWorld failed: camera has no space node!");
}

bool Camera::WorldToScreen(const Vector3& point, Vector2& out, uint8_t target) {
    ISpaceNode* node = GetSpaceNode();
    if (node == nullptr)
        return false;
    NotifyMoved();
    // While shakes move the view, the point lands where the shaken view draws it.
    Matrix view = node->GetWorldMatrix() * shakes->offsetMatrix;
    // The inversion runs only when shaken; if it fails, the node's plain transform is used.
    const Vector3 local = shaken && view.Inverse() ? point * view : node->WorldToLocal(point);
    return renderCamera->ViewToScreenOnTarget(local, out, target);
}

void Camera::ScreenToWorld(const Vector2& screen, render::Ray& out, uint8_t target) {
    ISpaceNode* node = GetSpaceNode();
    if (node == nullptr)
        return;
    NotifyMoved();
    Vector3 nearPoint{0.0f, 0.0f, 0.0f}, farPoint{0.0f, 0.0f, 0.0f};
    if (!renderCamera->ScreenToViewSegment(screen, nearPoint, farPoint, target))
        return;
    // The ray leaves the view world_to_screen projects through: the shaken one while shakes move it.
    const Matrix view = shaken ? node->GetWorldMatrix() * shakes->offsetMatrix : node->GetWorldMatrix();
    const Vector3 origin = nearPoint * view;
    out.origin = origin;
    // Not normalised: origin plus direction is the far point.
    out.direction = farPoint * view - origin;
}

CameraFactory& CameraFactory::Instance() {
    static CameraFactory factory;
    return factory;
}

Camera* CameraFactory::CreateCamera() {
    auto* renderer = GetEngineInterface<render::IRenderer>(EngineInterface::kRenderer);
    render::ICameraBase* renderCamera = renderer != nullptr ? renderer->CreateRenderCamera() : nullptr;
    if (renderCamera == nullptr) {
        common::LogError("CameraFactory::CreateCamera failed: the renderer made no render camera!");
        return nullptr;
    }
    auto* camera = new Camera(*renderer, renderCamera);
    camera->SetName(names.Next().c_str());
    return camera;
}

}  // namespace zubo::world
