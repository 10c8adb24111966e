#pragma once

#include <cstdint>
#include <vector>

namespace zubo::utils {
class IXmlDoc;
struct MemoryUsageEntry;
}  // namespace zubo::utils

namespace zubo::render {
class ITexture;
}

namespace zubo::world {

class IDecalObject;
class ISpaceObject;
class ISpeaker;
class IModel;
class IWorldController;
class Light;
class IMirror;
class ISfxBase;
class SpaceNode;
class TrackData;

// Where a scene is drawn in a view: a rectangle in pixels from the target's top left and a depth
// range.
struct SceneViewport {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    float minDepth = 0.0f;
    float maxDepth = 1.0f;
};

// A scene of the world, as other modules reach it.
class IScene {
public:
    virtual void StopSounds() = 0;
    // Draws the scene into the renderer step of the view within the viewport, after a clear of the
    // viewport to the scene's background colour and, when clearDepth is set, of depth to the value.
    virtual void RenderCustomStep(uint8_t view, const SceneViewport& viewport, int32_t clearDepth, float depth) = 0;

protected:
    ~IScene() = default;
};

// The world's texture sampler settings: the filter and anisotropy of models and terrain, the
// mip-map level-of-detail bias of models.
class ITextureSamplerSettings {
public:
    virtual void SetSamplerFilter(uint32_t filter, uint32_t maxAnisotropy) = 0;
    virtual void SetMipmapLodBias(float bias) = 0;

protected:
    ~ITextureSamplerSettings() = default;
};

// Told of every node that moved by itself.
class ISceneListener {
public:
    virtual void OnNodeMoved(SpaceNode* node) = 0;

protected:
    ~ISceneListener() = default;
};

// Object kinds of the world's factories and resource replacements.
enum ObjectKind : uint32_t {
    kObjectKindLight = 1,
    kObjectKindCamera = 2,
    kObjectKindModel = 4,
    kObjectKindEffect = 8,
};

// The world service ("IWorld_1.51"): the game starts it with the frame rate, updates it once a logic
// frame and has it draw the current scene from its display step; the script modules create scenes and
// objects through it. Main thread.
class IWorld {
public:
    virtual ~IWorld() = default;
    // False makes the game fail start-up.
    virtual bool Init(int32_t logicFrameRate) = 0;
    // A scene made with its three identity words; null while scenes cannot be made.
    virtual IScene* CreateScene(float x, float y, float z, int32_t option) = 0;
    // False when a non-null scene is not one of the world's.
    virtual bool SetCurrentScene(IScene* scene) = 0;
    // The scene being played; null when none is.
    virtual IScene* GetCurrentScene() = 0;
    virtual int32_t GetSceneCount() = 0;
    // Milliseconds per logic frame; the world keeps no frame interval of its own.
    virtual void SetFrameTime(float millisecondsPerFrame) = 0;
    // Once per logic frame when the fixed logic rate is off.
    virtual void FrameUpdate(float deltaMs) = 0;
    virtual void Update(float deltaMs) = 0;
    virtual int32_t GetTotalParticleNum() = 0;
    virtual int32_t GetDrawnParticleNum() = 0;
    // Steps and renders the current scene.
    virtual void LateUpdate(float deltaMs) = 0;
    // Appends the world's memory report.
    virtual void GetMemoryInfo(std::vector<utils::MemoryUsageEntry>& entries) = 0;
    // Flag 1: the data managers' dumps; flag 2: the current scene's per-manager statistics.
    virtual void DumpDebugInfo(utils::IXmlDoc* document, uint32_t flags) = 0;
    virtual IWorldController* GetWorldController() = 0;
    virtual TrackData* LoadTrack(uint32_t id) = 0;
    // Null for a null name.
    virtual TrackData* LoadTrack(const char* name) = 0;
    virtual Light* LoadLightConfig(const char* path) = 0;
    virtual Light* CreateLight(int32_t kind) = 0;
    // An empty path gives an empty model.
    virtual IModel* CreateModel(const char* path, uint32_t flags) = 0;
    virtual ISfxBase* CreateSfx(const char* path, uint32_t flags) = 0;
    virtual IMirror* CreateMirror() = 0;
    virtual bool ResetEffectState() = 0;
    virtual void SetVegetationSwitch(bool on) = 0;
    virtual bool GetVegetationSwitch() = 0;
    virtual ISpeaker* CreateSpeaker(const char* path, bool isCue, int32_t soundMode, bool autoPlay) = 0;
    virtual IDecalObject* CreateDecal(render::ITexture* texture) = 0;
    virtual ISpaceObject* CreateAreaReverb(const char* preset) = 0;
    // A node holding the effects, models and lights of an object-list document; null when it has none.
    virtual SpaceNode* LoadNodeFromFile(const char* path) = 0;
    virtual bool GetShadowMapEnable() = 0;
    virtual void SetSceneListener(ISceneListener* listener) = 0;
    // The file a model (kind 4) or effect (kind 8) that cannot load is made from instead.
    virtual void ReplaceResource(uint32_t kind, const char* path) = 0;
    virtual void SetGimTypeConfigFile(const char* path) = 0;
    virtual void SetShowSceneDetail(bool on) = 0;
    virtual bool GetShowSceneDetail() = 0;
    virtual void SetSelObjsSkipLod0(bool on) = 0;
    virtual bool GetSelObjsSkipLod0() = 0;
    virtual bool GetMergeTerrain() = 0;
    virtual bool GetUseTerrainBakeTexture() = 0;
    // The newest chunk revision terrain chunks may require; kNoRevisionLimit as the world is made.
    static constexpr uint32_t kNoRevisionLimit = 0xFFFFFFFF;
    virtual uint32_t GetChunkRevisionLimit() = 0;
    virtual int32_t GetTerrainLodVisibleValue() = 0;
    virtual void SetTerrainLodVisibleValue(int32_t value) = 0;
    virtual void SetEffectRenderEnable(bool on) = 0;
    virtual bool GetEffectRenderEnable() = 0;
    virtual void SetIgnoreStaticLight(bool on) = 0;
    virtual uint8_t GetRenderCondition() = 0;
    virtual void SetRenderCondition(uint8_t value) = 0;
    virtual void ClearAnimCache() = 0;
    virtual void SetScriptShadowQuality(bool on) = 0;
    virtual ITextureSamplerSettings* GetTextureSamplerSettings() = 0;
};

}  // namespace zubo::world
