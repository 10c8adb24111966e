#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/math3d/random.h"
#include "engine/math3d/transform.h"
#include "engine/math3d/vector3.h"
#include "engine/utils/block_pool.h"
#include "engine/world/space/i_space_node.h"
#include "engine/world/effects/sfx_base.h"

namespace zubo::world {

class SfxFileData;
class SfxTrackLink;

// The composite effect of an "FxGroup" node and the root of every effect file: it owns the member
// effects made from its node's children, runs them on its one clock with its start delay, passes settings
// and state changes down, loops them and ends when all of them have ended. Members with a node of their
// own hang on child nodes of the group's node and are placed by their links; node-less members are its
// extras. Groups and links come from pools of 2048 slots a block. Main thread.
class FxGroup final : public SfxBase {
public:
    // The node flag of a group that shuts itself down as it enters a scene: one made to start shut down
    // stays so in the scene it is put in, until it is restarted.
    static constexpr uint32_t kShutDownOnEnterFlag = 1u << 27;

    static FxGroup* Create();
    void Destroy() override;
    // The bytes the group and link pools hold.
    static size_t GetPoolBytes();

    // Keeps the file data, seeds the group's random stream from world stream 1 (generator flag) or 2,
    // runs InitFromData and tells every member the group is initialised.
    bool InitFromFile(SfxFileData* file, const SfxBaseData* root, uint32_t flags, bool generatorFlag);
    bool InitFromData(const SfxBaseData* data, uint32_t flags) override;

    // A member with a node: a link under the link at the parent index (none when negative).
    void AddChild(int32_t parentIndex, ISpaceNode* childNode, SfxBase* child);
    // A member without a node.
    void AddExtra(SfxBase* effect);
    // Takes a member out of the running ones (its node detached until the next restart).
    void RemoveChild(SfxBase* effect);
    // Releases the members taken out, drops every link and releases the extras.
    void ReleaseChildren();
    // A member finished: nothing to do until the group moves finished members out.
    void OnMemberShutdown(SfxBase*) {}

    // Starts listening for the node's end, when the group's links go.
    void SetSpaceNode(ISpaceNode* node) override;
    // Tells the members (OnGroupDetachSpaceNode) while the group listens to its node: a node tree that
    // goes has dropped the links at its start, before any member could go.
    void DetachSpaceNode(ISpaceNode* node) override;
    // Tells every member and extra (OnGroupNodeDetached).
    void OnNodeDetached(ISpaceNode* parent) override;
    void OnEnterScene(INodeScene* scene) override;
    void OnLeaveScene(INodeScene* scene) override;
    void Update() override;
    void UpdateFrame() override;
    bool IsExpired() override;
    void OnLoopRestart() override;
    void Restart() override;
    void SetState(int32_t newState) override;
    void Shutdown(bool directly) override;
    void SetCurTime(float seconds) override;
    void SetCurTimeDirectly(float seconds) override;
    void SetLoop(bool on) override;
    void SetFrameRate(float rate) override;
    void SetRenderLevelCap(int32_t level) override;
    void SetDistanceLevel(int32_t level) override;
    void SetMode2D(bool on) override;
    void SetObjectFlag(uint8_t flag) override;
    void EnablePostProcess(bool on) override;
    void SetAlphaPercent(float percent) override;
    // Passed to the running members only.
    void SetVolume(float volume) override;
    void SetFirstPerson(bool on) override;
    void SetForegroundBypass(bool on) override;
    void SetShakePercent(float percent) override;
    void SetShakeDuration(float seconds) override;
    void SetShakeFrequence(float frequency) override;
    void SetKindFlag(uint8_t flag) override;
    void EnableFrameSkipping(bool on) override;
    bool IsFacingCaster() const override;
    // The first particle member's share; 1.0 without one.
    float GetSpritePercent() const override;
    // The group's element, then one element per member and extra beside it.
    void DumpInfo(utils::IXmlDoc& parent) override;
    void ApplyInheritPrsOnce(int32_t) override;
    // Passed to every member and extra, running or taken out.
    void OnRenderLevelChanged(int32_t level) override;
    // Both the group's and the members' level visibility, as at the end of a restart.
    void RefreshLevelVisibility();
    // The group's node, then every running link's track and transform, then every running child's node.
    void RefreshTransforms();

    // The effects of every link in creation order, then every extra ever added; null beyond both.
    uint32_t GetSubFxCount() const { return static_cast<uint32_t>(allLinks.size() + allExtras.size()); }
    SfxBase* GetSubFx(uint32_t index) const;
    // The first of them whose name is the text, case-sensitive.
    SfxBase* FindSubFx(const char* text) const;
    // The shared description the group was made from; null before InitFromFile.
    SfxFileData* GetFileData() const { return fileData; }
    // ParticlePercentL for quality 0, M for 2, H for 4, 1.0 otherwise.
    float GetParticlePercent(int32_t quality) const;
    bool IsParticleControlled() const;
    // A member's request for count particles at the share q: counted, and once the share kept so far
    // is above q, cut to trunc(count x q) with the rest counted as dropped. The first request is kept.
    int32_t ThinParticleRequest(int32_t count, float share);
    float GetCurrentDelay() const override { return currentDelay; }
    int32_t GetRunningCount() const { return runningCount; }
    int32_t GetRunningExtraCount() const { return runningExtras; }
    // The link of the member made at that index (creation order); null outside them.
    SfxTrackLink* GetLink(int32_t index) const;
    // The world placement of the member at the index, as emitters read it; null outside the links.
    const math3d::Transform* GetEntry(int32_t index) const;

    // The group's stream, from which its members draw.
    math3d::Random random;
    // The group node's movement per second over the last frame.
    Vector3 velocityOffset;

private:
    template <typename, uint32_t, size_t>
    friend class zubo::BlockPool;

    class ReleaseListener final : public ISpaceNode::IListener {
    public:
        explicit ReleaseListener(FxGroup& owner) : owner(owner) {}
        void OnDestroy(ISpaceNode*) override { owner.ReleaseChildren(); }

    private:
        FxGroup& owner;
    };

    FxGroup();
    ~FxGroup() override;

    float DrawDelay();
    // Puts the members taken out back, and every link and extra runs again.
    void ResetRunning();
    void MoveFinishedOut();
    void UpdateVelocity(float frameSeconds);
    template <typename Visit>
    void ForEachMember(Visit visit) const;

    std::vector<SfxTrackLink*> children;
    int32_t runningCount = 0;
    // Members that update on worker threads thin their requests at the same time.
    std::mutex particleLock;
    int64_t requestedParticles = 0;
    int64_t droppedParticles = 0;
    std::vector<SfxBase*> removed;
    std::vector<SfxBase*> extras;
    int32_t runningExtras = 0;
    std::vector<SfxBase*> allExtras;
    std::vector<SfxTrackLink*> allLinks;
    SfxFileData* fileData = nullptr;
    const SfxBaseData* rootData = nullptr;
    float delayMin = 0.0f;
    float delayMax = 0.0f;
    float currentDelay = 0.0f;
    Vector3 previousPosition;
    ReleaseListener releaseListener{*this};
    bool listening = false;
    bool generatorFlag = false;
};

}  // namespace zubo::world
