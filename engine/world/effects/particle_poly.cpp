/*
 * Runs particles drawn as flat quads and works out their colour, size and corners. UpdateFrame
 * either updates them in place or hands the update to a task; SyncUpdateTask waits for that task
 * and applies the bounds and the finish it left behind, so code that touches particles or storage
 * calls it first. InitFromData copies the description, bakes optional curve tables and fixes the
 * rotation sign that InitParticle relies on. For drawing, GetLook gives colour and half sizes,
 * BuildBillboardAxes the quad's frame, and ComputeQuadCorners joins both into four points. Sort
 * depth, shared bounds and the merge key serve drawing several effects together.
 */
#include "engine/world/effects/particle_poly.h"

#include <algorithm>
#include <cmath>

#include "engine/render/i_material.h"
#include "engine/render/render_overrides.h"
#include "engine/utils/block_pool.h"
#include "engine/utils/log_front.h"
#include "engine/utils/task.h"
#include "engine/world/space/world_options.h"
#include "engine/world/space/i_space_node.h"
#include "engine/world/effects/emitter_path_bounds.h"
#include "engine/world/effects/particle_merge_bucket.h"
#include "engine/world/effects/sfx_merge_key.h"
#include "engine/world/sfx/curve_life_time.h"
#include "engine/world/sfx/particle_fx_data.h"

namespace zubo::world {
namespace {

constexpr float kAxisEpsilon = 0.0001f;
// Just above the square root of 2: a square quad with half side r reaches about 1.4142 * r from
// its centre to a corner, whichever way it is turned.
constexpr float kBoundsGrowth = 1.415f;
constexpr float kTableBias = 0.48f;

float ManhattanLength(const Vector3& v) { return std::fabs(v.x) + std::fabs(v.y) + std::fabs(v.z); }

// Samples baked per unit of lifespan, so a type without its own case gets 60.
uint32_t CacheRate(int32_t type) {
    switch (type) {
        case 1:
            return 30;
        case 3:
            return 100;
        default:
            return 60;
    }
}

uint8_t Channel(uint32_t color, int shift) { return static_cast<uint8_t>((color >> shift) & 0xFFu); }

uint32_t Pack(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return (a << 24) | (r << 16) | (g << 8) | b; }

// Channel by channel, (P x E) in 0..1 times 255, truncated.
uint32_t Multiply(uint32_t p, uint32_t e) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        // 128 with 128 gives about 64.25 and is stored as 64. Alpha goes through the same product
        // as the colours.
        const float value = (Channel(p, shift) / 255.0f) * (Channel(e, shift) / 255.0f) * 255.0f;
        out |= static_cast<uint32_t>(value) << shift;
    }
    return out;
}

// Average of each channel, alpha included, rounded down: 255 and 128 give 191. The sum is made in
// 32 bits, so it cannot overflow the byte.
uint32_t Mix(uint32_t p, uint32_t e) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
        out |= ((static_cast<uint32_t>(Channel(p, shift)) + Channel(e, shift)) / 2u) << shift;
    return out;
}

// Additive effects need no distance order among themselves.
bool IsAdditive(int32_t mode) { return mode == 2 || mode == 4 || mode == 5 || mode == 8; }

// For the dot product of two unit vectors this means parallel or opposite, where their cross
// product is too short to build an axis from.
bool NearUnit(float value) {
    return std::fabs(value - 1.0f) <= kAxisEpsilon || std::fabs(value + 1.0f) <= kAxisEpsilon;
}

}  // namespace

ParticlePoly::ParticlePoly() : Emitter(0) {}

ParticlePoly::ParticlePoly(int32_t kind) : Emitter(kind) {}

// The merger is a single shared object, so it must drop this effect before the memory goes.
ParticlePoly::~ParticlePoly() { SfxRenderMerger::Instance().Forget(*this); }

// Objects made here belong to the pool and go back through Destroy, not through delete.
ParticlePoly* ParticlePoly::Create() { return BlockPool<ParticlePoly, 256>::Instance().New(); }

void ParticlePoly::Destroy() {
    // The task's function holds this pointer, so it has to be finished before the pool takes the
    // memory back.
    SyncUpdateTask();
    BlockPool<ParticlePoly, 256>::Instance().Delete(this);
}

void ParticlePoly::ReleaseResources() {
    SyncUpdateTask();
    // Dropped after the wait, and before the emitter frees the storage the task works on. A later
    // InitFromData can then create a new one.
    updateTask.reset();
    ownStream = false;
    ReleaseDrawing();
    Emitter::ReleaseResources();
}

