/*
 * Turns strength curves into a velocity change for particles of named emitters. Once the group is
 * initialised, LinkEmitters puts the force on the list of each suitable emitter and remembers it,
 * so both sides hold a pointer that has to be removed on release. UpdateFrame evaluates the
 * curves, MakePush copies the result and the force's position into a ForcePush, and VelocityChange
 * works from that copy alone.
 */
#include "engine/world/effects/particle_force.h"

#include <algorithm>
#include <cmath>

#include "engine/math3d/transform.h"
#include "engine/world/effects/emitter.h"
#include "engine/world/effects/fx_group.h"
#include "engine/world/sfx/curve_life_time.h"
#include "engine/world/sfx/sfx_control_data.h"

namespace zubo::world {
namespace {

constexpr float kNearForce = 0.0001f;

// Empty pieces are dropped and spaces are kept: "a,,b" gives "a" and "b", and an empty text gives
// no names.
std::vector<std::string> SplitAtCommas(const std::string& text) {
    std::vector<std::string> names;
    size_t start = 0;
    while (start <= text.size()) {
        // With no comma left, find returns npos and the minimum turns it into the end of the text.
        // The start then moves past the end, which stops the loop.
        const size_t comma = std::min(text.find(',', start), text.size());
        if (comma > start)
            names.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return names;
}

// How much of the push is left at the distance; a range of 0 or below leaves nothing under a fall-off.
float FallOff(uint32_t rangeType, float range, float distance) {
    // At distance 4 with range 10, type 1 leaves 0.6 and type 2 leaves 0.36; from distance 10 on
    // both leave 0. Other types ignore the range.
    if (rangeType != 1 && rangeType != 2)
        return 1.0f;
    if (!(range > 0.0f))
        return 0.0f;
    const float k = std::max(1.0f - distance / range, 0.0f);
    return rangeType == 1 ? k : k * k;
}

template <typename Kind>
uint32_t OwnBytes() {
    return static_cast<uint32_t>(sizeof(Kind) - sizeof(ParticleForceBase));
}

// 8 bytes a key.
uint32_t CurveBytes(const math3d::Curve& curve) { return static_cast<uint32_t>(curve.GetKeyCount() * 8); }

}  // namespace

Vector3 ForcePush::VelocityChange(const Vector3& particle) const {
    Vector3 d = position - particle;
    // Height is ignored, so the fall-off is measured from the vertical axis and not from a point.
    if (kind == kVortex)
        d.y = 0.0f;
    const float distance = d.Length();
    // This close there is no usable direction, and the divisions below would blow up. The negated
    // test also stops a NaN distance.
    if (!(distance > kNearForce))
        return {};
    // Dividing by the distance makes the push as long as the strength. For a vortex at the origin
    // and a particle at (2, 0, 0), d is (-2, 0, 0): strength 3 gives a sideways (0, 0, 3), and
    // radial 1 gives (-1, 0, 0), so a positive radial pulls inwards.
    Vector3 push = kind == kMagnet ? d * (strength / distance)
                                   : d * (radial / distance) + Vector3{d.z, 0.0f, -d.x} * (strength / distance);
    return push * FallOff(rangeType, range, distance);
}

bool ParticleForceBase::InitFromData(const SfxBaseData* data, uint32_t flags) {
    if (data == nullptr ||
        (data->GetKind() != SfxBaseData::kForceMagnet && data->GetKind() != SfxBaseData::kForceVortex))
        return false;
    if (!SfxBase::InitFromData(data, flags))
        return false;
    const auto& described = static_cast<const ParticleForceBaseData&>(*data);
    emitterNames = SplitAtCommas(described.affectEmitters);
    rangeType = described.affectRangeType;
    range = described.affectRange;
    return true;
}

void ParticleForceBase::LinkEmitters() {
    if (group == nullptr)
        return;
    for (const std::string& emitterName : emitterNames) {
        // Names that match no member, or a member that is not an emitter, are skipped.
        if (auto* emitter = dynamic_cast<Emitter*>(group->FindSubFx(emitterName.c_str())))
            Link(*emitter);
    }
}

bool ParticleForceBase::Link(Emitter& emitter) {
    if (emitter.EmitsInLocalSpace())
        return false;
    // A second entry would make the emitter apply the same push twice. An emitter already linked
    // still returns true.
    if (std::find(linked.begin(), linked.end(), &emitter) == linked.end()) {
        emitter.AddForce(this);
        linked.push_back(&emitter);
    }
    return true;
}

void ParticleForceBase::UpdateFrame() {
    SfxBase::UpdateFrame();
    // Runs after the base update so that the strengths match the time it leaves.
    EvaluateStrength(LifeFraction(curTime, lifeSpan));
}

bool ParticleForceBase::MakePush(const Emitter& emitter, ForcePush& out) const {
    if (state != kActive || emitter.EmitsInLocalSpace())
        return false;
    // The emitter keeps the particles of its other spaces in world coordinates.
    const math3d::Transform* entry = group != nullptr ? group->GetEntry(memberIndex) : nullptr;
    // The group's entry for this member comes first, then the effect's own node. With neither
    // there is no position, and out is left unwritten.
    if (entry != nullptr)
        out.position = entry->translation;
    else if (ISpaceNode* node = GetSpaceNode())
        out.position = node->GetWorldPosition();
    else
        return false;
    out.rangeType = rangeType;
    out.range = range;
    FillPush(out);
    return true;
}

// Only this side is cleared; the emitter's own list is not called back.
void ParticleForceBase::ForgetEmitter(const Emitter* emitter) {
    linked.erase(std::remove(linked.begin(), linked.end(), emitter), linked.end());
}

void ParticleForceBase::Unlink() {
    // RemoveForce must not lead back to ForgetEmitter, which would change the vector during this
    // loop.
    for (Emitter* emitter : linked)
        emitter->RemoveForce(this);
    linked.clear();
}

void ParticleForceBase::ReleaseResources() {
    // The emitters drop their pointers to this force before the base class releases its part.
    Unlink();
    SfxBase::ReleaseResources();
}

uint32_t ParticleForceBase::GetMemSize() const {
    uint32_t names = 0;
    for (const std::string& emitterName : emitterNames)
        names += static_cast<uint32_t>(emitterName.capacity());
    return SfxBase::GetMemSize() + static_cast<uint32_t>(sizeof(ParticleForceBase) - sizeof(SfxBase)) + names;
}

bool ParticleForceMagnet::InitFromData(const SfxBaseData* data, uint32_t flags) {
    // Narrower than the base check, which accepts both force kinds; the cast below needs exactly
    // this one.
    if (data == nullptr || data->GetKind() != SfxBaseData::kForceMagnet ||
        !ParticleForceBase::InitFromData(data, flags))
        return false;
    strengthCurve = static_cast<const ParticleForceMagnetData&>(*data).strength;
    return true;
}

uint32_t ParticleForceMagnet::GetMemSize() const {
    return ParticleForceBase::GetMemSize() + OwnBytes<ParticleForceMagnet>() + CurveBytes(strengthCurve);
}

void ParticleForceMagnet::FillPush(ForcePush& out) const {
    out.kind = ForcePush::kMagnet;
    out.strength = strength;
    // Written even though a magnet has no radial part, so a reused ForcePush carries no old value.
    out.radial = 0.0f;
}

bool ParticleForceVortex::InitFromData(const SfxBaseData* data, uint32_t flags) {
    if (data == nullptr || data->GetKind() != SfxBaseData::kForceVortex ||
        !ParticleForceBase::InitFromData(data, flags))
        return false;
    const auto& described = static_cast<const ParticleForceVortexData&>(*data);
    vortexCurve = described.vortexForce;
    radialCurve = described.radialForce;
    return true;
}

uint32_t ParticleForceVortex::GetMemSize() const {
    return ParticleForceBase::GetMemSize() + OwnBytes<ParticleForceVortex>() + CurveBytes(vortexCurve) +
           CurveBytes(radialCurve);
}

// Both curves are read at the same life fraction, so the turn and the radial push stay in step.
void ParticleForceVortex::EvaluateStrength(float fraction) {
    vortex = vortexCurve.Evaluate(fraction);
    radial = radialCurve.Evaluate(fraction);
}

void ParticleForceVortex::FillPush(ForcePush& out) const {
    out.kind = ForcePush::kVortex;
    // The turning force travels in the shared strength field, which VelocityChange applies along
    // the tangent for this kind.
    out.strength = vortex;
    out.radial = radial;
}

}  // namespace zubo::world
