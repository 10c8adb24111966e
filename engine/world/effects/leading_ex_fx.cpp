/*
 * Draws strands that run from the effect's node to an end position as chains of camera-facing
 * quads. InitFromData turns the description into working values, samples the track and colour
 * curves into tables and sizes a fixed pool of strand records. UpdateFrame emits due strands, ages
 * the live ones and gives finished ones back; Render rebuilds the quads from the live strands and
 * copies them into a vertex block. Records link by pool index through next, in either the live or
 * the free list, with -1 ending both. Positions along the path are fractions: 0 at the node, 1 at
 * the end.
 */
#include "engine/world/effects/leading_ex_fx.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/math3d/matrix4.h"
#include "engine/render/i_texture.h"
#include "engine/utils/log_front.h"
#include "engine/world/space/drawn_object_services.h"
#include "engine/world/effects/fx_group.h"
#include "engine/world/space/i_world_host.h"
#include "engine/world/space/world_units.h"
#include "engine/world/sfx/curve_life_time.h"
#include "engine/world/sfx/i_track.h"
#include "engine/world/sfx/leading_fx_data.h"

namespace zubo::world {
namespace {

constexpr float kExPi = 3.14159265358979f;
constexpr float kNearLength = 0.0001f;
constexpr uint32_t kSeedRange = 1000000;

// The hash in unsigned arithmetic: the same bits as the signed form, without its overflow.
float HashValue(uint32_t h) {
    // The mask leaves 0 to 2^31 - 1, and the division by 2^30 maps that onto 1 down to -1: 0 gives
    // 1, 1073741824 gives 0.
    const uint32_t mixed = (h * (h * h * 15731u + 789221u) - 771171059u) & 0x7FFFFFFFu;
    return 1.0f - static_cast<float>(mixed) / 1073741824.0f;
}

uint32_t Scramble(uint32_t n) { return (n << 13) ^ n; }

// The sine by its parabola on [-pi, pi].
float ParabolicSine(float x) {
    // The parabola holds for one period only, so the argument is wrapped first. Noise passes up to
    // 3 pi / 2, which becomes -pi / 2 and gives -1.
    while (x > kExPi)
        x -= 2.0f * kExPi;
    while (x < -kExPi)
        x += 2.0f * kExPi;
    return 4.0f / kExPi * x - 4.0f / (kExPi * kExPi) * x * std::fabs(x);
}

Vector3 Average(const Vector3& a, const Vector3& b) { return (a + b) * 0.5f; }

}  // namespace

LeadingExFx::~LeadingExFx() { ReleaseResources(); }

float LeadingExFx::Random(float min, float max) const {
    return group != nullptr ? group->random.GetFloat(min, max) : min;
}

uint32_t LeadingExFx::RandomInt(uint32_t min, uint32_t maxInclusive) const {
    return group != nullptr ? group->random.GetInt(min, maxInclusive + 1) : min;
}

float LeadingExFx::InitialEmissionTime(float at) const {
    // Backdating by one interval makes the first strand due at once. At 2 a second from time 0
    // this gives -0.5001, so Emit sees 0.5001 * 2 = 1.0002 and makes one; the small extra keeps
    // rounding from leaving it just below 1.
    return emitAtBegin && perSecond > 0.0f ? at - 1.0f / perSecond - 0.0001f : at;
}

bool LeadingExFx::InitFromData(const SfxBaseData* data, uint32_t flags) {
    if (data == nullptr || data->GetKind() != SfxBaseData::kLeadingEx || !LeadingFxBase::InitFromData(data, flags))
        return false;
    const auto& described = *static_cast<const LeadingExFxData*>(data);
    ReleaseResources();
    perSecond = described.ployPerSecond;
    emitAtBegin = described.emitAtBegin;
    smoothShutdown = described.smoothShutdown;
    movement = described.ployMovement;
    if (ITrackFactory* factory = GetWorldHost().GetUnits().trackFactory;
        factory != nullptr && described.leadingTrack[0] != '\0') {
        track = factory->CreateTrack(described.leadingTrack);
        if (track != nullptr)
            track->SetLoop(false);
    }
    float start = described.leadingStartAngle;
    const float end = described.leadingEndAngle;
    // Whole turns are taken off the start until it is no greater than the end, so the random range
    // spans the short way across zero: 350 to 10 becomes -10 to 10.
    if (start > end)
        start -= 360.0f * std::ceil((start - end) / 360.0f);
    startAngle = start * 0.0174533f;
    endAngle = end * 0.0174533f;
    noiseScale = described.noiseScale;
    noiseDensity = described.noiseDensity;
    lifeMin = described.ployLifeStart;
    lifeMax = described.ployLifeEnd;
    fadeInTime = described.ployStartTime;
    fadeOutTime = described.ployEndTime;
    if (fadeInTime + fadeOutTime > lifeMin && fadeInTime + fadeOutTime > 0.0f) {
        // Fades longer than the shortest life are shrunk in proportion so that they do not
        // overlap: 1 s in and 3 s out with a life of 2 s become 0.5 s and 1.5 s.
        const float scale = std::max(lifeMin, 0.0f) / (fadeInTime + fadeOutTime);
        fadeInTime *= scale;
        fadeOutTime *= scale;
    }
    sizeMax = described.ployMaxSize;
    sizeMin = described.ployMinSize;
    trackScaleMax = described.trackMaxScale;
    trackScaleMin = described.trackMinScale;
    // The limits are put in order here because RandomInt needs its minimum first.
    repeatMax = std::max(described.trackMaxRepeat, described.trackMinRepeat);
    repeatMin = std::min(described.trackMaxRepeat, described.trackMinRepeat);
    lengthMin = described.ployMinLength;
    lengthMax = described.ployMaxLength;
    shake = described.shakeOffset;
    shakeSharp = described.shakeSmooth;
    // No points per path would space them by nothing; more than the bound would outgrow a vertex pool.
    ployCount = std::clamp(described.ployCount, 1u, kMaxPloyCount);
    step = 1.0f / static_cast<float>(ployCount);
    textureRotation = described.textureClockRotate;
    textureStyle = described.textureStyle;
    lenUvScale = described.lenUvScale * 0.02f;
    colorType = described.colorType;
    color = described.color;

    render::ITexture* loaded = described.loadedTexture.Prepare(described.texture);
    if (loaded == nullptr) {
        common::LogError("Failed to create Leadingexfx, no virtual texture!");
        return false;
    }
    KeepTexture(loaded, described.loadedTexture);

    // The longest time a strand can live, times the rate, bounds how many are alive together: a
    // life of 2 and a length of 0.5 give 3 s, so 10 a second need 30 records. An effect that ends
    // cannot emit for longer than its own life, hence the cap.
    float span = lifeMax * (lengthMax + 1.0f);
    if (!endless && !loop)
        span = std::min(span, lifeSpan);
    const float wanted = std::ceil(std::max(span * perSecond, 0.0f));
    // Converting a non-finite float to an integer is undefined, so such a count gives an empty
    // pool, and Emit then makes nothing.
    const uint32_t records = std::isfinite(wanted) ? static_cast<uint32_t>(std::min(wanted, float(kMaxStrands))) : 0;
    pool.assign(records, Strand{});
    // All records start on the free list, each pointing to the next and the last to -1.
    for (uint32_t i = 0; i < records; ++i)
        pool[i].next = i + 1 < records ? static_cast<int32_t>(i + 1) : -1;
    freeHead = records > 0 ? 0 : -1;

    colorTable.resize(ployCount);
    for (uint32_t i = 0; i < ployCount; ++i)
        colorTable[i] = color.Evaluate(static_cast<float>(i) / static_cast<float>(ployCount));
    trackSamples.clear();
    if (track != nullptr) {
        // The track is sampled once here, so drawing only looks up a table. Update has to come
        // before GetPRS, which reads the pose at the time just set.
        const uint32_t samples = 5 * ployCount;
        trackSamples.resize(samples);
        for (uint32_t i = 0; i < samples; ++i) {
            track->Update(track->GetDuration() * static_cast<float>(i) / static_cast<float>(samples));
            track->GetPRS(&trackSamples[i], nullptr, nullptr);
        }
    }
    UpdateBoundsRadius();
    lastEmission = InitialEmissionTime(0.0f);
    PrepareDraw(described.blendMode);
    return true;
}

void LeadingExFx::UpdateBoundsRadius() {
    float farthest = 0.0f;
    // Only x and y count: PointAt uses them as sideways offsets and takes the place along the path
    // from the two end points. Squares are compared so that one root is enough.
    for (const Vector3& p : trackSamples)
        farthest = std::max(farthest, p.x * p.x + p.y * p.y);
    boundsRadius = trackScaleMax * std::sqrt(farthest) + sizeMax * 0.5f + noiseScale;
}

void LeadingExFx::SetActive(bool on) {
    LeadingFxBase::SetActive(on);
    // In this state UpdateFrame stops emitting but keeps ageing, so the strands already out finish
    // their run before the effect ends.
    if (!on && smoothShutdown)
        ChangeState(kShuttingDown);
}

void LeadingExFx::Restart() {
    lastEmission = InitialEmissionTime(0.0f);
    LeadingFxBase::Restart();
}

void LeadingExFx::Shutdown(bool directly) {
    // A repeated call returns here and so cannot cut short strands that are still finishing.
    if (state == kShuttingDown)
        return;
    if (smoothShutdown) {
        ChangeState(kShuttingDown);
        return;
    }
    EndPosDetach();
    LeadingFxBase::Shutdown(directly);
}

void LeadingExFx::SetCurTime(float seconds) {
    // A running effect keeps its time since the last emission across the jump: from 4 s with the
    // last at 3.9, a move to 10 s sets it to 9.9. Otherwise the jump would count as waiting time
    // and release a burst. This reads the old curTime, so it comes before the base call.
    if (state == kActive)
        lastEmission += seconds - curTime;
    else
        lastEmission = InitialEmissionTime(seconds);
    LeadingFxBase::SetCurTime(seconds);
}

void LeadingExFx::OnExpire() {
    if (smoothShutdown) {
        ChangeState(kShuttingDown);
        return;
    }
    LeadingFxBase::OnExpire();
}

uint32_t LeadingExFx::GetMemSize() const {
    size_t withPoints = 0;
    for (const Strand& strand : pool)
        withPoints += strand.points.empty() ? 0 : 1;
    const size_t words = 3 * trackSamples.size() + 2 * (color.GetKeyCount() + 5) + colorTable.size();
    return LeadingFxBase::GetMemSize() + 280 + static_cast<uint32_t>(4 * words + 60 * pool.size()) +
           static_cast<uint32_t>(16 * pool.size() * withPoints);
}

void LeadingExFx::ClearStrands() {
    // The list heads are indices into the pool, so they have to be reset together with it.
    pool.clear();
    freeHead = liveHead = liveTail = -1;
    liveCount = 0;
}

void LeadingExFx::ReleaseResources() {
    if (track != nullptr)
        track->Release();
    // Cleared after the release because this method runs again at re-initialisation and from the
    // destructor; a kept pointer would be released twice.
    track = nullptr;
    ClearStrands();
    ReleaseDraw();
    EndPosDetach();
    LeadingFxBase::ReleaseResources();
}

void LeadingExFx::Emit() {
    if (!(perSecond > 0.0f))
        return;
    // Whole strands due since the last emission: 0.35 s at 10 a second gives 3. The negated
    // comparison below also turns away a NaN, which must not reach the integer conversion.
    const float due = std::floor((curTime - lastEmission) * perSecond);
    if (!(due >= 1.0f))
        return;
    const uint32_t count = static_cast<uint32_t>(std::min(due, float(kMaxStrands)));
    uint32_t made = 0;
    for (; made < count && freeHead != -1; ++made) {
        const int32_t index = freeHead;
        Strand& strand = pool[index];
        // The record leaves the head of the free list and joins the tail of the live one, so live
        // strands stay in order of emission.
        freeHead = strand.next;
        strand.next = -1;
        if (liveTail != -1)
            pool[liveTail].next = index;
        else
            liveHead = index;
        liveTail = index;
        ++liveCount;

        strand.trackScale = Random(trackScaleMin, trackScaleMax);
        strand.repeat = RandomInt(repeatMin, repeatMax);
        strand.length = Random(lengthMin, lengthMax);
        const float life = Random(lifeMin, lifeMax);
        // Speed is in path lengths a second, so life is the time one point takes from start to
        // end. A life of 0 gives speed 0 instead of a division by zero.
        strand.speed = life > 0.0f ? 1.0f / life : 0.0f;
        strand.size = Random(sizeMin, sizeMax);
        strand.angle = Random(startAngle, endAngle);
        strand.age = 0.0f;
        // The head needs one life to cross the path and the tail follows by the strand's length:
        // length 0.5 and life 2 take 3 s until the tail has arrived.
        strand.totalTime = (strand.length + 1.0f) * life;
        // A seed of -1 marks the effect as off. The condition matches the one in PointAt, so a
        // seed is there whenever it is read.
        strand.noiseSeed = noiseScale > 0.0f ? static_cast<int32_t>(RandomInt(0, kSeedRange - 1)) : -1;
        strand.shakeSeed = shake > 0.0f ? static_cast<int32_t>(RandomInt(0, kSeedRange - 1)) : -1;
        // Enough points, one step apart, to cover the strand: length 0.5 at step 0.25 needs 3. The
        // upper clamp bounds the memory of one strand.
        const float points = std::floor(std::max(strand.length, 0.0f) / step + 1.0f);
        strand.capacity = static_cast<uint32_t>(std::clamp(points, 1.0f, float(kMaxStrandPoints)));
        strand.points.assign(strand.capacity, 0.0f);
        strand.first = strand.last = 0;
        if (movement == 1 || movement == 2) {
            // These two movements lay the whole strand out now, because Age does not move it
            // later. With a head of 0.75 and a step of 0.25 the points are 0.75, 0.5, 0.25 and 0,
            // and last becomes 2, the final one above 0.
            const float head = movement == 1 ? strand.length : Random(0.0f, strand.length + 1.0f);
            for (uint32_t i = 0; i < strand.capacity; ++i) {
                strand.points[i] = head - static_cast<float>(i) * step;
                if (strand.points[i] > 1.0f)
                    strand.first = i;
                if (strand.points[i] > 0.0f)
                    strand.last = i;
            }
        }
    }
    // A full pool leaves the backlog for when records free up.
    if (made == count)
        lastEmission = curTime;
}

void LeadingExFx::Age(Strand& strand, float dt) {
    strand.age += dt;
    // A new seed every frame makes the shake jump from frame to frame, while the noise seed stays
    // and keeps its shape still.
    if (strand.shakeSeed != -1)
        strand.shakeSeed = static_cast<int32_t>(RandomInt(0, kSeedRange - 1));
    if (movement != 0)
        return;
    // Points beyond the end move on too, since point 0 remains the head from which colour and
    // texture coordinates are measured.
    for (uint32_t i = 0; i <= strand.last; ++i)
        strand.points[i] += strand.speed * dt;
    // Points past the end drop out of the drawn range, but at least one stays in it.
    while (strand.points[strand.first] > 1.0f && strand.first < strand.last)
        ++strand.first;
    // Fills in behind the last point as it leaves the start. With a step of 0.25 and the last
    // point at 0.6 it adds 0.35 and then 0.1; looping lets one long frame add several.
    while (strand.points[strand.last] > step && strand.last + 1 < strand.capacity) {
        strand.points[strand.last + 1] = strand.points[strand.last] - step;
        ++strand.last;
    }
}

// The list is singly linked, so the caller passes the live record before this one, or -1 for the
// head. Freeing the tail moves liveTail back, or the next Emit would append to a freed record.
void LeadingExFx::FreeStrand(int32_t index, int32_t previous) {
    Strand& strand = pool[index];
    const int32_t following = strand.next;
    if (previous != -1)
        pool[previous].next = following;
    else
        liveHead = following;
    if (liveTail == index)
        liveTail = previous;
    strand.points.clear();
    strand.points.shrink_to_fit();
    strand.next = freeHead;
    freeHead = index;
    --liveCount;
}

void LeadingExFx::UpdateFrame() {
    LeadingFxBase::UpdateFrame();
    if (state == kActive && (curTime <= lifeSpan || endless))
        Emit();
    // Tested before the strands age, so the state changes in the update after the one that freed
    // the last strand.
    if (state == kShuttingDown && liveCount == 0) {
        EndPosDetach();
        ChangeState(kShutdown);
    }
    const float dt = curTime - prevTime;
    int32_t previous = -1;
    for (int32_t index = liveHead; index != -1;) {
        Strand& strand = pool[index];
        Age(strand, dt);
        // Read before FreeStrand, which reuses next for the free list; walking on from the freed
        // record would enter that list. After a removal previous stays where it is, as it still
        // precedes the next strand.
        const int32_t following = strand.next;
        if (strand.age > strand.totalTime)
            FreeStrand(index, previous);
        else
            previous = index;
        index = following;
    }
    UpdateBoundingBox();
}

std::vector<const LeadingExFx::Strand*> LeadingExFx::GetLiveStrands() const {
    // The pointers lead into the pool, so they last only until it is cleared or assigned anew, and
    // a freed record may be reused for another strand.
    std::vector<const Strand*> out;
    for (int32_t index = liveHead; index != -1; index = pool[index].next)
        out.push_back(&pool[index]);
    return out;
}

void LeadingExFx::Noise(int32_t seed, float cellPosition, float out[2]) {
    const float cell = std::floor(cellPosition);
    const float fraction = cellPosition - cell;
    // An eased weight from 0 at the cell's start through 0.5 in its middle to 1 at its end, so the
    // slope flattens at the cell borders and the curve shows no kinks there.
    const float weight = (1.0f - ParabolicSine(fraction * kExPi + kExPi / 2.0f)) / 2.0f;
    // Unsigned sums wrap without undefined behaviour. The value at n + 1 is the one the next cell
    // starts from, which keeps the noise continuous.
    const uint32_t n = static_cast<uint32_t>(seed) + static_cast<uint32_t>(static_cast<int64_t>(cell));
    const uint32_t here = Scramble(n);
    const uint32_t there = Scramble(n + 1);
    const float a[2] = {HashValue(here), HashValue(Scramble(here))};
    const float b[2] = {HashValue(there), HashValue(Scramble(there))};
    for (int k = 0; k < 2; ++k)
        out[k] = a[k] * (1.0f - weight) + b[k] * weight;
}

uint32_t LeadingExFx::ColorFromTable(float fraction) const {
    const float n = static_cast<float>(colorTable.size());
    // Adding nearly half an entry makes the truncation round to about the nearest: with 10
    // entries, 0.36 becomes 4.08 and picks entry 4. A fraction of 1 gives 10.48 and is clamped to
    // entry 9.
    const float at = std::clamp((fraction + 0.48f / n) * n, 0.0f, n - 1.0f);
    return colorTable[static_cast<size_t>(at)];
}

Vector3 LeadingExFx::SampleTrack(float fraction) const {
    if (trackSamples.empty())
        return {};
    const float n = static_cast<float>(trackSamples.size());
    const float at = std::clamp((fraction + 0.48f / n) * n, 0.0f, n - 1.0f);
    return trackSamples[static_cast<size_t>(at)];
}

Vector3 LeadingExFx::PointAt(const Strand& strand, float t, const Vector3& start, const Vector3& direction,
                             float length, const Vector3& side, const Vector3& up) const {
    // Fade times in seconds become shares of the path: 0.5 s at speed 0.5 is 0.25, so a point at
    // 0.1 has a fade of 0.4. The fade scales the sideways offsets, drawing the strand onto the
    // straight line at both ends.
    const float fadeIn = fadeInTime * strand.speed;
    const float fadeOut = fadeOutTime * strand.speed;
    const float fade = t < fadeIn ? t / fadeIn : 1.0f - t < fadeOut ? (1.0f - t) / fadeOut : 1.0f;
    // The track's shape repeats along the path and the fraction picks the sample: 3 repeats at t =
    // 0.5 give 1.5, the middle of the second copy.
    const float repeated = static_cast<float>(strand.repeat) * t;
    const Vector3 shape = SampleTrack(repeated - std::floor(repeated)) * strand.trackScale;
    float x = shape.x;
    float y = shape.y;
    // Cells of the noise: the path position times the density and length, per hundred.
    const float cells = t * noiseDensity * length / 100.0f;
    if (noiseScale > 0.0f) {
        float value[2];
        Noise(strand.noiseSeed, cells, value);
        x += value[0] * noiseScale;
        y += value[1] * noiseScale;
    }
    if (shake > 0.0f) {
        float value[2];
        Noise(strand.shakeSeed, cells, value);
        if (shakeSharp) {
            // An odd power keeps the sign but flattens all but the strongest values: 0.5 drops to
            // about 0.00003, 0.9 to about 0.2. The shake turns into rare spikes.
            value[0] = std::pow(value[0], 15.0f);
            value[1] = std::pow(value[1], 15.0f);
        }
        x += value[0] * shake;
        y += value[1] * shake;
    }
    return start + direction * (length * t) + side * (x * fade) + up * (y * fade);
}

void LeadingExFx::BuildQuads(std::vector<Quad>& out, const math3d::_Rect<float>& rect) const {
    out.clear();
    ISpaceNode* node = GetSpaceNode();
    if (node == nullptr || track == nullptr || textureStyle > 1)
        return;
    const Vector3 start = node->GetWorldPosition();
    const Vector3 toEnd = worldEndPos - start;
    const float length = toEnd.Length();
    if (length < kNearLength)
        return;
    const Vector3 direction = toEnd.Normalized();
    // A nearly vertical path would be parallel to the y axis and give a vanishing cross product,
    // so the x axis stands in.
    const Vector3 reference = std::fabs(direction.y) >= 0.9999f ? Vector3{1.0f, 0.0f, 0.0f} : Vector3{0.0f, 1.0f, 0.0f};
    const Vector3 first = direction.Cross(reference);
    const Vector3 second = direction.Cross(first);
    Vector3 view{0.0f, 0.0f, 1.0f};
    GetCameraDirection(view);
    const float texLength = textureStyle == 0 ? 1.0f : lenUvScale * length;
    const float width = rect.right - rect.left;
    const uint32_t effectColor = color.Evaluate(LifeFraction(curTime, lifeSpan));
    // The strands are walked in place and each chain is linked as its points are made: this runs
    // every frame, and a list of them or of the chain would be allocated again each time.
    for (int32_t index = liveHead; index != -1; index = pool[index].next) {
        const Strand* strand = &pool[index];
        const Matrix turn = Matrix::MakeRotationAxis(direction, strand->angle);
        const Vector3 side = first.TransformNormal(turn);
        const Vector3 up = second.TransformNormal(turn);
        const float head = strand->points[0];
        const float strandLength = strand->length;
        // A travelling head goes from 0 to length + 1 in a strand's life, so this is the share of
        // life spent: 0.75 with length 0.5 gives 0.5.
        const uint32_t strandColor = ColorFromTable(head / (strandLength + 1.0f));
        auto addQuad = [&](size_t q, float tA, const Vector3& a, float tB, const Vector3& b) {
            // Removing the part along the view leaves the segment as the camera sees it; the cross
            // product then widens the quad at right angles to it, facing the camera. A segment
            // seen end on gets no width.
            const Vector3 along = a - b;
            Vector3 across = view.Cross(along - view * along.Dot(view));
            const float estimate = across.FastLength();
            if (estimate > 0.0f)
                across = across * (strand->size / estimate);
            // Made in its place in the list: a quad built aside and copied in stalls on its own stores.
            Quad& quad = out.emplace_back();
            quad.corners[0] = a - across;
            quad.corners[1] = a + across;
            quad.corners[2] = b - across;
            quad.corners[3] = b + across;
            if (q > 0) {
                // Neighbouring quads turn by different angles, so their touching corners are
                // averaged to close the gap. The test of q keeps a strand's first quad from being
                // joined to the strand before it in the list.
                Quad& before = out[out.size() - 2];
                for (int k = 0; k < 2; ++k) {
                    const Vector3 shared = Average(before.corners[2 + k], quad.corners[k]);
                    before.corners[2 + k] = quad.corners[k] = shared;
                }
            }
            // Texture position is measured from the head: with head 0.75, length 0.5 and texLength
            // 1, a point at 0.5 gets 0.5. It therefore travels with the strand. A strand of no
            // length would divide by zero.
            const float sA = strandLength > 0.0f ? (head - tA) * texLength / strandLength : 0.0f;
            const float sB = strandLength > 0.0f ? (head - tB) * texLength / strandLength : 0.0f;
            const float ends[2] = {sA * width, sB * width};
            for (int e = 0; e < 2; ++e) {
                float(*uv)[2] = &quad.uv[2 * e];
                switch (textureRotation) {
                    case 1:
                        uv[0][0] = rect.left, uv[0][1] = rect.bottom - ends[e];
                        uv[1][0] = rect.right, uv[1][1] = rect.bottom - ends[e];
                        break;
                    case 2:
                        uv[0][0] = rect.right - ends[e], uv[0][1] = rect.bottom;
                        uv[1][0] = rect.right - ends[e], uv[1][1] = rect.top;
                        break;
                    case 3:
                        uv[0][0] = rect.right, uv[0][1] = rect.top + ends[e];
                        uv[1][0] = rect.left, uv[1][1] = rect.top + ends[e];
                        break;
                    default:
                        uv[0][0] = rect.left + ends[e], uv[0][1] = rect.top;
                        uv[1][0] = rect.left + ends[e], uv[1][1] = rect.bottom;
                        break;
                }
            }
            // Type 0 takes one colour from the effect's age, type 1 one from the strand's
            // progress, and the others a colour at each end from its place on the path, so the
            // quad blends between them.
            if (colorType == 0) {
                quad.colors[0] = quad.colors[1] = effectColor;
            } else if (colorType == 1) {
                quad.colors[0] = quad.colors[1] = strandColor;
            } else {
                quad.colors[0] = ColorFromTable(std::clamp(tA * texLength, 0.0f, 1.0f));
                quad.colors[1] = ColorFromTable(std::clamp(tB * texLength, 0.0f, 1.0f));
            }
        };
        // The path positions of the chain, head first: the end, the points in use, the start.
        size_t q = 0;
        bool started = false;
        float tA = 0.0f;
        Vector3 a;
        // The first call only remembers its point; each later one makes a quad from the remembered
        // point to its own, so n calls make n - 1 quads.
        auto link = [&](float tB, const Vector3& b) {
            if (started)
                addQuad(q++, tA, a, tB, b);
            started = true;
            tA = tB;
            a = b;
        };
        // Once the head has passed the end, the chain is tied to the exact end position instead of
        // stopping at the last point short of it.
        if (head > 1.0f)
            link(1.0f, worldEndPos);
        for (uint32_t i = strand->first; i <= strand->last; ++i)
            link(strand->points[i], PointAt(*strand, strand->points[i], start, direction, length, side, up));
        // While the head has covered less than the strand's length, the tail has not left the
        // node, so the chain is tied to the start. With length 0.5, a head at 0.3 is tied and one
        // at 0.6 is free.
        if (head < strandLength)
            link(0.0f, start);
    }
}

void LeadingExFx::WriteQuads(const std::vector<Quad>& quads, void* vertices) {
    // Two triangles share the edge between corners 1 and 2. kColor has to follow this order:
    // corners 0 and 1 take the first colour, 2 and 3 the second.
    static constexpr int kOrder[6] = {0, 1, 2, 2, 1, 3};
    static constexpr int kColor[6] = {0, 0, 1, 1, 0, 1};
    static constexpr uint8_t kNoNormal[12] = {};
    // Straight into the block, field by field: a vertex gathered on the stack first and copied whole
    // stalls every copy on its own pieces' stores.
    auto* at = static_cast<uint8_t*>(vertices);
    for (const Quad& quad : quads) {
        for (int v = 0; v < 6; ++v) {
            // The fields fill 36 bytes: position at 0, twelve zero bytes at 12, colour at 24,
            // texture coordinates at 28. kVertexBytes has to match that layout.
            std::memcpy(at, &quad.corners[kOrder[v]], 12);
            std::memcpy(at + 12, kNoNormal, 12);
            std::memcpy(at + 24, &quad.colors[kColor[v]], 4);
            std::memcpy(at + 28, quad.uv[kOrder[v]], 8);
            at += kVertexBytes;
        }
    }
}

void LeadingExFx::Render(render::ISceneContext& queue, bool visible) {
    if (!CanRender(visible) || track == nullptr)
        return;
    // Built before a block is requested, both because the block is sized by the quad count and so
    // that an empty frame requests none.
    BuildQuads(frameQuads, GetTextureRect());
    if (frameQuads.empty())
        return;
    const auto quads = static_cast<uint32_t>(frameQuads.size());
    void* vertices = nullptr;
    int32_t block = -1;
    // This local pool is the vertex pool and hides the member of the same name, which holds the
    // strands.
    render::VertexPoolDynamic* pool = RequestBlock(quads, 6, 0, "LeadingExFx", &vertices, &block);
    if (pool == nullptr)
        return;
    // Converting in place works because BuildQuads refills the list at every call, so no colour is
    // converted twice.
    for (Quad& quad : frameQuads) {
        quad.colors[0] = ToDeviceColor(quad.colors[0]);
        quad.colors[1] = ToDeviceColor(quad.colors[1]);
    }
    WriteQuads(frameQuads, vertices);
    // The corners are already in world space, hence the identity matrix.
    QueueBlock(queue, pool, block, Matrix::Identity(), quads);
}

}  // namespace zubo::world
