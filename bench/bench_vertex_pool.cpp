// Vertex-pool uploads on the OpenGL device over llvmpipe: PrepareDraw of dirty blocks against a plain
// memcpy plus glBufferSubData of the same bytes, and a frame in which nothing changed.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/device/device_params.h"
#include "engine/device/vertex_layout.h"
#include "engine/gl/device/gles2_device.h"
#include "engine/gl/gl_constants.h"
#include "engine/render/vertex/vertex_buffer_mgr.h"
#include "engine/render/vertex/vertex_pool.h"
#include "tests/engine/gl/gl_test_support.h"

namespace {

using namespace zubo;
using namespace zubo::gl;

constexpr uint32_t kBlocks = 256;
constexpr uint32_t kVerticesPerBlock = 240;
// Position, normal and texture coordinates: 32 bytes.
constexpr uint32_t kStride = 32;
// 256 blocks of 240 vertices at 32 bytes make 1,966,080 bytes. The cast comes first so that the
// whole product is taken in size_t.
constexpr size_t kBytes = static_cast<size_t>(kBlocks) * kVerticesPerBlock * kStride;

// Holds the state the three benchmarks share. The window comes first because the device parameters
// carry its handle, and the GL calls wait until Initialize has run. Members are destroyed in
// reverse, so the device goes before its window. The pool is a plain pointer obtained from the
// manager, and Scene never frees it.
struct Scene {
    Scene() {
        window = std::make_unique<gl::testing::TestWindow>(256, 256);
        device::DeviceParams params;
        params.window = reinterpret_cast<void*>(window->handle());
        params.backBufferWidth = 256;
        params.backBufferHeight = 256;
        device = std::make_unique<device::GLES2Device>();
        device->Initialize(params);
        device::VertexDeclaration declaration;
        declaration.AddElement(device::kUsagePosition, device::kComponentFloat, 3, 0, false, true);
        declaration.AddElement(device::kUsageNormal, device::kComponentFloat, 3, 0, false, true);
        declaration.AddElement(device::kUsageTexCoord0, device::kComponentFloat, 2, 0, false, true);
        pool = render::VertexBufferMgr::Instance().CreateVertexPool(
            {std::make_shared<const device::VertexLayout>(declaration), nullptr, 1}, 3, 65536, 65536, "bench");
        vertices.resize(kBytes / sizeof(float));
        for (size_t i = 0; i < vertices.size(); ++i) {
            vertices[i] = static_cast<float>(i % 977);
        }
        indices.resize(kVerticesPerBlock);
        for (uint32_t i = 0; i < kVerticesPerBlock; ++i) {
            indices[i] = static_cast<uint16_t>(i);
        }
        // 256 * 240 = 61,440 vertices go in, and as many indices, both under the 65536 passed to
        // CreateVertexPool. Every block takes the same indices, 0 to 239, in 80 groups of three.
        for (uint32_t b = 0; b < kBlocks; ++b) {
            const int32_t block = pool->AllocBlock(kVerticesPerBlock, kVerticesPerBlock / 3);
            // The offset counts floats, not bytes: a block is 240 * 32 / 4 = 1920 floats, so block
            // 1 starts at float 1920 and block 255 ends at 491,520, the vector's size.
            pool->SetStreamData(block, 0, vertices.data() + static_cast<size_t>(b) * kVerticesPerBlock * kStride / 4);
            pool->SetIndexData(block, indices.data(), 0);
            pool->Commit(block, 3);
            blocks.push_back(block);
        }
        pool->Update();
        pool->PrepareDraw();
        GL.glGenBuffers(1, &plainBuffer);
        GL.glBindBuffer(GL_ARRAY_BUFFER, plainBuffer);
        // The null pointer reserves storage without filling it; glBufferSubData can only write
        // inside storage that already exists.
        GL.glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(kBytes), nullptr, GL_STATIC_DRAW);
        staging.resize(kBytes);
    }

    std::unique_ptr<gl::testing::TestWindow> window;
    std::unique_ptr<device::GLES2Device> device;
    render::VertexPool* pool = nullptr;
    std::vector<float> vertices;
    std::vector<uint16_t> indices;
    std::vector<int32_t> blocks;
    GLuint plainBuffer = 0;
    std::vector<uint8_t> staging;
};

Scene& GetScene() {
    // Built on the first call, which each benchmark makes ahead of its timed loop, so the setup
    // stays out of the figures.
    static Scene scene;
    return scene;
}

// Every block's vertices dirty, uploaded by the pool.
void BM_PoolPrepareDrawDirty(benchmark::State& state) {
    Scene& scene = GetScene();
    for (auto _ : state) {
        for (int32_t block : scene.blocks) {
            scene.pool->MarkStreamDirty(block, 0);
        }
        scene.pool->PrepareDraw();
    }
    // The timer has stopped by now; waiting here keeps queued GL work from running on into the
    // next benchmark.
    GL.glFinish();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBytes));
}
BENCHMARK(BM_PoolPrepareDrawDirty)->Unit(benchmark::kMicrosecond);

// The same bytes gathered by memcpy and sent with glBufferSubData.
void BM_MemcpyBufferSubData(benchmark::State& state) {
    Scene& scene = GetScene();
    for (auto _ : state) {
        // The copy is part of what is timed: sending straight from vertices would leave out the
        // gathering step.
        std::memcpy(scene.staging.data(), scene.vertices.data(), kBytes);
        GL.glBindBuffer(GL_ARRAY_BUFFER, scene.plainBuffer);
        GL.glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(kBytes), scene.staging.data());
    }
    GL.glFinish();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBytes));
}
BENCHMARK(BM_MemcpyBufferSubData)->Unit(benchmark::kMicrosecond);

// A frame with the same draw list and no data changed.
void BM_PoolUnchangedFrame(benchmark::State& state) {
    Scene& scene = GetScene();
    // One untimed frame with this list, so that the first timed frame already follows an identical
    // one.
    scene.pool->AddToDrawList(scene.blocks.data(), kBlocks);
    scene.pool->PrepareDraw();
    for (auto _ : state) {
        scene.pool->AddToDrawList(scene.blocks.data(), kBlocks);
        scene.pool->PrepareDraw();
    }
}
BENCHMARK(BM_PoolUnchangedFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
