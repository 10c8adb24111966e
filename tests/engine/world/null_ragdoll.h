/*
 * Fills in the whole ragdoll interface with empty bodies, so that a double overrides just the
 * calls its test watches. The enabled flag is the one piece of state, and entering or leaving a
 * scene does not touch it.
 */
#pragma once

#include "engine/world/space/i_ragdoll.h"

namespace zubo::world::testing {

// A ragdoll that does nothing and is in no world; doubles derive from it. Its owner releases it.
class NullRagdoll : public IRagdoll {
public:
    // Virtual so that the delete in Release also runs a derived double's destructor. Such a double
    // must therefore be made with new.
    virtual ~NullRagdoll() = default;

    void Release() override { delete this; }
    void OnEnterScene(INodeScene*) override {}
    void OnLeaveScene(INodeScene*) override {}
    void SetEnabled(bool on) override { enabled = on; }
    bool IsEnabled() const override { return enabled; }
    // The box is left unwritten, so a caller sees what it passed in.
    void GetBoundingBox(math3d::BoundingBox&) const override {}
    void ResetToBones() override {}
    void LockBone(uint16_t, const Matrix&, const Vector3&, const Vector3&) override {}
    void LockBone(uint16_t, const Vector3&) override {}
    bool UnlockBone(int32_t) override { return false; }
    void SetLockTransform(int32_t, const Matrix&) override {}
    void Kick(const Vector3&) override {}
    void Explode(const Vector3&, float, float) override {}
    void SetGravityScale(float) override {}
    void GetCenterOfMass(Vector3&) override {}
    void ApplyImpulse(const Vector3&) override {}
    void ApplyLinearVelocity(const Vector3&) override {}
    // The same 255 for whatever index is asked.
    uint16_t GetPartIndex(uint32_t) const override { return 255; }
    void Record(float) override {}
    void Rewind() override {}
    void StopRecorder() override {}
    void SetDamping(float, float) override {}
    void LoadSounds(utils::IXmlDoc&) override {}

protected:
    bool enabled = false;
};

}  // namespace zubo::world::testing
