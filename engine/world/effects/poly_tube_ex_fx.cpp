/*
 * Leaves sections behind a moving emitter and draws a ribbon through them. UpdateFrame ages and
 * moves the sections in Step, lets Emit pull the newest one along with the emitter or add another,
 * then sums the ribbon's length. Render turns the sections into strip points and either writes
 * them to a vertex block at once or joins a batch, whose vertices WriteMerged later writes from
 * the same stored strip. The last frame's transform and time are kept between frames to measure
 * motion, so restarting a trail has to renew them along with clearing the sections.
 */
#include "engine/world/effects/poly_tube_ex_fx.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/math3d/bounding_box.h"
#include "engine/math3d/matrix3.h"
#include "engine/render/draw_statistics.h"
#include "engine/render/i_texture.h"
#include "engine/utils/log_front.h"
#include "engine/world/effects/fx_group.h"
#include "engine/world/effects/i_sfx_scene.h"
#include "engine/world/effects/poly_tube_fx.h"
#include "engine/world/effects/sfx_merge_key.h"
#include "engine/world/effects/sfx_own_material.h"
#include "engine/world/effects/poly_tube_trail.h"
#include "engine/world/effects/sfx_render_merger.h"
#include "engine/world/effects/sfx_track_link.h"
#include "engine/world/effects/world_controller.h"
#include "engine/world/space/drawn_object_services.h"
#include "engine/world/space/i_space_node.h"
#include "engine/world/sfx/curve_life_time.h"
#include "engine/world/sfx/polytube_fx_data.h"
#include "engine/world/sfx/sfx_vertex_pools.h"