void ParticlePoly::SyncUpdateTask() {
    if (updateTask == nullptr)
        return;
    utils::WaitForTask(updateTask);
    // Cleared before the results are applied, so bounds set from here on go straight to the node
    // instead of being held back again.
    frameInputs.valid = false;
    if (boundsPending) {
        boundsPending = false;
        if (ISpaceNode* node = GetSpaceNode())
            node->SetBoundingBox(pendingBounds, kWorldSpace);
    }
    if (finishPending) {
        // Cleared before the state changes, so a call that leads back here does not finish the
        // effect twice.
        finishPending = false;
        ChangeState(kShutdown);
    }
}

bool ParticlePoly::InitFromData(const SfxBaseData* data, uint32_t flags) {
    if (data == nullptr || data->GetKind() != SfxBaseData::kParticlePoly)
        return false;
    // A running update must not see its storage made again.
    SyncUpdateTask();
    // Ground queries are the scene's, which belongs to the main thread.
    const bool grounded = static_cast<const EmitterData&>(*data).emitAtGround;
    if (GetWorldSwitches().multiThreadParticle && updateTask == nullptr && !grounded) {
        // The update touches only this effect's particles and draws from a stream of its own.
        updateTask = utils::CreateTask([this] { Update(taskDt); });
        ownStream = true;
        // The seed is taken from the group's stream here, while no task runs, so the task need not
        // touch a stream shared with other effects. Without a group the seed is fixed at 1.
        ownRandom.SetSeed(GetGroup() != nullptr ? GetGroup()->random.GetInt(0, 1000000) : 1);
    }
    if (!Emitter::InitFromData(data, flags))
        return false;
    const auto& poly = static_cast<const ParticlePolyFxData&>(*data);
    minRadius = poly.minRadius;
    maxRadius = poly.maxRadius;
    // Counted in quarter turns: a value of 3 gives 1.5 times pi. The orientation sign is applied
    // further down.
    textureRotation = poly.textureClockRotate * 0.5f * kEmitterPi;
    textureFlip = poly.textureFlip;
    alongMoveDir = poly.alongMoveDir;
    particleDir = poly.particleDir;
    colorType = poly.colorType;
    dirType = poly.dirType;
    disableBB = poly.disableBB;
    scaleStyle = poly.scaleStyle;
    blendMode = poly.blendMode;
    trackCacheType = poly.trackCacheType;
    sprSpeedRate = poly.sprSpeedRate;
    effectColor = poly.color;
    particleColor = poly.particleColor;
    widthCurve = poly.spriteScale;
    // Style 1 has a height curve of its own. Otherwise the curve holds a height-to-width ratio,
    // which GetLook multiplies by the width only for style 0.
    if (scaleStyle == 1) {
        heightCurve = poly.spriteHeight;
    } else {
        heightCurve = poly.hwRatio;
    }
    depthBias = poly.roundRadius;
    // The particles live and move without a texture; without one they draw nothing.
    PrepareDrawing({poly.texture, poly.decalTech, &poly.loadedTexture, &poly.shader, poly.sprWorkMode, poly.isSprBlend,
                    poly.sprStartRandom, poly.softSprite && dirType == 0});
    KeepEffectColorName(poly.effectColorName);
    // Outlines only of single frames drawn with the blend mode's variant.
    trim = !poly.trim.IsEmpty() && !spriteBlend && customMaterial.Get() == nullptr ? &poly.trim : nullptr;
    // The tables and the largest scale are both read from the curves and scaleStyle, so they
    // follow those assignments.
    BakeCurveTables();
    maxScaleFactor = GetMaxScaleFactor();
    orientationSign = dirType == 0 || dirType == 1 ? 1.0f : -1.0f;
    // textureRotation is set afresh on each initialisation, so the sign is applied once and does
    // not build up.
    textureRotation *= orientationSign;
    return true;
}

