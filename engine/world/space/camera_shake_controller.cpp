/*
 * Folds the registered camera shakes into one result: an offset matrix, a zoom factor and an
 * optional override. AccumulateShakes rebuilds it from the neutral state on every call, and
 * IsShakeNeutral then tells whether it affects the view. The shakes are held as plain pointers and
 * never deleted here.
 */
#include "engine/world/space/camera_shake_controller.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/world/sfx/i_camera_shake.h"

namespace zubo::world {
namespace {

constexpr float kTolerance = 0.0001f;

}  // namespace

void CameraShakeController::AddShake(ICameraShake* shake) {
    if (std::find(shakes.begin(), shakes.end(), shake) == shakes.end())
        shakes.push_back(shake);
}

void CameraShakeController::RemoveShake(ICameraShake* shake) {
    auto found = std::find(shakes.begin(), shakes.end(), shake);
    if (found == shakes.end())
        return;
    shakes.erase(found);
    // Makes the next neutral check fail, so the camera re-applies its view once without the
    // removed shake.
    listChanged = true;
}

void CameraShakeController::ClearShakes() {
    // Detach may remove the shake from this list, so the loop takes the front again each time
    // instead of iterating.
    while (!shakes.empty()) {
        ICameraShake* first = shakes.front();
        first->Detach();
        // A shake whose detach did not reach this controller would hold the loop forever.
        if (!shakes.empty() && shakes.front() == first)
            RemoveShake(first);
    }
    std::vector<ICameraShake*>().swap(shakes);
}

void CameraShakeController::ResetShakeResult() {
    offsetMatrix.SetIdentity();
    zoomFactor = 1.0f;
    overrideValue = -1.0f;
    overrideMatrix.SetIdentity();
    mode = 0;
}

void CameraShakeController::SetOverrideMatrix(const float (&values)[16]) {
    std::memcpy(overrideMatrix.m, values, sizeof(values));
}

void CameraShakeController::AccumulateShakes() {
    ResetShakeResult();
    for (ICameraShake* shake : shakes) {
        // Zooms multiply and offsets stack, while for each kind of override the last active shake
        // in the list wins: zooms 1.1 and 0.5 give 0.55.
        zoomFactor *= shake->GetZoomFactor();
        offsetMatrix.DoTranslate(shake->GetOffset());
        switch (shake->GetShakeKind()) {
            case ICameraShake::kOverrideValueKind:
                if (shake->GetOverrideValue() > 0.0f)
                    overrideValue = shake->GetOverrideValue();
                break;
            case ICameraShake::kOverrideMatrixKind:
                if (shake->IsMatrixActive()) {
                    mode = kOverrideMatrixMode;
                    overrideMatrix = shake->GetMatrix();
                }
                break;
            default:
                break;
        }
    }
}

bool CameraShakeController::IsShakeNeutral() const {
    // An active override counts as an effect whatever it holds; overrideValue rests at -1. A zoom
    // of 1.00005 is still neutral, 1.001 is not.
    if (std::fabs(zoomFactor - 1.0f) >= kTolerance || overrideValue >= 0.0f || listChanged ||
        mode == kOverrideMatrixMode)
        return false;
    const Matrix identity;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            if (std::fabs(offsetMatrix.m[row][column] - identity.m[row][column]) >= kTolerance)
                return false;
    return true;
}

}  // namespace zubo::world
