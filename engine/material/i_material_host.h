#pragma once

#include <cstdint>

#include "engine/render/i_material_tex_trans_controller.h"

namespace zubo::common {
class IEvent;
}

namespace zubo::render {

class IMaterialRebuildTask;
class ITechnique;
class Material;
class MaterialInstance;
class ShaderMacro;

// What materials and instances ask of the material manager: it destroys them at their last
// release, hears that its animated list is stale, makes their rebuild tasks and posts their
// events to the game.
class IMaterialHost : public IAnimatedListHook {
public:
    // The count reached 0; the manager re-checks it under its lock before destroying.
    virtual void DestroyMaterial(Material* material) = 0;
    virtual void DestroyInstance(MaterialInstance* instance) = 0;
    // A task that makes the instance's technique again from a clone of its macro set on a loader
    // worker; null when none can be made. The instance passes kind 2.
    virtual IMaterialRebuildTask* NewRebuildTask(MaterialInstance* instance, int32_t kind) = 0;
    // Through the event sink the manager was handed (the game's queue).
    virtual void PostEvent(common::IEvent* event) = 0;
    // The renderer's asynchronous-rebuild switch ("set_internal_rebuild_tech_async_state").
    virtual bool IsRebuildTechAsync() = 0;
    // Whether the calling thread is a loader worker.
    virtual bool IsOnLoaderWorker() = 0;
    // The technique of (file, technique, macros) only when it is made already, with one reference for
    // the caller; null otherwise.
    virtual ITechnique* FindCachedTechnique(const char* file, const char* technique, ShaderMacro* macros) = 0;

protected:
    ~IMaterialHost() = default;
};

}  // namespace zubo::render
