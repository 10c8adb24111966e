#pragma once

#include <cstdint>

#include "engine/math3d/vector3.h"
#include "engine/render/light_probe_grid.h"

namespace zubo::world {

class IModelBase;
struct SceneMacro;

// An object of the scene that models name to share it (its use count and the models' materials).
class ISharedSceneObject {
public:
    virtual void AddUser(IModelBase* model) = 0;
    // The model's materials go, and so does its use.
    virtual void RemoveUser(IModelBase* model) = 0;

protected:
    ~ISharedSceneObject() = default;
};

// What of its scene a model's shader macros follow: the fog mode (1 or 4 linear, 2 exponential, 3
// squared exponential) and the lighting and weather switches; and the shadow reference object (the
// camera or what stands for it) that models casting shadows automatically keep within reach of.
struct ModelSceneSettings {
    int32_t fogMode = 0;
    bool lighting = false;
    bool weather = false;
    bool hasShadowReference = false;
    Vector3 shadowReference;
    // Negative: no automatic shadows.
    float shadowDistance = -1.0f;
};

// The scene's level-of-detail manager, physics objects, shared objects, occlusion ids, settings and
// shader macros as a model entering or leaving the scene uses them. Main thread.
class IModelSceneServices {
public:
    virtual void AddLodModel(IModelBase* model) = 0;
    virtual void RemoveLodModel(IModelBase* model) = 0;
    virtual void AddPhysicsObject(IModelBase* model) = 0;
    virtual void RemovePhysicsObject(IModelBase* model) = 0;
    // Null when the scene has no object of that name.
    virtual ISharedSceneObject* FindSharedObject(const char* name) = 0;
    // The model's occlusion id, −1 when the map has none for it.
    virtual int32_t FindOccludeId(const IModelBase* model) = 0;
    virtual ModelSceneSettings GetModelSceneSettings() = 0;
    // The scene's shader macro list; null when it has none.
    virtual const SceneMacro* GetSceneMacros() = 0;
    virtual uint32_t GetSceneMacroCount() = 0;
    // The scene's light probes sampled at the point.
    virtual render::ProbeLighting GetLightProbes(const Vector3& point) = 0;

protected:
    ~IModelSceneServices() = default;
};

}  // namespace zubo::world
