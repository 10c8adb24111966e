/*
 * Draws a ribbon behind each moving particle by keeping its past positions in a ring and joining
 * them with quads. The frame update runs the emitter first and then records points from the live
 * particles. Rendering takes one vertex block sized by totalPoints, walks each live trail from the
 * particle back to its oldest point and writes six vertices a segment. A particle's index in the
 * records array picks both its trail and its stretch of the shared point buffer. totalPoints has
 * to match the sum of the live trails' counts, because the block size and the write limit both
 * come from it.
 */
#include "engine/world/effects/particle_poly_tube.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/math3d/bounding_box.h"
#include "engine/math3d/matrix3.h"
#include "engine/math3d/rect.h"
#include "engine/render/i_material.h"
#include "engine/render/i_scene_context.h"
#include "engine/render/i_texture.h"
#include "engine/render/render_context.h"
#include "engine/utils/block_pool.h"
#include "engine/utils/log_front.h"
#include "engine/world/space/drawn_object_services.h"
#include "engine/world/effects/i_sfx_scene.h"
#include "engine/world/space/i_space_node.h"
#include "engine/world/sfx/particle_fx_data.h"
#include "engine/world/sfx/sfx_render_res.h"
#include "engine/world/sfx/sfx_vertex_pools.h"

namespace zubo::world {
namespace {

constexpr float kTrailBoundsGrowth = 1.415f;

// The curve's value at a fraction of its key range.
template <typename Curve>
auto CurveAt(const Curve& curve, float fraction) {
    // A curve without a span has no range to stretch over, so the fraction itself serves as the
    // time. With firstTime 0.2 and span 0.6, a fraction of 0.5 evaluates the curve at 0.5 and a
    // fraction of 1 at 0.8.
    return curve.Evaluate(curve.span > 0.0f ? curve.firstTime + fraction * curve.span : fraction);
}

}  // namespace

ParticlePolyTube::ParticlePolyTube() : ParticlePoly(SfxBaseData::kParticlePolyTube) {}

ParticlePolyTube::~ParticlePolyTube() = default;

// The object's memory belongs to the block pool, so it has to go back through Destroy and not
// through a plain delete.
ParticlePolyTube* ParticlePolyTube::Create() { return BlockPool<ParticlePolyTube, 64>::Instance().New(); }

void ParticlePolyTube::Destroy() { BlockPool<ParticlePolyTube, 64>::Instance().Delete(this); }

bool ParticlePolyTube::InitFromData(const SfxBaseData* data, uint32_t flags) {
    if (data == nullptr || data->GetKind() != SfxBaseData::kParticlePolyTube)
        return false;
    // The old rings go before the emitter is set up again. Until new ones are assigned,
    // InitParticle and OnParticleDead find trails empty and leave the buffers alone, and a failed
    // initialisation keeps no trail from earlier settings.
    ReleaseTrails();
    if (!Emitter::InitFromData(data, flags))
        return false;
    const auto& tube = static_cast<const ParticlePolyTubeFxData&>(*data);
    steps = tube.steps;
    stepTime = tube.stepFrameCount;
    minRadius = tube.minRadius;
    maxRadius = tube.maxRadius;
    tubeScaleStyle = tube.scaleStyle;
    tubeWidth = tube.widthScale;
    tubeDirType = tube.dirType;
    tubeColorType = tube.colorType;
    tubeColor = tube.color;
    textureTurn = tube.textClockRotate;
    sprSpeedRate = tube.sprSpeedRate;
    blendMode = tube.blendMode;
    refusedBlockLogged = false;
    // The negated comparison refuses a NaN step time as well. Zero steps would make the ring
    // arithmetic take a remainder by zero.
    if (steps <= 0 || !(stepTime > 0.0f)) {
        common::LogError("'steps' and 'm_step_time' must larger than 0");
        return false;
    }
    steps = std::min(steps, kStepLimit);
    // Multiplied in 64 bits, since the product may not fit 32. At the step limit of 1365, 768
    // particles need 1,048,320 points and pass, while 769 need 1,049,685 and are refused.
    if (static_cast<int64_t>(capacity) * steps > kTrailPointLimit) {
        common::LogError("Particle trails too long: %d particles x %d steps", capacity, steps);
        return false;
    }
    fixedDirection = tube.polytubeDir;
    fixedDirection.Normalize();
    if (!PrepareDrawing({tube.texture, tube.decalTech, &tube.loadedTexture, nullptr, tube.sprWorkMode, false, false}))
        return false;
    if (texture != nullptr)
        texture->SetCurTime(0.0f);
    KeepEffectColorName(tube.effectColorName);
    points.assign(static_cast<size_t>(capacity) * static_cast<size_t>(steps), TrailPoint{});
    trails.assign(static_cast<size_t>(capacity), Trail{});
    totalPoints = 0;
    // Bakes steps + 1 samples so that the walk reads an array instead of evaluating a curve at
    // each point. With 5 steps they lie at 0, 0.2, 0.4, 0.6, 0.8 and 1. An array stays empty when
    // its style does not run along the trail.
    for (int32_t i = 0; i <= steps; ++i) {
        const float at = static_cast<float>(i) / static_cast<float>(steps);
        if (tubeColorType == 2)
            trailColors.push_back(CurveAt(tubeColor, at));
        if (tubeScaleStyle == 1)
            trailWidths.push_back(CurveAt(tubeWidth, at));
    }
    // The widest case that the curve and the radius range give together, used for the bounding box
    // and the particle extent. A curve without keys counts as width 0.
    maxHalfWidth = (tubeWidth.GetKeyCount() > 0 ? tubeWidth.largest : 0.0f) * maxRadius;
    return true;
}

// The index comes from a pointer difference, so the reference must point into records; a copied
// Particle would give a meaningless slot. The order of the particles list plays no part, so a
// trail stays with its particle however that list is arranged.
size_t ParticlePolyTube::SlotOf(const Particle& particle) const {
    return static_cast<size_t>(&particle - records.data());
}

// Does not check the slot: the rings must exist before this is called.
const ParticlePolyTube::Trail& ParticlePolyTube::GetTrail(const Particle& particle) const {
    return trails[SlotOf(particle)];
}

// k must stay below the trail's count, or the point returned is a stale one. With 5 steps and
// newest at 3, k = 1 is ring place 4 and k = 2 wraps to place 0.
const ParticlePolyTube::TrailPoint& ParticlePolyTube::GetPoint(const Particle& particle, uint32_t k) const {
    const size_t slot = SlotOf(particle);
    const auto ring = static_cast<uint32_t>(steps);
    return points[slot * ring + (trails[slot].newest + k) % ring];
}

void ParticlePolyTube::InitParticle(Particle& particle, const Vector3& position, const Vector3& velocity,
                                    float timeOffset) {
    Emitter::InitParticle(particle, position, velocity, timeOffset);
    particle.scale = particleScale;
    const size_t slot = SlotOf(particle);
    if (slot >= trails.size())
        return;
    Trail& trail = trails[slot];
    // Clears the timer, length and count left by the slot's previous particle. newest is now 0, so
    // the birth position goes to ring place 0, and even a fresh particle has one segment to draw.
    trail = Trail{};
    trail.halfWidth = Draw(minRadius, maxRadius);
    trail.count = 1;
    points[slot * static_cast<size_t>(steps)] = {particle.position, 0.0f};
    ++totalPoints;
}

// Takes the dead trail's points out of the total. The slot's own count stays as it was until
// InitParticle resets it, so a death must be reported only once.
void ParticlePolyTube::OnParticleDead(Particle& particle) {
    const size_t slot = SlotOf(particle);
    if (slot < trails.size())
        totalPoints = std::max<int64_t>(0, totalPoints - trails[slot].count);
}

void ParticlePolyTube::UpdateFrame() {
    SfxBase::UpdateFrame();
    const float dt = curTime - prevTime;
    // The emitter runs before the trails are recorded, so a new point holds the particle's
    // position of this frame and not of the last.
    Emitter::Update(dt);
    RecordTrails(dt);
}

void ParticlePolyTube::RecordTrails(float dt) {
    if (trails.empty())
        return;
    const auto ring = static_cast<uint32_t>(steps);
    for (int32_t i = 0; i < liveCount; ++i) {
        const Particle& particle = *particles[static_cast<size_t>(i)];
        const size_t slot = SlotOf(particle);
        Trail& trail = trails[slot];
        trail.stepTimer += dt;
        if (!(trail.stepTimer > stepTime))
            continue;
        TrailPoint* ringPoints = &points[slot * ring];
        // Measured to the point that is newest so far, so it has to come before newest moves on.
        const float length = (particle.position - ringPoints[trail.newest].position).Length();
        // The ring fills downwards, which makes rising indices lead to older points. Adding ring
        // first keeps the unsigned value from wrapping below zero: with 5 steps, place 0 is
        // followed by place 4.
        trail.newest = (trail.newest + ring - 1) % ring;
        ringPoints[trail.newest] = {particle.position, length};
        // A full ring of 3 holds two segments, say 2 and 1 long. A new one of 4 makes the sum 7,
        // and the point that has become the oldest takes its 1 away again: 6, which is 4 + 2.
        trail.totalLength += length;
        // The remainder is kept, so the steps do not drift with the frame rate. With a step of
        // 0.1, a frame of 0.25 records one point and leaves 0.15, enough for another in the next
        // frame.
        trail.stepTimer -= stepTime;
        // Both counts grow only until the ring is full. After that each new point replaces the
        // oldest one and totalPoints stays the same.
        if (trail.count < ring) {
            ++trail.count;
            ++totalPoints;
        } else {
            // The slot just taken was the oldest: the point after it is the oldest now.
            trail.totalLength -= ringPoints[(trail.newest + ring - 1) % ring].segmentLength;
        }
    }
}

void ParticlePolyTube::UpdateBoundingBox() {
    // The box starts from particles[0], so there must be a live particle.
    if (mode2D || disableBB || GetSpaceNode() == nullptr || liveCount == 0 || trails.empty())
        return;
    Vector3 low = particles[0]->position;
    Vector3 high = low;
    auto take = [&low, &high](const Vector3& p) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
    };
    for (int32_t i = 0; i < liveCount; ++i) {
        const Particle& particle = *particles[static_cast<size_t>(i)];
        // The particle may have moved on since its newest point was recorded, and the ribbon
        // reaches up to it.
        take(particle.position);
        const uint32_t count = GetTrail(particle).count;
        for (uint32_t k = 0; k < count; ++k)
            take(GetPoint(particle, k).position);
    }
    // The points are only the ribbon's centre line, so the box is padded on each axis for its
    // width: a widest half width of 2 adds 2.83.
    const float grow = kTrailBoundsGrowth * maxHalfWidth;
    ApplyBounds(math3d::BoundingBox::FromCenter((low + high) * 0.5f, (high - low) * 0.5f + Vector3{grow, grow, grow}));
}

