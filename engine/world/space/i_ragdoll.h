#pragma once

#include <cstdint>

#include "engine/math3d/matrix4.h"
#include "engine/math3d/vector3.h"
#include "engine/world/space/i_space_object.h"

namespace zubo::utils {
class IXmlDoc;
}

namespace zubo::world {

// A skinned model's ragdoll: rigid bodies on its bones, joined as its "Physics" description says, made by
// the collision module and kept as the model's physics listener. The model and its scripts push, blow
// apart, pin and tune it through these operations; vectors and matrices are in the engine's frame.
// Outside a scene or without parts the operations that need the world do nothing. Main thread.
class IRagdoll : public ISpaceObject::IPhysicsListener {
public:
    // The parts a bone drives take their bones' placement again and wake.
    virtual void ResetToBones() = 0;
    // Pins the bone's part at a world transform, its turn held within the limits (radians, per axis).
    virtual void LockBone(uint16_t bone, const Matrix& world, const Vector3& angularLower,
                          const Vector3& angularUpper) = 0;
    // At a position, free to turn.
    virtual void LockBone(uint16_t bone, const Vector3& position) = 0;
    // The pin of that index goes; always false.
    virtual bool UnlockBone(int32_t pin) = 0;
    virtual void SetLockTransform(int32_t pin, const Matrix& world) = 0;
    // Scatters the parts along the velocity's direction, each turning.
    virtual void Kick(const Vector3& velocity) = 0;
    // Queued for the next physics step: every part within the radius is pushed away from the centre.
    virtual void Explode(const Vector3& centre, float radius, float force) = 0;
    // Each part's gravity becomes the world's times the factor.
    virtual void SetGravityScale(float factor) = 0;
    // The parts' mass-weighted centre; out is left as it is outside a scene or without parts.
    virtual void GetCenterOfMass(Vector3& out) = 0;
    // An impulse on the most joined part, whose new speed the others share.
    virtual void ApplyImpulse(const Vector3& impulse) = 0;
    // Every part's linear velocity, which the simulation then decays.
    virtual void ApplyLinearVelocity(const Vector3& velocity) = 0;
    // The part of the bone; 255 for none.
    virtual uint16_t GetPartIndex(uint32_t bone) const = 0;
    // A recording of the motion (seconds), its playback and its end.
    virtual void Record(float time) = 0;
    virtual void Rewind() = 0;
    virtual void StopRecorder() = 0;
    // Both dampings of every part.
    virtual void SetDamping(float linear, float angular) = 0;
    // The "ActiveSound" and the parts' "Sound" of the model's "PhysicsSound" section.
    virtual void LoadSounds(utils::IXmlDoc& section) = 0;

protected:
    ~IRagdoll() = default;
};

}  // namespace zubo::world
