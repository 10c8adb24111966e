#pragma once

#include <memory>

#include "engine/render/depth_range.h"
#include "engine/render/i_camera_base.h"

namespace zubo::render {

class ITargetViewports;

class CameraBase : public ICameraBase {
public:
    // Targets may be null: the operations on target ids then find none.
    explicit CameraBase(DepthRange depthRange, const ITargetViewports* targets = nullptr);

    void SetPerspective(float fovDegrees, float aspect, float nearZ, float farZ) override;
    void SetOrthographic(float width, float height, float nearZ, float farZ) override;
    void SetAspect(float aspect) override;
    float GetAspect() const override { return aspect_; }
    void GetNearFar(float& nearZ, float& farZ) const override;
    void SetNearFar(float nearZ, float farZ) override;
    float GetFov() const override { return fovDegrees_; }
    void SetProjectionMatrix(const Matrix& projection) override;
    const Matrix& GetProjection(bool linearDepth) const override;
    void SetViewMatrix(const Matrix& view) override;
    const Matrix& GetViewMatrix() const override { return view_; }
    void SetWorldMatrix(const Matrix& world) override;
    const Matrix& GetWorldMatrix() const override { return world_; }
    void SetViewOffset(const Matrix& offset) override;
    void SetZoom(float factor) override;
    const Matrix& GetEffectiveWorld() override;
    const Matrix& GetEffectiveProjection(bool linearDepth) override;
    void InvalidateFrustum() override { frustumValid_ = false; }
    const math3d::Frustum& GetFrustum() override;
    bool IsOrthographic() const override { return orthographic_; }
    void WorldToView(const Vector3& point, Vector3& out) const override;
    void ViewToWorld(const Vector3& point, Vector3& out) const override;
    bool WorldToScreen(const Vector3& point, Vector2& screen, const Viewport& viewport) const override;
    bool WorldToScreenOnTarget(const Vector3& point, Vector2& screen, uint8_t target) const override;
    bool ScreenToRay(const Vector2& screen, Ray& ray, uint8_t target) const override;
    bool ViewToScreen(const Vector3& point, Vector2& screen, const Viewport& viewport) const override;
    bool ViewToScreenOnTarget(const Vector3& point, Vector2& screen, uint8_t target) const override;
    bool ScreenToViewSegment(const Vector2& screen, Vector3& nearPoint, Vector3& farPoint,
                             uint8_t target) const override;
    const Matrix& GetViewProjection(bool linearDepth) const override;
    const Matrix& GetCachedMatrix(bool linearDepth) override;
    const Matrix& GetEffectiveView() override;
    float GetExtraParam() const override { return extraParam_; }
    void SetExtraParam(float value) override { extraParam_ = value; }

    DepthRange GetDepthRange() const { return depthRange_; }

    // The projections by their formulas, in the given depth range.
    static Matrix MakePerspective(float fovDegrees, float aspect, float nearZ, float farZ, DepthRange range);
    static Matrix MakeOrthographic(float width, float height, float nearZ, float farZ, DepthRange range);
    // The projection that writes view depth linearly, from a perspective one.
    static Matrix MakeLinearDepth(const Matrix& perspective, DepthRange range);

private:
    void RebuildProjection();
    void UpdateProducts();
    void BuildFrustum();
    void UpdateEffective();
    bool ScreenToViewSegmentIn(const Vector2& screen, Vector3& nearPoint, Vector3& farPoint,
                               const Viewport& viewport) const;

    const DepthRange depthRange_;
    const ITargetViewports* const targets_;
    bool orthographic_ = false;
    bool frustumValid_ = false;
    bool dirty_ = true;
    Matrix view_;
    Matrix world_;
    Matrix projection_;
    Matrix viewProjection_;
    Matrix linearProjection_;
    Matrix viewOffset_;
    Matrix effectiveWorld_;
    Matrix zoomedProjection_;
    Matrix effectiveViewProjection_;
    Matrix effectiveView_;
    Matrix zoomedLinearProjection_;
    Matrix linearViewProjection_;
    Matrix effectiveLinearViewProjection_;
    float zoom_ = 1.0f;
    float extraParam_ = -1.0f;
    float orthoWidth_ = 2.0f;
    float orthoHeight_ = 2.0f;
    float fovDegrees_ = 60.0f;
    float aspect_ = 1.0f;
    float near_ = 1.0f;
    float far_ = 10000.0f;
    math3d::Frustum frustum_;
};

// Two copies of the source, moved apart by the eye separation along the view's x axis, each with
// half the source's aspect.
void MakeStereoEyeCameras(const CameraBase& source, float separation, std::unique_ptr<CameraBase>& left,
                          std::unique_ptr<CameraBase>& right);

}  // namespace zubo::render
