#pragma once

#include <cstdint>

#include "engine/math3d/matrix3.h"
#include "engine/math3d/matrix4.h"
#include "engine/math3d/vector3.h"
#include "engine/world/sfx/sfx_mtl_variables.h"
#include "engine/world/space/scene_macro.h"

namespace zubo::render {
class IMaterialGroup;
}

namespace zubo::world {

class CameraShakeController;
class ILight;
class IVegHitterHost;
class ISpaceObject;
class IWorldRayQuery;
class SfxBase;

// What effects ask of the scene they are in: its active camera and the shakes acting on it, its
// level-of-detail group, its shader macros, its effect manager's queue of shut-down notices, its
// object-display switch, its vegetation hitters, new lights and its ground. Main thread.
class ISfxSceneServices {
public:
    // False without an active camera.
    virtual bool GetCameraPosition(Vector3& out) = 0;
    // The camera's 3x3 rotation; its third row is the viewing direction.
    virtual bool GetCameraRotation(math3d::Matrix3& out) = 0;
    // The shake list of the active camera; null without one.
    virtual CameraShakeController* GetCameraShakes() = 0;
    // False when the group refuses the effect.
    virtual bool AddToLodGroup(SfxBase* effect) = 0;
    virtual void RemoveFromLodGroup(SfxBase* effect) = 0;
    virtual const SceneMacro* GetSceneMacros() = 0;
    virtual uint32_t GetSceneMacroCount() = 0;
    // The type of the scene's fog (1 none or linear, 2 exponential, 3 exponential squared, 4 linear).
    virtual int32_t GetFogType() = 0;
    // The effect manager tells the effect's shut-down listener at its next update; an effect queued
    // already is not queued again.
    virtual void QueueShutdownNotice(SfxBase* effect) = 0;
    virtual bool IsObjectDisplayOn() = 0;
    // Where the effects' vegetation hitters are registered; null when the scene has no vegetation.
    virtual IVegHitterHost* GetVegHitterHost() = 0;
    // A light of the kind on no node yet, for the caller to hang and release; null when none is made.
    virtual ILight* CreateLight(int32_t kind) = 0;
    // Rays against the scene's collision world; null when the scene has none.
    virtual IWorldRayQuery* GetGroundQuery() = 0;
    // Turns the object's node to the camera by its billboard type, as the scene does when it draws it.
    virtual void OrientBillboard(ISpaceObject& object) {}

protected:
    ~ISfxSceneServices() = default;
};

// A model as the effects on its nodes read it: its sockets and bones by name with their world matrices,
// its hidden, script and first-person flags, its node's scene flags, and its animation rate. Main thread.
class ISfxHostModel {
public:
    // Negative when the model has no socket or bone of that name.
    virtual int32_t FindSocket(const char* name) = 0;
    virtual int32_t FindBone(const char* name) = 0;
    virtual bool GetSocketWorldMatrix(int32_t socket, Matrix& out) = 0;
    virtual bool GetBoneWorldMatrix(int32_t bone, Matrix& out) = 0;
    virtual bool IsHidden() = 0;
    virtual bool IsScriptFlagged() = 0;
    virtual bool IsFirstPerson() const = 0;
    // The flags of the model's node.
    virtual int32_t GetSceneFlag() = 0;
    // The rate of the animation (0xFFFF: the current one) of the kind; a model without animation
    // ignores it.
    virtual void SetAnimRate(float rate, uint16_t animation, int32_t kind) = 0;

    // What the material and shader control effects drive; a host without materials has none of it.
    // The group whose controller 2 the effects own; null without materials.
    virtual render::IMaterialGroup* GetMaterialGroup() const { return nullptr; }
    // Extra techniques by kind (1 glow, 2 halo, others the model's post-process passes).
    virtual void ShowExtTechnique(uint32_t, bool) {}
    // The model's own variables of a technique it has been shown with; null otherwise.
    virtual ISfxPassTarget* GetExtTechniqueTarget(uint32_t) { return nullptr; }
    // Whether the model itself takes part in post-processing.
    virtual void EnableSelfPostProcess(bool) {}
    // After a binding of textures or a technique.
    virtual void RefreshMaterials() {}
    // While an effect's values are on controller 2 the model draws on its own: a shared instanced draw
    // takes one model's material values for every copy.
    virtual void SetDrawnAlone(bool) {}

protected:
    ~ISfxHostModel() = default;
};

}  // namespace zubo::world
