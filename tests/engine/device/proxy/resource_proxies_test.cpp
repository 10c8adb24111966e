/*
 * Drives the buffers, textures, surfaces and targets that a device proxy creates, and checks what
 * reaches the recording back end. Work done on a proxy is queued for the render thread, so a test
 * calls run.Calls() to flush before it looks at the log or at back-end memory, unless the call
 * itself waits. BackendOf leads from a proxy to the back-end object it stands for. Releases take
 * different routes: a buffer released on the producer becomes a command, while textures, and
 * buffers released on other threads, wait in a delete queue until EndFrame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <thread>

#include "engine/device/device_buffers.h"
#include "engine/device/device_render_surface.h"
#include "engine/device/device_render_target.h"
#include "engine/device/device_texture.h"
#include "engine/device/proxy/device_buffer_proxy.h"
#include "engine/device/proxy/device_render_surface_proxy.h"
#include "engine/device/proxy/device_render_target_proxy.h"
#include "engine/device/proxy/device_texture_proxy.h"
#include "engine/device/proxy/texture_delete_queue.h"
#include "engine/render/thread/frame_scratch_ring.h"
#include "tests/engine/device/proxy/proxy_fixture.h"
#include "tests/support/recording_device/recording_resources.h"

namespace zubo::device {
namespace {

using image::PixelFormat;

// Returns the back end's live storage, not a copy, so flush first or the render thread may still
// be writing to it. The unchecked cast relies on the back end being a RecordingDevice.
const std::vector<uint8_t>& BytesOf(DeviceVertexBuffer* proxy) {
    return static_cast<testing::RecordingVertexBuffer*>(BackendOf(proxy))->Bytes();
}

// Releases each resource on a thread of its own, one after another.
template <typename T>
void ReleaseOnWorkers(std::vector<RefPtr<T>>& resources) {
    // Joining inside the loop finishes one release before the next starts, which gives the delete
    // queue a known order.
    for (RefPtr<T>& resource : resources) {
        std::thread([&resource] { resource.Reset(); }).join();
    }
}

TEST(ResourceProxies, TextureLevelsFollowTheMipmapFlag) {
    struct Case {
        unsigned width, height, depth;
        bool mipmapped;
        uint32_t levels;
    };
    // A full chain halves the largest dimension down to 1, depth included: 256 gives 9 levels, and
    // 4x4x16 gives 5 (16, 8, 4, 2, 1). Without the flag there is one level.
    const Case cases[] = {{256, 64, 1, true, 9}, {1, 1, 1, true, 1}, {256, 64, 1, false, 1}, {4, 4, 16, true, 5}};
    ProxyOverRecording run;
    for (const Case& c : cases) {
        RefPtr<DeviceTexture> texture(
            run.proxy.CreateTexture(1, c.width, c.height, c.depth, c.mipmapped, PixelFormat::A8R8G8B8, false));
        EXPECT_EQ(texture->GetMipLevels(), c.levels);
        EXPECT_EQ(texture->GetDepth(), c.depth);
        EXPECT_EQ(texture->GetKind(), TextureKind::Volume);
    }
}

TEST(ResourceProxies, BufferDataIsCopiedWhenHandedOver) {
    ProxyOverRecording run;
    RefPtr<DeviceVertexBuffer> vertices(run.proxy.CreateVertexBuffer(8, 0));
    RefPtr<DeviceIndexBuffer> indices(run.proxy.CreateIndexBuffer(4, 0));
    uint8_t data[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    vertices->Init(data);
    indices->Init(nullptr);
    // Wiping the array before the flush means that a proxy which kept only the pointer could hand
    // zeros to the back end.
    std::fill(std::begin(data), std::end(data), 0);
    const uint8_t update[2] = {70, 80};
    vertices->Update(6, 2, update);
    // An update of size 0 is dropped by the proxy, which is why the log holds one update and not
    // two.
    vertices->Update(0, 0, update);
    run.Calls();
    EXPECT_EQ(BytesOf(vertices.Get()), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 70, 80}));
    EXPECT_EQ(run.recording->log->CallsOf("IndexBuffer::Init")[0].args, "false");
    EXPECT_EQ(run.recording->log->Count("VertexBuffer::Update"), 1u);
}

TEST(ResourceProxies, UnlockSendsThePartOfTheLockedRangeAsked) {
    struct Case {
        const char* label;
        bool lock;
        unsigned unlockOffset, unlockSize;
        // The update the back end receives, empty for none.
        std::string update;
    };
    // Unlock's offset counts from the start of the locked range, not of the buffer. The lock
    // starts at 4, so offset 2 and size 3 arrive as "6, 3". Offset 4 and size 5 end at 9, past the
    // 8 locked bytes, and nothing is sent.
    const Case cases[] = {
        {"the whole range", true, 0, 8, "4, 8"},   {"a middle part", true, 2, 3, "6, 3"}, {"size 0", true, 0, 0, ""},
        {"past the locked range", true, 4, 5, ""}, {"without a lock", false, 0, 8, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ProxyOverRecording run;
        RefPtr<DeviceVertexBuffer> vertices(run.proxy.CreateVertexBuffer(16, 0));
        vertices->Init(nullptr);
        if (c.lock) {
            auto* locked = static_cast<uint8_t*>(vertices->Lock(4, 8, false));
            ASSERT_NE(locked, nullptr);
            // Locked byte i holds 10 + i, so the middle part must put 12, 13 and 14 at buffer
            // offsets 6 to 8.
            std::iota(locked, locked + 8, uint8_t{10});
        }
        vertices->Unlock(c.unlockOffset, c.unlockSize);
        // The lock is over either way.
        vertices->Unlock(0, 8);
        const std::vector<testing::DeviceCall> updates = [&] {
            run.Calls();
            return run.recording->log->CallsOf("VertexBuffer::Update");
        }();
        if (c.update.empty()) {
            EXPECT_TRUE(updates.empty());
            continue;
        }
        // One update also proves that the first Unlock ended the lock; otherwise the second would
        // have sent "4, 8".
        ASSERT_EQ(updates.size(), 1u);
        EXPECT_EQ(updates[0].args, c.update);
        const std::vector<uint8_t>& bytes = BytesOf(vertices.Get());
        for (unsigned index = 0; index < c.unlockSize; ++index) {
            EXPECT_EQ(bytes[4 + c.unlockOffset + index], 10 + c.unlockOffset + index);
        }
    }
}

TEST(ResourceProxies, TexturesReleasedOnWorkersAreFreedAfterTheNextEndFrameInOrder) {
    ProxyOverRecording run;
    run.proxy.Initialize(WindowParams());
    std::vector<RefPtr<DeviceTexture>> textures;
    // The width serves as a label: Texture::Destroy records it, so the log shows which texture was
    // freed.
    for (unsigned width : {1, 2, 3}) {
        textures.emplace_back(run.proxy.CreateTexture(0, width, 1, 1, false, PixelFormat::A8R8G8B8, false));
        textures.back()->Init(nullptr);
    }
    ReleaseOnWorkers(textures);
    EXPECT_EQ(GetTextureDeleteQueueCount(), 3u);
    EXPECT_EQ(run.recording->log->Count("Texture::Destroy"), 0u) << "released before the frame ended";

    run.proxy.EndFrame();
    // The flush has to come before the queue count is read, because EndFrame leaves the deleting
    // to the render thread.
    const std::vector<testing::DeviceCall> calls = run.Calls();
    EXPECT_EQ(GetTextureDeleteQueueCount(), 0u);
    std::vector<std::string> destroyed;
    for (const testing::DeviceCall& call : calls) {
        if (call.name == "Texture::Destroy") {
            destroyed.push_back(call.args);
            EXPECT_NE(call.thread, std::this_thread::get_id());
        }
    }
    EXPECT_EQ(destroyed, (std::vector<std::string>{"1", "2", "3"}));
}

TEST(ResourceProxies, OtherResourcesReleasedOffTheProducerGoThroughTheQueue) {
    ProxyOverRecording run;
    std::vector<RefPtr<DeviceVertexBuffer>> buffers;
    buffers.emplace_back(run.proxy.CreateVertexBuffer(24, 0));
    buffers.emplace_back(run.proxy.CreateVertexBuffer(48, 0));
    buffers[0]->Init(nullptr);
    // On the producer: a delete command behind the buffer's own commands.
    buffers[0].Reset();
    EXPECT_EQ(Normalized(run.Calls()).back(), "VertexBuffer::Destroy(24)");
    // The first entry is already empty, so only the 48 byte buffer enters the delete queue.
    ReleaseOnWorkers(buffers);
    EXPECT_EQ(run.Calls().size(), 4u);
    EXPECT_EQ(GetTextureDeleteQueueCount(), 1u);
    run.proxy.EndFrame();
    // Four calls were recorded before EndFrame, so index 4 is the first one after it.
    EXPECT_EQ(run.Calls()[4].name, "VertexBuffer::Destroy");
}

TEST(ResourceProxies, WithoutARenderThreadReleasesHappenAtOnce) {
    ProxyOverRecording run(false);
    RefPtr<DeviceVertexBuffer> vertices(run.proxy.CreateVertexBuffer(24, 0));
    vertices.Reset();
    EXPECT_EQ(run.recording->log->Count("VertexBuffer::Destroy"), 1u);
    RefPtr<DeviceTexture> texture(run.proxy.CreateTexture(0, 4, 4, 1, false, PixelFormat::A8R8G8B8, false));
    texture.Reset();
    // Unlike the buffer above, a texture waits for EndFrame even when there is no render thread.
    EXPECT_EQ(run.recording->log->Count("Texture::Destroy"), 0u);
    run.proxy.EndFrame();
    EXPECT_EQ(run.recording->log->Count("Texture::Destroy"), 1u);
}

TEST(ResourceProxies, SurfacesAndTargetsInitOnTheRenderThread) {
    ProxyOverRecording run;
    RefPtr<DeviceTexture> texture(run.proxy.CreateTexture(0, 32, 16, 1, true, PixelFormat::A8R8G8B8, true));
    RefPtr<DeviceRenderSurface> level(run.proxy.CreateRenderSurface(texture.Get(), 1, 0));
    RefPtr<DeviceRenderSurface> depth(run.proxy.CreateRenderSurface(32, 16, PixelFormat::A8R8G8B8, 0));
    RefPtr<DeviceRenderTarget> target(run.proxy.CreateRenderTarget(&level, 1, depth, nullptr));
    // Creation swaps proxies for their back-end objects: the back-end surface refers to the
    // back-end texture, while the proxy surface still returns the texture proxy.
    EXPECT_EQ(BackendOf(level.Get())->GetTexture().Get(), BackendOf(texture.Get()));
    EXPECT_EQ(level->GetTexture().Get(), texture.Get());
    EXPECT_EQ(BackendOf(target.Get())->GetDepth().Get(), BackendOf(depth.Get()));
    level->Init();
    target->Init();
    uint32_t pixels[4] = {};
    // The two Init calls are only queued, but this one returns after the render thread has run it,
    // and with it everything queued before.
    texture->GetPixelsData(pixels);
    // Waited for: no flush before reading the record.
    const std::vector<testing::DeviceCall> calls = run.recording->log->Calls();
    const std::vector<std::string> tail = {calls[calls.size() - 3].name, calls[calls.size() - 2].name,
                                           calls.back().name};
    EXPECT_EQ(tail, (std::vector<std::string>{"RenderSurface::Init", "RenderTarget::Init", "Texture::GetPixelsData"}));
    // The caller's own pointer is passed through, so the array must stay alive until the render
    // thread has filled it.
    EXPECT_EQ(calls.back().args, testing::FormatArgs(static_cast<void*>(pixels)));
    EXPECT_NE(calls.back().thread, std::this_thread::get_id());
}

TEST(ResourceProxies, CopiesLiveUntilTheirFramesDelimiterRan) {
    // Three laps of the 2 MiB scratch ring in 1 KiB copies, each to a place of its own: a copy reused
    // before the render thread read it would leave other bytes there.
    constexpr unsigned kFrames = 96;
    constexpr unsigned kCopiesPerFrame = 64;
    constexpr unsigned kCopyBytes = 1024;
    // Each frame copies 64 KiB, so 32 frames make one lap and 96 make three, 6 MiB in all.
    constexpr unsigned kBufferBytes = kFrames * kCopiesPerFrame * kCopyBytes;
    ProxyOverRecording run;
    RefPtr<DeviceVertexBuffer> vertices(run.proxy.CreateVertexBuffer(kBufferBytes, 0));
    vertices->Init(nullptr);
    // The second term tells neighbouring copies apart. 1024 * 7 is a multiple of 256, so at * 7
    // alone would give each copy the same bytes; with it, offset 0 holds 0 and offset 1024 holds
    // 1.
    auto pattern = [](unsigned at) { return static_cast<uint8_t>(at * 7 + at / kCopyBytes); };
    std::vector<uint8_t> data(kCopyBytes);
    for (unsigned frame = 0, at = 0; frame < kFrames; ++frame) {
        WaitFrameSemaphore();
        for (unsigned copy = 0; copy < kCopiesPerFrame; ++copy, at += kCopyBytes) {
            for (unsigned index = 0; index < kCopyBytes; ++index) {
                data[index] = pattern(at + index);
            }
            // The same vector is refilled for the next copy, so the proxy must have taken the
            // bytes by the time this returns.
            vertices->Update(at, kCopyBytes, data.data());
        }
        run.proxy.EndFrame();
        EndScratchFrame();
    }
    run.Calls();
    const std::vector<uint8_t>& bytes = BytesOf(vertices.Get());
    ASSERT_EQ(bytes.size(), kBufferBytes);
    unsigned wrong = 0;
    for (unsigned at = 0; at < kBufferBytes; ++at) {
        // Mismatches are summed into one number, because an expectation for each of the 6 million
        // bytes could flood the output.
        wrong += bytes[at] != pattern(at);
    }
    EXPECT_EQ(wrong, 0u);
}

}  // namespace
}  // namespace zubo::device
