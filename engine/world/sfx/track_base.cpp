#include "engine/world/sfx/track_base.h"

#include "engine/world/sfx/track_factory.h"

namespace zubo::world {

TrackBase::TrackBase(uint32_t type) : type(type) {}

TrackBase::~TrackBase() {
    SetParent(nullptr);
    TrackFactory::Instance().Forget(this);
}

void TrackBase::Release() {
    if (references.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

void TrackBase::SetBaseTransform(const math3d::Transform& newBase) {
    base = newBase;
    Refresh();
}

void TrackBase::Stop() {
    clock.SetPlaying(false);
    if (parent != nullptr)
        parent->Stop();
}

void TrackBase::Update(float time) {
    clock.SetTime(time);
    Refresh();
}

bool TrackBase::Advance(float frameTimeMs) {
    // The control reads a fixed time of 0 as none and would hand out its default frame instead.
    if (frameTimeMs == 0.0f)
        return false;
    frameTime.SetFixedFrameTime(frameTimeMs);
    if (!clock.Update())
        return false;
    Refresh();
    return true;
}

void TrackBase::GetPRS(Vector3* outPosition, math3d::Matrix3* outRotation, Vector3* outScale) const {
    if (outPosition != nullptr)
        *outPosition = current.translation;
    if (outRotation != nullptr)
        *outRotation = current.rotation;
    if (outScale != nullptr)
        *outScale = current.scale;
}

void TrackBase::SetLoop(bool loop) {
    clock.SetLoop(loop);
    if (parent != nullptr)
        parent->SetLoop(loop);
}

void TrackBase::SetParent(ITrack* newParent) {
    if (newParent == parent)
        return;
    // A chain that came back to this track would never end.
    for (const ITrack* link = newParent; link != nullptr; link = link->GetParent()) {
        if (link == this)
            return;
    }
    if (newParent != nullptr)
        newParent->AddRef();
    if (parent != nullptr)
        parent->Release();
    parent = newParent;
}

bool TrackBase::IsChainStatic() const { return IsStatic() && (parent == nullptr || parent->IsChainStatic()); }

void TrackBase::Refresh() {
    Evaluate();
    math3d::Transform placed;
    if ((channelMask & kChannelPosition) != 0)
        placed.translation = position;
    if ((channelMask & kChannelRotation) != 0)
        placed.SetRotation(rotation);
    if ((channelMask & kChannelScale) != 0)
        placed.scale = scale;
    if (parent != nullptr)
        placed *= parent->GetCurrentTransform();
    placed *= base;
    current = placed;
}

void TrackBase::RunMotion(const TrackMotion& motion, bool loop) {
    SetClock(motion.period, loop);
    if (motion.mode == TrackMotion::kConstant)
        StopClock();
    Refresh();
}

void TrackBase::SetClock(double lengthMs, bool loop) {
    clock.SetLength(lengthMs);
    clock.SetLoop(loop);
}

}  // namespace zubo::world