void ParticlePoly::InitParticle(Particle& particle, const Vector3& position, const Vector3& velocity,
                                float timeOffset) {
    Emitter::InitParticle(particle, position, velocity, timeOffset);
    const float extra = randomOrigRotate ? kEmitterPi : 0.0f;
    // With origDegree 0 and a random part of 0.2 the angle lies within -0.2 to 0.2;
    // randomOrigRotate lifts the upper end by pi.
    particle.initialRotation = origDegree + Draw(-origDegreeRandom, origDegreeRandom + extra);
    particle.size = Draw(minRadius, maxRadius);
    particle.initialRotation *= orientationSign;
    particle.scale = particleScale;
    // Not every particle has an instance record. Its sizes are those at birth, with neither the
    // size curves nor effectScale applied.
    if (InstanceRecord* record = particle.instance) {
        record->spriteStartMs = spriteSheet && spriteStartRandom ? Draw(0.0f, spriteTotalMs) : 0.0f;
        record->width = particle.scale.x * particle.size;
        record->height = particle.scale.y * particle.size;
        record->rotation = textureRotation + particle.initialRotation;
        record->rotationSpeed = particle.rotationSpeed;
    }
}

void ParticlePoly::UpdateFrame() {
    // The previous frame's task must be done before the base class moves the clock and state it
    // may be reading.
    SyncUpdateTask();
    SfxBase::UpdateFrame();
    customMaterial.ApplyComponent(draw.GetMaterial(), LifeFraction(curTime, lifeSpan),
                                  alphaPercent * GetDistanceAlpha());
    if (updateTask == nullptr) {
        Update(curTime - prevTime);
        return;
    }
    // The task reads taskDt when it runs, so the value and the captured inputs have to be in place
    // before Submit. Its bounds reach the node at the next sync, not in this call.
    taskDt = curTime - prevTime;
    CaptureFrameInputs();
    utils::Submit(updateTask, 0);
}

void ParticlePoly::Update(float dt) { Emitter::Update(dt); }

bool ParticlePoly::IsRenderable() { return SfxBase::IsRenderable(); }

void ParticlePoly::OnExpire() {
    // Passes to kShuttingDown rather than straight to kShutdown, so expiry alone does not end the
    // effect.
    SfxBase::OnExpire();
    ChangeState(kShuttingDown);
}

void ParticlePoly::Restart() {
    // The emitter is about to reset particles that a running task may still be moving.
    SyncUpdateTask();
    Emitter::Restart();
}

void ParticlePoly::Shutdown(bool directly) {
    SyncUpdateTask();
    Emitter::Shutdown(directly);
}

void ParticlePoly::SetActive(bool on) {
    SfxBase::SetActive(on);
    if (!on)
        ChangeState(kShuttingDown);
}

namespace {

// Additive particles sort as if at the camera unless sprites take the world's own bias.
bool SortsAtTheCamera(int32_t blendMode) {
    return IsAdditive(blendMode) && !GetWorldSwitches().spritesUseRealWorldBias;
}

}  // namespace

// Uses the same test as GetSortDistance, so both measures agree on which effects count as being at
// the camera.
float ParticlePoly::GetSortDepth(const Vector3& point, const Vector3& direction) {
    return SortsAtTheCamera(blendMode) ? 0.0f : SfxBase::GetSortDepth(point, direction);
}

float ParticlePoly::GetSortDistance(const Vector3& point) {
    return SortsAtTheCamera(blendMode) ? 0.0f : SfxBase::GetSortDistance(point);
}

uint32_t ParticlePoly::GetMemSize() const {
    // Counts entries in use at 4 bytes each, not the vectors' reserved room.
    const size_t tables = bakedColors.size() + bakedWidths.size() + bakedHeights.size();
    const size_t keys =
        effectColor.GetKeyCount() + particleColor.GetKeyCount() + widthCurve.GetKeyCount() + heightCurve.GetKeyCount();
    return Emitter::GetMemSize() +
           static_cast<uint32_t>(sizeof(ParticlePoly) - sizeof(Emitter) + tables * 4 + keys * 8);
}

void ParticlePoly::UpdateBoundingBox() {
    if (mode2D || disableBB)
        return;
    // With no live particles the node keeps its last box instead of collapsing to a point.
    if (GetSpaceNode() == nullptr || liveCount == 0)
        return;
    // The first particle seeds both ends, so the loop starts at the second and no extreme start
    // values are needed.
    Vector3 low = particles[0]->position;
    Vector3 high = low;
    for (int32_t i = 1; i < liveCount; ++i) {
        const Vector3& p = particles[static_cast<size_t>(i)]->position;
        low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
    }
    const float grow = kBoundsGrowth * GetMaxParticleRadius();
    // Particles from x = 0 to 10 with a radius of 2 give centre 5 and half extent 5 + 2.83 = 7.83.
    ApplyBounds(math3d::BoundingBox::FromCenter((low + high) * 0.5f, (high - low) * 0.5f + Vector3{grow, grow, grow}));
}

