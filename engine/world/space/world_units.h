#pragma once

#include "engine/world/space/component_update_registry.h"
#include "engine/world/interface/i_render_dependency.h"
#include "engine/world/interface/i_world_units.h"

namespace zubo::game {
class IResLoader;
}

namespace zubo::world {

class ISkyBoxFactory;

// The units the world drives, each null while its subsystem is absent; an absent unit's steps are
// skipped. Filled before the world's Init and left alone afterwards.
struct WorldUnits {
    // The object factories, kept by the kind their GetType answers.
    IModelFactory* modelFactory = nullptr;
    ISfxFactory* effectFactory = nullptr;
    IObjectFactory* cameraFactory = nullptr;
    ILightFactory* lightFactory = nullptr;

    ISceneRegistry* scenes = nullptr;
    ITrackFactory* trackFactory = nullptr;
    IWorldUnit* trackDataMgr = nullptr;
    IEffectDataMgr* effectDataMgr = nullptr;
    // The effect cache, the particle rendering service and the further service the effect unit starts.
    IWorldUnit* effectCache = nullptr;
    IWorldUnit* particleRenderService = nullptr;
    IWorldUnit* effectService = nullptr;
    IWorldUnit* gpuParticleBuffers = nullptr;
    IWorldUnit* gpuPolyTubeMeshes = nullptr;
    IMeshDataMgr* meshDataMgr = nullptr;
    IWorldUnit* meshVertexDataMgr = nullptr;
    ISkelAnimsDataMgr* skelAnimsDataMgr = nullptr;
    IWorldUnit* backgroundAnimLoader = nullptr;
    IWorldUnit* animationCache = nullptr;
    // Components that asked for a per-frame or one-time call.
    IWorldUnit* updateRegistry = &ComponentUpdateRegistry::Instance();
    IRenderViewMgr* renderViews = nullptr;
    // The space-line unit's shared line materials and texture list.
    IWorldUnit* lineUnit = nullptr;
    IWorldUnit* simUiUnit = nullptr;
    IWorldUnit* simUiFactory = nullptr;
    IWorldUnit* textObjectFactory = nullptr;
    IWorldUnit* vegetationHitters = nullptr;
    IDecalFactory* decalFactory = nullptr;
    ISpeakerFactory* speakerFactory = nullptr;
    IMirrorFactory* mirrorFactory = nullptr;
    // The maker of the sky boxes scene descriptions name.
    ISkyBoxFactory* skyBoxFactory = nullptr;
    IEnvironmentEffects* environmentEffects = nullptr;
    INavigationStatistics* navigation = nullptr;

    // The asynchronous loader's factories of scene files (type 32), meshes (33), skeletal animations
    // (34) and effect data (35).
    game::IResLoader* sceneFileLoader = nullptr;
    game::IResLoader* meshLoader = nullptr;
    game::IResLoader* skelAnimLoader = nullptr;
    game::IResLoader* effectDataLoader = nullptr;
};

}  // namespace zubo::world
