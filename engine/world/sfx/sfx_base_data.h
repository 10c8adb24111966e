#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math3d/vector3.h"
#include "engine/world/sfx/sfx_track_data.h"

namespace zubo::utils {
class IXmlDoc;
}

namespace zubo::world {

// One node of an effect description: the settings every kind shares, the node's track description and
// its child nodes in document order. The tree is read once and then shared read-only by every effect
// made from its file; each node owns its children and its track description.
class SfxBaseData {
public:
    // Kind codes, equal to the scripts' "FX_TYPE_" constants.
    enum Kind : int32_t {
        kParticlePoly = 0,
        kParticleModel = 1,
        kParticleRes = 2,
        kParticlePolyTube = 3,
        kModel = 4,
        kVegCollision = 5,
        kSprite = 6,
        kLeading = 7,
        kLeadingEx = 8,
        kLighting = 9,
        kSoundWav = 10,
        kSoundFmod = 11,
        kPolyTube = 12,
        kPolyTubeEx = 13,
        kDummy = 14,
        kGroup = 15,
        kSpeedRate = 16,
        kMtlCtrl = 17,
        kShaderCtrl = 18,
        kCameraShake = 19,
        kPostProcess = 20,
        kGpuParticle = 21,
        kForceMagnet = 22,
        kForceVortex = 23,
    };
    static constexpr size_t kNameField = 40;
    static constexpr size_t kSocketNameField = 32;
    // Kind elements nested deeper than this make no nodes, so that no document can exhaust the stack.
    static constexpr int kMaxDepth = 128;

    explicit SfxBaseData(int32_t kind) : kind(kind) {}
    virtual ~SfxBaseData() = default;
    SfxBaseData(const SfxBaseData&) = delete;
    SfxBaseData& operator=(const SfxBaseData&) = delete;

    // Reads the node's own attributes; each kind reads its base's first.
    virtual void Read(utils::IXmlDoc& node);
    virtual uint32_t GetChildCount() const { return static_cast<uint32_t>(children.size()); }
    // The node's size with, recursively, its children's; kinds add their own fields and 8 bytes a key.
    virtual uint32_t GetMemSize() const;

    // Read, then the children; false for a null node.
    bool ReadNode(utils::IXmlDoc* node, int depth = 0);
    // Appends a node per kind element in document order; a node with child elements also takes its
    // "BillboardType" and "TrackType", and the track description the type names.
    void ReadChildren(utils::IXmlDoc& node, int depth = 0);
    // Null outside the children.
    const SfxBaseData* GetChild(uint32_t index) const {
        return index < children.size() ? children[index].get() : nullptr;
    }
    int32_t GetKind() const { return kind; }
    const SfxTrackBaseData* GetTrack() const { return track.get(); }

    bool mode2d = false;
    bool loop = false;
    bool endLessPlay = false;
    bool canMergeRender = true;
    bool inheritEndLessPlay = true;
    bool onlyShowFirstPerson = false;
    bool defActive = true;
    bool fxIgnore = false;
    char name[kNameField] = "Unknown";
    // Seconds.
    float fxStartTime = 0.0f;
    float fxStartDelayMin = 0.0f;
    float fxStartDelayMax = 0.0f;
    float fxFrameRate = 1.0f;
    bool particleControl = false;
    float particlePercentH = 1.0f;
    float particlePercentM = 1.0f;
    float particlePercentL = 1.0f;
    float fxLifeSpan = 0.0f;
    Vector3 posOffset;
    uint32_t renderOrder = 0;
    float worldBias = 0.0f;
    uint32_t trackType = 0;
    uint32_t renderLevel = 0;
    uint32_t renderBias = 0;
    bool inheritPrsOnce = false;
    float preRunTime = 0.0f;
    // FarCull >= FarFade >= NearFade >= NearCull once read.
    float farCull = 3.4028235e38f;
    float farFade = 3.4028235e38f;
    float nearCull = 0.0f;
    float nearFade = 0.0f;
    bool nearCullEnable = false;
    bool farCullEnable = false;
    uint32_t socketType = 0;
    char socketName[kSocketNameField] = {};
    uint32_t billboardType = 0;
    bool fakeDecal = false;

protected:
    // The memory of a kind's own fields beyond its base's.
    template <typename Kind, typename Base>
    static uint32_t OwnSize() {
        return static_cast<uint32_t>(sizeof(Kind) - sizeof(Base));
    }
    // 8 bytes a key of each curve.
    template <typename... Curves>
    static uint32_t CurveKeyBytes(const Curves&... curves) {
        return static_cast<uint32_t>((size_t{0} + ... + curves.GetKeyCount()) * 8);
    }

private:
    const int32_t kind;
    std::unique_ptr<SfxTrackBaseData> track;
    std::vector<std::unique_ptr<SfxBaseData>> children;
};

// A node that only places its children.
class DummyFxData final : public SfxBaseData {
public:
    DummyFxData() : SfxBaseData(kDummy) {}
};

// A group of members: the root of every effect file.
class FxGroupData final : public SfxBaseData {
public:
    FxGroupData() : SfxBaseData(kGroup) {}
};

}  // namespace zubo::world