// The bucket is kept but not owned. Passing null only clears the link; the node's box stays until
// something else sets it.
void ParticlePoly::ResetNodeBounds(ParticleMergeBucket* bucket) {
    mergeBucket = bucket;
    if (bucket != nullptr)
        GiveNodeSharedBounds(bucket->GetBounds());
}

void ParticlePoly::SetPathBounds(EmitterPathBounds* bounds) {
    pathBounds = bounds;
    if (bounds != nullptr)
        GiveNodeSharedBounds(&bounds->GetBounds());
}

void ParticlePoly::GiveNodeSharedBounds(const math3d::BoundingBox* shared) {
    ISpaceNode* node = GetSpaceNode();
    if (node == nullptr)
        return;
    // Lets a box still pending from the task land first; otherwise the next sync would overwrite
    // the shared box with it.
    SyncUpdateTask();
    if (disableBB)
        node->SetBoundingBox(math3d::BoundingBox{}, kWorldSpace);
    else if (shared != nullptr)
        node->SetBoundingBox(*shared, kLocalSpace);
}

void ParticlePoly::ApplyBounds(const math3d::BoundingBox& box) {
    // Valid inputs mean a submitted update has not been synced yet, so the box is stored and
    // SyncUpdateTask gives it to the node.
    if (frameInputs.valid) {
        pendingBounds = box;
        boundsPending = true;
        return;
    }
    if (ISpaceNode* node = GetSpaceNode())
        node->SetBoundingBox(box, kWorldSpace);
}

// Turns a life fraction into a position within the curve's span: firstTime 0.2, span 0.5 and
// fraction 0.45 give 0.5. A fraction before firstTime comes out negative, so the caller clamps. A
// curve without a span uses the fraction itself.
template <typename Curve>
float ParticlePoly::TableTime(const Curve& curve, float fraction) {
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    if (curve.span > 0.0f)
        return (fraction - curve.firstTime) / curve.span;
    return fraction;
}

void ParticlePoly::BakeCurveTables() {
    bakedSamples = 0;
    bakedColors.clear();
    bakedWidths.clear();
    bakedHeights.clear();
    // Empty tables are the sign for GetLook to evaluate the curves directly.
    if (trackCacheType < 1)
        return;
    // A longest life of 2 with type 2 asks for 120 samples.
    const double wanted = static_cast<double>(maxLifespan) * CacheRate(trackCacheType);
    // A lifespan of hours would bake tables of millions of samples: bounded like the storage.
    bakedSamples = static_cast<uint32_t>(std::clamp(wanted, 2.0, static_cast<double>(kCapacityLimit)));
    if (!(wanted >= 2.0))
        bakedSamples = 2;
    const auto n = static_cast<float>(bakedSamples);
    for (uint32_t i = 0; i < bakedSamples; ++i) {
        const float t = std::clamp(static_cast<float>(i) / n, 0.0f, 1.0f);
        // A curve without keys leaves its table empty. The others get exactly bakedSamples
        // entries, the last one at (n - 1) / n rather than at 1.
        if (particleColor.GetKeyCount() > 0)
            bakedColors.push_back(particleColor.Evaluate(t));
        if (widthCurve.GetKeyCount() > 0)
            bakedWidths.push_back(widthCurve.Evaluate(t));
        if (heightCurve.GetKeyCount() > 0)
            bakedHeights.push_back(heightCurve.Evaluate(t));
    }
}

float ParticlePoly::GetMaxScaleFactor() const {
    const float base = widthCurve.GetKeyCount() > 0 ? widthCurve.largest : 1.0f;
    const float hmax = heightCurve.largest;
    const float m = scaleStyle == 0 ? hmax * base : (scaleStyle == 1 ? hmax : base);
    return std::max(m, base);
}