std::array<float, 4> ParticlePolyTube::GetFrameRect(const Particle& particle) const {
    std::array<float, 4> rect{0.0f, 0.0f, 1.0f, 1.0f};
    if (spriteSheet && texture != nullptr && (sprWorkMode == 0 || sprWorkMode == 1)) {
        const float rate = GetGroup() != nullptr ? GetGroup()->GetFrameRate() : 1.0f;
        // Mode 1 plays by age: at rate and speed 1, an age of 0.5 gives 500 ms. Mode 0 replaces
        // this with the share of life passed, so half a life gives half of spriteTotalMs whatever
        // the lifespan, and a lifespan of 0 stays at time 0.
        float ms = rate * particle.age * 1000.0f * sprSpeedRate;
        if (sprWorkMode == 0)
            ms = particle.lifespan > 0.0f ? rate * sprSpeedRate * spriteTotalMs * particle.age / particle.lifespan
                                          : 0.0f;
        SfxRenderRes::GetSpriteFrameRect(*texture, atlasArea, ms, rect);
        return rect;
    }
    return SfxRenderRes::MapRectToAtlas(atlasArea, rect);
}

// What every trail of one fill shares, taken from the effect once: the walk reads locals only, so the
// vertex stores, which may alias anything, never make it load the effect's fields again.
struct ParticlePolyTube::FillConstants {
    Vector3 forward;
    Vector3 fixedDirection;
    int32_t dirType = 0;
    int32_t scaleStyle = 0;
    int32_t colorType = 0;
    int32_t turn = 0;
    uint32_t ring = 1;
    // The frame changes with the particle's age only on a sprite sheet.
    bool framePerParticle = false;
    std::array<float, 4> rect{};
    // The device colour of a colour type other than 1, the same for every particle.
    uint32_t deviceColor = 0xFFFFFFFFu;
    // Scale style 1: the width curve's end.
    float endWidth = 0.0f;
    const TrailPoint* points = nullptr;
    const float* trailWidths = nullptr;
    const uint32_t* trailColors = nullptr;
};

