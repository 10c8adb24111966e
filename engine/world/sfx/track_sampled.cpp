/*
 * Plays keyed transforms that come from a track file, from data somebody else holds, or from baked
 * samples. Each way in first lets go of what was played before, then binds the new data and sets
 * the clock. From then on ComputePose maps the clock's time onto the key times, finds the segment
 * around it and blends the node's keys there. The segment found is remembered in cachedKey and
 * handed to the next search as its starting point.
 */
#include "engine/world/sfx/track_sampled.h"

#include <algorithm>

#include "engine/math3d/euler_angles.h"
#include "engine/utils/log_front.h"
#include "engine/world/sfx/sfx_track_data.h"
#include "engine/world/sfx/track_baked_keys.h"
#include "engine/world/sfx/track_data.h"
#include "engine/world/sfx/track_data_mgr.h"
#include "engine/world/sfx/track_factory.h"

namespace zubo::world {
namespace {

// One value of a baked channel: its key's (keyed), its only one, or the identity's.
void PutBaked(TransformKeyBlock& node, uint16_t key, const TrackBakedKeys& baked) {
    // A channel that is not keyed holds a single value, so index 0 serves every key. The size
    // tests below count floats: key 2 of keyed positions reads floats 6 to 8 and needs at least 9
    // in the array.
    const size_t p = baked.positionsKeyed ? key : 0;
    const size_t r = baked.rotationsKeyed ? key : 0;
    const size_t s = baked.scalesKeyed ? key : 0;
    if (3 * p + 3 <= baked.positions.size()) {
        node.SetPositionKey(key, {baked.positions[3 * p], baked.positions[3 * p + 1], baked.positions[3 * p + 2]});
    }
    if (4 * r + 4 <= baked.rotations.size()) {
        const float* q = &baked.rotations[4 * r];
        node.SetRotationKey(key, {q[0], q[1], q[2], q[3]});
    } else {
        node.SetRotationKey(key, Quaternion());
    }
    if (3 * s + 3 <= baked.scales.size()) {
        node.SetScaleKey(key, {baked.scales[3 * s], baked.scales[3 * s + 1], baked.scales[3 * s + 2]});
    } else {
        node.SetScaleKey(key, {1.0f, 1.0f, 1.0f});
    }
}

}  // namespace

bool TrackSampled::Load(const char* path) {
    // The new data is fetched before the old is released, so a path that cannot be loaded leaves
    // the current track as it was.
    TrackData* loaded = TrackDataMgr::Instance().GetTrackData(path);
    if (loaded == nullptr) {
        return false;
    }
    // This has to come before the assignments below, because it clears data and nodeIndex.
    ReleaseSubTrack();
    data = loaded;
    CopyFileName(path);
    nodeIndex = 0;
    ownsData = true;
    BuildChain();
    ApplyData(true);
    return true;
}

void TrackSampled::Init(TrackData* played, uint16_t index) {
    ReleaseSubTrack();
    data = played;
    nodeIndex = index;
    ownsData = false;
    BuildChain();
    ApplyData(true);
}

void TrackSampled::BuildChain() {
    if (data == nullptr) {
        return;
    }
    TrackSampled* tail = this;
    // Each pass appends one link to the tail. With nodeIndex 0 and three nodes the chain becomes
    // this track, then a link for node 1, then one for node 2. If the factory yields nothing, the
    // chain simply ends with the links made so far.
    for (size_t node = static_cast<size_t>(nodeIndex) + 1; node < data->nodes.size(); ++node) {
        auto* link = static_cast<TrackSampled*>(TrackFactory::Instance().CreateSampled());
        if (link == nullptr) {
            return;
        }
        // The fields are set directly instead of through Init, which would build a further chain
        // behind every link and play the later nodes more than once.
        link->data = data;
        link->nodeIndex = static_cast<uint16_t>(node);
        link->ownsData = false;
        // Only the head's offset carries over at a wrap: a link's would never be applied.
        link->ApplyData(false);
        tail->ChainTo(link);
        tail = link;
    }
}

void TrackSampled::ApplyData(bool computeOffset) {
    tranType = data->tranType;
    accumulateMask = data->accumulateMask;
    rotationByTangent = data->rotationByTangent;
    keepUp = data->keepUp;
    // There and back needs the key times twice: a duration of 1000 gives a span of 2000, the first
    // half running forward and the second back.
    keySpan = static_cast<float>(data->keyTimes.duration) * (tranType == kThereAndBack ? 2.0f : 1.0f);
    SetClock(keySpan, data->loop != 0);
    if (computeOffset) {
        ComputeLoopOffset();
    } else {
        Evaluate();
    }
}

bool TrackSampled::InitFromSfxData(const SfxTrackBaseData& description, int32_t) {
    const auto* sampled = dynamic_cast<const SfxTrackSampleData*>(&description);
    if (sampled == nullptr) {
        return false;
    }
    if (sampled->trackSampledName[0] == '\0') {
        common::LogError("TrackSampled created failed, TrackSampledName, key element created from xmlDoc, is empty");
        return false;
    }
    TrackData* loaded = TrackDataMgr::Instance().GetTrackData(sampled->trackSampledName);
    if (loaded == nullptr) {
        return false;
    }
    // Everything that can fail lies above, so a refused description does not disturb the track
    // being played.
    ReleaseSubTrack();
    data = loaded;
    nodeIndex = 0;
    ownsData = true;
    CopyFileName(sampled->trackSampledName);
    tranType = static_cast<uint8_t>(sampled->cycleType & 0xFF);
    rotationByTangent = data->rotationByTangent;
    keepUp = data->keepUp;
    const float doubled = tranType == kThereAndBack ? 2.0f : 1.0f;
    // Two lengths are kept apart here: playLength is what the clock runs over, keySpan what the
    // keys cover. With a timeLen of 2, keys lasting 500 and a one-way cycle, the clock runs 2000;
    // at 1000 EvaluatePose looks up 1000 / 2000 * 500 = 250 in key time.
    playLength = sampled->timeLen * 1000.0f * doubled;
    keySpan = static_cast<float>(data->keyTimes.duration) * doubled;
    SetClockLength(playLength);
    math3d::Transform offset;
    offset.translation = sampled->translation;
    offset.scale = sampled->scale;
    math3d::Matrix3 turn;
    math3d::EulerToMatrix3(sampled->rotate.x, sampled->rotate.y, sampled->rotate.z, turn, math3d::kEulerYZX);
    offset.SetRotation(turn);
    math3d::Transform placed = GetLocalTransform();
    // The description's offset is multiplied onto the local transform the track already has
    // instead of replacing it.
    placed *= offset;
    SetComponentMask(kComponentPosition | kComponentRotation);
    // The description's cycle type, not the loop flag in the data, decides whether the clock
    // repeats.
    SetLoop(sampled->cycleType != SfxTrackBaseData::kOnce);
    SetLocalTransform(placed);
    return true;
}

void TrackSampled::InitFromBakedData(const TrackBakedKeys& baked) {
    // Tested before the release, so baking without samples keeps the present data.
    if (baked.times.empty()) {
        return;
    }
    ReleaseSubTrack();
    tranType = baked.tranType;
    rotationByTangent = baked.rotationByTangent;
    keepUp = baked.keepUp;
    // The manager creates this data too, so ReleaseSubTrack gives it back in the same way as data
    // loaded from a file.
    data = TrackDataMgr::Instance().CreateEmpty();
    nodeIndex = 0;
    ownsData = true;
    data->loop = baked.loop;
    data->tranType = baked.tranType;
    data->rotationByTangent = baked.rotationByTangent;
    data->keepUp = baked.keepUp;
    // Keys are counted in 16 bits; samples past the 65535th are dropped.
    const auto count = static_cast<uint16_t>(std::min<size_t>(baked.times.size(), 0xFFFF));
    data->keyTimes.SetTimes(baked.times.data(), count);
    TransformKeyBlock form;
    // The form only tells Allocate which channels vary from key to key. It must be filled in
    // before that call, and with the same flags that PutBaked uses to choose its index.
    form.positionAnimated = baked.positionsKeyed;
    form.rotationAnimated = baked.rotationsKeyed;
    form.scaleAnimated = baked.scalesKeyed;
    data->nodes.resize(1);
    data->nodes[0].Allocate(form, count);
    for (uint16_t key = 0; key < count; ++key) {
        PutBaked(data->nodes[0], key, baked);
    }
    keySpan = static_cast<float>(data->keyTimes.duration) * (tranType == kThereAndBack ? 2.0f : 1.0f);
    playLength = keySpan;
    SetClock(keySpan, baked.loop != 0);
    Evaluate();
}

void TrackSampled::ReleaseSubTrack() {
    // Only the owner returns the data. The links of a chain hold the same pointer, and returning
    // it from each of them would release one reference several times.
    if (data != nullptr && ownsData) {
        TrackDataMgr::Instance().ReleaseTrackData(data);
    }
    data = nullptr;
    nodeIndex = 0;
    TrackBase::ReleaseSubTrack();
}

void TrackSampled::GetKeyTransform(Matrix& out, uint16_t index) const {
    out = Matrix();
    if (data != nullptr) {
        data->GetTransformAtKey(out, index);
    }
}

uint16_t TrackSampled::GetKeyCount() const { return data != nullptr ? data->keyTimes.count : 0; }

float TrackSampled::GetKeyTime(uint16_t index) const {
    return data != nullptr && index < data->keyTimes.count ? data->keyTimes.times[index] : 0.0f;
}

int16_t TrackSampled::GetKeyIndex(float time) const {
    if (data == nullptr) {
        return -1;
    }
    // The search starts from 0 and leaves cachedKey alone, so a query does not disturb playback.
    return static_cast<int16_t>(data->keyTimes.FindSegment(time, 0, nullptr));
}

bool TrackSampled::HasMaskFlag0800() const { return data != nullptr && (data->accumulateMask & 0x0800) != 0; }

void TrackSampled::EvaluatePose(math3d::TransInfo& out) {
    out = math3d::TransInfo();
    if (data == nullptr || nodeIndex >= data->nodes.size()) {
        return;
    }
    const float t = GetTime();
    const float length = GetDuration();
    float fraction = 0.0f;
    // A clock without length stands at the first key.
    if (length == 0.0f) {
        cachedKey = data->keyTimes.FindSegment(0.0f, 0, &fraction);
    } else if (tranType == kThereAndBack && t > 0.5f * length) {
        cachedKey = data->keyTimes.FindSegmentBackward((length - t) / length * keySpan, cachedKey, &fraction);
    } else {
        cachedKey = data->keyTimes.FindSegment(t / length * keySpan, cachedKey, &fraction);
    }
    data->nodes[nodeIndex].Evaluate(cachedKey, fraction, out, data->loop != 0, TransformKeyBlock::kLinear);
}

void TrackSampled::ComputePose() {
    math3d::TransInfo pose;
    EvaluatePose(pose);
    // An Euler node turns by its order, as its pose's matrix does.
    math3d::Transform placed;
    pose.ToTransform(placed);
    position = placed.translation;
    rotation = placed.rotation;
    scale = placed.scale;
}

}  // namespace zubo::world
