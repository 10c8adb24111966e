#pragma once

#include <cstdint>

#include "engine/world/interface/i_world.h"

namespace zubo::math3d {
template <typename T>
class _Matrix4;
}

namespace zubo::utils {
class IXmlDoc;
}

namespace zubo::world {

class ITrack;
class IWorldScene;
class IWeatherParticleEffect;

// A unit the world starts, steps every frame and shuts down (factories, data managers, caches,
// services of the model, effect and animation units). Each hook does nothing unless the unit needs it;
// which hooks the world calls, and in which order, is the world's. Main thread.
class IWorldUnit {
public:
    // False stops the world's start (only the model factory's answer is looked at).
    virtual bool Start() { return true; }
    // The per-frame step of the world's update.
    virtual void Step() {}
    // The end of the frame, after the current scene rendered.
    virtual void EndFrame() {}
    // Drops what the unit holds (its objects, its cached entries).
    virtual void Clear() {}
    // Gives back its buffers and caches after Clear.
    virtual void ReleaseCaches() {}
    // Releases its shared resources at the world's shut-down.
    virtual void Shutdown() {}
    // Appends one element named after the unit, with the attribute "mem_size", to the world's dump.
    virtual void DumpMemory(utils::IXmlDoc& world) {}

protected:
    ~IWorldUnit() = default;
};

// A model as the world's own units handle it.
class IModel {
public:
    virtual void Show(bool visible, bool immediately, bool recursive) = 0;
    // World matrices of a bone and of a socket; false when the model has no such index.
    virtual bool GetBoneMatrix(uint16_t bone, math3d::_Matrix4<float>& out) = 0;
    virtual bool GetSocketMatrix(uint16_t socket, math3d::_Matrix4<float>& out) = 0;

protected:
    ~IModel() = default;
};

// A process-wide factory of one object kind (ObjectKind).
class IObjectFactory : public IWorldUnit {
public:
    virtual uint32_t GetType() = 0;
    // Makes the object of an entry of an object-list document from the file and attaches it under the
    // node; false when nothing was made.
    virtual bool LoadUnder(SpaceNode& node, const char* path, utils::IXmlDoc& entry) { return false; }

protected:
    ~IObjectFactory() = default;
};

class IModelFactory : public IObjectFactory {
public:
    virtual void SetGpuSkinning(bool on) = 0;
    virtual void SetUpdateNormal(bool on) = 0;
    // An empty path gives an empty model. Also on the asynchronous loader's worker.
    virtual IModel* CreateModel(const char* path, uint32_t flags) = 0;

protected:
    ~IModelFactory() = default;
};

class ISfxFactory : public IObjectFactory {
public:
    virtual ISfxBase* CreateSfx(const char* path, uint32_t flags) = 0;
    // The effect cache, for effects started again and again: a kept effect of the path (null when none
    // is kept, and a preload starts), and an effect handed back for its next use.
    virtual ISfxBase* TakeCachedSfx(const char* path) = 0;
    virtual void CacheSfx(ISfxBase* effect) = 0;
    // The effect unit's two reset steps; the second one's answer.
    virtual bool ResetEffectState() = 0;

protected:
    ~ISfxFactory() = default;
};

class ILightFactory : public IObjectFactory {
public:
    virtual Light* CreateLight(int32_t kind) = 0;
    // Reads one light description under the world's static-light switch; the parent may be null.
    virtual Light* LoadFromXml(SpaceNode* parent, utils::IXmlDoc& light, bool staticLightSwitch) = 0;

protected:
    ~ILightFactory() = default;
};

class ITrackFactory : public IWorldUnit {
public:
    virtual TrackData* LoadTrack(uint32_t id) = 0;
    virtual TrackData* LoadTrack(const char* name) = 0;
    // A new track instance of the track file, with one reference for the caller; null when the file
    // gives none.
    virtual ITrack* CreateTrack(const char* path) = 0;
    // A new empty track of the type code, with one reference for the caller; null for a type it does not make.
    virtual ITrack* CreateTrackOfKind(uint32_t type) = 0;

protected:
    ~ITrackFactory() = default;
};

// The scenes of the world and which one is current; Clear destroys them all.
class ISceneRegistry : public IWorldUnit {
public:
    virtual IWorldScene* CreateScene(float x, float y, float z, int32_t option) = 0;
    virtual bool SetCurrentScene(IWorldScene* scene) = 0;
    virtual IWorldScene* GetCurrentScene() = 0;
    // The registered scene behind a scene handle; null for one the registry does not hold.
    virtual IWorldScene* Find(IScene* scene) = 0;
    virtual int32_t GetSceneCount() = 0;
    virtual IWorldController* GetWorldController() = 0;
    virtual void DumpSceneFileStatistics(const char* path, utils::IXmlDoc& document) = 0;

protected:
    ~ISceneRegistry() = default;
};

// The effect data manager: effect descriptions and the merged effect-texture atlas.
class IEffectDataMgr : public IWorldUnit {
public:
    // Whether texture paths that the atlas names are replaced; the world sets it before LoadAtlas.
    virtual void SetAtlasReplacement(bool on) = 0;
    virtual void LoadAtlas(const char* path) = 0;

protected:
    ~IEffectDataMgr() = default;
};

class IMeshDataMgr : public IWorldUnit {
public:
    virtual void ReadGimTypeConfig(const char* path) = 0;

protected:
    ~IMeshDataMgr() = default;
};

class ISkelAnimsDataMgr : public IWorldUnit {
public:
    // Loads the skeleton file and writes its statistics into the document.
    virtual void DumpFileStatistics(const char* path, utils::IXmlDoc& document) = 0;
    virtual int64_t GetMemorySize() = 0;

protected:
    ~ISkelAnimsDataMgr() = default;
};

// The navigation service's file statistics (".nav").
class INavigationStatistics {
public:
    virtual void DumpFileStatistics(const char* path, utils::IXmlDoc& document) = 0;

protected:
    ~INavigationStatistics() = default;
};

class IDecalFactory : public IWorldUnit {
public:
    virtual void SetPixelDecal(bool on) = 0;
    // A named decal of the texture; null when none can be made.
    virtual IDecalObject* CreateDecal(render::ITexture* texture) = 0;

protected:
    ~IDecalFactory() = default;
};

class ISpeakerFactory : public IWorldUnit {
public:
    // A named speaker with the sound (or, with the flag, the cue) loaded into track 0; null when it
    // cannot be loaded.
    virtual ISpeaker* CreateSpeaker(const char* path, bool isCue, int32_t soundMode, bool autoPlay) = 0;
    // A named area reverb of the preset; null when it cannot be made.
    virtual ISpaceObject* CreateAreaReverb(const char* preset) = 0;

protected:
    ~ISpeakerFactory() = default;
};

class IMirrorFactory {
public:
    // Null when it cannot be made; without a name it takes the next generated one.
    virtual IMirror* CreateMirror(const char* name) = 0;

protected:
    ~IMirrorFactory() = default;
};

// The registry of environment effects.
class IEnvironmentEffects {
public:
    // The weather particle effect of the name while it is the one of the serial; null once that one is
    // gone, also when another of the name took its place.
    virtual IWeatherParticleEffect* FindWeatherParticle(const char* name, uint64_t serial) = 0;
    // Drops that effect when it is still held; an effect of another serial or kind under the name stays.
    virtual void RemoveWeatherParticle(const char* name, uint64_t serial) = 0;

protected:
    ~IEnvironmentEffects() = default;
};

}  // namespace zubo::world