namespace zubo::world {
namespace {

// Serves two tests: a ribbon shorter than this is not drawn, and inertia or centrifuge settings no
// larger than this leave the sections without motion of their own.
constexpr float kNoLength = 0.0001f;
// A section this long or longer counts as a jump of the emitter: Emit does not split it and
// Subdivisions does not cut it by its length.
constexpr float kLongestSection = 100000.0f;
// Compared with 1 minus the cosine of the turn, so 0.001 is about 2.6 degrees.
constexpr float kTurnedEnough = 0.001f;

// The alignment picks the matrix row the ribbon's width lies along. A zero row is returned as it
// is, since it cannot be normalized.
Vector3 SectionAxis(const Matrix& m, uint32_t alignment) {
    const Vector3 row = alignment == 1 ? m.GetRow(2) : alignment == 2 ? m.GetRow(0) : m.GetRow(1);
    return row.LengthSquared() > 0.0f ? row.Normalized() : row;
}

// A cubic Bezier curve: s = 0 gives p0, s = 1 gives p3, and at s = 0.5 the weights are 1/8, 3/8,
// 3/8 and 1/8. p1 and p2 pull the curve without lying on it.
Vector3 SectionCurve(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float s) {
    const float r = 1.0f - s;
    return p0 * (r * r * r) + p1 * (3.0f * s * r * r) + p2 * (3.0f * s * s * r) + p3 * (s * s * s);
}

}  // namespace

PolyTubeExFx::~PolyTubeExFx() { ReleaseResources(); }

bool PolyTubeExFx::InitFromData(const SfxBaseData* data, uint32_t flags) {
    // The kind is tested before the cast below, which does no check of its own.
    if (data == nullptr || data->GetKind() != SfxBaseData::kPolyTubeEx || !SfxBase::InitFromData(data, flags))
        return false;
    const auto& tube = static_cast<const PolytubeExFxData&>(*data);
    if (!AcceptsPolyTubeMaterialNames(tube.decalTech, tube.effectColorName, GetSfxName()))
        return false;
    described = &tube;
    render::ITexture* loaded =
        LoadPolyTubeTexture(tube.loadedTexture, tube.texture, tube.decalTech, "polytube's texture load failed!");
    if (loaded == nullptr)
        return false;
    // The old drawing is released only once the new texture has loaded, so a failed load returns
    // with the old texture still held.
    ReleaseSfxDrawing(*this, draw, drawObject, texture);
    texture = loaded;
    texture->AddRef();
    if (texture->GetTextureType() == render::kTextureTypeSprite) {
        texture->SetSpeedRate(tube.sprSpeedRate);
        texture->SetCurTime(0.0f);
    }
    // A failed Prepare does not fail the initialization. The trail then gets no render object
    // here, and Render leaves early while the draw item is not ready.
    if (draw.Prepare(texture, tube.blendMode, false, tube.loadedTexture.GetMaterial())) {
        // A texture stretched once over the ribbon is clamped; repeated ones wrap.
        draw.SetRepeating(tube.texStyle != 0);
        SetRenderObject(&drawObject);
        WriteLevel(true);
    }
    // True when the sideways wave can have an effect: it needs a frequency and a distance curve
    // that either varies or holds a constant other than 0.
    wobble = tube.shakeFreq != 0.0f && (tube.dist.GetKeyCount() > 1 || tube.dist.Evaluate(0.0f) != 0.0f);
    // Colour and alpha share one table, so either of them going by age selects the size by life
    // span: 2 seconds give 120 entries. Lookups take a fraction from 0 to 1, so the size changes
    // the resolution and not the meaning of a lookup.
    if (tube.colorStyle == 2 || tube.alphaStyle == 2)
        table.BuildSized(tube.color, std::max(tube.sectionLifespan * 60.0f, 2.0f));
    else
        table.BuildSized(tube.color, 100.0f);
    refusalLogged = false;
    batchKeyValid = false;
    ResetSections();
    SetFogSky(fogOn, skyOn);
    return true;
}

// Moving lastTime up to the present keeps the time before the reset out of the next frame's step.
void PolyTubeExFx::ResetSections() {
    sections.Reset();
    totalLength = 0.0f;
    lastTime = curTime;
}

void PolyTubeExFx::OnEnterScene(INodeScene* scene) {
    SfxBase::OnEnterScene(scene);
    Restart();
}

void PolyTubeExFx::SetActive(bool on) {
    SfxBase::SetActive(on);
    ResetSections();
    // A new run does not take the move from where the last one ended as motion.
    previous = GetEmitterTransform();
    if (on && texture != nullptr && texture->GetTextureType() == render::kTextureTypeSprite)
        texture->SetCurTime(0.0f);
}

void PolyTubeExFx::Restart() {
    SfxBase::Restart();
    ResetSections();
    previous = GetEmitterTransform();
}

void PolyTubeExFx::Shutdown(bool directly) {
    SfxBase::Shutdown(directly);
    ResetSections();
}

void PolyTubeExFx::SetState(int32_t newState) {
    // Worked out before the base call, which may already change state. Sections still alive are
    // kept; only the motion is measured from the present place.
    const bool starting = newState == kActive && state != kActive;
    SfxBase::SetState(newState);
    if (starting)
        previous = GetEmitterTransform();
}

void PolyTubeExFx::SetFrameRate(float rate) {
    SfxBase::SetFrameRate(rate);
    if (texture != nullptr)
        texture->SetSpeedRate(rate);
}

uint32_t PolyTubeExFx::GetMemSize() const {
    return SfxBase::GetMemSize() + static_cast<uint32_t>(sizeof(PolyTubeExFx) - sizeof(SfxBase) +
                                                         sections.GetCapacity() * sizeof(PolyTubeSection) +
                                                         strip.capacity() * sizeof(StripPoint) + 4 * table.GetSize());
}

void PolyTubeExFx::ReleaseResources() {
    // The merger has to let go of this trail before its strip and drawing are freed. The
    // destructor comes through here too, so no batch is left pointing at a destroyed trail.
    SfxRenderMerger::Instance().Forget(*this);
    mergedSegments = 0;
    sections.Release();
    // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
    std::vector<StripPoint>().swap(strip);
    ReleaseSfxDrawing(*this, draw, drawObject, texture);
    totalLength = 0.0f;
    SfxBase::ReleaseResources();
}

void PolyTubeExFx::ApplyFogSky(bool fog, bool sky) {
    // Changed macros change the material values that go into the batch key, so the stored key is
    // dropped.
    if (ApplyFogSkyMacros(fog, sky, GetSceneFogType(), draw.GetMaterial()))
        batchKeyValid = false;
}

// A batch is queued with the identity matrix, so a trail whose positions may be relative to its
// group cannot take part.
bool PolyTubeExFx::CanBatch() const { return CanMerge() && described != nullptr && described->parentLevel == 0; }

bool PolyTubeExFx::JoinsBatch() const {
    return WorldController::Instance().GetIsSfxMergeRender() && CanBatch() && !IsForegroundBypass();
}

uint32_t PolyTubeExFx::BuildBatchKey() {
    // The key is computed on first use and kept until InitFromData or ApplyFogSky invalidates it.
    if (!batchKeyValid) {
        batchKey = ComputeSfxMergeKey(reinterpret_cast<uintptr_t>(texture), draw.GetMaterialValues(),
                                      described != nullptr ? described->blendMode : 0, kind, renderBias);
        batchKeyValid = true;
    }
    return batchKey;
}

// Decides the space the sections are stored in: the group's space when there is both a parent
// level and a track link, otherwise world space. GetDrawMatrix tests for the same pair, so that
// group-space positions get the group's matrix and world positions are not transformed twice.
Matrix PolyTubeExFx::GetEmitterTransform() const {
    const bool inGroupSpace = described != nullptr && described->parentLevel != 0;
    if (const SfxTrackLink* link = GetTrackLink())
        return inGroupSpace ? link->GetLocal().ToMatrix() : link->GetWorld().ToMatrix();
    ISpaceNode* node = GetSpaceNode();
    return node != nullptr ? node->GetWorldMatrix() : Matrix::Identity();
}

Matrix PolyTubeExFx::GetDrawMatrix() const {
    ISpaceNode* groupNode = group != nullptr ? group->GetSpaceNode() : nullptr;
    if (described != nullptr && described->parentLevel != 0 && GetTrackLink() != nullptr && groupNode != nullptr)
        return groupNode->GetWorldMatrix();
    return Matrix::Identity();
}

// Has to run before Step in the frame, because Step reads cameraChanged and UpdateFrame clears it
// at the end. Ribbons with a fixed axis do not use the camera and return at once.
void PolyTubeExFx::SetCameraDirection(const math3d::Matrix3& cameraRows) {
    if (described == nullptr || described->alignment != 0)
        return;
    Vector3 forward = TrailCameraDirection(cameraRows.GetRow(2));
    ISpaceNode* groupNode = group != nullptr ? group->GetSpaceNode() : nullptr;
    // Brings the direction into the group's space, where the section positions it is crossed with
    // lie.
    if (described->parentLevel != 0 && groupNode != nullptr)
        forward = forward.TransformNormal(groupNode->GetInverseWorldMatrix());
    if (forward.IsZero())
        return;
    forward.Normalize();
    cameraChanged = !(forward == cameraDirection);
    cameraDirection = forward;
}

// The cross product is perpendicular to both the ribbon and the view, which turns the flat of the
// ribbon to the camera. It vanishes when the ribbon runs straight along the view or has no length,
// and then the fallback is used.
Vector3 PolyTubeExFx::FacingSide(const Vector3& along, const Vector3& fallback) const {
    const Vector3 side = along.Cross(cameraDirection);
    return side.LengthSquared() > 0.0f ? side.Normalized() : fallback;
}

void PolyTubeExFx::RefreshControls(uint32_t i) {
    const uint32_t count = sections.GetCount();
    PolyTubeSection& s = sections.FromNewest(i);
    // The two ends lack a neighbour on one side, so their control points collapse onto the section
    // itself. Testing i == 0 first also keeps i - 1 below from wrapping around.
    if (i == 0 || i + 1 >= count) {
        s.forward = s.backward = s.position;
        return;
    }
    // A quarter of the way from the older neighbour to the newer one. With these at x = 0 and x =
    // 8 and the section at 4, reach is 2, forward lies at 6 and backward at 2.
    const Vector3 reach = (sections.FromNewest(i - 1).position - sections.FromNewest(i + 1).position) * 0.25f;
    s.forward = s.position + reach;
    s.backward = s.position - reach;
}

void PolyTubeExFx::UpdateFrame() {
    SfxBase::UpdateFrame();
    if (described == nullptr || sections.GetCapacity() == 0)
        return;
    const PolytubeExFxData& d = *described;
    // Negative when the clock went back; Step then gets 0 and Emit is skipped for the frame.
    const float dt = curTime - lastTime;
    const Matrix transform = GetEmitterTransform();
    math3d::Matrix3 camera;
    if (ISfxSceneServices* services = GetSceneServices(); services != nullptr && services->GetCameraRotation(camera))
        SetCameraDirection(camera);
    const float t = lifeSpan > 0.0f ? curTime / lifeSpan : 0.0f;
    if (d.colorStyle == 1)
        frameColor = d.color.GetKeyCount() > 0 ? d.color.Evaluate(CurveLifeTime(d.color, t)) : 0xFFFFFFFFu;
    if (d.alphaStyle == 1)
        frameAlpha = (d.color.GetKeyCount() > 0 ? d.color.Evaluate(CurveLifeTime(d.color, t)) : 0xFFFFFFFFu) >> 24;
    amplitude = d.dist.GetKeyCount() > 0 ? d.dist.Evaluate(CurveLifeTime(d.dist, t)) : 0.0f;
    totalLength = 0.0f;
    // Runs in states other than kActive as well, so a trail that no longer emits still ages and
    // fades out section by section.
    if (state != kShutdown)
        Step(std::max(dt, 0.0f));
    // A clock that went back (a restart, a loop) starts the motion afresh.
    if (state == kActive && dt >= 0.0f)
        Emit(transform, dt);
    // The ribbon's length as it is drawn, the head's move included.
    totalLength = 0.0f;
    for (uint32_t i = 0; i < sections.GetCount(); ++i)
        totalLength += sections.FromNewest(i).length;
    // Stored after Emit, which measures the emitter's motion against the transform of the frame
    // before.
    previous = transform;
    lastTime = curTime;
    cameraChanged = false;
    if (ISpaceNode* node = GetSpaceNode()) {
        // The trail can lead away from the node in any direction, so the larger of width and
        // length is used on all three axes.
        const float reach = std::max(d.width, totalLength);
        node->SetBoundingBox(math3d::BoundingBox::FromCenter({}, {reach, reach, reach}), kLocalSpace);
    }
}

void PolyTubeExFx::Step(float dt) {
    const PolytubeExFxData& d = *described;
    // Ages grow from the newest section to the oldest, so testing the tail is enough. With a life
    // span of 2 and dt = 0.1, a section aged 1.95 is dropped now, because it would reach 2.05.
    while (!sections.IsEmpty() && sections.Oldest().age + dt > d.sectionLifespan)
        sections.DropOldest();
    const bool moving = d.inertiaInit > kNoLength || d.centrifuge > kNoLength;
    const bool windy = !d.windStrength.IsZero();
    const uint32_t count = sections.GetCount();
    for (uint32_t i = 0; i < count; ++i) {
        PolyTubeSection& s = sections.FromNewest(i);
        s.age += dt;
        totalLength += s.length;
        // Sections drift against windStrength. Emit and SetUp add the same amount to the emitter's
        // motion to get its motion relative to them, so a resting emitter still lays a trail in
        // the wind.
        s.position -= d.windStrength * dt;
        if (moving)
            s.position += s.velocity * (std::pow(d.speedFalloff, s.age) * dt);
    }
    // A separate loop, because control points are taken from both neighbours and these must have
    // finished moving first.
    if (moving)
        for (uint32_t i = 0; i < count; ++i)
            RefreshControls(i);
    // Past this point only camera-facing ribbons are left; the others keep the side SetUp gave
    // them.
    if (d.alignment != 0 || !(cameraChanged || moving || windy))
        return;
    // Stops before the oldest section, which has no older neighbour to measure to. Writing the
    // bound as i + 1 < count also holds for 0 sections, where count - 1 would wrap.
    for (uint32_t i = 1; i + 1 < count; ++i) {
        PolyTubeSection& s = sections.FromNewest(i);
        const Vector3 along = s.position - sections.FromNewest(i + 1).position;
        s.length = along.Length();
        s.side = FacingSide(along, s.side);
    }
}

// The newest section is the head, which follows the emitter until the stretch behind it gets too
// long or too bent; then it stays put and another takes over.
void PolyTubeExFx::Emit(const Matrix& transform, float dt) {
    const PolytubeExFxData& d = *described;
    const Vector3 motion = (transform.GetTranslation() - previous.GetTranslation()) + d.windStrength * dt;
    // 0 for an unchanged axis, 1 for a quarter turn. It lets an emitter that turns on the spot
    // still update the ribbon.
    const float turn = 1.0f - SectionAxis(transform, d.alignment).Dot(SectionAxis(previous, d.alignment));
    if (motion.IsZero() && turn <= kTurnedEnough)
        return;
    if (sections.IsEmpty() && sections.Start() != nullptr)
        SetUp(0, transform, dt);
    if (sections.GetCount() == 1) {
        // The first section stays where the trail began; a head follows the emitter from it.
        if (sections.Start() != nullptr)
            SetUp(0, transform, dt);
        return;
    }
    const float step = d.sectionMaxLen;
    SetUp(0, transform, dt);
    const PolyTubeSection& head = sections.FromNewest(0);
    // With a step of 1, a head 1.2 long is split off and one 0.8 long goes on following.
    const bool shortHead = head.length <= step || head.length >= kLongestSection;
    const bool straight = d.alignment == 0 || BendTerm(head, sections.FromNewest(1), 0.125f) <= step;
    if (shortHead && straight)
        return;
    // The former head was placed at the emitter just above and stays there as a fixed section. The
    // one added starts at the same point with length 0. If none can be added, the former head goes
    // on following.
    if (sections.Start() != nullptr)
        SetUp(0, transform, dt);
}

// Estimates how far the ribbon's outer edge swings between two sections, from the angle between
// their sides. Unit sides at right angles with widths of 2 and 2 give 4 * scale: 1 for
// Subdivisions at 0.25, 0.5 for Emit at 0.125.
float PolyTubeExFx::BendTerm(const PolyTubeSection& section, const PolyTubeSection& older, float scale) const {
    return (1.0f - section.side.Dot(older.side)) * (section.width + older.width) * scale;
}

void PolyTubeExFx::SetUp(uint32_t i, const Matrix& transform, float dt) {
    const PolytubeExFxData& d = *described;
    PolyTubeSection& s = sections.FromNewest(i);
    s.position = s.forward = s.backward = transform.GetTranslation();
    s.side = SectionAxis(transform, d.alignment);
    const Vector3 motion = (transform.GetTranslation() - previous.GetTranslation()) + d.windStrength * dt;
    // The emitter's speed times inertiaInit: 2 units in 0.5 seconds with an inertia of 0.25 give 1
    // unit a second. A dt of 0 gives no velocity, which avoids the division.
    s.velocity = dt == 0.0f ? Vector3{} : motion * (d.inertiaInit / dt);
    if (dt != 0.0f && d.alignment != 0) {
        const Vector3 direction = motion.LengthSquared() > 0.0f ? motion.Normalized() : motion;
        // The push along the side is full when the emitter moves at right angles to it and 0 when
        // it moves along it.
        s.velocity += s.side * ((1.0f - std::fabs(s.side.Dot(direction))) * d.centrifuge);
    }
    // The length of row 0 carries the emitter's scale into the width.
    s.width = d.width * transform.GetRow(0).Length();
    s.age = 0.0f;
    if (i + 1 >= sections.GetCount())
        return;
    const Vector3 along = s.position - sections.FromNewest(i + 1).position;
    s.length = along.Length();
    // The older neighbour's control points depend on this section's position, so they are renewed
    // whenever it moves.
    RefreshControls(i + 1);
    if (d.alignment == 0) {
        s.side = FacingSide(along, s.side);
        // With just two sections the oldest has not had a direction to face by, so it takes the
        // head's side; otherwise the ribbon would be twisted at its tail.
        if (i + 2 == sections.GetCount())
            sections.FromNewest(i + 1).side = s.side;
    }
}

// Needs a section with an older neighbour. With a step of 1, a length of 3.7 gives 3 and a length
// of 1.4 gives the minimum of 2. For ribbons with a fixed axis a strong bend can raise the count.
uint64_t PolyTubeExFx::Subdivisions(uint32_t i) const {
    const PolytubeExFxData& d = *described;
    const PolyTubeSection& s = sections.FromNewest(i);
    const float step = d.sectionMaxLen;
    const float l = s.length;
    // A step of 0 or less subdivides nothing.
    uint64_t k = 0;
    if (step > 0.0f) {
        if (l > 1.5f * step && l < kLongestSection)
            k = static_cast<uint64_t>(l / step);
        const float bend = BendTerm(s, sections.FromNewest(i + 1), 0.25f);
        // The cap keeps the quotient within what the integer conversion can hold.
        if (d.alignment != 0 && bend > 1.5f * step)
            k = std::max<uint64_t>(k, static_cast<uint64_t>(std::min(bend / step, 1e9f)));
    }
    return std::max<uint64_t>(k, 2);
}

uint32_t PolyTubeExFx::BuildStrip(std::vector<StripPoint>& out) {
    out.clear();
    const PolytubeExFxData& d = *described;
    const uint32_t count = sections.GetCount();
    if (count < 2)
        return 0;
    // Each section's point and the interior points towards its older neighbour.
    uint64_t points = 1;
    // Must agree with the sampling loop below, which adds the section itself and k - 2 interior
    // points. Three sections with k = 4 and k = 2 give 1 + 3 + 1 = 5 points, so 4 segments.
    for (uint32_t i = 0; i + 1 < count; ++i)
        points += Subdivisions(i) - 1;
    // Returns the size that was wanted but leaves out empty, which is how Render recognizes a
    // strip too large to draw. The result is limited because it is logged as a signed number.
    if (points - 1 > PolyTubeFx::kMostSegments)
        return static_cast<uint32_t>(std::min<uint64_t>(points - 1, INT32_MAX));
    struct Sample {
        Vector3 position, side;
        float width, age, distance;
    };
    std::vector<Sample> samples;
    samples.reserve(points);
    float walked = 0.0f;
    for (uint32_t i = 0; i < count; ++i) {
        const PolyTubeSection& s = sections.FromNewest(i);
        samples.push_back({s.position, s.side, s.width, s.age, walked});
        if (i + 1 == count)
            break;
        const PolyTubeSection& o = sections.FromNewest(i + 1);
        const uint64_t k = Subdivisions(i);
        for (uint64_t j = 1; j + 1 < k; ++j) {
            const float f = static_cast<float>(j) / static_cast<float>(k);
            // The curve leaves the newer section by its backward point and arrives by the older
            // one's forward point. Distance is counted along the straight line between the two, as
            // length is.
            samples.push_back({SectionCurve(s.position, s.backward, o.forward, o.position, f),
                               s.side + (o.side - s.side) * f, s.width + (o.width - s.width) * f,
                               s.age + (o.age - s.age) * f, walked + f * s.length});
        }
        walked += s.length;
    }
    const float total = totalLength > 0.0f ? totalLength : 1.0f;
    const float vA = d.textureFlip ? 1.0f : 0.0f, vB = d.textureFlip ? 0.0f : 1.0f;
    for (const Sample& p : samples) {
        Vector3 at = p.position;
        // Shifts the point sideways by a sine of age and time, so the crests run from the head
        // towards the older sections.
        if (wobble && amplitude != 0.0f)
            at += p.side * (std::sin((p.age - 2.0f * curTime) * d.shakeFreq) * amplitude);
        StripPoint point;
        // A camera-facing ribbon is centred on the path; one with a fixed axis has one edge on the
        // path and extends to one side by its full width.
        if (d.alignment == 0) {
            point.a = at - p.side * (0.5f * p.width);
            point.b = at + p.side * (0.5f * p.width);
        } else {
            point.a = at;
            point.b = at + p.side * p.width;
        }
        const float along = p.distance / total;
        const float age = d.sectionLifespan != 0.0f ? p.age / d.sectionLifespan : 0.0f;
        const uint32_t color = d.colorStyle == 0   ? table.Lookup(along)
                               : d.colorStyle == 2 ? table.Lookup(age)
                                                   : frameColor;
        const uint32_t alpha = d.alphaStyle == 0   ? table.Lookup(along) >> 24
                               : d.alphaStyle == 2 ? table.Lookup(age) >> 24
                               : d.alphaStyle == 1 ? frameAlpha
                                                   : color >> 24;
        // Clamped before the shift, so an alpha of 200 at 1.5 becomes 255 and not 300, which would
        // not fit the top byte.
        const auto scaled = static_cast<uint32_t>(std::clamp(static_cast<float>(alpha) * alphaPercent, 0.0f, 255.0f));
        point.color = (color & 0x00FFFFFFu) | scaled << 24;
        // Style 0 stretches the texture once from head to tail. Styles 1 to 3 repeat it by
        // distance: a scale of 0.5 gives u = 3 at 6 units. Other styles hold u at 0.
        const float u = d.texStyle == 0 ? along : d.texStyle <= 3 ? d.lenUvScale * p.distance : 0.0f;
        // Turns the texture in quarter steps. Without a flip, edge a at the head gets (0, 0) by
        // default, then (1, 0), (1, 1) and (0, 1) for cases 1 to 3.
        switch (d.textureClockRotate) {
            case 1:
                point.uvA[0] = vB, point.uvA[1] = u, point.uvB[0] = vA, point.uvB[1] = u;
                break;
            case 2:
                point.uvA[0] = 1.0f - u, point.uvA[1] = vB, point.uvB[0] = 1.0f - u, point.uvB[1] = vA;
                break;
            case 3:
                point.uvA[0] = vA, point.uvA[1] = 1.0f - u, point.uvB[0] = vB, point.uvB[1] = 1.0f - u;
                break;
            default:
                point.uvA[0] = u, point.uvA[1] = vA, point.uvB[0] = u, point.uvB[1] = vB;
                break;
        }
        out.push_back(point);
    }
    return static_cast<uint32_t>(out.size() - 1);
}

void PolyTubeExFx::WriteStripVertices(const std::vector<StripPoint>& points, uint32_t (*toDevice)(uint32_t),
                                      PolyTubeVertex* out) {
    const auto put = [&toDevice](PolyTubeVertex& v, const Vector3& at, uint32_t color, const float* uv) {
        v = {{at.x, at.y, at.z}, {0.0f, 0.0f, 0.0f}, toDevice(color), {uv[0], uv[1]}};
    };
    // Neighbouring points form a quad of two triangles that share the edge from p.b to c.a. out
    // must have room for six vertices a segment; fewer than two points write nothing.
    for (size_t i = 1; i < points.size(); ++i) {
        const StripPoint& p = points[i - 1];
        const StripPoint& c = points[i];
        put(out[0], p.a, p.color, p.uvA);
        put(out[1], p.b, p.color, p.uvB);
        put(out[2], c.a, c.color, c.uvA);
        put(out[3], c.a, c.color, c.uvA);
        put(out[4], c.b, c.color, c.uvB);
        put(out[5], p.b, p.color, p.uvB);
        out += kPolyTubeVerticesPerSegment;
    }
}

void PolyTubeExFx::Render(render::ISceneContext& queue, bool visible) {
    // Cleared first, so a trail that is skipped or refused reports 0. A batched one reports its
    // segments once WriteMerged has run.
    drawnSegments = 0;
    if (!visible || state == kInactive || state == kShutdown || !IsRenderable() || described == nullptr ||
        sections.GetCount() < 2 || totalLength < kNoLength || !draw.IsReady())
        return;
    const uint32_t segments = BuildStrip(strip);
    const bool built = !strip.empty();
    render::GetFrameDrawStatistics().polyTubeSegments += segments;
    // A strip past one block was not built: it goes on to be refused below.
    if (built && JoinsBatch()) {
        // Stored before joining, because the vertex and triangle counts reported to the merger
        // come from it. The strip must then stay unchanged until WriteMerged has copied it.
        mergedSegments = segments;
        SfxRenderMerger::Instance().AddPolyTubeEx(*this, BuildBatchKey(), segments, queue);
        return;
    }
    void* block = nullptr;
    int32_t index = -1;
    render::VertexPoolDynamic* pool =
        built ? SfxVertexPools::Instance().GetVertexBlock(static_cast<int32_t>(segments * kPolyTubeVerticesPerSegment),
                                                          static_cast<int32_t>(2 * segments), &block, &index, 0, true)
              : nullptr;
    if (pool == nullptr || index < 0 || block == nullptr) {
        // Logged once and not every frame; InitFromData arms the message again.
        if (!refusalLogged) {
            refusalLogged = true;
            common::LogError("GetVertexBlock failed - too large:%d in %s sfx:%s : %s", static_cast<int32_t>(segments),
                             "PolyTubeExFx", GetFilename().c_str(), GetSfxName());
        }
        return;
    }
    WriteStripVertices(strip, ToDeviceColor, static_cast<PolyTubeVertex*>(block));
    drawObject.depthBias = depthBias;
    drawObject.worldBias = worldBias;
    draw.Queue(queue, pool, index, GetDrawMatrix(), drawObject, IsForegroundBypass());
    drawnSegments = segments;
}

}  // namespace zubo::world

namespace zubo::world {

void PolyTubeExFx::WriteMerged(uint8_t* block, uint16_t*, uint32_t baseVertex, uint32_t vertexCount) {
    // A trail whose strip changed since it joined writes nothing rather than past its share.
    if (strip.size() < 2 || vertexCount != kPolyTubeVerticesPerSegment * (strip.size() - 1))
        return;
    // Batched strips lie in world space already ("ParentLevel" 0).
    WriteStripVertices(strip, ToDeviceColor, reinterpret_cast<PolyTubeVertex*>(block) + baseVertex);
    drawnSegments = mergedSegments;
}

// The last argument is false because JoinsBatch keeps trails drawn in front of everything out of
// batches.
void PolyTubeExFx::QueueMerged(render::ISceneContext& queue, render::VertexPoolDynamic* pool, int32_t block) {
    drawObject.depthBias = depthBias;
    drawObject.worldBias = worldBias;
    draw.Queue(queue, pool, block, Matrix::Identity(), drawObject, false);
}

}  // namespace zubo::world
