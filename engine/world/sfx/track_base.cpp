/*
 * Composes a motion track's output from the carried track's output, the kind's own pose and the
 * local transform. Advance ticks the deepest track first, so that an evaluation reads a carried
 * output already brought up to date. Clock operations pass along chained links and stop before an
 * attached track, though a tick moves the attached track's clock too. SetPRS, SetTransform and the
 * loop offset work by changing the local transform, so their effect outlasts the next evaluation.
 * The dirty flag asks the next tick for an evaluation, and updated tells callers of the getters
 * whether the output was renewed.
 */
#include "engine/world/sfx/track_base.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "engine/utils/log_front.h"
#include "engine/world/sfx/track_factory.h"
#include "engine/world/sfx/track_math.h"

namespace zubo::world {
namespace {

// Translation axes of the accumulate mask.
constexpr uint16_t kAccumulateX = 0x1000;
constexpr uint16_t kAccumulateY = 0x2000;
constexpr uint16_t kAccumulateZ = 0x8000;

// Calls visit on first and each track after it along next (which answers the following one or null),
// the last first, without a heap allocation for the usual short chains.
template <typename Next, typename Visit>
void VisitBackwards(TrackBase* first, const Next& next, const Visit& visit) {
    // With 20 tracks the first 16 go into the array and the other four into the vector, so the
    // vector is visited first to keep the order last to first.
    constexpr size_t kInline = 16;
    TrackBase* near[kInline];
    size_t count = 0;
    std::vector<TrackBase*> far;
    for (TrackBase* track = first; track != nullptr; track = next(track)) {
        if (count < kInline) {
            near[count++] = track;
        } else {
            far.push_back(track);
        }
    }
    for (size_t i = far.size(); i-- > 0;) {
        visit(far[i]);
    }
    for (size_t i = count; i-- > 0;) {
        visit(near[i]);
    }
}

// The given parts (each may be null) written into the transform.
void WriteParts(math3d::Transform& out, const Vector3* position, const math3d::Matrix3* rotation,
                const Vector3* scale) {
    if (position != nullptr) {
        out.translation = *position;
    }
    if (rotation != nullptr) {
        out.SetRotation(*rotation);
    }
    if (scale != nullptr) {
        out.scale = *scale;
    }
}

// Cuts the text at kMaxName characters; the buffer needs one more for the terminator. Null text
// gives an empty string.
void CopyBounded(char* out, const char* text) {
    const size_t length = text != nullptr ? strnlen(text, ITrack::kMaxName) : 0;
    if (length > 0) {
        std::memcpy(out, text, length);
    }
    out[length] = '\0';
}

}  // namespace

TrackBase::TrackBase(uint32_t type) : type(type) {}

TrackBase::~TrackBase() { TrackFactory::Instance().Remove(this); }

void TrackBase::Release() {
    // fetch_sub returns the count before the decrement, so 1 marks the last reference.
    if (references.fetch_sub(1, std::memory_order_acq_rel) != 1) {
        return;
    }
    TrackFactory::Instance().Remove(this);
    ReleaseSubTrack();
    delete this;
}

std::vector<TrackBase*> TrackBase::ChainLinks() {
    std::vector<TrackBase*> links{this};
    for (TrackBase* link = this; link->chained && link->subTrack != nullptr; link = link->subTrack) {
        links.push_back(link->subTrack);
    }
    return links;
}

// Follows attached tracks as well as chained links, since a loop through either would make the
// walks along subTrack endless.
bool TrackBase::Carries(const TrackBase* track) const {
    for (const TrackBase* link = this; link != nullptr; link = link->subTrack) {
        if (link == track) {
            return true;
        }
    }
    return false;
}

TrackBase* TrackBase::ChainEnd() {
    TrackBase* link = this;
    while (link->chained && link->subTrack != nullptr) {
        link = link->subTrack;
    }
    return link;
}

// Takes over the caller's reference without adding one; ReleaseSubTrack gives it back. Whatever
// subTrack held before is not released here, so the track must carry nothing yet.
void TrackBase::ChainTo(TrackBase* link) {
    subTrack = link;
    chained = true;
    dirty = 1;
}

void TrackBase::SetLocalTransform(const math3d::Transform& transform) {
    local = transform;
    Evaluate();
}

bool TrackBase::AttachTrack(ITrack* track, bool deep) {
    if (track == nullptr) {
        return false;
    }
    auto* attached = dynamic_cast<TrackBase*>(track);
    // Behind the chain's own links, or deep down the attached tracks, the last track takes it.
    TrackBase* holder = this;
    while (holder != attached && holder->subTrack != nullptr && (holder->chained || deep)) {
        holder = holder->subTrack;
    }
    // The walk met the track itself: it is this one, one of its links or, when deep, already
    // attached further down. Nothing changes then.
    if (holder == attached) {
        if (attached->GetRefCount() > 1) {
            common::LogError("do not use track instance for multiple target! ref count: %d", attached->GetRefCount());
        }
        return false;
    }
    // A track that carries this one would close a loop.
    if (attached == nullptr || attached->Carries(this)) {
        return false;
    }
    // The new reference comes before the old track's release: when both are the same track, its
    // count must not reach zero in between.
    attached->AddRef();
    if (holder->subTrack != nullptr) {
        holder->subTrack->Release();
    }
    holder->subTrack = attached;
    // Marks the sub-track as attached rather than owned, which keeps Play, SetSpeed, SetTimeChain
    // and the like from passing on to it.
    holder->chained = false;
    holder->dirty = 1;
    return true;
}

// Only the link at the end of a chain can hold an attached track. If A carries B and B carries C,
// a shallow call on A releases B, while a deep one releases C from B and leaves B on A.
bool TrackBase::DetachTrack(bool deep) {
    TrackBase* holder = ChainEnd();
    if (holder->subTrack == nullptr) {
        return false;
    }
    // Deep, the attached track detaches what it carries first, when it carries anything.
    while (deep) {
        TrackBase* next = holder->subTrack->ChainEnd();
        if (next->subTrack == nullptr) {
            break;
        }
        holder = next;
    }
    std::exchange(holder->subTrack, nullptr)->Release();
    holder->dirty = 1;
    return true;
}

// Adds no reference for the caller. Deep, it answers the last attached track, skipping over the
// links of each chain on the way; null when nothing is attached.
ITrack* TrackBase::GetAttachedTrack(bool deep) const {
    const TrackBase* holder = this;
    while (holder->chained && holder->subTrack != nullptr) {
        holder = holder->subTrack;
    }
    TrackBase* attached = holder->subTrack;
    while (deep && attached != nullptr) {
        const TrackBase* end = attached;
        while (end->chained && end->subTrack != nullptr) {
            end = end->subTrack;
        }
        if (end->subTrack == nullptr) {
            break;
        }
        attached = end->subTrack;
    }
    return attached;
}

// The result speaks for this track's own clock only. A link that refuses to play ends the walk,
// and the links after it are left as they were.
bool TrackBase::Play() {
    if (!clock.Play()) {
        return false;
    }
    for (TrackBase* link = this; link->chained && link->subTrack != nullptr; link = link->subTrack) {
        if (!link->subTrack->clock.Play()) {
            break;
        }
    }
    return true;
}

void TrackBase::Pause() {
    for (TrackBase* link : ChainLinks()) {
        link->clock.SetPlaying(false);
    }
}

void TrackBase::Update(float time) {
    SetTimeChain(time);
    updated = 1;
}

void TrackBase::SetSpeed(float speed) {
    // A clock moved by a speed that is not a number would never show a time again.
    if (!std::isfinite(speed)) {
        common::LogError("track speed %f refused", static_cast<double>(speed));
        return;
    }
    for (TrackBase* link : ChainLinks()) {
        link->clock.SetSpeed(speed);
    }
}

void TrackBase::SetReverse(bool reverse) {
    for (TrackBase* link : ChainLinks()) {
        // The offset is inverted only on a real change of direction, so setting the same direction
        // twice does not turn it back.
        if (link->clock.Reversed() != reverse) {
            link->loopOffset.Invert();
            link->clock.SetReversed(reverse);
        }
    }
}

void TrackBase::SetLoop(bool loop) {
    for (TrackBase* link : ChainLinks()) {
        link->clock.SetLoop(loop);
    }
}

void TrackBase::SetRange(float start, float end) {
    for (TrackBase* link : ChainLinks()) {
        link->clock.SetRange(start, end);
    }
}

void TrackBase::GetRange(float& start, float& end) const {
    start = static_cast<float>(clock.RangeStart());
    end = static_cast<float>(clock.RangeEnd());
}

void TrackBase::SetAccumulateMask(uint16_t mask) {
    accumulateMask = mask;
    ComputeLoopOffset();
}

// The output ends in the local transform, so appending the inverse of `was` and then `now` cancels
// the old output and leaves the new one. With translations alone, a pose at 3 and local 2 give 5;
// moving to 8 makes local 2 - 5 + 8 = 5, and 3 + 5 = 8. `was` may refer to the current output, so
// it has to be read before SetLocalTransform evaluates and overwrites that.
void TrackBase::Reanchor(const math3d::Transform& now, const math3d::Transform& was) {
    math3d::Transform anchored = local;
    math3d::Transform inverse = was;
    inverse.Invert();
    anchored *= inverse;
    anchored *= now;
    SetLocalTransform(anchored);
    updated = 1;
}

void TrackBase::SetPRS(const Vector3* newPosition, const math3d::Matrix3* newRotation, const Vector3* newScale) {
    const math3d::Transform was = current;
    math3d::Transform now = current;
    WriteParts(now, newPosition, newRotation, newScale);
    Reanchor(now, was);
}

void TrackBase::SetTransform(const math3d::Transform& transform) { Reanchor(transform, current); }

// The parts are filled in whatever the result; false only means that the last Advance changed
// nothing.
bool TrackBase::GetPRS(Vector3* outPosition, math3d::Matrix3* outRotation, Vector3* outScale) const {
    if (outPosition != nullptr) {
        *outPosition = current.translation;
    }
    if (outRotation != nullptr) {
        *outRotation = current.rotation;
    }
    if (outScale != nullptr) {
        *outScale = current.scale;
    }
    return updated != 0;
}

bool TrackBase::GetTransform(Matrix& out, bool withoutLocal) const {
    math3d::Transform output = current;
    if (withoutLocal) {
        output.MakeRelative(local);
    }
    out = output.ToMatrix();
    return updated != 0;
}

void TrackBase::SetName(const char* text) { CopyBounded(name, text); }

void TrackBase::CopyFileName(const char* path) { CopyBounded(fileName, path); }

// The local transform stays as it is, so the next Evaluate replaces these values.
void TrackBase::SetCurrentPRS(const Vector3* newPosition, const math3d::Matrix3* newRotation, const Vector3* newScale) {
    WriteParts(current, newPosition, newRotation, newScale);
}

void TrackBase::ReleaseSubTrack() {
    if (chained) {
        // The links are this track's own: unhook them all first, so that no release walks the chain.
        std::vector<TrackBase*> links = ChainLinks();
        for (TrackBase* link : links) {
            // The last link is not chained, so a track attached to it stays there until that
            // link's own last release detaches it.
            if (link->chained) {
                link->subTrack = nullptr;
                link->chained = false;
            }
        }
        // Starts at 1 because entry 0 is this track itself.
        for (size_t i = 1; i < links.size(); ++i) {
            links[i]->Release();
        }
    } else if (subTrack != nullptr) {
        DetachTrack(false);
    }
    local = math3d::Transform();
}

void TrackBase::Evaluate() {
    ComputePose();
    math3d::Transform pose;
    pose.translation = position;
    pose.scale = scale;
    pose.SetRotation(rotation);
    // Reads the carried track's output as it stands and does not evaluate it, so callers must work
    // from the deepest track upwards.
    math3d::Transform output = subTrack != nullptr ? subTrack->current : math3d::Transform();
    output *= pose;
    output *= local;
    // The mask applies to the whole product, so it also drops scale or rotation that came from the
    // carried track or the local transform.
    if ((componentMask & kComponentScale) == 0) {
        output.scale = {1.0f, 1.0f, 1.0f};
    }
    if ((componentMask & kComponentRotation) == 0) {
        output.SetRotation(math3d::Matrix3::Identity());
    }
    current = output;
    updated = 1;
}

bool TrackBase::IsChainStatic() const {
    for (const TrackBase* track = this; track != nullptr; track = track->subTrack) {
        if (!track->IsStatic()) {
            return false;
        }
    }
    return true;
}

// Walks into attached tracks as well as links. Once one track has changed, every track above it is
// evaluated, since its output builds on the changed one.
bool TrackBase::TickChain(float frameTimeMs) {
    // The deepest track first: each knows whether what it carries changed.
    bool changed = false;
    VisitBackwards(
        this, [](TrackBase* track) { return track->subTrack; },
        [&](TrackBase* track) {
            changed = changed || track->dirty != 0;
            track->previousTime = track->GetTime();
            // The control reads a fixed time of 0 as none and would hand out its default frame instead.
            if (frameTimeMs != 0.0f) {
                track->frameTime.SetFixedFrameTime(frameTimeMs);
                // Update stands left of the `||` so that the clock moves even when a deeper track
                // has already changed.
                changed = track->clock.Update() || changed;
            }
            if (changed) {
                track->Evaluate();
            }
            track->dirty = 0;
        });
    return changed;
}

// Sets all the times first, then evaluates from the last link back to the head. An attached track
// keeps its own time, and its present output is used.
void TrackBase::SetTimeChain(float time) {
    const auto nextLink = [](TrackBase* link) { return link->chained ? link->subTrack : nullptr; };
    for (TrackBase* link = this; link != nullptr; link = nextLink(link)) {
        link->clock.SetTime(time);
    }
    VisitBackwards(this, nextLink, [](TrackBase* link) { link->Evaluate(); });
}

void TrackBase::ResetClockChain() {
    for (TrackBase* link : ChainLinks()) {
        link->clock.Reset();
    }
}

// Samples the chain at both ends of its length and takes the step from start to end. A track going
// from x = 0 to x = 10 gives 10, or -10 when reversed, provided the mask holds the X bit. Sampling
// moves the clocks and overwrites the output, so the time is put back at the end; a time at or
// past the length comes back as 0.
void TrackBase::ComputeLoopOffset() {
    if (accumulateMask == 0) {
        loopOffset = math3d::Transform();
        return;
    }
    const float length = GetDuration();
    float first = length;
    float second = 0.0f;
    if (clock.Reversed()) {
        std::swap(first, second);
    }
    const float remembered = GetTime() >= length ? 0.0f : GetTime();
    SetTimeChain(first);
    math3d::Transform end = current;
    // Takes the local transform out of both samples, so the offset does not depend on where the
    // track has been placed.
    end.MakeRelative(local);
    SetTimeChain(second);
    math3d::Transform offset = current;
    offset.MakeRelative(local);
    offset.Invert();
    offset *= end;
    const Vector3 moved = offset.translation;
    offset.translation = {(accumulateMask & kAccumulateX) != 0 ? moved.x : 0.0f,
                          (accumulateMask & kAccumulateY) != 0 ? moved.y : 0.0f,
                          (accumulateMask & kAccumulateZ) != 0 ? moved.z : 0.0f};
    offset.SetRotation(math3d::Matrix3::Identity());
    loopOffset = offset;
    SetTimeChain(remembered);
}

// Alters the finished output only. Without movement the last direction stays in use, which is +Z
// at the start.
void TrackBase::TurnAlongMotion() {
    const Vector3 moved = current.translation - previousPosition;
    if (!moved.IsZero()) {
        direction = moved.Normalized();
    }
    const Vector3& forward = direction;
    const Vector3 right = current.rotation.GetRow(0);
    const Vector3 currentUp = current.rotation.GetRow(1);
    Vector3 up = currentUp;
    if (keepUp != 0) {
        // An up vector parallel to the motion cannot span a rotation. Moving along (0, 1, 0) with
        // that same up and right (1, 0, 0), the cross product gives (0, 0, -1) instead.
        if (currentUp.Cross(forward).IsZero()) {
            up = forward.Cross(right);
        }
    } else {
        const Vector3 crossed = forward.Cross(right);
        up = crossed.IsZero() ? currentUp : crossed;
    }
    current.SetRotation(math3d::Matrix3FromDirection(forward, up));
}

bool TrackBase::Advance(float frameTimeMs) {
    updated = 0;
    // Has to be taken before the tick, because TurnAlongMotion measures the movement from here.
    previousPosition = current.translation;
    if (!TickChain(frameTimeMs)) {
        return false;
    }
    // Each wrap moves the track's frame on by the start-to-end offset.
    if (accumulateMask != 0 && clock.Event() == utils::kTimeLineStarted) {
        // With an offset of 10 in x, the pose falls back from 10 to 0 at the wrap while the local
        // transform gains 10, so the output carries on from where it was.
        math3d::Transform moved = loopOffset;
        moved *= local;
        SetLocalTransform(moved);
    }
    if (rotationByTangent != 0) {
        TurnAlongMotion();
    }
    updated = 1;
    return true;
}

void TrackBase::RunMotion(const TrackMotion& motion, bool loop) {
    SetClock(motion.period, loop);
    // Only the clock stops for a constant motion; the Evaluate below still runs, so its fixed
    // state shows.
    if (motion.mode == TrackMotion::kConstant) {
        StopClock();
    }
    Evaluate();
}

void TrackBase::SetClock(double lengthMs, bool loop) {
    clock.SetLength(lengthMs);
    clock.SetLoop(loop);
}

}  // namespace zubo::world
