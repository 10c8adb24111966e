#pragma once

#include <cfloat>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/math3d/vector3.h"
#include "engine/utils/block_pool.h"
#include "engine/world/space/i_lod_groups.h"
#include "engine/world/effects/sfx_render_object.h"
#include "engine/world/model/xml_floats.h"
#include "engine/world/space/space_object.h"

namespace zubo::utils {
class IXmlDoc;
}

namespace zubo::world {

class FxGroup;
class ISfxHostModel;
class Model;
class ParticleMergeBucket;
class ISfxSceneServices;
class SfxBaseData;
class SfxTrackLink;
struct SceneMacro;

// The effect interface: a drawn scene object that plays over a clock, with a life span, a start time in
// its group and a four-state life cycle. Main thread.
class ISfxBase : public IVisibleObject {
public:
    // "FX_STATE_" constants.
    enum State : int32_t { kInactive = 0, kActive = 1, kShuttingDown = 2, kShutdown = 3 };

    virtual bool InitFromData(const SfxBaseData* data, uint32_t flags) = 0;
    virtual void SetActive(bool on) = 0;
    virtual void Restart() = 0;
    // Kinds whose content lingers go to shutting down unless told to stop directly.
    virtual void Shutdown(bool directly) = 0;
    virtual int32_t GetState() const = 0;
    virtual void SetState(int32_t state) = 0;
    virtual void SetLoop(bool on) = 0;
    virtual bool IsLoop() const = 0;
    virtual float GetLifeSpan() const = 0;
    virtual void SetFrameRate(float rate) = 0;
    virtual float GetFrameRate() const = 0;
    // Seconds.
    virtual void SetCurTime(float seconds) = 0;
    virtual void SetCurTimeDirectly(float seconds) = 0;
    virtual float GetCurTime() const = 0;
    virtual int32_t GetSfxType() const = 0;
    virtual bool IsGroup() const = 0;
    virtual void SetRenderBias(int8_t bias) = 0;
    virtual int8_t GetRenderBias() const = 0;
    // The scripts' render level, a cap on the levels shown.
    virtual void SetRenderLevelCap(int32_t level) = 0;
    virtual int32_t GetRenderLevelCap() const = 0;
    virtual void SetDistanceLevel(int32_t level) = 0;
    virtual void SetMode2D(bool on) = 0;
    virtual void SetObjectFlag(uint8_t flag) = 0;
    virtual void SetLodDistance(float nearDistance, const float* farDistance) = 0;
    virtual void SetLodGroup(const char* name) = 0;
    virtual void UpdateLod(const Vector3& cameraPosition) = 0;
    virtual void SetForceUpdate(bool on) = 0;
    virtual uint32_t GetNameHash() const = 0;

protected:
    ~ISfxBase() override = default;
};

// The behaviour every effect kind shares: the clock and its activation window in the group, the state
// machine, the child effects made from the description, level of detail, distance fades, frame skipping,
// the visibility gates and the render object's level byte. An effect is released through Release, never
// deleted directly; kinds override what they need. Main thread.
class SfxBase : public VisibleObject<ISfxBase>, public ILodEffect {
public:
    // Told when the effect shuts down; owned by its user.
    class IListener {
    public:
        virtual ~IListener() = default;
        // Asked first: true makes the effect forget the listener.
        virtual bool ShouldDetach() = 0;
        virtual void OnShutDown(SfxBase* effect) = 0;
    };

    // Flags of InitFromData.
    static constexpr uint32_t kFlagLoop = 0x1;
    static constexpr uint32_t kFlagLoopFromData = 0x2;
    static constexpr uint32_t kFlagKeepVisible = 0x8;
    static constexpr uint32_t kFlagEndless = 0x10;
    static constexpr uint32_t kFlagStartShutDown = 0x20;
    static constexpr uint32_t kFlagFirstPersonOnly = 0x80;
    static constexpr uint32_t kFlagSetInitA = 0x100;
    static constexpr uint32_t kFlagSetInitB = 0x200;
    static constexpr uint32_t kFlagClearInitA = 0x400;
    static constexpr size_t kNameField = 40;
    static constexpr size_t kSocketNameField = 32;
    static constexpr size_t kLodGroupField = 50;

    SfxBase() = default;
    explicit SfxBase(int32_t kind) : kind(kind) {}

    // The space object's clean-up, ReleaseResources, then Destroy.
    void Release() override;
    // The deleting destructor; pooled kinds hand their slot back.
    virtual void Destroy() { delete this; }
    virtual void ReleaseResources() {}

