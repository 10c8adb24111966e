/*
 * Keeps a node's local placement and the world placement derived from it in step. Local is the
 * source: a setter writes it and calls SetTransformDirty, and a read of the world record goes
 * through UpdateWorld, which refreshes the parent first and then combines track sample, local
 * record and parent or binding. The world setters work backwards, solving for the local value that
 * gives the requested world one under the parent. World and inverse matrices are built on request
 * and cached behind flags that RecomputeWorld clears.
 */
#include <cmath>

#include "engine/world/interface/i_world_units.h"
#include "engine/world/space/space_node.h"

namespace zubo::world {
namespace {

using math3d::Matrix3;
using math3d::Transform;

Matrix3 AxisRotation(const Vector3& axis, float angle) {
    return Matrix3::FromMatrix4(Matrix::MakeRotationAxis(axis.Normalized(), angle));
}

float Product(const Vector3& v) { return v.x * v.y * v.z; }

// The matrix's inverse; a singular one is inverted through its record, whose zero scale factors stay
// zero, so the result is always finite.
Matrix InverseOf(const Matrix& matrix, const Transform& record) {
    Matrix inverse = matrix;
    if (!inverse.Inverse()) {
        Transform inverted = record;
        inverted.Invert();
        inverse = inverted.ToMatrix();
    }
    return inverse;
}

}  // namespace

// ---- World computation --------------------------------------------------------------------------

void SpaceNode::UpdateWorld() {
    if (!worldDirty)
        return;
    // A read after a write sees the write: a parent still waiting for the scene's flush is brought up to
    // date first, so a carried node read right after its carrier moved stands where the carrier now puts it.
    if (parent != nullptr)
        parent->UpdateWorld();
    RecomputeWorld();
    worldDirty = false;
    // The stamp skips 0 when it wraps, so a node that has just been updated does not carry 0.
    if (++worldStamp == 0)
        worldStamp = 1;
}

// Finds the placement to inherit, tried in order: bind target, then a bone or socket of the bound
// model, then the parent. A bind target that gives nothing yields a default record, whereas a
// missing bone or socket falls back to the parent. Callers check first that parent is not null,
// which the last line relies on.
Transform SpaceNode::GetParentTransform() {
    Transform placement;
    if (bindTarget != nullptr) {
        if (!bindTarget->GetBindTransform(bindTargetIndex, placement))
            placement = Transform();
        return placement;
    }
    if (bindModel != nullptr && bindIndex != kNoBinding) {
        Matrix matrix;
        const bool found = bindType == kBindToBone ? bindModel->GetBoneMatrix(bindIndex, matrix)
                                                   : bindModel->GetSocketMatrix(bindIndex, matrix);
        if (found) {
            placement.FromMatrix(matrix);
            return placement;
        }
    }
    return parent->GetWorldTransform();
}

void SpaceNode::RecomputeWorld() {
    world = local;
    if (track != nullptr) {
        // A track's sample places the node before its own record does.
        world = trackRecord;
        world *= local;
    }
    if (parent != nullptr) {
        world.PlaceIn(GetParentTransform(), inheritFlags & INHERIT_TRANSFORM);
    }
    InvalidateMatrices();
}

void SpaceNode::InvalidateMatrices() {
    worldMatrixValid = false;
    inverseWorldMatrixValid = false;
}

// ---- Local state --------------------------------------------------------------------------------

void SpaceNode::SetPosition(const Vector3& position) {
    local.translation = position;
    SetTransformDirty();
}

void SpaceNode::SetRotation(const Matrix3& rotation) {
    local.SetRotation(rotation);
    SetTransformDirty();
}

void SpaceNode::SetScale(const Vector3& scale) {
    local.scale = scale;
    SetTransformDirty();
}

void SpaceNode::SetTransform(const Transform& transform) {
    local = transform;
    SetTransformDirty();
}

void SpaceNode::SetLocalMatrix(const Matrix& matrix) {
    local.FromMatrix(matrix);
    SetTransformDirty();
}

bool SpaceNode::GetInverseLocalMatrix(Matrix& out) {
    out = InverseOf(local.ToMatrix(), local);
    if (parent == nullptr) {
        inverseWorldMatrix = out;
        inverseWorldMatrixValid = true;
    }
    return true;
}

// An odd number of negative factors mirrors: (-1, 1, 1) does, while (-1, -1, 1) amounts to a half
// turn.
bool SpaceNode::IsMirrored() const { return Product(local.scale) < 0.0f; }

// ---- World state --------------------------------------------------------------------------------

const Transform& SpaceNode::GetWorldTransform() {
    UpdateWorld();
    return world;
}

const Vector3& SpaceNode::GetWorldPosition() { return GetWorldTransform().translation; }

const Matrix3& SpaceNode::GetWorldRotation() { return GetWorldTransform().rotation; }

const Vector3& SpaceNode::GetWorldScale() { return GetWorldTransform().scale; }

bool SpaceNode::HasWorldScale() { return GetWorldTransform().HasScale(); }

bool SpaceNode::IsWorldMirrored() {
    if (Product(GetWorldTransform().scale) < 0.0f)
        return true;
    return parent != nullptr && Product(parent->world.scale) < 0.0f;
}

const Matrix& SpaceNode::GetWorldMatrix() {
    if (!worldMatrixValid) {
        UpdateWorld();
        worldMatrix = world.ToMatrix();
        worldMatrixValid = true;
    }
    return worldMatrix;
}

const Matrix& SpaceNode::GetInverseWorldMatrix() {
    if (!inverseWorldMatrixValid) {
        // GetWorldMatrix may refresh world; the record goes by reference, so InverseOf reads it
        // after that, whatever the order of the arguments.
        inverseWorldMatrix = InverseOf(GetWorldMatrix(), world);
        inverseWorldMatrixValid = true;
    }
    return inverseWorldMatrix;
}

void SpaceNode::SetWorldPosition(const Vector3& position) {
    const bool relative = parent != nullptr && (inheritFlags & INHERIT_TRANSLATION) != 0;
    // With an unrotated, unscaled parent at x 10, a world x of 12 is stored as local x 2.
    local.translation = relative ? parent->WorldToLocal(position) : position;
    world.translation = position;
    SetTransformDirty();
}

void SpaceNode::SetWorldRotation(const Matrix3& rotation) {
    const bool relative = parent != nullptr && (inheritFlags & INHERIT_ROTATION) != 0;
    // The transpose of a rotation is its inverse, so local times the parent's rotation gives back
    // the requested one.
    local.SetRotation(relative ? rotation * parent->GetWorldRotation().Transposed() : rotation);
    world.SetRotation(rotation);
    SetTransformDirty();
}

void SpaceNode::SetWorldScale(const Vector3& scale) {
    if (parent != nullptr && (inheritFlags & INHERIT_SCALE) != 0) {
        const Vector3& parentScale = parent->GetWorldScale();
        // A factor over a zero parent factor keeps the local one it had.
        for (int i = 0; i < 3; ++i) {
            // 6 under a parent factor of 2 stores 3; 6 / 0 is infinite and 0 / 0 is not a number,
            // and both are skipped.
            const float factor = scale[i] / parentScale[i];
            if (std::isfinite(factor))
                local.scale[i] = factor;
        }
    } else {
        local.scale = scale;
    }
    world.scale = scale;
    SetTransformDirty();
}

void SpaceNode::SetWorldTransform(const Transform& transform) {
    local = transform;
    if (parent != nullptr && (inheritFlags & INHERIT_TRANSLATION) != 0)
        local.MakeRelative(parent->GetWorldTransform());
    world = transform;
    SetTransformDirty();
}

void SpaceNode::SetWorldMatrix(const Matrix& matrix) {
    if (parent != nullptr && (inheritFlags & INHERIT_SCALE) != 0) {
        // Taken through GetParentTransform and not from the parent's world record, so a bone or
        // socket binding is undone as well.
        Transform inverseParent = GetParentTransform();
        inverseParent.Invert();
        local.FromMatrix(matrix * inverseParent.ToMatrix());
    } else {
        local.FromMatrix(matrix);
    }
    world.FromMatrix(matrix);
    SetTransformDirty();
    // Kept as given (a skewed parent's child has no record that rebuilds it) until the next flush.
    worldMatrix = matrix;
    // Lets GetWorldMatrix return the given matrix without an update; RecomputeWorld later clears
    // the flag.
    worldMatrixValid = true;
}

void SpaceNode::SetPlacement(const Vector3& position, const Vector3& forward, const Vector3& up) {
    world.translation = position;
    world.SetRotation(Matrix3::FromMatrix4(Matrix::FromDirectionAndUp(forward, up)));
    // Scale is not an argument: whatever world scale the record held goes into local with the new
    // position and rotation.
    local = world;
    if (parent != nullptr && (inheritFlags & INHERIT_TRANSFORM) != 0)
        local.MakeRelative(parent->GetWorldTransform());
    InvalidateMatrices();
    SetTransformDirty();
}

// ---- Relative motion ----------------------------------------------------------------------------

void SpaceNode::Slide(const Vector3& delta) {
    // Rows of the rotation are the node's own axes seen from its parent, and each step is
    // stretched by the node's scale: delta.x 3 at scale.x 2 moves it 6 along its x axis.
    const Matrix3& r = local.rotation;
    local.translation += r.GetRow(0) * (delta.x * local.scale.x) + r.GetRow(1) * (delta.y * local.scale.y) +
                         r.GetRow(2) * (delta.z * local.scale.z);
    SetTransformDirty();
}

void SpaceNode::RotateAxis(const Vector3& axis, float angle) {
    // The turn is applied after the present rotation, so the axis is read in the parent's space;
    // RotateX, RotateY and RotateZ therefore pass rows of the rotation to turn about the node's
    // own axes.
    local.SetRotation(local.rotation * AxisRotation(axis, angle));
    SetTransformDirty();
}

void SpaceNode::RotateX(float angle) { RotateAxis(local.rotation.GetRow(0), angle); }

void SpaceNode::RotateY(float angle) { RotateAxis(local.rotation.GetRow(1), angle); }

void SpaceNode::RotateZ(float angle) { RotateAxis(local.rotation.GetRow(2), angle); }

void SpaceNode::RotateAroundRay(const Vector3& origin, const Vector3& direction, float angle) {
    // A zero direction has no axis to normalise, so the node is left untouched and is not marked
    // dirty.
    if (direction.IsZero())
        return;
    const Matrix3 turn = AxisRotation(direction, angle);
    // The ray's origin is shifted to zero for the turn and back: x 3 about an upright ray at x 1,
    // turned by half a circle, goes to 2, -2, then -1.
    local.translation = (local.translation - origin) * turn + origin;
    local.SetRotation(local.rotation * turn);
    SetTransformDirty();
}

void SpaceNode::RotateAroundRayInWorld(const Vector3& origin, const Vector3& direction, float angle) {
    if (parent == nullptr || (inheritFlags & INHERIT_SCALE) == 0) {
        RotateAroundRay(origin, direction, angle);
        return;
    }
    // The direction as a direction: through two far points its digits, or all of it, would be lost.
    RotateAroundRay(parent->WorldToLocal(origin), direction.TransformNormal(parent->GetInverseWorldMatrix()), angle);
}

// ---- Point conversion ---------------------------------------------------------------------------

Vector3 SpaceNode::LocalToWorld(const Vector3& point) { return point * GetWorldMatrix(); }

Vector3 SpaceNode::WorldToLocal(const Vector3& point) { return point * GetInverseWorldMatrix(); }

// Uses the local record only: a playing track's sample, which the world record includes, is left
// out here.
Vector3 SpaceNode::LocalToParent(const Vector3& point) const { return local.Apply(point); }

Vector3 SpaceNode::ParentToLocal(const Vector3& point) const {
    Transform inverse = local;
    inverse.Invert();
    return inverse.Apply(point);
}

}  // namespace zubo::world
