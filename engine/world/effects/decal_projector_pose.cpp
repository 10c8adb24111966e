/*
 * Turns a decal box's world matrix into a projector's view and extents.
 */
#include "engine/world/effects/decal_projector_pose.h"

namespace zubo::world {

DecalProjectorPose AlignDecalProjector(const Matrix& world) {
    const Vector3 top = Vector3(0.0f, 0.5f, 0.0f).TransformAffine(world);
    Vector3 translation;
    Vector3 scale;
    Matrix rotation;
    world.Decompose(translation, rotation, scale);
    Matrix look = Matrix::FromDirectionAndUp(-rotation.GetRow(1), rotation.GetRow(2));
    look.SetTranslation(top);
    // Until here the matrix places the projector in the world; a view maps the other way, from
    // world to projector.
    look.Inverse();
    DecalProjectorPose pose;
    pose.view = look;
    pose.width = scale.x;
    pose.height = scale.z;
    pose.nearZ = 1.0f;
    pose.farZ = scale.y;
    return pose;
}

}  // namespace zubo::world
