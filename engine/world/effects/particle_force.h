#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math3d/vector3.h"
#include "engine/world/effects/sfx_base.h"
#include "engine/world/sfx/key_curve.h"

namespace zubo::world {

class Emitter;

// One force's push for one frame, taken on the main thread so that an emitter updating on a worker
// thread reads no effect state.
struct ForcePush {
    enum Kind : uint8_t { kMagnet, kVortex };

    Kind kind = kMagnet;
    // In the frame the emitter keeps its particles in.
    Vector3 position;
    float strength = 0.0f;
    float radial = 0.0f;
    // 0 no fall-off, 1 linear, 2 quadratic over the range.
    uint32_t rangeType = 0;
    float range = 0.0f;

    // The velocity a particle at the point gains this frame: added once a step, not scaled by the
    // step's length, as effect files are tuned to it.
    Vector3 VelocityChange(const Vector3& particle) const;
};

// A drawn-nothing effect that pushes the particles of the emitters its description names, members of
// the same group, while it is active. Main thread.
class ParticleForceBase : public SfxBase {
public:
    bool InitFromData(const SfxBaseData* data, uint32_t flags) override;
    // The group's members exist now.
    void OnGroupInitialized() override { LinkEmitters(); }
    // Joins the force list of every named emitter that does not emit in its local space.
    void LinkEmitters();
    // Joins one emitter's list, once; false for an emitter in its local space.
    bool Link(Emitter& emitter);
    void UpdateFrame() override;
    // Leaves the emitters' lists.
    void ReleaseResources() override;
    uint32_t GetMemSize() const override;
    // False while the force is not active or the emitter keeps its particles in its local space.
    bool MakePush(const Emitter& emitter, ForcePush& out) const;
    // The emitter goes: the force forgets it.
    void ForgetEmitter(const Emitter* emitter);

    const std::vector<std::string>& GetEmitterNames() const { return emitterNames; }
    size_t GetLinkedCount() const { return linked.size(); }

protected:
    explicit ParticleForceBase(int32_t kind) : SfxBase(kind) {}
    ~ParticleForceBase() override = default;

    // The curves at the effect's life fraction.
    virtual void EvaluateStrength(float fraction) = 0;
    virtual void FillPush(ForcePush& out) const = 0;

    uint32_t rangeType = 0;
    float range = 1000.0f;

private:
    void Unlink();

    std::vector<std::string> emitterNames;
    std::vector<Emitter*> linked;
};

// Pulls particles towards its position (kind 22).
class ParticleForceMagnet final : public ParticleForceBase {
public:
    ParticleForceMagnet() : ParticleForceBase(22) {}
    bool InitFromData(const SfxBaseData* data, uint32_t flags) override;
    uint32_t GetMemSize() const override;
    float GetStrength() const { return strength; }

private:
    ~ParticleForceMagnet() override = default;
    void EvaluateStrength(float fraction) override { strength = strengthCurve.Evaluate(fraction); }
    void FillPush(ForcePush& out) const override;

    math3d::Curve strengthCurve;
    float strength = 0.0f;
};

// Turns particles about its vertical axis and pushes them along the horizontal radius (kind 23).
class ParticleForceVortex final : public ParticleForceBase {
public:
    ParticleForceVortex() : ParticleForceBase(23) {}
    bool InitFromData(const SfxBaseData* data, uint32_t flags) override;
    uint32_t GetMemSize() const override;
    float GetVortex() const { return vortex; }
    float GetRadial() const { return radial; }

private:
    ~ParticleForceVortex() override = default;
    void EvaluateStrength(float fraction) override;
    void FillPush(ForcePush& out) const override;

    math3d::Curve vortexCurve;
    math3d::Curve radialCurve;
    float vortex = 0.0f;
    float radial = 0.0f;
};

}  // namespace zubo::world