ParticlePolyTube::FillConstants ParticlePolyTube::GetFillConstants(const Vector3& cameraForward) const {
    FillConstants c;
    c.forward = cameraForward;
    c.fixedDirection = fixedDirection;
    c.dirType = tubeDirType;
    c.scaleStyle = tubeScaleStyle;
    c.colorType = tubeColorType;
    c.turn = textureTurn;
    c.ring = static_cast<uint32_t>(steps);
    c.framePerParticle = spriteSheet && texture != nullptr && (sprWorkMode == 0 || sprWorkMode == 1);
    if (!c.framePerParticle)
        c.rect = SfxRenderRes::MapRectToAtlas(atlasArea, {0.0f, 0.0f, 1.0f, 1.0f});
    uint32_t color = 0xFFFFFFFFu;
    // front() needs the baked colours, so tubeColorType must not be switched to 2 after
    // InitFromData, and callers rule out released trails before they get here.
    if (tubeColorType == 2)
        color = trailColors.front();
    else if (tubeColorType == 0)
        color = tubeColor.Evaluate(lifeSpan > 0.0f ? curTime / lifeSpan : 0.0f);
    // For colour type 1 this is still white, and WalkTrail uses the particle's own colour instead.
    c.deviceColor = ToDeviceColor(color);
    // Styles other than 0 and 1 use this end value for the whole trail.
    if (tubeScaleStyle != 0)
        c.endWidth = CurveAt(tubeWidth, 1.0f);
    c.points = points.data();
    c.trailWidths = trailWidths.data();
    c.trailColors = trailColors.data();
    return c;
}

