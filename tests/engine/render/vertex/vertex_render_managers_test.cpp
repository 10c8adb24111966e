/*
 * Runs the renderer's manager set over its role orders and checks that each call has its effect on
 * the vertex data managers behind it. The fixture files four thin render managers under their
 * roles; a test arranges state in the process-wide managers, runs one hook over one order, then
 * looks at those managers or the device's log. Since the managers outlive a test, the rows and the
 * destructors empty them again.
 */
#include "engine/render/vertex/vertex_render_managers.h"

#include <functional>

#include "engine/render/render_manager_set.h"
#include "engine/render/renderer_globals.h"
#include "engine/render/vertex/skin_cache_buffer_mgr.h"
#include "engine/render/vertex/vertex_pool_dynamic.h"
#include "tests/engine/render/vertex/vertex_test_support.h"

namespace zubo::render::testing {
namespace {

// The renderer's manager set with the vertex data managers in their roles.
class VertexRenderManagersTest : public VertexFixture {
protected:
    // The set is given the addresses of the fixture's own members. They are declared before the
    // set, so they are destroyed after it.
    VertexRenderManagersTest() {
        managers.Set(RenderManagerRole::VertexBufferManager, &vertexBuffers);
        managers.Set(RenderManagerRole::InstanceDataManager, &instanceData);
        managers.Set(RenderManagerRole::InstanceInfoManager, &instanceInfos);
        managers.Set(RenderManagerRole::GpuSkinCache, &skinCache);
    }
    // The base fixture empties the vertex buffer and instance data managers; these two are left to
    // this class. This destructor runs before the base's, while the recording device is still
    // alive.
    ~VertexRenderManagersTest() override {
        InstanceInfoMgr::Instance().Clear();
        SkinCacheBufferMgr::Instance().Clear();
    }

    VertexFormat* Format() {
        return manager.CreateVertexFormat({MakeLayout({{kUsagePosition, kComponentFloat, 4, 0}}), nullptr, 0});
    }

