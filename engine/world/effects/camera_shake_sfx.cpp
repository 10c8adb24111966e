/*
 * Works out, for the current moment of an effect's life, the values a camera reads from it.
 * Activating or restarting puts the effect on the camera's shake list; on each frame the base
 * class moves the clock and Shake then computes the values for the shake type. Running out of
 * time, deactivation, shutdown and leaving the scene all pass through Detach, which takes the
 * effect off the list and makes offset and scale neutral again. The motion track is held here from
 * LoadTrack until ReleaseTrack.
 */
#include "engine/world/effects/camera_shake_sfx.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/world/effects/fx_group.h"
#include "engine/world/effects/i_sfx_scene.h"
#include "engine/world/effects/sfx_track_link.h"
#include "engine/world/effects/world_controller.h"
#include "engine/world/sfx/i_track.h"
#include "engine/world/sfx/sfx_camera_sound_data.h"
#include "engine/world/sfx/track_factory.h"
#include "engine/world/space/camera_shake_controller.h"
#include "engine/world/space/i_space_node.h"

namespace zubo::world {
namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

float Fraction(float x) { return x - std::floor(x); }

}  // namespace

bool CameraShakeSfx::InitFromData(const SfxBaseData* data, uint32_t flags) {
    if (!SfxBase::InitFromData(data, flags))
        return false;
    const auto& shake = static_cast<const CameraShakeSfxData&>(*data);
    moveDirection = shake.moveDirection;
    shakeType = shake.shakeType;
    duration = shakeType == kLockDistance ? shake.fxLifeSpan : shake.moveDuration;
    dist = shake.dist;
    frequency = shake.frequency;
    moveSpace = shake.moveSpace;
    attenuated = shake.isAttenuated;
    attenuation = shake.attenuation;
    atteType = shake.atteType;
    customAtte = shake.customAtte;
    trackName = shake.trackName;
    fovScaleCurve = shake.fovScale;
    lockDist = shake.lockDist;
    activate = shake.activate;
    // Shake divides by the duration, so zero is refused.
    if (duration == 0.0f)
        return false;
    lastUpdateTime = 0.0f;
    lifeSpan = duration;
    offset = {};
    fovScale = 1.0f;
    trackCamera.SetIdentity();
    camera = nullptr;
    LoadTrack();
    return true;
}

void CameraShakeSfx::LoadTrack() {
    if (track != nullptr || trackName.empty() || (shakeType != kTrackOffset && shakeType != kTrackCamera))
        return;
    track = TrackFactory::Instance().CreateTrack(trackName.c_str());
    if (track == nullptr)
        return;
    // Paused and unlooped, because the effect sets the track's time itself while it shakes.
    track->Pause();
    track->SetLoop(false);
}

void CameraShakeSfx::ReleaseTrack() {
    if (track != nullptr)
        track->Release();
    track = nullptr;
}

void CameraShakeSfx::SetActive(bool on) {
    ControlSfxBase::SetActive(on);
    if (!on) {
        StopShaking();
        return;
    }
    // ReleaseResources may have dropped the track, so it is fetched again before the shake starts;
    // LoadTrack does nothing while one is held.
    if (ISpaceNode* node = GroupNode(); node != nullptr && node->GetScene() != nullptr)
        LoadTrack();
    StartShaking();
}

void CameraShakeSfx::Restart() {
    ControlSfxBase::Restart();
    StopShaking();
    StartShaking();
    // The camera's axis is taken once per restart, so a track camera in camera space keeps that
    // heading while the camera itself turns.
    math3d::Matrix3 rotation;
    if (ISfxSceneServices* services = GetSceneServices(); services != nullptr && services->GetCameraRotation(rotation))
        savedCameraAxis = rotation.GetRow(0);
}

void CameraShakeSfx::Shutdown(bool directly) {
    // The camera was given a plain pointer to this effect, so the effect leaves the list before
    // the rest is torn down.
    StopShaking();
    ReleaseTrack();
    ControlSfxBase::Shutdown(directly);
}

void CameraShakeSfx::ReleaseResources() {
    StopShaking();
    ReleaseTrack();
}

void CameraShakeSfx::OnLeaveScene(INodeScene* scene) {
    // Leaves the camera but keeps shaking set, unlike StopShaking; only StartShaking joins a
    // camera again.
    Detach();
    ControlSfxBase::OnLeaveScene(scene);
}

void CameraShakeSfx::SetShakeDuration(float seconds) {
    duration = seconds;
    lifeSpan = seconds;
}

uint32_t CameraShakeSfx::GetMemSize() const {
    const size_t keys = activate.GetKeyCount() + dist.GetKeyCount() + customAtte.GetKeyCount() +
                        fovScaleCurve.GetKeyCount() + lockDist.GetKeyCount();
    return SfxBase::GetMemSize() + 576 + static_cast<uint32_t>(trackName.capacity() + 8 * keys);
}

ISpaceNode* CameraShakeSfx::GroupNode() const {
    return group != nullptr && group->GetSpaceNode() != nullptr ? group->GetSpaceNode() : GetSpaceNode();
}

void CameraShakeSfx::StartShaking() {
    ISfxHostModel* owner = FindHostModel();
    // Without a host model the effect shakes; a host can forbid it through its scene flag.
    shaking = owner == nullptr || (owner->GetSceneFlag() & kDisableShakeSceneFlag) == 0;
    fovScale = 1.0f;
    offset = {};
    Detach();
    if (!shaking)
        return;
    ISfxSceneServices* services = GetSceneServices();
    camera = services != nullptr ? services->GetCameraShakes() : nullptr;
    if (camera != nullptr)
        camera->AddShake(this);
}