namespace {

// A segment as the walk hands it on: its corners, its colours and the span of the trail it covers.
struct TrailQuad {
    Vector3 startMinus, startPlus, endMinus, endPlus;
    uint32_t startColor, endColor;
    // Fractions of the trail's whole length, 0 at the particle and 1 at the oldest point.
    float a, b;
};

// The frame rectangle of one trail and its width.
struct UvFrame {
    float l, t, r, m, q;
};

// u, v of start -, start +, end -, end +, the texture turned.
[[gnu::always_inline]] inline std::array<float, 8> QuadUv(int32_t turn, const UvFrame& f, float a, float b) {
    // With a rectangle from 0 to 1 and a segment from 0 to 0.25, the default puts the start
    // corners at u 0 and the end corners at u 0.25. Turn 1 puts them at v 1 and v 0.75, turn 2 at
    // u 1 and u 0.75, turn 3 at v 0 and v 0.25.
    switch (turn) {
        case 1:
            return {f.l, f.m - a * f.q, f.r, f.m - a * f.q, f.l, f.m - b * f.q, f.r, f.m - b * f.q};
        case 2:
            return {f.r - a * f.q, f.m, f.r - a * f.q, f.t, f.r - b * f.q, f.m, f.r - b * f.q, f.t};
        case 3:
            return {f.r, f.t + a * f.q, f.l, f.t + a * f.q, f.r, f.t + b * f.q, f.l, f.t + b * f.q};
        default:
            return {f.l + a * f.q, f.t, f.l + a * f.q, f.m, f.l + b * f.q, f.t, f.l + b * f.q, f.m};
    }
}

}  // namespace

