#include "engine/world/service/particle_render_service.h"

#include "engine/world/sfx/sfx_render_res.h"

namespace zubo::world {

ParticleRenderService& ParticleRenderService::Instance() {
    static ParticleRenderService service;
    return service;
}

bool ParticleRenderService::Start() {
    SfxRenderRes::Instance().Prepare();
    return true;
}

void ParticleRenderService::Shutdown() { SfxRenderRes::Instance().ReleaseAll(); }

}  // namespace zubo::world