ParticlePoly::Look ParticlePoly::GetLook(const Particle& particle, uint32_t previousColor) const {
    const float f = particle.lifeFraction;
    // An effect without a lifespan reads its colour at the start of the curve.
    const float e = lifeSpan > 0.0f ? curTime / lifeSpan : 0.0f;
    auto tableIndex = [this](const auto& curve, float at, size_t size) {
        const auto n = static_cast<float>(bakedSamples);
        const float t = std::clamp(TableTime(curve, at), 0.0f, 1.0f);
        // The bias pulls the position down by 0.48 of a step before truncation. With 60 samples,
        // 0.5 becomes 29.52 and picks entry 29, 1 becomes 59.52 and picks 59, and 0 becomes -0.48,
        // which truncates to 0.
        const auto i = static_cast<int64_t>((t - kTableBias / n) * n);
        return static_cast<size_t>(std::clamp<int64_t>(i, 0, static_cast<int64_t>(size) - 1));
    };
    Look look;
    const uint32_t p = !bakedColors.empty() ? bakedColors[tableIndex(particleColor, f, bakedColors.size())]
                                            : particleColor.Evaluate(f);
    const uint32_t effect = effectColor.Evaluate(e);
    switch (colorType) {
        case 0:
            look.color = effect;
            break;
        case 1:
            look.color = p;
            break;
        case 2:
            look.color = Multiply(p, effect);
            break;
        case 3:
            look.color = Mix(p, effect);
            break;
        default:
            look.color = previousColor;
            break;
    }
    const auto alpha = static_cast<uint32_t>(static_cast<float>(Channel(look.color, 24)) * alphaPercent * fadeFactor);
    // Capped before packing, as a larger value would lose its high bits in the shift: 300 would
    // come out as 44.
    look.color = Pack(std::min(alpha, 255u), Channel(look.color, 16), Channel(look.color, 8), Channel(look.color, 0));
    float w =
        !bakedWidths.empty() ? bakedWidths[tableIndex(widthCurve, f, bakedWidths.size())] : widthCurve.Evaluate(f);
    float h =
        !bakedHeights.empty() ? bakedHeights[tableIndex(heightCurve, f, bakedHeights.size())] : heightCurve.Evaluate(f);
    // Has to use the bare curve width, before the particle's size and scale enter: width 2 with
    // ratio 0.5 gives height 1.
    if (scaleStyle == 0)
        h *= w;
    // Width and height are half sizes, since ComputeQuadCorners steps this far to each side of the
    // centre.
    look.width = w * particle.scale.x * particle.size * effectScale.x;
    look.height = h * particle.scale.y * particle.size * effectScale.y;
    return look;
}

ParticlePoly::BillboardAxes ParticlePoly::BuildBillboardAxes(const math3d::Matrix3& camera,
                                                             const math3d::Matrix3& world) const {
    BillboardAxes axes;
    if (dirType == 0 || dirType == 1) {
        axes.right = camera.GetRow(0);
        axes.up = camera.GetRow(1);
        axes.facing = camera.GetRow(2);
        axes.right.Normalize();
        axes.up.Normalize();
        axes.facing.Normalize();
        if (dirType == 1) {
            // The angle whose sine is facing.y: 0.5 gives about 0.524 radians. The clamp keeps
            // rounding from pushing the value outside asin's range.
            const float angle = std::asin(std::clamp(axes.facing.y, -1.0f, 1.0f));
            axes.facing = RotateAboutAxis(axes.facing, axes.right, angle);
            axes.up = RotateAboutAxis(axes.up, axes.right, angle);
        }
        return axes;
    }
    if (dirType == 5) {
        Vector3 d = particleDir;
        // A direction too short to normalise leaves the default axes; the same holds for the other
        // direction types below.
        if (ManhattanLength(d) < kAxisEpsilon)
            return axes;
        d.Normalize();
        Vector3 a{1.0f, 0.0f, 0.0f};
        Vector3 b{0.0f, 1.0f, 0.0f};
        if (d.z < 0.9999f) {
            // The reference switches to x when the direction runs along y, because the cross
            // product would then vanish. Direction (1, 0, 0) uses y and gives facing (0, 0, -1)
            // and right (0, 1, 0).
            const Vector3 reference = std::fabs(d.y) > 0.9999f ? Vector3{1.0f, 0.0f, 0.0f} : Vector3{0.0f, 1.0f, 0.0f};
            a = reference.Cross(d);
            a.Normalize();
            b = d.Cross(a);
        } else {
            // Along +z the starting values of a and b are already the frame the cross products
            // would give, so only the direction is snapped to the exact axis.
            d = {0.0f, 0.0f, 1.0f};
        }
        axes.facing = a;
        axes.right = b;
        axes.up = d;
        return axes;
    }
    // Type 2 turns the emitter's plane direction by the world matrix, type 3 does so with the
    // particle direction, and the rest use the particle direction as given.
    Vector3 n = dirType == 2 ? planeDir * world : (dirType == 3 ? particleDir * world : particleDir);
    if (ManhattanLength(n) < kAxisEpsilon)
        return axes;
    n.Normalize();
    Vector3 reference{0.0f, 1.0f, 0.0f};
    bool useX = false;
    if (dirType == 4) {
        useX = NearUnit(n.y);
        if (useX)
            reference = {1.0f, 0.0f, 0.0f};
    } else {
        reference = world.GetRow(1);
        // The dot product detects parallel vectors only if the rows have unit length, so world
        // should be a pure rotation here.
        useX = NearUnit(n.Dot(reference));
        if (useX)
            reference = world.GetRow(0);
    }
    axes.facing = n;
    if (!useX) {
        axes.right = reference.Cross(n);
        axes.right.Normalize();
        axes.up = n.Cross(axes.right);
    } else {
        axes.up = reference.Cross(n);
        axes.up.Normalize();
        // The minus sign keeps right x up equal to facing, as in the branch above. For a direction
        // along y with x as reference, up is z and right is -x.
        axes.right = n.Cross(axes.up) * -1.0f;
    }
    return axes;
}

