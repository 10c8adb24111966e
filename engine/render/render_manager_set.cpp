/*
 * Fixes which manager roles are called for each renderer event and in what order, and runs one
 * hook over such a list. A caller takes a list from one of the order functions and passes it to
 * Run with a member-function pointer; Run looks up the manager of each role and calls it. Position
 * in an array is the call order, so moving an entry changes behaviour.
 */
#include "engine/render/render_manager_set.h"

namespace zubo::render {
namespace {

using Role = RenderManagerRole;

// The render targets start through the renderer itself, after the depth step; the vertex pools take
// the start options the renderer copied.
constexpr Role kStart[] = {Role::DepthBufferStep, Role::VertexBufferManager};
constexpr Role kUpdate[] = {Role::TextureManager, Role::MaterialManager, Role::SkyBoxStep};
constexpr Role kFrameStart[] = {Role::TextDrawer,          Role::PostProcessPipeline, Role::RenderTargets,
                                Role::VertexBufferManager, Role::InstanceDataManager, Role::InstanceInfoManager,
                                Role::GpuSkinCache};
constexpr Role kFrameEnd[] = {Role::TextDrawer};
constexpr Role kStepsDone[] = {Role::TechniqueExtensions, Role::PostProcessPipeline};
constexpr Role kFrameData[] = {Role::VertexBufferManager, Role::InstanceDataManager};
constexpr Role kDeviceLost[] = {Role::PostProcessPipeline, Role::RenderTargets,     Role::TextDrawer,
                                Role::TextureManager,      Role::EffectManager,     Role::DepthBufferStep,
                                Role::SkyBoxStep,          Role::PrimitivesManager, Role::VertexBufferManager,
                                Role::TechniqueExtensions, Role::ShadowMapManager,  Role::PlanarMirrors};
// Holds the roles of kDeviceLost except TextDrawer, EffectManager and VertexBufferManager. The
// order is its own, not a mirror of the lost one: the depth step comes first here, and the render
// targets come before the post-process pipeline instead of after it.
constexpr Role kDeviceReset[] = {Role::DepthBufferStep,     Role::PrimitivesManager,   Role::TextureManager,
                                 Role::RenderTargets,       Role::PostProcessPipeline, Role::SkyBoxStep,
                                 Role::TechniqueExtensions, Role::PlanarMirrors,       Role::ShadowMapManager};
// Materials go before techniques and techniques before effects, with the vertex pools last. A role
// added here must stand ahead of whatever its own shutdown still uses.
constexpr Role kShutdown[] = {Role::SkyBoxStep,          Role::PostProcessPipeline,  Role::InstanceInfoManager,
                              Role::TechniqueExtensions, Role::MaterialGroupManager, Role::MaterialManager,
                              Role::TechniqueManager,    Role::EffectManager,        Role::RenderTargets,
                              Role::DepthBufferStep,     Role::TextureManager,       Role::TextureSizeCache,
                              Role::VertexBufferManager};

}  // namespace

// The spans view arrays with static storage, so callers may keep them for the whole run of the
// program.
std::span<const RenderManagerRole> RenderManagerSet::StartOrder() { return kStart; }
std::span<const RenderManagerRole> RenderManagerSet::UpdateOrder() { return kUpdate; }
std::span<const RenderManagerRole> RenderManagerSet::FrameStartOrder() { return kFrameStart; }
std::span<const RenderManagerRole> RenderManagerSet::FrameEndOrder() { return kFrameEnd; }
std::span<const RenderManagerRole> RenderManagerSet::StepsDoneOrder() { return kStepsDone; }
std::span<const RenderManagerRole> RenderManagerSet::FrameDataOrder() { return kFrameData; }
std::span<const RenderManagerRole> RenderManagerSet::DeviceLostOrder() { return kDeviceLost; }
std::span<const RenderManagerRole> RenderManagerSet::DeviceResetOrder() { return kDeviceReset; }
std::span<const RenderManagerRole> RenderManagerSet::ShutdownOrder() { return kShutdown; }

// Replaces the manager already in the role, and null empties it. The role indexes the array
// without a check, so it must be below Count.
void RenderManagerSet::Set(RenderManagerRole role, IRenderManager* manager) {
    managers[static_cast<size_t>(role)] = manager;
}

void RenderManagerSet::Run(std::span<const RenderManagerRole> order, Hook hook) const {
    for (RenderManagerRole role : order) {
        // An unfilled role holds null: with only TextureManager set, running kUpdate makes one
        // call.
        if (IRenderManager* manager = Get(role)) {
            (manager->*hook)();
        }
    }
}

}  // namespace zubo::render