// Each segment is handed on once the next one has moved their shared joint, newest first.
template <typename Sink>
uint32_t ParticlePolyTube::WalkTrail(const Particle& particle, const FillConstants& c, Sink&& emit) const {
    const size_t slot = SlotOf(particle);
    if (slot >= trails.size())
        return 0;
    const Trail trail = trails[slot];
    const Vector3 forward = c.forward;
    const Vector3 fixed = c.fixedDirection;
    const bool facing = c.dirType == 0;
    const bool widthAlong = c.scaleStyle == 1;
    const bool colorAlong = c.colorType == 2;
    const uint32_t ring = c.ring;
    const float* widths = c.trailWidths;
    const uint32_t* colors = c.trailColors;
    // A particle without a lifespan is treated as being at the end of its life.
    const float f = particle.lifespan > 0.0f ? std::clamp(particle.age / particle.lifespan, 0.0f, 1.0f) : 1.0f;
    const uint32_t deviceColor = c.colorType == 1 ? ToDeviceColor(tubeColor.Evaluate(f)) : c.deviceColor;
    const TrailPoint* ringPoints = c.points + slot * ring;
    uint32_t at = trail.newest % ring;
    const Vector3 head = particle.position;
    const float firstLength = (head - ringPoints[at].position).Length();
    // The recorded lengths do not include the piece from the particle to its newest point. With
    // that piece 1 long and recorded segments of 2 and 1, the whole is 4 and the quads cover 0 to
    // 0.25, 0.25 to 0.75 and 0.75 to 1.
    const float wholeLength = trail.totalLength + firstLength;
    // A particle that has not moved has a trail of no length: its texture spans nothing.
    const float inverseLength = wholeLength > 0.0f ? 1.0f / wholeLength : 0.0f;
    const std::array<float, 4> rect = c.framePerParticle ? GetFrameRect(particle) : c.rect;
    const UvFrame frame{rect[0], rect[1], rect[2], rect[3], rect[2] - rect[0]};
    const float w = (c.scaleStyle == 0 ? tubeWidth.Evaluate(f) : c.endWidth) * trail.halfWidth;

    Vector3 previous = head;
    Vector3 previousWidth = fixed * w;
    float previousScalar = w;
    uint32_t previousColor = deviceColor;
    float walked = 0.0f;
    float length = firstLength;
    TrailQuad pending;
    // The ring is walked by its own index, newest first: the point's place without a division each.
    for (uint32_t k = 0; k < trail.count; ++k) {
        const TrailPoint& point = ringPoints[at];
        at = at + 1 == ring ? 0 : at + 1;
        Vector3 side = fixed;
        if (facing) {
            // Removing the part of the step that runs along the view leaves what the camera sees
            // of it, and the cross product then points across the ribbon. A step straight along
            // the view, or no step at all, leaves side zero; it is not normalised and the width
            // there is zero.
            const Vector3 d = previous - point.position;
            const Vector3 s = d - forward * d.Dot(forward);
            side = forward.Cross(s);
            if (!side.IsZero())
                side.Normalize();
        }
        // The width curve runs against the walk, with its end at the particle, while the colours
        // run with it. With 5 steps the points from newest to oldest take widths 4, 3, 2, 1, 0 and
        // colours 1 to 5. A trail still growing stops short of width 0.
        const float endScalar = widthAlong ? widths[ring - k - 1] * trail.halfWidth : w;
        const Vector3 width = side * endScalar;
        // The start edge keeps the previous segment's width, turned to this segment's side when the
        // ribbon faces the camera.
        const Vector3 startWidth = facing ? side * (k == 0 ? w : previousScalar) : previousWidth;
        TrailQuad quad;
        quad.startColor = previousColor;
        quad.endColor = colorAlong ? ToDeviceColor(colors[k + 1]) : deviceColor;
        quad.startMinus = previous - startWidth;
        quad.startPlus = previous + startWidth;
        quad.endMinus = point.position - width;
        quad.endPlus = point.position + width;
        quad.a = walked * inverseLength;
        walked += length;
        quad.b = walked * inverseLength;
        // pending holds no quad in the first pass, so there is nothing to join or hand on yet.
        if (k > 0) {
            if (facing) {
                // Neighbouring camera-facing quads turn their sides differently at the joint.
                // Averaging the corners gives both the same edge, so the ribbon stays closed.
                // Along a fixed direction the edges match already, because startWidth is the
                // previous end width.
                const Vector3 minus = (pending.endMinus + quad.startMinus) * 0.5f;
                const Vector3 plus = (pending.endPlus + quad.startPlus) * 0.5f;
                pending.endMinus = quad.startMinus = minus;
                pending.endPlus = quad.startPlus = plus;
            }
            emit(pending, frame);
        }
        pending = quad;
        previous = point.position;
        previousWidth = width;
        previousScalar = endScalar;
        previousColor = quad.endColor;
        length = point.segmentLength;
    }
    // The last quad has no follower to move its end, so it goes out after the loop.
    if (trail.count > 0)
        emit(pending, frame);
    return trail.count;
}

