#pragma once

#include <cstdint>
#include <set>

#include "engine/world/interface/i_world_units.h"

typedef struct _object PyObject;

namespace zubo::world {

class Scene;

// Owns every scene of the world: it makes them, keeps the live ones and decides which one is current
// (the one the world updates and renders). While a scene is current the registry holds one reference
// to the scene's script handle, so that switching away from a scene only the registry still held
// destroys it. One process-wide instance, made on first use. Main thread.
class SceneRegistry final : public ISceneRegistry {
public:
    static SceneRegistry& Instance();
    ~SceneRegistry();

    IWorldScene* CreateScene(float x, float y, float z, int32_t option) override;
    // A new empty scene whose identity words are the bits of the three half extents.
    Scene* Create(float x, float y, float z);
    // True at once for the current scene; false for a scene not in the registry.
    bool SetCurrentScene(IWorldScene* scene) override;
    IWorldScene* GetCurrentScene() override;
    Scene* GetCurrent() const { return current; }
    IWorldScene* Find(IScene* scene) override;
    bool Contains(const Scene* scene) const { return scenes.count(const_cast<Scene*>(scene)) != 0; }
    int32_t GetSceneCount() override { return static_cast<int32_t>(scenes.size()); }
    IWorldController* GetWorldController() override;
    // The collision statistics of the file loaded into a temporary scene, which goes again.
    void DumpSceneFileStatistics(const char* path, utils::IXmlDoc& document) override;
    // Appends "SceneMgr" with the scenes' memory in mebibytes.
    void DumpMemory(utils::IXmlDoc& world) override;
    // Leaves the registry without a current scene (without the switch steps) and forgets the scene;
    // a scene being destroyed calls it.
    void Remove(Scene* scene);
    // A handle made for the current scene after it became current: the registry holds it from now on.
    void HoldCurrentHandle(Scene* scene, PyObject* handle);
    // Destroys every scene (the world's shut-down).
    void Clear() override;

private:
    SceneRegistry();

    // Lets go of the current scene; true when that destroyed it.
    bool LeaveCurrent();

    std::set<Scene*> scenes;
    Scene* current = nullptr;
    // The handle the registry took a reference to when its scene became current.
    PyObject* heldHandle = nullptr;
};

}  // namespace zubo::world
