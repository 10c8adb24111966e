#pragma once

#include <cstdint>

#include "engine/math3d/trans_info.h"
#include "engine/world/sfx/track_base.h"

namespace zubo::world {

class TrackData;

// Plays one node of shared track data: the keys around the clock's time, evaluated linearly, feed the
// base track's output. A file of several nodes plays as a chain, one sampled link a node, the head owning
// the data reference and the links. Filled by one of Load, Init, InitFromSfxData or InitFromBakedData;
// until then it has no data and shows the identity. Main thread.
class TrackSampled final : public TrackBase {
public:
    TrackSampled() : TrackBase(kSampled) {}

    // The data of a binary track file, every node of it played.
    bool Load(const char* path) override;
    // Plays the node of data it does not own (a chain's link, a socket's bound object) and the nodes
    // after it as links of its own.
    void Init(TrackData* data, uint16_t nodeIndex);
    // An effect description's track file, node 0 stretched onto the description's duration.
    bool InitFromSfxData(const SfxTrackBaseData& description, int32_t flags) override;
    void InitFromBakedData(const TrackBakedKeys& baked) override;
    void ReleaseSubTrack() override;

    void GetKeyTransform(Matrix& out, uint16_t index) const override;
    uint16_t GetKeyCount() const override;
    float GetKeyTime(uint16_t index) const override;
    int16_t GetKeyIndex(float time) const override;

    // The node's pose at the clock's time.
    void EvaluatePose(math3d::TransInfo& out);
    // The data's accumulate mask carries the flag models ask for when their animation changes.
    bool HasMaskFlag0800() const;
    const TrackData* GetData() const { return data; }
    uint16_t GetNodeIndex() const { return nodeIndex; }
    float GetKeySpan() const { return keySpan; }

protected:
    void ComputePose() override;

private:
    // Links for the nodes after this one, made and bound without recursion.
    void BuildChain();
    // The play settings of the data; with computeOffset the loop offset too.
    void ApplyData(bool computeOffset);

    TrackData* data = nullptr;
    uint16_t nodeIndex = 0;
    bool ownsData = true;
    uint16_t cachedKey = 0;
    float playLength = 0.0f;
    float keySpan = 0.0f;
};

}  // namespace zubo::world