    const char* GetTypeName() const override { return "Sfx"; }
    int32_t GetType() const override { return kEffectObject; }
    bool NeedsUpdate() const override { return true; }
    std::string GetFilename() const override { return fileName; }
    void OnEnterScene(INodeScene* scene) override;
    void Update() override;

    bool InitFromData(const SfxBaseData* data, uint32_t flags) override;
    void SetActive(bool on) override;
    void Restart() override;
    // An effect that can finish gracefully goes to shutting down unless told to stop directly.
    void Shutdown(bool directly) override;
    int32_t GetState() const override { return state; }
    void SetState(int32_t newState) override;
    void SetLoop(bool on) override { loop = on; }
    bool IsLoop() const override { return loop; }
    float GetLifeSpan() const override { return lifeSpan; }
    void SetFrameRate(float rate) override;
    float GetFrameRate() const override { return frameRate; }
    void SetCurTime(float seconds) override;
    void SetCurTimeDirectly(float seconds) override { curTime = seconds; }
    float GetCurTime() const override { return curTime; }
    int32_t GetSfxType() const override { return kind; }
    bool IsGroup() const override { return isGroup; }
    void SetRenderBias(int8_t bias) override;
    int8_t GetRenderBias() const override { return renderBias; }
    void SetRenderLevelCap(int32_t level) override { renderLevelCap = level; }
    int32_t GetRenderLevelCap() const override { return renderLevelCap; }
    void SetDistanceLevel(int32_t level) override { distanceLevelCap = level; }
    void SetMode2D(bool on) override;
    void SetObjectFlag(uint8_t flag) override;
    void EnablePostProcess(bool on) override;
    float GetSortDepth(const Vector3& point, const Vector3& direction) override;
    float GetSortDistance(const Vector3& point) override;
    // Effects draw blended, ordered by the sort keys above.
    bool IsTransparent() const override { return true; }
    void SetLodDistance(float nearDistance, const float* farDistance) override;
    void SetLodGroup(const char* name) override;
    void UpdateLod(const Vector3& cameraPosition) override;
    void SetForceUpdate(bool on) override { forceUpdate = on; }
    uint32_t GetNameHash() const override { return nameHash; }

    // 0 unless set; an effect is allowed while its priority is at most the world script module's threshold
    // (255 without the module).
    uint8_t GetDisplayPriority() const { return displayPriority; }
    void SetDisplayPriority(uint8_t priority) { displayPriority = priority; }
    bool IsDisplayPriorityAllowed() const;
    virtual void SetAlphaPercent(float percent) { alphaPercent = percent; }
    float GetAlphaPercent() const { return alphaPercent; }
    // Kinds that sound play at the volume; the others have nothing to turn down.
    virtual void SetVolume(float) {}
    virtual void SetFirstPerson(bool on) { firstPerson = on; }
    bool IsFirstPerson() const { return firstPerson; }
    virtual void SetForegroundBypass(bool on) { foregroundBypass = on; }
    // The camera shake's settings; the other kinds shake nothing.
    virtual void SetShakePercent(float) {}
    virtual void SetShakeDuration(float) {}
    virtual void SetShakeFrequence(float) {}
    // Glow belongs to the kinds that control a material; the others have none to switch.
    virtual void EnableGlow(bool) {}
    // Stores the flags, then lets the kind apply them to its material.
    void SetFogSky(bool fog, bool sky);
    virtual void ApplyFogSky(bool, bool) {}
    bool IsFogOn() const { return fogOn; }
    bool IsSkyOn() const { return skyOn; }
    // Set by a kind at initialisation when it can finish by itself once put into shutting down.
    bool IsGracefulStop() const { return gracefulStop; }
    bool IsForegroundBypass() const { return foregroundBypass; }
    virtual void SetKindFlag(uint8_t flag) { kindFlag = flag; }
    void SetDiffAudioTag(uint16_t tag) { diffAudioTag = tag; }
    uint16_t GetDiffAudioTag() const { return diffAudioTag; }
    virtual bool IsFacingCaster() const { return facingCaster; }
    // 1.0 but for the particle kinds.
    virtual float GetSpritePercent() const { return 1.0f; }
    // The particle kinds' births multiplier, velocity carried into newborn particles, and counts; the
    // other kinds have no particles.
    virtual void SetSpritePercent(float) {}
    virtual void SetEmitterSpeed(const Vector3&) {}
    // Living particles at the last update.
    virtual int32_t GetParticleCount() const { return 0; }
    virtual int32_t GetParticleMax() const { return 0; }
    // The effect a model particle carries; null for the other kinds.
    virtual SfxBase* GetParticleRes(int32_t) const { return nullptr; }
    // 460 bytes, the file name and, with a node, the node's size and 4.
    virtual uint32_t GetMemSize() const;
    // Adds an element "Fx" with the effect's name, kind, placement, visibility, state, rate and time.
    virtual void DumpInfo(utils::IXmlDoc& parent);
    // The current placement of the member's motion track; false for a group or without a track.
    bool GetTrackTransform(Vector3* position, math3d::Matrix3* rotation, Vector3* scale) const;

