/*
 * Gives a camera shake controller a shake whose zoom, offset, kind, override value and matrix are
 * plain fields that a test may change at any time. Attach remembers the controller and adds the
 * shake to it; Detach undoes both.
 */
#pragma once

#include <cstdint>

#include "engine/world/space/camera_shake_controller.h"
#include "engine/world/sfx/i_camera_shake.h"

namespace zubo::world::testing {

// A camera-shake effect reduced to the values the controller reads; it detaches as the effect
// does and counts its detaches.
class RecordingShake final : public ICameraShake {
public:
    RecordingShake(float zoom, Vector3 offset, int32_t kind = 0) : zoom(zoom), offset(offset), kind(kind) {}

    void Attach(CameraShakeController& target) {
        controller = &target;
        target.AddShake(this);
    }
    float GetZoomFactor() const override { return zoom; }
    Vector3 GetOffset() const override { return offset; }
    int32_t GetShakeKind() const override { return kind; }
    float GetOverrideValue() const override { return overrideValue; }
    bool IsMatrixActive() const override { return matrixActive; }
    const Matrix& GetMatrix() const override { return matrix; }
    // The values go neutral, zoom 1 and no offset, before the controller is told, so it can't read
    // the old ones while removing. A second call still counts but finds no controller to leave.
    void Detach() override {
        ++detaches;
        zoom = 1.0f;
        offset = {0.0f, 0.0f, 0.0f};
        if (controller != nullptr)
            controller->RemoveShake(this);
        controller = nullptr;
    }

    float zoom;
    Vector3 offset;
    int32_t kind;
    float overrideValue = -1.0f;
    bool matrixActive = false;
    Matrix matrix;
    CameraShakeController* controller = nullptr;
    int detaches = 0;
};

}  // namespace zubo::world::testing
