/*
 * Checks the resources a device hands out: reference counting, buffers, surfaces, render targets
 * and swap chains. The objects come from a recording device that keeps buffer contents in memory
 * and logs the calls it receives, so a test can compare both the resulting bytes and the sequence
 * of calls. The swap chain tests also touch process-wide state, namely the engine log and the
 * primary pointer, and therefore depend on what is alive at that moment.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/device/device_render_surface.h"
#include "engine/device/device_render_target.h"
#include "engine/device/i_swap_chain.h"
#include "engine/device/pixel_format.h"
#include "tests/support/recording_log.h"
#include "tests/support/recording_device/recording_device.h"
#include "tests/support/recording_device/recording_resources.h"
#include "tests/support/recording_device/recording_swap_chain.h"

namespace zubo::device {
namespace {

// Reports its own destruction by raising an outside counter, which must outlive the object.
class CountedResource final : public DeviceResource {
public:
    explicit CountedResource(int* deletions) : deletions(deletions) {}
    ~CountedResource() override { ++*deletions; }

private:
    int* deletions;
};

TEST(RefPtr, CountsAcrossThreadsAndDeletesOnce) {
    int deletions = 0;
    RefPtr<CountedResource> held(new CountedResource(&deletions));
    EXPECT_EQ(held->GetRefCount(), 1u);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // The lambda captures held by value, so each thread owns a reference of its own for as
        // long as it runs.
        threads.emplace_back([held] {
            for (int i = 0; i < 10000; ++i) {
                RefPtr<CountedResource> copy = held;
                // The move hands the reference over without changing the count, so one iteration
                // adds one and drops one. With 4 threads of 10000 rounds, a lost update would show
                // up as a count other than 1 after the joins.
                RefPtr<CountedResource> moved = std::move(copy);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(held->GetRefCount(), 1u);
    EXPECT_EQ(deletions, 0);
    // This drops the last reference, so the deletion happens here and not at the end of the test.
    held = nullptr;
    EXPECT_EQ(deletions, 1);
}

TEST(DeviceBuffers, KeepTheirBytes) {
    testing::RecordingDevice device;
    RefPtr<DeviceVertexBuffer> vertices(device.CreateVertexBuffer(8, 3));
    const uint8_t initial[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    vertices->Init(initial);
    // A reference to the buffer's own storage, so the later comparison sees the writes made
    // through Lock and Update.
    auto& bytes = static_cast<testing::RecordingVertexBuffer&>(*vertices).Bytes();
    EXPECT_EQ(bytes, std::vector<uint8_t>(initial, initial + 8));

    // An empty range is refused, and so is one past the end: offset 6 plus 4 bytes reaches 10 in a
    // buffer of 8.
    EXPECT_EQ(vertices->Lock(2, 0, false), nullptr);
    EXPECT_EQ(vertices->Lock(6, 4, false), nullptr);
    auto* locked = static_cast<uint8_t*>(vertices->Lock(2, 3, true));
    ASSERT_NE(locked, nullptr);
    locked[0] = 30;
    vertices->Unlock(2, 3);
    const uint8_t update[2] = {70, 80};
    vertices->Update(6, 2, update);
    // An update of zero bytes is accepted and changes nothing, so bytes 0 and 1 keep their values.
    vertices->Update(0, 0, update);
    EXPECT_EQ(bytes, (std::vector<uint8_t>{1, 2, 30, 4, 5, 6, 70, 80}));

    RefPtr<DeviceIndexBuffer> indices(device.CreateIndexBuffer(4, 0));
    // Without initial data the buffer reads as zeros.
    indices->Init(nullptr);
    EXPECT_EQ(static_cast<testing::RecordingIndexBuffer&>(*indices).Bytes(), std::vector<uint8_t>(4, 0));
    EXPECT_EQ(indices->GetSize(), 4u);

    EXPECT_EQ(device.log->Names(),
              (std::vector<std::string>{"CreateVertexBuffer", "VertexBuffer::Init", "VertexBuffer::Lock",
                                        "VertexBuffer::Lock", "VertexBuffer::Lock", "VertexBuffer::Unlock",
                                        "VertexBuffer::Update", "VertexBuffer::Update", "CreateIndexBuffer",
                                        "IndexBuffer::Init"}));
    // The two refused locks are logged as well, so the successful one is at index 2.
    EXPECT_EQ(device.log->CallsOf("VertexBuffer::Lock")[2].args, "2, 3, true");
}

TEST(DeviceRenderSurface, ATextureLevelTakesTheTexturesSizeAndFormat) {
    testing::RecordingDevice device;
    RefPtr<DeviceTexture> texture(device.CreateTexture(0, 256, 128, 1, true, image::PixelFormat::R16f, true));
    // The chain halves the larger side from 256 down to 1, which makes nine levels.
    EXPECT_EQ(texture->GetMipLevels(), 9u);
    RefPtr<DeviceRenderSurface> level(device.CreateRenderSurface(texture.Get(), 2, 0));
    // The surface names level 2 but reports the size of the whole texture, 256 by 128, and not the
    // 64 by 32 of that level. Code that needs the level's size has to derive it from GetMipLevel.
    EXPECT_EQ(level->GetWidth(), 256u);
    EXPECT_EQ(level->GetHeight(), 128u);
    EXPECT_EQ(level->GetFormat(), image::PixelFormat::R16f);
    EXPECT_EQ(level->GetMultisample(), 1u);
    EXPECT_EQ(level->GetMipLevel(), 2u);
    EXPECT_EQ(level->GetTexture().Get(), texture.Get());

    RefPtr<DeviceRenderSurface> own(device.CreateRenderSurface(64, 32, image::PixelFormat::D24S8, 4));
    // A surface created from a size and a format stands alone and has no texture behind it.
    EXPECT_EQ(own->GetTexture(), nullptr);
    EXPECT_EQ(own->GetMultisample(), 4u);
}

TEST(DeviceRenderTarget, SizeFromTheFirstColourElseTheDepthSide) {
    testing::RecordingDevice device;
    RefPtr<DeviceRenderSurface> color(device.CreateRenderSurface(320, 200, image::PixelFormat::A8R8G8B8, 1));
    RefPtr<DeviceRenderSurface> depth(device.CreateRenderSurface(640, 480, image::PixelFormat::D24S8, 1));
    RefPtr<DeviceRenderSurface> second(device.CreateRenderSurface(32, 16, image::PixelFormat::D24S8, 1));
    // Holes in the list are intended. With five entries passed, the colour count comes out as 4:
    // the count is capped there and null entries are included, as just three of the five are set.
    const RefPtr<DeviceRenderSurface> colors[5] = {color, color, nullptr, nullptr, color};
    struct Case {
        const RefPtr<DeviceRenderSurface>* colors;
        unsigned count;
        RefPtr<DeviceRenderSurface> depth;
        RefPtr<DeviceRenderSurface> second;
        uint32_t width, height;
        uint8_t colorCount;
    };
    // The first colour decides the size even when the depth surface is larger: 320 by 200 wins
    // over 640 by 480. Without colours the depth surface decides, then the second one, and with
    // nothing at all the size is 0 by 0.
    const Case cases[] = {
        {colors, 1, depth, nullptr, 320, 200, 1}, {nullptr, 0, depth, second, 640, 480, 0},
        {nullptr, 0, nullptr, second, 32, 16, 0}, {colors, 5, nullptr, nullptr, 320, 200, 4},
        {nullptr, 0, nullptr, nullptr, 0, 0, 0},
    };
    for (const Case& c : cases) {
        RefPtr<DeviceRenderTarget> target(device.CreateRenderTarget(c.colors, c.count, c.depth, c.second));
        EXPECT_EQ(target->GetWidth(), c.width);
        EXPECT_EQ(target->GetHeight(), c.height);
        EXPECT_EQ(target->GetColorCount(), c.colorCount);
    }
}

TEST(SwapChain, VideoRecordingIsMobileOnly) {
    // Has to exist before the calls below, since it collects the engine's log lines.
    testing::EngineWideLog lines;
    testing::RecordingDevice device;
    auto swapChain = device.MakeSwapChain({});
    EXPECT_FALSE(swapChain->StartRecordingVideo());
    // The second attempt must log again, which is why two lines are expected for this operation
    // and one for the others.
    EXPECT_FALSE(swapChain->StartRecordingVideo());
    EXPECT_FALSE(swapChain->StopRecordingVideo());
    swapChain->PauseRecordingVideo();
    swapChain->ResumeRecordingVideo();
    EXPECT_FALSE(swapChain->IsRecordingVideo());
    // Compared letter for letter with the logged text, so the two have to change together.
    const char* kTail = "]Video recording is only available on IOS/Android when ZUBO_USE_GAMERECORDER is eanbled!";
    EXPECT_EQ(lines.Count(std::string("[StartRecordingVideo") + kTail), 2u);
    for (const char* operation : {"StopRecordingVideo", "PauseRecordingVideo", "ResumeRecordingVideo"}) {
        EXPECT_EQ(lines.Count(std::string("[") + operation + kTail), 1u) << operation;
    }
}

TEST(SwapChain, TypeRegistryEntries) {
    testing::RecordingDevice device;
    std::shared_ptr<ISwapChain> swapChain = device.MakeSwapChain({});
    struct Case {
        int32_t id;
        void* face;
    };
    // Each face is cast to its base before it becomes a void pointer. With several bases the same
    // object can have a different address for each, and a plain pointer to the swap chain would
    // then not match.
    const Case cases[] = {
        {1039, static_cast<ISwapChain*>(swapChain.get())},
        {1038, static_cast<IRenderTarget*>(swapChain.get())},
        {1042, static_cast<IResource*>(swapChain.get())},
        {1, static_cast<foundation::IBase*>(swapChain.get())},
        {1014, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(swapChain->QueryType(c.id), c.face) << c.id;
    }
    EXPECT_EQ(swapChain->GetTypeId(), ISwapChain::kTypeId);
    EXPECT_STREQ(swapChain->GetTypeName(), "ISwapChain");
    EXPECT_EQ(ISwapChain::kTypeId, 1039);
    EXPECT_EQ(IRenderTarget::kTypeId, 1038);
    EXPECT_EQ(IResource::kTypeId, 1042);
    EXPECT_EQ(swapChain->GetColorFormat(), PixelFormat::A8R8G8B8());
    EXPECT_EQ(swapChain->GetDepthFormat(), PixelFormat::D24S8());
}

TEST(SwapChain, AnyPrimaryClearsTheProcessPointer) {
    testing::RecordingDevice device;
    // Needs a process in which no earlier test left a primary swap chain alive.
    ASSERT_EQ(ISwapChain::GetPrimary(), nullptr);
    auto first = std::make_shared<testing::RecordingSwapChain>(device.log, true, DeviceParams{});
    auto second = std::make_shared<testing::RecordingSwapChain>(device.log, true, DeviceParams{});
    auto plain = device.MakeSwapChain({});
    // A second primary does not take over the pointer while the first holds it, and destroying a
    // chain that is not primary leaves it alone.
    EXPECT_EQ(ISwapChain::GetPrimary(), first.get());
    plain.reset();
    EXPECT_EQ(ISwapChain::GetPrimary(), first.get());
    // Destroying the second primary clears the pointer although it named the first, which is still
    // alive. Code that reads GetPrimary must expect null even while a primary swap chain exists.
    second.reset();
    EXPECT_EQ(ISwapChain::GetPrimary(), nullptr);
}

}  // namespace
}  // namespace zubo::device
