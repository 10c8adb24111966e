#pragma once

#include <cstdint>
#include <vector>

#include "engine/math3d/matrix4.h"

namespace zubo::world {

class ICameraShake;

// Every camera-shake effect acting on one camera, and the shake result the camera's update rebuilds
// from all of them (AccumulateShakes). The effects are not owned. Main thread.
class CameraShakeController {
public:
    // A kind-4 shake supplies the camera's whole world matrix.
    static constexpr int32_t kOverrideMatrixMode = 4;

    CameraShakeController() { ResetShakeResult(); }
    CameraShakeController(const CameraShakeController&) = delete;
    CameraShakeController& operator=(const CameraShakeController&) = delete;

    // Appends the shake unless it is already in the list.
    void AddShake(ICameraShake* shake);
    // Erases the first entry of the shake and marks the list changed; a shake not in the list
    // changes nothing.
    void RemoveShake(ICameraShake* shake);
    // Detaches every shake, first to last, and frees the list. Run when the camera goes away.
    void ClearShakes();
    void ResetShakeResult();
    void SetOverrideMatrix(const float (&values)[16]);
    // Rebuilds the result from the defaults and every shake in list order.
    void AccumulateShakes();
    bool IsShakeNeutral() const;

    const std::vector<ICameraShake*>& GetShakes() const { return shakes; }

    // The shake result; the translation row takes the shakes' offsets.
    Matrix offsetMatrix;
    // The product of the shakes' zoom factors.
    float zoomFactor = 1.0f;
    // Negative while no kind-3 shake overrides.
    float overrideValue = -1.0f;
    Matrix overrideMatrix;
    int32_t mode = 0;
    // Set by every removal; the camera clears it once it has re-applied its view, so that a camera
    // that lost a shake becomes neutral again.
    bool listChanged = false;

private:
    std::vector<ICameraShake*> shakes;
};

}  // namespace zubo::world