void ParticlePoly::ComputeQuadCorners(Particle& particle, const Look& look, const BillboardAxes& axes,
                                      Vector3 (&corners)[4]) const {
    const float w = look.width;
    const float h = look.height;
    Vector3 centre = particle.position;
    Vector3 a = axes.right;
    Vector3 b = axes.up;
    if (alongMoveDir) {
        Vector3 d = particle.position - particle.previousPosition;
        // Falls back from this step's movement to the last one remembered, then to the velocity,
        // so a particle that pauses keeps its heading. The remembered step is written to the
        // particle even though this method is const.
        if (ManhattanLength(d) < kAxisEpsilon) {
            d = particle.lastMoveDirection;
            if (ManhattanLength(d) < kAxisEpsilon)
                d = particle.velocity;
        } else {
            particle.lastMoveDirection = d;
        }
        if (ManhattanLength(d) >= kAxisEpsilon) {
            d.Normalize();
            b = d;
            // For type 5 the double cross product leaves the part of up that is perpendicular to
            // the movement.
            a = dirType == 5 ? b.Cross(axes.up).Cross(b) : b.Cross(axes.facing);
            if (ManhattanLength(a) >= kAxisEpsilon)
                a.Normalize();
            // Moves the centre half a length forward, so before any turn the trailing edge lies at
            // the particle's position.
            centre += b * h;
        }
    }
    if (particle.rotationSpeed != 0.0f || textureRotation != 0.0f || particle.initialRotation != 0.0f) {
        // textureRotation and initialRotation already carry the orientation sign; the accumulated
        // part does not, so it gets it here.
        const float angle = orientationSign * particle.accumulatedRotation + textureRotation + particle.initialRotation;
        const float s = std::sin(angle);
        const float c = std::cos(angle);
        // Both results need the old a and b, hence the temporaries. At a quarter turn a becomes b
        // and b becomes -a.
        const Vector3 turnedA = b * s + a * c;
        const Vector3 turnedB = b * c - a * s;
        a = turnedA;
        b = turnedB;
    }
    // The corners go round the quad: with a along x, b along y and half sizes of 1 they are (-1,
    // 1), (1, 1), (1, -1) and (-1, -1).
    corners[0] = centre - a * w + b * h;
    corners[1] = centre + a * w + b * h;
    corners[2] = centre + a * w - b * h;
    corners[3] = centre - a * w - b * h;
}

uint32_t ParticlePoly::GetMergeKey() {
    // The material's values, not only its shader variant: a batch draws with its first effect's material.
    return GetMergeKey(reinterpret_cast<uintptr_t>(texture), draw.GetMaterialValues());
}

uint32_t ParticlePoly::GetMergeKey(uintptr_t textureIdentity, uintptr_t materialIdentity) {
    // The first key is kept: while the flag is set, later calls return it whatever identities they
    // pass. Blend mode, kind and render bias must therefore be settled before the first call.
    if (mergeKeyComputed)
        return mergeKey;
    mergeKey = ComputeSfxMergeKey(textureIdentity, materialIdentity, blendMode, kind, renderBias);
    mergeKeyComputed = true;
    return mergeKey;
}

}  // namespace zubo::world
