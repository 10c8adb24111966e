/*
 * Forwards the renderer's start, frame and shutdown steps to the shared managers that own vertex
 * buffers, instance data and skin caches. The classes here add no state of their own in these
 * methods.
 */
#include "engine/render/vertex/vertex_render_managers.h"

#include "engine/device/zubo_device.h"
#include "engine/render/renderer_globals.h"
#include "engine/render/vertex/block_arrangers.h"
#include "engine/render/vertex/gpu_skin_cache_render.h"
#include "engine/render/vertex/instance_data_mgr.h"
#include "engine/render/vertex/instance_info.h"
#include "engine/render/vertex/skin_cache_buffer_mgr.h"
#include "engine/render/vertex/vertex_buffer_mgr.h"

namespace zubo::render {

// The policy is worked out from the globals at this moment, so changing them later has no effect
// until this runs again.
void VertexBufferRenderManager::Start() {
    const RendererGlobals& globals = GetRendererGlobals();
    VertexBufferMgr::Instance().SetArrangerPolicy(
        ChooseArrangerPolicy(globals.dynamicBatching, globals.classifiedVertexPool));
}

void VertexBufferRenderManager::OnFrameStart() { VertexBufferMgr::Instance().BeginFrame(); }

void VertexBufferRenderManager::FlushFrameData() { VertexBufferMgr::Instance().Flush(); }

void VertexBufferRenderManager::Shutdown() { VertexBufferMgr::Instance().ReleaseAll(); }

void InstanceDataRenderManager::OnFrameStart() { InstanceDataMgr::Instance().BeginFrame(); }

void InstanceDataRenderManager::FlushFrameData() { InstanceDataMgr::Instance().Flush(); }

// Ending happens at the start of a frame, so it closes the frame before.
void InstanceInfoRenderManager::OnFrameStart() { InstanceInfoMgr::Instance().EndFrame(); }

void InstanceInfoRenderManager::Shutdown() { InstanceInfoMgr::Instance().Clear(); }

void GpuSkinCacheRenderManager::OnFrameStart() {
    // Read once so that the renderer and the purge work with the same frame number.
    const uint32_t frame = device::ZuboDevice::GetFrameNumber();
    GPUSkinCacheRender::Instance().SetFrame(frame);
    SkinCacheBufferMgr::Instance().Purge(frame);
}

}  // namespace zubo::render
