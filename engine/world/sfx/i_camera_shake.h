#pragma once

#include <cstdint>

#include "engine/math3d/matrix4.h"
#include "engine/math3d/vector3.h"

namespace zubo::world {

// A camera-shake effect as the shake controller of the camera it acts on reads it. The effect is
// not owned by the controller: it attaches itself (AddShake) and leaves through Detach. Main thread.
class ICameraShake {
public:
    static constexpr int32_t kOverrideValueKind = 3;
    static constexpr int32_t kOverrideMatrixKind = 4;

    // 1.0 while idle.
    virtual float GetZoomFactor() const = 0;
    // Zero while idle.
    virtual Vector3 GetOffset() const = 0;
    virtual int32_t GetShakeKind() const = 0;
    // Read for kind 3 only; above 0 when it overrides.
    virtual float GetOverrideValue() const = 0;
    // Read for kind 4 only.
    virtual bool IsMatrixActive() const = 0;
    virtual const Matrix& GetMatrix() const = 0;
    // Resets the zoom factor to 1.0 and the offset to 0, calls RemoveShake on its camera's controller
    // and forgets the camera.
    virtual void Detach() = 0;

protected:
    ~ICameraShake() = default;
};

}  // namespace zubo::world
