#pragma once

#include "engine/math3d/matrix4.h"
#include "engine/math3d/vector3.h"
#include "engine/world/space/i_culling.h"

namespace zubo::world {

struct FogInfo;

// Culls what lies beyond the distance at which the fog hides everything: 5 / density for exponential
// fog (type 2), sqrt(5) / density for exponential squared (3), the end for linear fog (4); no distance
// for other types or an exponential density of 0.
class FogCulling final : public ICulling {
public:
    // From the camera's world matrix (forward its third row, position its fourth) and the fog.
    void Setup(const Matrix& cameraWorld, const FogInfo& fog);
    // The node's world box as a sphere: visible within its radius plus the cull distance.
    bool Cull(ISpaceObject* object) override;
    float GetCullDistance() const { return cullDistance; }

private:
    float cullDistance = 0.0f;
    Vector3 forward{0.0f, 0.0f, 1.0f};
    Vector3 position{0.0f, 0.0f, 0.0f};
};

}  // namespace zubo::world
