#include "engine/render/camera_base.h"

#include <algorithm>
#include <cmath>

#include "engine/render/i_target_viewports.h"
#include "engine/render/render_viewport.h"

namespace zubo::render {
namespace {

constexpr float kDegreesToRadians = 0.0174532924f;
constexpr float kRadiansToDegrees = 57.29578f;
// Distances at or below this keep the stored near or far.
constexpr float kMinDistance = 0.0001f;
constexpr float kMaxFar = 1000000.0f;

// Near and far of a perspective projection: z' = a z + b over w' = z maps near to the range's
// low end (-1 or 0) and far to 1.
void PerspectiveNearFar(const Matrix& p, DepthRange range, float& nearZ, float& farZ) {
    const float a = p.m[2][2];
    const float b = p.m[3][2];
    nearZ = range == DepthRange::ZeroToOne ? -b / a : -b / (a + 1.0f);
    farZ = -b / (a - 1.0f);
}

// Near and far of an orthographic projection: z' = a z + b.
void OrthographicNearFar(const Matrix& p, DepthRange range, float& nearZ, float& farZ) {
    const float a = p.m[2][2];
    const float b = p.m[3][2];
    nearZ = ((range == DepthRange::ZeroToOne ? 0.0f : -1.0f) - b) / a;
    farZ = (1.0f - b) / a;
}

}  // namespace

CameraBase::CameraBase(DepthRange depthRange, const ITargetViewports* targets)
    : depthRange_(depthRange), targets_(targets) {}

Matrix CameraBase::MakePerspective(float fovDegrees, float aspect, float nearZ, float farZ, DepthRange range) {
    Matrix p = Matrix::Zero();
    p.m[1][1] = 1.0f / std::tan(fovDegrees * kDegreesToRadians / 2.0f);
    p.m[0][0] = p.m[1][1] / aspect;
    p.m[2][3] = 1.0f;
    if (range == DepthRange::ZeroToOne) {
        p.m[2][2] = farZ / (farZ - nearZ);
        p.m[3][2] = -nearZ * farZ / (farZ - nearZ);
    } else {
        p.m[2][2] = (farZ + nearZ) / (farZ - nearZ);
        p.m[3][2] = -2.0f * farZ * nearZ / (farZ - nearZ);
    }
    return p;
}

Matrix CameraBase::MakeOrthographic(float width, float height, float nearZ, float farZ, DepthRange range) {
    Matrix p = Matrix::Zero();
    p.m[0][0] = 2.0f / width;
    p.m[1][1] = 2.0f / height;
    p.m[3][3] = 1.0f;
    if (range == DepthRange::ZeroToOne) {
        p.m[2][2] = 1.0f / (farZ - nearZ);
        p.m[3][2] = -nearZ / (farZ - nearZ);
    } else {
        p.m[2][2] = 2.0f / (farZ - nearZ);
        p.m[3][2] = -(farZ + nearZ) / (farZ - nearZ);
    }
    return p;
}

Matrix CameraBase::MakeLinearDepth(const Matrix& perspective, DepthRange range) {
    float nearZ = 0.0f;
    float farZ = 0.0f;
    PerspectiveNearFar(perspective, range, nearZ, farZ);
    Matrix linear = perspective;
    linear.m[2][2] = 2.0f / (farZ - nearZ);
    linear.m[3][2] = (farZ + nearZ) / (nearZ - farZ);
    return linear;
}

void CameraBase::SetPerspective(float fovDegrees, float aspect, float nearZ, float farZ) {
    fovDegrees_ = fovDegrees;
    aspect_ = aspect;
    if (nearZ > kMinDistance) {
        near_ = nearZ;
    }
    if (farZ > kMinDistance) {
        far_ = farZ;
    }
    orthographic_ = false;
    RebuildProjection();
}

void CameraBase::SetOrthographic(float width, float height, float nearZ, float farZ) {
    orthoWidth_ = width;
    orthoHeight_ = height;
    if (nearZ > kMinDistance) {
        near_ = nearZ;
    }
    if (farZ > kMinDistance) {
        far_ = farZ;
    }
    orthographic_ = true;
    RebuildProjection();
}

void CameraBase::SetAspect(float aspect) { SetPerspective(fovDegrees_, aspect, near_, far_); }

void CameraBase::GetNearFar(float& nearZ, float& farZ) const {
    nearZ = near_;
    farZ = far_;
}

// The depth mapping stays the device's: a projection built for the other range would clip
// wrongly on it.
void CameraBase::SetNearFar(float nearZ, float farZ) {
    near_ = nearZ;
    far_ = std::min(farZ, kMaxFar);
    RebuildProjection();
}

void CameraBase::RebuildProjection() {
    if (orthographic_) {
        projection_ = MakeOrthographic(orthoWidth_, orthoHeight_, near_, far_, depthRange_);
        linearProjection_ = projection_;
    } else {
        projection_ = MakePerspective(fovDegrees_, aspect_, near_, far_, depthRange_);
        linearProjection_ = MakeLinearDepth(projection_, depthRange_);
    }
    UpdateProducts();
}

void CameraBase::SetProjectionMatrix(const Matrix& projection) {
    projection_ = projection;
    orthographic_ = !(projection.m[2][3] > kMinDistance);
    fovDegrees_ = 2.0f * std::atan(1.0f / projection.m[1][1]) * kRadiansToDegrees;
    aspect_ = projection.m[1][1] / projection.m[0][0];
    if (orthographic_) {
        OrthographicNearFar(projection, depthRange_, near_, far_);
        orthoWidth_ = 2.0f / projection.m[0][0];
        orthoHeight_ = 2.0f / projection.m[1][1];
        linearProjection_ = projection;
    } else {
        PerspectiveNearFar(projection, depthRange_, near_, far_);
        linearProjection_ = MakeLinearDepth(projection, depthRange_);
    }
    UpdateProducts();
}

const Matrix& CameraBase::GetProjection(bool linearDepth) const {
    return linearDepth ? linearProjection_ : projection_;
}

void CameraBase::SetViewMatrix(const Matrix& view) {
    view_ = view;
    world_ = view;
    world_.Inverse();
    UpdateProducts();
}

void CameraBase::SetWorldMatrix(const Matrix& world) {
    world_ = world;
    view_ = world;
    view_.Inverse();
    UpdateProducts();
}

void CameraBase::UpdateProducts() {
    viewProjection_ = view_ * projection_;
    linearViewProjection_ = view_ * linearProjection_;
    dirty_ = true;
    BuildFrustum();
}

void CameraBase::BuildFrustum() {
    Matrix inverseProjection = projection_;
    if (!inverseProjection.Inverse()) {
        return;
    }
    const Matrix toWorld = inverseProjection * world_;
    for (int k = 0; k < 8; ++k) {
        frustum_.corners[k] = {(k & 1) ? 1.0f : -1.0f, (k & 2) ? 1.0f : -1.0f, (k & 4) ? 1.0f : -1.0f};
        frustum_.corners[k].TransformPoint(toWorld);
    }
    frustum_.BuildPlanes();
    frustumValid_ = true;
}

const math3d::Frustum& CameraBase::GetFrustum() {
    if (!frustumValid_) {
        BuildFrustum();
    }
    return frustum_;
}

void CameraBase::SetViewOffset(const Matrix& offset) {
    viewOffset_ = offset;
    dirty_ = true;
}

void CameraBase::SetZoom(float factor) {
    zoom_ = factor;
    dirty_ = true;
}

void CameraBase::UpdateEffective() {
    if (!dirty_) {
        return;
    }
    effectiveView_ = viewOffset_ * view_;
    effectiveWorld_ = effectiveView_;
    effectiveWorld_.Inverse();
    if (orthographic_) {
        zoomedProjection_ = projection_;
        zoomedLinearProjection_ = projection_;
    } else {
        zoomedProjection_ = MakePerspective(fovDegrees_ / zoom_, aspect_, near_, far_, depthRange_);
        zoomedLinearProjection_ = MakeLinearDepth(zoomedProjection_, depthRange_);
    }
    effectiveViewProjection_ = effectiveView_ * zoomedProjection_;
    effectiveLinearViewProjection_ = effectiveView_ * zoomedLinearProjection_;
    dirty_ = false;
}

const Matrix& CameraBase::GetEffectiveWorld() {
    UpdateEffective();
    return effectiveWorld_;
}

const Matrix& CameraBase::GetEffectiveProjection(bool linearDepth) {
    UpdateEffective();
    return linearDepth ? zoomedLinearProjection_ : zoomedProjection_;
}

const Matrix& CameraBase::GetCachedMatrix(bool linearDepth) {
    UpdateEffective();
    return linearDepth ? effectiveLinearViewProjection_ : effectiveViewProjection_;
}

const Matrix& CameraBase::GetEffectiveView() {
    UpdateEffective();
    return effectiveView_;
}

const Matrix& CameraBase::GetViewProjection(bool linearDepth) const {
    return linearDepth ? linearViewProjection_ : viewProjection_;
}

void CameraBase::WorldToView(const Vector3& point, Vector3& out) const { out = point.TransformAffine(view_); }

void CameraBase::ViewToWorld(const Vector3& point, Vector3& out) const { out = point.TransformAffine(world_); }

bool CameraBase::WorldToScreen(const Vector3& point, Vector2& screen, const Viewport& viewport) const {
    Vector3 viewPoint;
    WorldToView(point, viewPoint);
    return ViewToScreen(viewPoint, screen, viewport);
}

bool CameraBase::WorldToScreenOnTarget(const Vector3& point, Vector2& screen, uint8_t target) const {
    Vector3 viewPoint;
    WorldToView(point, viewPoint);
    return ViewToScreenOnTarget(viewPoint, screen, target);
}

// A point in the eye's plane has no image; it is reported like one behind the camera.
bool CameraBase::ViewToScreen(const Vector3& point, Vector2& screen, const Viewport& viewport) const {
    const float x = static_cast<float>(viewport.x);
    const float y = static_cast<float>(viewport.y);
    const float w = static_cast<float>(viewport.width);
    const float h = static_cast<float>(viewport.height);
    if (orthographic_) {
        screen.x = point.x * w / orthoWidth_ + w / 2.0f + x;
        screen.y = h / 2.0f - point.y * h / orthoHeight_ + y;
    } else {
        if (point.z == 0.0f) {
            return false;
        }
        const float m11 = projection_.m[1][1];
        screen.x = point.x * m11 * w / (2.0f * point.z * aspect_) + w / 2.0f + x;
        screen.y = h / 2.0f - point.y * m11 * h / (2.0f * point.z) + y;
    }
    if (point.z < 0.0f) {
        screen.x = -screen.x;
        screen.y = -screen.y;
        return false;
    }
    return true;
}

bool CameraBase::ViewToScreenOnTarget(const Vector3& point, Vector2& screen, uint8_t target) const {
    Viewport viewport;
    if (targets_ == nullptr || !targets_->GetTargetViewport(target, viewport)) {
        return false;
    }
    return ViewToScreen(point, screen, viewport);
}

bool CameraBase::ScreenToViewSegmentIn(const Vector2& screen, Vector3& nearPoint, Vector3& farPoint,
                                       const Viewport& viewport) const {
    const float x = static_cast<float>(viewport.x);
    const float y = static_cast<float>(viewport.y);
    const float w = static_cast<float>(viewport.width);
    const float h = static_cast<float>(viewport.height);
    if (orthographic_) {
        const float vx = (screen.x - x - w / 2.0f) * orthoWidth_ / w;
        const float vy = (y - screen.y + h / 2.0f) * orthoHeight_ / h;
        nearPoint = {vx, vy, near_};
        farPoint = {vx, vy, far_};
        return true;
    }
    const Vector3 direction = {(screen.x - x - w / 2.0f) * aspect_ * h / w, y - screen.y + h / 2.0f,
                               projection_.m[1][1] * h / 2.0f};
    // A direction along the planes meets neither of them.
    if (std::fabs(direction.z) >= kMinDistance) {
        nearPoint = direction * (near_ / direction.z);
        farPoint = direction * (far_ / direction.z);
    }
    return true;
}

bool CameraBase::ScreenToViewSegment(const Vector2& screen, Vector3& nearPoint, Vector3& farPoint,
                                     uint8_t target) const {
    Viewport viewport;
    if (targets_ == nullptr || !targets_->GetTargetViewport(target, viewport)) {
        return false;
    }
    return ScreenToViewSegmentIn(screen, nearPoint, farPoint, viewport);
}

bool CameraBase::ScreenToRay(const Vector2& screen, Ray& ray, uint8_t target) const {
    Vector3 nearPoint;
    Vector3 farPoint;
    if (!ScreenToViewSegment(screen, nearPoint, farPoint, target)) {
        return false;
    }
    Vector3 nearWorld;
    Vector3 farWorld;
    ViewToWorld(nearPoint, nearWorld);
    ViewToWorld(farPoint, farWorld);
    ray.origin = nearWorld;
    ray.direction = farWorld - nearWorld;
    return true;
}

void MakeStereoEyeCameras(const CameraBase& source, float separation, std::unique_ptr<CameraBase>& left,
                          std::unique_ptr<CameraBase>& right) {
    Vector3 translation;
    Matrix rotation;
    Vector3 scale;
    source.GetViewMatrix().Decompose(translation, rotation, scale);
    float nearZ = 0.0f;
    float farZ = 0.0f;
    source.GetNearFar(nearZ, farZ);
    const float shifts[2] = {-separation / 2.0f, separation / 2.0f};
    std::unique_ptr<CameraBase>* eyes[2] = {&left, &right};
    for (int i = 0; i < 2; ++i) {
        auto eye = std::make_unique<CameraBase>(source);
        Matrix view = rotation;
        view.DoScale(scale);
        view.SetTranslation({translation.x + shifts[i], translation.y, translation.z});
        eye->SetViewMatrix(view);
        eye->SetPerspective(source.GetFov(), source.GetAspect() / 2.0f, nearZ, farZ);
        *eyes[i] = std::move(eye);
    }
}

}  // namespace zubo::render