namespace {

// The walk's segments kept as segments.
struct SegmentSink {
    [[gnu::always_inline]] void operator()(const TrailQuad& quad, const UvFrame& frame) {
        ParticlePolyTube::Segment& segment = *out++;
        segment.startColor = quad.startColor;
        segment.endColor = quad.endColor;
        segment.startMinus = quad.startMinus;
        segment.startPlus = quad.startPlus;
        segment.endMinus = quad.endMinus;
        segment.endPlus = quad.endPlus;
        segment.uv = QuadUv(turn, frame, quad.a, quad.b);
    }
    ParticlePolyTube::Segment* out;
    int32_t turn;
};

}  // namespace

// out needs room for as many segments as the trail has points, which is at most steps.
uint32_t ParticlePolyTube::BuildSegments(const Particle& particle, const Vector3& cameraForward, Segment* out) const {
    // Has to come before GetFillConstants, which for colour type 2 reads the first baked colour,
    // and released trails have none.
    if (SlotOf(particle) >= trails.size())
        return 0;
    return WalkTrail(particle, GetFillConstants(cameraForward), SegmentSink{out, textureTurn});
}

namespace {

// One corner straight into the block, field by field: gathered first, each copy waits on its pieces' stores.
[[gnu::always_inline]] inline uint8_t* PutTubeCorner(uint8_t* out, const Vector3& position, uint32_t color, float u,
                                                     float v) {
    // The copy takes exactly 12 bytes, so a padded Vector3 must not compile. A corner is the
    // position at 0, zeros at 12, the colour at 24, u at 28 and v at 32, which makes the 36 bytes
    // of kVertexStride.
    static_assert(sizeof(Vector3) == 12);
    std::memcpy(out, &position, 12);
    std::memset(out + 12, 0, 12);
    std::memcpy(out + 24, &color, 4);
    std::memcpy(out + 28, &u, 4);
    std::memcpy(out + 32, &v, 4);
    return out + ParticlePolyTube::kVertexStride;
}

// Six corners of two triangles, (start -, start +, end -) and (end -, start +, end +).
[[gnu::always_inline]] inline void PutSegment(const Vector3& startMinus, const Vector3& startPlus,
                                              const Vector3& endMinus, const Vector3& endPlus, uint32_t startColor,
                                              uint32_t endColor, const std::array<float, 8>& uv, uint8_t* out) {
    out = PutTubeCorner(out, startMinus, startColor, uv[0], uv[1]);
    out = PutTubeCorner(out, startPlus, startColor, uv[2], uv[3]);
    out = PutTubeCorner(out, endMinus, endColor, uv[4], uv[5]);
    out = PutTubeCorner(out, endMinus, endColor, uv[4], uv[5]);
    out = PutTubeCorner(out, startPlus, startColor, uv[2], uv[3]);
    PutTubeCorner(out, endPlus, endColor, uv[6], uv[7]);
}

}  // namespace

void ParticlePolyTube::WriteSegmentVertices(const Segment& segment, uint8_t* out) {
    PutSegment(segment.startMinus, segment.startPlus, segment.endMinus, segment.endPlus, segment.startColor,
               segment.endColor, segment.uv, out);
}