void CameraShakeSfx::StopShaking() {
    shaking = false;
    Detach();
}

void CameraShakeSfx::Detach() {
    fovScale = 1.0f;
    offset = {};
    if (camera != nullptr)
        camera->RemoveShake(this);
    camera = nullptr;
}

void CameraShakeSfx::UpdateFrame() {
    ControlSfxBase::UpdateFrame();
    if (shaking)
        Shake(curTime);
    lastUpdateTime = curTime;
}

Vector3 CameraShakeSfx::EffectPosition() const {
    // The member's placement in its group, which the group's step brings up to date.
    if (const SfxTrackLink* link = GetTrackLink())
        return link->GetWorld().translation;
    ISpaceNode* node = GroupNode();
    return node != nullptr ? node->GetWorldPosition() : Vector3{};
}

float CameraShakeSfx::Attenuation() {
    if (!attenuated)
        return 1.0f;
    WorldController& controller = WorldController::Instance();
    const float workDistance = controller.GetSfxShakeWorkDist();
    // No working distance is no reach at all, not a division by it.
    if (!(workDistance > 0.0f))
        return 0.0f;
    Vector3 listener;
    controller.GetSfxShakeRecvPos(listener.x, listener.y, listener.z);
    const float d = (EffectPosition() - listener).Length();
    if (d > workDistance)
        return 0.0f;
    // With factors 1, 0.1 and 0 and a distance of 10 the sum is 2, which halves the shake. A sum
    // of zero or less leaves it at full strength.
    if (atteType == 0) {
        const float sum = attenuation.x + attenuation.y * d + attenuation.z * d * d;
        return sum > 0.0f ? 1.0f / sum : 1.0f;
    }
    if (customAtte.GetKeyCount() == 0)
        return 1.0f;
    // The curve is read by the share of the working distance: 5 out of 20 reads it at 0.25.
    return customAtte.Evaluate(std::clamp(d / workDistance, 0.0f, 1.0f));
}

void CameraShakeSfx::ShakeTrackCamera(float fraction) {
    matrixActive = activate.Evaluate(fraction);
    if (!matrixActive || track == nullptr)
        return;
    // The track runs at its own speed, in milliseconds, and holds its end, whereas the track
    // offset in Shake is stretched to the effect's duration.
    track->Update(std::min(curTime * 1000.0f, track->GetDuration()));
    Matrix trackMatrix;
    track->GetTransform(trackMatrix, false);
    ISpaceNode* node = GroupNode();
    Vector3 forward = moveSpace == kCameraSpace ? savedCameraAxis
                      : node != nullptr         ? node->GetWorldRotation().GetRow(0)
                                                : Vector3{1.0f, 0.0f, 0.0f};
    // Only the heading is kept, so a pitched node or camera does not tilt the track's motion.
    forward.y = 0.0f;
    Matrix look = Matrix::FromDirectionAndUp(forward, {0.0f, 1.0f, 0.0f});
    if (node != nullptr)
        look.SetTranslation(node->GetWorldPosition());
    // The track's own motion applies first, then the turn to the heading and the move to the node.
    trackCamera = trackMatrix * look;
}

void CameraShakeSfx::Shake(float time) {
    // An endless effect gets past this test beyond its duration, so the curves can then be read
    // above 1.
    if ((time <= 0.0f || time >= duration) && !endless) {
        StopShaking();
        return;
    }
    const float u = lifeSpan > 0.0f ? time / lifeSpan : 0.0f;
    if (fovScaleCurve.GetKeyCount() != 0)
        fovScale = fovScaleCurve.Evaluate(u);
    switch (shakeType) {
        case kLockDistance:
            lockDistance = lockDist.Evaluate(u);
            break;
        case kTrackOffset:
            if (track != nullptr) {
                // Spreads the whole track over the duration: a track of 1000 and a duration of 2
                // put time 0.5 at 250.
                track->Update(track->GetDuration() / duration * time);
                Matrix placed;
                track->GetTransform(placed, false);
                offset = placed.GetTranslation();
            }
            break;
        case kTrackCamera:
            ShakeTrackCamera(u);
            break;
        default: {
            const float amplitude = dist.Evaluate(u) * shakePercent * Attenuation();
            // Frequency counts cycles over the whole duration, not per second: duration 2 and
            // frequency 10 give a period of 0.2.
            const float period = duration / frequency;
            if (shakeType == kSine) {
                // The added quarter turn starts the sine at its peak instead of at zero.
                offset = moveDirection * (amplitude * std::sin(kTwoPi * time / period + kTwoPi / 4.0f));
            } else {
                // The axes run at rates 1, 1.1 and 0.9, so they drift apart and meet at their
                // starting phase again after ten periods.
                const float x = time / period;
                offset = Vector3{std::sin(kTwoPi * Fraction(x)), std::sin(kTwoPi * Fraction(1.1f * x)),
                                 std::sin(kTwoPi * Fraction(0.9f * x))} *
                         amplitude;
            }
            break;
        }
    }
    // The offset was either built afresh above or is still zero, so turning it in place does not
    // add up from frame to frame.
    math3d::Matrix3 rotation;
    if (moveSpace == kCameraSpace && camera != nullptr) {
        if (ISfxSceneServices* services = GetSceneServices();
            services != nullptr && services->GetCameraRotation(rotation))
            offset = offset * rotation;
    } else if (moveSpace == kGroupSpace) {
        if (ISpaceNode* node = GroupNode())
            offset = offset * node->GetWorldRotation();
    }
}

}  // namespace zubo::world