    // The per-frame step of a member; kinds run it first in their own.
    virtual void UpdateFrame();
    virtual bool IsRenderable();
    virtual bool ShouldSkipFrame();
    virtual bool IsExpired();
    // The start delay the activation window is shifted by: the group's current one.
    virtual float GetCurrentDelay() const;
    virtual void OnExpire();
    // A group's loop restart tells its members (no-op here).
    virtual void OnLoopRestart() {}
    // A group calls it on every member once the group's initialisation has run.
    virtual void OnGroupInitialized() {}
    // A group tells every member that it leaves its node, and that its node left its parent (no-ops
    // here).
    virtual void OnGroupDetachSpaceNode() {}
    // The two-value segment setting of the models an effect drives; ignored here.
    virtual void SetSegmentParams(uint32_t, uint32_t) {}
    virtual void OnGroupNodeDetached() {}
    // The one-argument hook a group fills with its own version.
    virtual void ApplyInheritPrsOnce(int32_t) {}
    // Kinds apply the scene's shader macros.
    virtual void OnSceneMacros(const SceneMacro* macros, uint32_t count) {}
    // The global effect render level changed (no-op here).
    virtual void OnRenderLevelChanged(int32_t) {}
    // The model a model effect shows ("get_sub_model"); null for the other kinds.
    virtual Model* GetSubModel() const { return nullptr; }
    // While the renderer asks for them: the node's half extents over the squared camera distance (the
    // extents alone within a distance of 1), handed to OnProjectedSize.
    void UpdateProjectedSize();
    // Kinds with a texture report the ratio to it (no-op here).
    virtual void OnProjectedSize(float) {}
    // A particle system takes the merge bucket of its name (null once it left it) and resets its
    // node's bounds to the bucket's (no-op here).
    virtual void ResetNodeBounds(ParticleMergeBucket*) {}

    void ChangeState(int32_t newState);
    void UpdateActivation(float groupTime);
    void UpdateDistanceFade();
    bool IsPersonVisible() const;
    bool IsLevelVisible() const;
    bool CanDrawInScene();
    bool IsCulledByDistance() const { return distanceAlpha == 0.0f; }
    // The first model above the effect's node (its group's for a member without one); null without one.
    ISfxHostModel* FindHostModel() const;
    void ApplyFakeDecalLevel();
    void ApplyDecalFlag();
    void ApplyWorldBias();
    // The offset along the view the effect is drawn at ("set_sub_bias_offset").
    void SetWorldBias(float bias);
    float GetWorldBias() const { return worldBias; }
    // The member's link in its group; null for a group or outside one.
    SfxTrackLink* GetTrackLink() const;
    bool IsScriptCreated() const;
    void SetScriptCreated(bool on) { scriptCreated = on; }
    void SetShutdownListener(IListener* listener) { shutdownListener = listener; }
    IListener* GetShutdownListener() const { return shutdownListener; }
    // The scene services of the group's node, or of this effect's node; null outside a scene.
    ISfxSceneServices* GetSceneServices() const;
    // The fog type of the scene the effect is in; 1 outside a scene.
    int32_t GetSceneFogType() const;

    // The render object a kind draws with; the level and flag writes go to it.
    void SetRenderObject(SfxRenderObject* object) { renderObject = object; }
    SfxRenderObject* GetRenderObject() const { return renderObject; }
    void SetFileName(const std::string& name) { fileName = name; }
    void SetGroup(FxGroup* owner) { group = owner; }
    FxGroup* GetGroup() const { return group; }
    void SetMemberIndex(int32_t index) { memberIndex = index; }
    int32_t GetMemberIndex() const { return memberIndex; }
    const char* GetSfxName() const { return name; }
    const char* GetLodGroup() const { return lodGroup; }
    // ILodEffect, over the effect's own level-of-detail operations.
    const char* GetLodGroupName() const override { return lodGroup; }
    void SetLodGroupName(const char* name) override { SetLodGroup(name); }
    void SetLodDistances(float nearDistance, float farDistance) override { SetLodDistance(nearDistance, &farDistance); }
    void GetLodDistance(float& far, float& near) const {
        far = lodFar;
        near = lodNear;
    }
    float GetStartTime() const { return startTime; }
    int32_t GetLevel() const { return level; }
    float GetDistanceAlpha() const { return distanceAlpha; }
    float GetPreRunTime() const { return preRunTime; }
    bool IsEndless() const { return endless; }
    bool IsInheritPrsOnce() const { return inheritPrsOnce; }
    uint8_t GetKindFlag() const { return kindFlag; }
    // The kind flag ("CanMergeRender" of the group) lets like effects draw together.
    bool CanMerge() const { return kindFlag != 0; }
    bool IsMode2D() const { return mode2D; }
    bool GetInitFlagA() const { return initFlagA; }
    bool GetInitFlagB() const { return initFlagB; }
    bool KeepsVisibleAfterShutdown() const { return keepVisibleAfterShutdown; }
    // The kinds whose objects have no node of their own: speed, material and shader control,
    // post-process, and a camera shake without attenuation.
    static bool NoNodeKind(const SfxBaseData& data);

protected:
    friend class FxGroup;

