#pragma once

#include <string>

#include "engine/math3d/matrix4.h"
#include "engine/world/effects/control_sfx_base.h"
#include "engine/world/sfx/i_camera_shake.h"
#include "engine/world/sfx/key_curve.h"

namespace zubo::world {

class CameraShakeController;
class CameraShakeSfxData;
class ITrack;

// Moves the scene's active camera while it runs (kind 19): a sine or pseudo-random offset along a
// direction, an offset or a whole camera matrix from a motion track, a field-of-view scale or a lock
// distance, shaped by curves over the effect's life and, when attenuated, by the distance from the
// effect to the world controller's shake listener. It joins the active camera's shake list while it
// shakes; the camera combines the list each frame. Main thread.
class CameraShakeSfx final : public ControlSfxBase, public ICameraShake {
public:
    static constexpr int32_t kDisableShakeSceneFlag = 0x100000;
    enum ShakeType : uint32_t { kSine = 1, kTrackOffset = 2, kLockDistance = 3, kTrackCamera = 4 };
    enum MoveSpace : uint32_t { kWorldSpace = 0, kCameraSpace = 1, kGroupSpace = 2 };

    CameraShakeSfx() : ControlSfxBase(19) {}

    // False for a duration of 0.
    bool InitFromData(const SfxBaseData* data, uint32_t flags) override;
    void SetActive(bool on) override;
    void Restart() override;
    // Stops shaking and gives the track back, then shuts down.
    void Shutdown(bool directly) override;
    void ReleaseResources() override;
    void OnLeaveScene(INodeScene* scene) override;
    void UpdateFrame() override;
    void SetShakePercent(float percent) override { shakePercent = percent; }
    // The life span follows the duration.
    void SetShakeDuration(float seconds) override;
    void SetShakeFrequence(float value) override { frequency = value; }
    uint32_t GetMemSize() const override;

    // What the camera reads.
    float GetZoomFactor() const override { return fovScale; }
    Vector3 GetOffset() const override { return offset; }
    int32_t GetShakeKind() const override { return static_cast<int32_t>(shakeType); }
    float GetOverrideValue() const override { return lockDistance; }
    bool IsMatrixActive() const override { return matrixActive; }
    const Matrix& GetMatrix() const override { return trackCamera; }
    void Detach() override;

    bool IsShaking() const { return shaking; }
    float GetDuration() const { return duration; }

private:
    ~CameraShakeSfx() override = default;

    void StartShaking();
    void StopShaking();
    void ReleaseTrack();
    void LoadTrack();
    void Shake(float time);
    float Attenuation();
    void ShakeTrackCamera(float fraction);
    Vector3 EffectPosition() const;
    ISpaceNode* GroupNode() const;

    Vector3 moveDirection;
    std::string trackName;
    ITrack* track = nullptr;
    math3d::BoolCurve activate;
    math3d::Curve dist;
    math3d::Curve customAtte;
    math3d::Curve fovScaleCurve;
    math3d::Curve lockDist;
    float duration = 0.0f;
    float frequency = 1.0f;
    uint32_t shakeType = kSine;
    uint32_t moveSpace = kWorldSpace;
    bool shaking = false;
    bool attenuated = false;
    Vector3 attenuation;
    uint32_t atteType = 0;
    float shakePercent = 1.0f;
    float fovScale = 1.0f;
    Vector3 offset;
    Matrix trackCamera;
    bool matrixActive = false;
    float lockDistance = -1.0f;
    Vector3 savedCameraAxis;
    CameraShakeController* camera = nullptr;
    float lastUpdateTime = 0.0f;
};

}  // namespace zubo::world
