// What the game and the loader hand the renderer to keep: the default resource and the device resources.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <thread>
#include <vector>

#include "engine/render/d3d_device.h"
#include "engine/render/render_target_mgr.h"
#include "engine/render/renderer.h"
#include "recording_back_ends.h"

namespace zubo::render {
namespace {

struct ResourcesFixture {
    ResourcesFixture() {
        owner = std::make_unique<D3DDevice>(DeviceOwnerSettings{}, std::make_unique<testing::RecordingBackEnds>());
        targets = std::make_unique<RenderTargetMgr>(*owner);
        renderer = std::make_unique<Renderer>(*owner, *targets);
    }

    std::unique_ptr<D3DDevice> owner;
    std::unique_ptr<RenderTargetMgr> targets;
    std::unique_ptr<Renderer> renderer;
};

// The resources are only handed on, never touched: addresses stand for them.
std::array<int, 4> g_standIns;
IDeviceResource* StandIn(size_t index) { return reinterpret_cast<IDeviceResource*>(&g_standIns[index]); }

// Each object is the caller's to release, once; the sanitizer sees a leak or a second delete.
TEST(RendererResourcesTest, EveryDefaultResourceIsANewObjectItsCallerReleases) {
    ResourcesFixture fixture;
    IRenderResource* first = fixture.renderer->CreateDefaultResource();
    IRenderResource* second = fixture.renderer->CreateDefaultResource();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    first->Release();
    second->Release();
}

TEST(RendererResourcesTest, DeviceResourcesFromTheLoaderThreadWaitInOrderUntilTaken) {
    ResourcesFixture fixture;
    EXPECT_TRUE(fixture.renderer->TakeDeviceResources().empty());
    std::thread loader([&] {
        const std::array<IDeviceResource*, 3> first{StandIn(0), nullptr, StandIn(1)};
        fixture.renderer->AddDeviceResources(first.data(), first.size());
        fixture.renderer->AddDeviceResources(nullptr, 2);
        const std::array<IDeviceResource*, 1> second{StandIn(2)};
        fixture.renderer->AddDeviceResources(second.data(), second.size());
    });
    loader.join();
    EXPECT_EQ(fixture.renderer->TakeDeviceResources(),
              (std::vector<IDeviceResource*>{StandIn(0), StandIn(1), StandIn(2)}));
    EXPECT_TRUE(fixture.renderer->TakeDeviceResources().empty());
}

}  // namespace
}  // namespace zubo::render
