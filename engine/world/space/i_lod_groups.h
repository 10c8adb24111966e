#pragma once

#include <array>
#include <cstdint>

#include "engine/math3d/vector3.h"

namespace zubo::world {

class IVisibleObject;
class LODGroup;

// A model as the scene's level-of-detail manager drives it: matched to named settings by its group name,
// given their four thresholds, and re-levelled from the viewer position.
class ILodModel {
public:
    virtual const char* GetLodGroupName() const = 0;
    virtual void SetLodGroupName(const char* name) = 0;
    virtual void SetLodDistances(const std::array<float, 4>& thresholds) = 0;
    virtual void UpdateLod(const Vector3& viewer, int32_t fadeSpeed, bool recompute) = 0;
    // It has level-of-detail settings or a first threshold in use.
    virtual bool TakesPartInLod() const = 0;
    // On entering a scene: a model without a group takes its file's, whose settings the first such
    // model's thresholds become, and joins the manager.
    virtual void JoinLodManager(LODGroup& manager) = 0;

protected:
    ~ILodModel() = default;
};

// An effect as the manager drives it: it takes the first two thresholds of its group's settings.
class ILodEffect {
public:
    virtual const char* GetLodGroupName() const = 0;
    virtual void SetLodGroupName(const char* name) = 0;
    virtual void SetLodDistances(float nearDistance, float farDistance) = 0;
    virtual void UpdateLod(const Vector3& viewer) = 0;

protected:
    ~ILodEffect() = default;
};

// The scene's level-of-detail manager as the scene's object entry and its effects use it: a visible
// object joins when it enters the scene and is forgotten when it leaves; a model registers again when
// its thresholds change; effects join and leave as their level-of-detail settings come and go. Main
// thread.
class ILodGroups {
public:
    virtual void Join(IVisibleObject* object) = 0;
    virtual void Register(IVisibleObject* object) = 0;
    virtual void Unregister(IVisibleObject* object) = 0;
    // False when the effect was registered already.
    virtual bool AddEffect(ILodEffect* effect) = 0;
    virtual bool RemoveEffect(ILodEffect* effect) = 0;

protected:
    ~ILodGroups() = default;
};

}  // namespace zubo::world