    VertexBufferRenderManager vertexBuffers;
    InstanceDataRenderManager instanceData;
    InstanceInfoRenderManager instanceInfos;
    GpuSkinCacheRenderManager skinCache;
    RenderManagerSet managers;
};

// Each row leaves a manager in a state that only its call at that point of the renderer changes.
struct Reach {
    // Put in the failure trace, so a failing row can be told from the others in the loop.
    const char* what;
    // A function rather than a span: the order is asked for when the row runs.
    std::span<const RenderManagerRole> (*order)();
    RenderManagerSet::Hook hook;
    // Two stages: the outer call sets up the state, and the check it returns is evaluated once
    // before the hook and once after.
    std::function<std::function<bool()>()> arrange;
};

TEST_F(VertexRenderManagersTest, TheRenderersCallsReachEachManager) {
    // All rows are built before the first one runs, so the set-up has to sit inside the lambdas;
    // done here directly, the rows would disturb each other in the shared managers.
    const Reach cases[] = {
        {"frame start: dynamic pools map afresh", &RenderManagerSet::FrameStartOrder, &IRenderManager::OnFrameStart,
         [this]() -> std::function<bool()> {
             VertexPoolDynamic* pool = manager.CreateVertexPoolDynamic(4096, 0, "particles");
             VertexFormat* format = Format();
             manager.BeginFrame();
             pool->Allocate(3, 1, format, 3);
             return [pool] { return pool->GetAllocations().empty(); };
         }},
        {"frame data: dynamic pools unmap", &RenderManagerSet::FrameDataOrder, &IRenderManager::FlushFrameData,
         [this]() -> std::function<bool()> {
             VertexPoolDynamic* pool = manager.CreateVertexPoolDynamic(4096, 0, "particles");
             VertexFormat* format = Format();
             manager.BeginFrame();
             pool->Allocate(3, 1, format, 3);
             // An exact count works because the log is cleared after each row, so unlocks of the
             // row before are not included.
             return [this] { return device.log->Count("VertexBuffer::Unlock") == 1; };
         }},
        {"shut-down: formats and pools released", &RenderManagerSet::ShutdownOrder, &IRenderManager::Shutdown,
         [this]() -> std::function<bool()> {
             Format();
             return [this] { return manager.GetFormatCount() == 0; };
         }},
        {"frame start: instance chunks emptied", &RenderManagerSet::FrameStartOrder, &IRenderManager::OnFrameStart,
         []() -> std::function<bool()> {
             // The allocation leaves less remaining than the chunk's size; the two are equal again
             // once the frame start has rewound the chunk.
             InstanceDataChunk* chunk = InstanceDataMgr::Instance().Allocate(1000, true).chunk;
             return [chunk] { return chunk->remaining == chunk->size; };
         }},
        {"frame data: instance chunks uploaded", &RenderManagerSet::FrameDataOrder, &IRenderManager::FlushFrameData,
         []() -> std::function<bool()> {
             InstanceDataChunk* chunk = InstanceDataMgr::Instance().Allocate(1000, true).chunk;
             return [chunk] { return chunk->buffer != nullptr; };
         }},
        {"frame start: unused instance infos dropped", &RenderManagerSet::FrameStartOrder,
         &IRenderManager::OnFrameStart,
         []() -> std::function<bool()> {
             InstanceInfoMgr& infos = InstanceInfoMgr::Instance();
             infos.Create(true);
             infos.Create(true);
             // The check must still fail after this call, so ending the frame does not by itself
             // empty the pool; the frame start has to.
             infos.EndFrame();
             return [&infos] { return infos.GetPooledCount() == 0; };
         }},
        {"shut-down: instance infos released", &RenderManagerSet::ShutdownOrder, &IRenderManager::Shutdown,
         []() -> std::function<bool()> {
             InstanceInfoMgr::Instance().Create(true);
             return [] { return InstanceInfoMgr::Instance().GetPooledCount() == 0; };
         }},
        {"frame start: skin buffers six frames unused purged", &RenderManagerSet::FrameStartOrder,
         &IRenderManager::OnFrameStart,
         [this]() -> std::function<bool()> {
             SkinCacheBufferMgr& cache = SkinCacheBufferMgr::Instance();
             // The record is stamped with the current frame number, and ending kPurgeFrames frames
             // on the device then makes it just old enough to go.
             cache.Acquire(0, nullptr, 64, device::ZuboDevice::GetFrameNumber());
             for (uint32_t frame = 0; frame < SkinCacheBufferMgr::kPurgeFrames; ++frame) {
                 device.EndFrame();
             }
             return [&cache] { return cache.GetCount() == 0; };
         }},
    };
    for (const Reach& reach : cases) {
        SCOPED_TRACE(reach.what);
        const std::function<bool()> reached = reach.arrange();
        // Without this, a row whose state was already reached would pass even if the hook did
        // nothing.
        ASSERT_FALSE(reached());
        managers.Run(reach.order(), reach.hook);
        EXPECT_TRUE(reached());
        // The next row must start without pools, formats, chunks or logged calls from this one.
        manager.ReleaseAll();
        InstanceDataMgr::Instance().Clear();
        device.log->Clear();
    }
}

// The renderer copies `render`/`DynamicDPBatching` and `UseClassifiedVertexPool` before its managers start.
TEST_F(VertexRenderManagersTest, StartGivesPoolsTheArrangementOfTheStartOptions) {
    // Dynamic batching takes precedence: with both options on, the policy is Cluster, and the
    // classified option counts only when batching is off.
    struct Case {
        bool dynamicBatching;
        bool classified;
        ArrangerPolicy policy;
    } cases[] = {{false, false, ArrangerPolicy::Simple},
                 {false, true, ArrangerPolicy::Classified},
                 {true, false, ArrangerPolicy::Cluster},
                 {true, true, ArrangerPolicy::Cluster}};
    const RendererGlobals saved = GetRendererGlobals();
    for (const Case& c : cases) {
        RendererGlobals globals;
        globals.dynamicBatching = c.dynamicBatching;
        globals.classifiedVertexPool = c.classified;
        SetRendererGlobals(globals);
        // The options have to be set before this call, as the managers take their policy from them
        // at start.
        managers.Run(RenderManagerSet::StartOrder(), &IRenderManager::Start);
        EXPECT_EQ(manager.GetArrangerPolicy(), c.policy) << c.dynamicBatching << c.classified;
    }
    SetRendererGlobals(saved);
    // The policy lives in the process-wide manager, so the last row's Cluster would otherwise
    // carry over into later tests.
    manager.SetArrangerPolicy(ArrangerPolicy::Classified);
}

// The skin cache's records carry the device's frame number, so one used this frame outlives the purge.
TEST_F(VertexRenderManagersTest, SkinBuffersUsedSinceTheLastFivePassesStay) {
    SkinCacheBufferMgr& cache = SkinCacheBufferMgr::Instance();
    cache.Acquire(0, nullptr, 64, device::ZuboDevice::GetFrameNumber());
    // One frame fewer than the purge age: with a kPurgeFrames of six the loop ends five frames,
    // and the buffer must survive the pass below.
    for (uint32_t frame = 0; frame + 1 < SkinCacheBufferMgr::kPurgeFrames; ++frame) {
        device.EndFrame();
    }
    managers.Run(RenderManagerSet::FrameStartOrder(), &IRenderManager::OnFrameStart);
    EXPECT_EQ(cache.GetCount(), 1u);
}

}  // namespace
}  // namespace zubo::render::testing
