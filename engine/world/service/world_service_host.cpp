#include "engine/world/model_objects/scene_sfx_models.h"
#include "engine/world/model_objects/scene_sfx_particle_models.h"
#include "engine/world/service/world.h"
#include "engine/world/service/world_sfx_settings.h"
#include "engine/world/space/i_sfx_model.h"
#include "engine/world/space/i_sfx_particle_model.h"
#include "engine/world/space/i_world_host.h"

namespace zubo::world {
namespace {

// Holds nothing: each call goes to the world or the effect settings it names.
class WorldServiceHost final : public IWorldHost {
public:
    const WorldUnits& GetUnits() override { return World::Instance().GetUnits(); }
    ISceneListener* GetSceneListener() override { return World::Instance().GetSceneListener(); }
    bool GetShowSceneDetail() override { return World::Instance().GetShowSceneDetail(); }
    bool IsSfxRenderEnabled() override { return WorldSfxSettings::Instance().sfxRenderEnabled; }
    ISfxBase* CreateSfx(const char* path, uint32_t flags) override { return World::Instance().CreateSfx(path, flags); }
    render::IMaterial* GetBackgroundMaterial() override { return World::Instance().GetBackgroundMaterial(); }
    render::ITexture* GetDefaultLineTexture() override { return World::Instance().GetDefaultLineTexture(); }
    render::IPrimitives* CreateBoxLines() override { return World::Instance().CreateBoxLines(); }
    void DrawBoxLines(const math3d::BoundingBox& box, render::IPrimitives& lines) override {
        World::DrawBoxLines(box, lines);
    }
};

WorldServiceHost g_host;

bool InstallHost() {
    SetWorldHost(&g_host);
    // The effects' model sources, until a test installs its own: the scene's models.
    SetSfxModelSource(&SceneSfxModels::Instance());
    SetSfxParticleModelSource(&SceneSfxParticleModels::Instance());
    return true;
}

}  // namespace

// Every program that links the world service takes this unit in (engine/world/service/CMakeLists.txt), so
// the world's libraries find the service, and the effects the scene's models, before main runs.
extern "C" const bool zubo_world_service_host = InstallHost();

}  // namespace zubo::world