namespace {

// The walk's segments written straight into the block, never past its room.
struct VertexSink {
    [[gnu::always_inline]] void operator()(const TrailQuad& quad, const UvFrame& frame) {
        if (room <= 0)
            return;
        // Falls by one for each segment written, so the room left over tells WriteTrailVertices
        // how many there were.
        --room;
        PutSegment(quad.startMinus, quad.startPlus, quad.endMinus, quad.endPlus, quad.startColor, quad.endColor,
                   QuadUv(turn, frame, quad.a, quad.b), out);
        // Six corners of 36 bytes: the next segment starts 216 bytes on.
        out += size_t{ParticlePolyTube::kVerticesPerSegment} * ParticlePolyTube::kVertexStride;
    }
    uint8_t* out;
    int64_t room;
    int32_t turn;
};

}  // namespace

int64_t ParticlePolyTube::WriteTrailVertices(const Vector3& cameraForward, uint8_t* out, int64_t limit) const {
    if (trails.empty() || limit <= 0)
        return 0;
    const FillConstants c = GetFillConstants(cameraForward);
    // Never past the block: the points counted are the points drawn.
    VertexSink sink{out, limit, c.turn};
    // The same sink goes through all the walks, so its write position and room carry over from one
    // trail to the next.
    for (int32_t i = 0; i < liveCount && sink.room > 0; ++i)
        WalkTrail(*particles[static_cast<size_t>(i)], c, sink);
    return limit - sink.room;
}

void ParticlePolyTube::Render(render::ISceneContext& queue, bool visible) {
    if (!BeginRender(visible) || !draw.IsReady())
        return;
    if (liveCount <= 0 || totalPoints <= 0)
        return;
    if (texture != nullptr)
        texture->SetCurTime(curTime);
    void* vertices = nullptr;
    int32_t block = -1;
    // One segment a point: three trails of 5 points make 15 segments and 90 vertices. Trails never
    // hold more than capacity times steps points, which InitFromData limits, so six times the
    // count still fits 32 bits.
    const auto pointCount = static_cast<int32_t>(totalPoints);
    render::VertexPoolDynamic* pool = SfxVertexPools::Instance().GetVertexBlock(
        pointCount * kVerticesPerSegment, pointCount * 2, &vertices, &block, kTubeFormat, true);
    if (pool == nullptr || block < 0 || vertices == nullptr) {
        // Trails that outgrow the pool stay too large frame after frame: said once.
        if (!refusedBlockLogged) {
            refusedBlockLogged = true;
            common::LogError("GetVertexBlock failed - too large:%d in %s sfx:%s : %s", pointCount, "ParticlePolyTube",
                             fileName.c_str(), GetSfxName());
        }
        return;
    }
    // Without scene services the ribbons face along the identity's third axis.
    math3d::Matrix3 camera = math3d::Matrix3::Identity();
    if (ISfxSceneServices* services = GetSceneServices())
        services->GetCameraRotation(camera);
    Vector3 forward = camera.GetRow(2);
    forward.Normalize();
    // The limit is the count the block was sized by, so the writing cannot run past its end.
    WriteTrailVertices(forward, static_cast<uint8_t*>(vertices), totalPoints);
    SetEffectColorParam(0xFFFFFFFFu);
    QueueBlock(queue, pool, block, liveCount);
}

uint32_t ParticlePolyTube::GetMemSize() const {
    const size_t keys = tubeColor.GetKeyCount() + tubeWidth.GetKeyCount();
    // Uses capacity for the rings, because that is the memory held even when fewer elements are in
    // use.
    return Emitter::GetMemSize() +
           static_cast<uint32_t>(sizeof(ParticlePolyTube) - sizeof(Emitter) +
                                 (trailColors.size() + trailWidths.size()) * 4 + keys * 8 +
                                 points.capacity() * sizeof(TrailPoint) + trails.capacity() * sizeof(Trail));
}

void ParticlePolyTube::ReleaseTrails() {
    // Swapping with an empty vector frees the memory, which clear() would keep. The baked arrays
    // hold at most steps + 1 values each, and clearing them is enough.
    std::vector<TrailPoint>().swap(points);
    std::vector<Trail>().swap(trails);
    trailColors.clear();
    trailWidths.clear();
    totalPoints = 0;
}

void ParticlePolyTube::ReleaseResources() {
    // The trails go first, so a particle reported dead during the base's release finds no slot and
    // is skipped.
    ReleaseTrails();
    ParticlePoly::ReleaseResources();
}

}  // namespace zubo::world
