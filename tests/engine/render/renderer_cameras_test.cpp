/*
 * Starts a renderer on a recording device of either back end, asks it for a camera and follows one
 * point from the world to the screen. The device's viewport, the render mode and the expected
 * centre all describe the same 320 x 200 window. The device owner must exist before the target
 * manager and the renderer, which are both built on it, and the renderer is shut down before any
 * of them goes.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/camera_base.h"
#include "engine/render/d3d_device.h"
#include "engine/render/render_target_mgr.h"
#include "engine/render/renderer.h"
#include "recording_back_ends.h"

namespace zubo::render {
namespace {

// A recording device whose viewport covers a 320 x 200 window, as a real device's does after its creation.
std::unique_ptr<testing::RecordingBackEnds> WindowSizedEnds() {
    auto ends = std::make_unique<testing::RecordingBackEnds>();
    ends->makeDevice = [] {
        auto device = std::make_unique<testing::RecordingDevice>();
        device::Viewport window;
        window.right = 320;
        window.bottom = 200;
        window.maxDepth = 1.0f;
        device->SetViewPort(window);
        return device;
    };
    return ends;
}

// A renderer started on a recording device of either back end.
struct CameraRenderer {
    explicit CameraRenderer(bool useD3D9) : owner(Settings(useD3D9), WindowSizedEnds()) {
        RenderMode mode;
        mode.width = 320;
        mode.height = 200;
        mode.colorDepth = 32;
        EXPECT_TRUE(renderer.Init(nullptr, mode));
    }
    ~CameraRenderer() { renderer.Shutdown(); }
    static DeviceOwnerSettings Settings(bool useD3D9) {
        DeviceOwnerSettings settings;
        settings.useD3D9 = useD3D9;
        return settings;
    }

    D3DDevice owner;
    RenderTargetMgr targets{owner};
    Renderer renderer{owner, targets};
};

TEST(RendererCameras, CamerasTakeTheDevicesDepthAndFindTheTargets) {
    for (bool useD3D9 : {false, true}) {
        CameraRenderer started(useD3D9);
        int32_t width = 0, height = 0;
        ASSERT_TRUE(started.renderer.GetMainTargetSize(&width, &height));
        EXPECT_EQ(width, 320);
        EXPECT_EQ(height, 200);
        ICameraBase* camera = started.renderer.CreateRenderCamera();
        ASSERT_NE(camera, nullptr);
        // The depth convention comes from the started device: 0 to 1 with D3D9, -1 to 1 with the
        // other back end.
        EXPECT_EQ(static_cast<CameraBase*>(camera)->GetDepthRange(),
                  useD3D9 ? DepthRange::ZeroToOne : DepthRange::MinusOneToOne);
        camera->SetPerspective(90.0f, 1.6f, 1.0f, 100.0f);
        Vector2 screen{0.0f, 0.0f};
        ASSERT_TRUE(camera->WorldToScreenOnTarget({0.0f, 0.0f, 10.0f}, screen, 0xFF));
        // The point lies straight ahead of the camera, so it lands in the middle of the viewport:
        // 320 / 2 = 160 and 200 / 2 = 100.
        EXPECT_FLOAT_EQ(screen.x, 160.0f);
        EXPECT_FLOAT_EQ(screen.y, 100.0f);
        started.renderer.DestroyRenderCamera(camera);
    }
}

}  // namespace
}  // namespace zubo::render