    ~SfxBase() override = default;

    // A child element of the name with the effect's name, kind, placement when asked, visibility, state,
    // rate and time; null when the element cannot be added.
    XmlView DumpElement(utils::IXmlDoc& parent, const char* elementName, bool withPlacement);
    // The level byte before (0x60) or after (0xD0) post-processing, plus the render bias.
    void WriteLevel(bool beforePostProcess);
    // Whether the level fits the global level and both caps.
    bool LevelFits() const;
    bool HasLodSettings() const { return !lodTag.empty() || lodNear >= 0.0f; }
    void ReregisterLod();
    void RegisterLodOnEnter();
    // The child records become member effects of the group; false when one cannot be made.
    bool CreateChildren(const SfxBaseData& data, uint32_t flags);
    void CreateTrackFor(const SfxBaseData& data);

    uint8_t firstPerson = 1;
    bool foregroundBypass = false;
    uint32_t counterA = 0;
    uint32_t counterB = 0;
    bool facingCaster = false;
    uint8_t kindFlag = 0;
    bool mode2D = false;
    bool mergeKeyComputed = false;
    float startTime = 0.0f;
    float lifeSpan = 0.0f;
    uint16_t diffAudioTag = 0;
    int32_t state = kInactive;
    Vector3 posOffset;
    bool keepVisibleAfterShutdown = false;
    bool gracefulStop = false;
    bool fogOn = true;
    bool skyOn = false;
    int32_t kind = 14;
    int32_t trackType = 0;
    char name[kNameField] = {};
    bool endless = false;
    bool onlyFirstPerson = false;
    bool endlessLatched = false;
    int32_t renderLevelCap = 4;
    int32_t level = 0;
    int32_t distanceLevelCap = 4;
    uint8_t displayPriority = 0;
    bool scriptCreated = false;
    bool inheritPrsOnce = false;
    SfxRenderObject* renderObject = nullptr;
    bool initFlagA = true;
    bool initFlagB = false;
    bool decalFlag = false;
    bool loop = false;
    int32_t renderOrder = 0;
    float frameRate = 1.0f;
    float curTime = 0.0f;
    float prevTime = 0.0f;
    Vector3 keptVector;
    bool isGroup = false;
    FxGroup* group = nullptr;
    int32_t memberIndex = -1;
    float preRunTime = 0.0f;
    int32_t socketType = 0;
    char socketName[kSocketNameField] = {};
    std::string fileName;
    float depthBias = 0.0f;
    float worldBias = 0.0f;
    uint32_t nameHash = 0;
    bool fakeDecal = false;
    bool forceUpdate = false;
    float lodFar = -1.0f;
    float lodNear = -1.0f;
    char lodGroup[kLodGroupField] = {};
    std::string lodTag;
    bool levelVisible = true;
    float farCull = FLT_MAX;
    float farFade = FLT_MAX;
    float nearCull = 0.0f;
    float nearFade = 0.0f;
    bool nearCullEnable = false;
    bool farCullEnable = false;
    int8_t renderBias = 0;
    IListener* shutdownListener = nullptr;
    bool shutdownQueued = false;
    // Beside each other and last: a sprite's fill reads both with its own first members.
    float alphaPercent = 1.0f;
    float distanceAlpha = 1.0f;
};

// An effect that only places its children (kind 14); its objects come from a pool of 256-object blocks.
class FxDummy final : public SfxBase {
public:
    FxDummy() : SfxBase(14) {}
    static FxDummy* Create();
    void Destroy() override;
    // The bytes the dummy pool holds.
    static size_t GetPoolBytes();

private:
    template <typename, uint32_t, size_t>
    friend class zubo::BlockPool;
    ~FxDummy() override = default;
};

}  // namespace zubo::world
