#pragma once

#include <cstdint>

#include "engine/math3d/vector3.h"
#include "engine/world/space/i_streaming_unit.h"

typedef struct _object PyObject;

namespace zubo::world {

class Scene;
struct SceneMacro;

// A scene's terrain as its description configures it; the terrain module owns it.
class ISceneTerrain : public ILoadingUnit {
public:
    virtual void SetLodDistance(int32_t level, float distance) = 0;
    virtual void AddChunkLod(const int32_t triple[3]) = 0;
    // The scene's render quality, its shader macros and its terrain visibility switch.
    virtual void SetRenderQuality(int32_t quality) = 0;
    virtual void ApplySceneMacros(const SceneMacro* macros, uint32_t count) = 0;
    virtual void SetVisible(bool on) = 0;
    // The streaming's viewers: an id for each (viewer 0 is there from the start), and its position with
    // the range to keep loaded around it (0: the terrain's own).
    virtual int32_t AddViewer() { return -1; }
    virtual bool RemoveViewer(int32_t id) { return false; }
    virtual void UpdateViewer(int32_t id, const Vector3& position, float range) {}

protected:
    ~ISceneTerrain() = default;
};

// The optional terrain module ("Terrain_2.5").
class ITerrainModule {
public:
    // The terrain of the file for the scene; null when it cannot be loaded.
    virtual ISceneTerrain* LoadTerrain(const char* file, Scene& scene) = 0;
    // The terrain's texture filtering, as the world controller hands it on.
    virtual void SetSamplerFilter(uint32_t filter, uint32_t maxAnisotropy) = 0;
    // The water technique every terrain's chunks draw their water with.
    virtual void SetWaterTechType(int32_t type) = 0;

protected:
    ~ITerrainModule() = default;
};

// The terrain module's script factory ("TerrainPython_1_0"): the scene's `terrain` attribute asks it once
// for the script object of the scene's terrain.
class ITerrainScripts {
public:
    // A new reference, or null with the script exception set.
    virtual PyObject* CreateScriptObject(ISceneTerrain& terrain) = 0;

protected:
    ~ITerrainScripts() = default;
};

}  // namespace zubo::world
