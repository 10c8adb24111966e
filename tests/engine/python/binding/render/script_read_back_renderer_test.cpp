// `render.get_render_target_pixel` and `render.get_render_target_data` through the real renderer, on a recording
// device that hands out a pattern.
#include <gtest/gtest.h>

#include <Python.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/thread/frame_scratch_ring.h"
#include "engine/render/d3d_device.h"
#include "engine/render/render_target.h"
#include "engine/render/render_target_mgr.h"
#include "engine/render/renderer.h"
#include "tests/engine/python/support/host_harness.h"
#include "tests/engine/python/support/script_eval.h"
#include "tests/engine/render/pattern_read_back_device.h"
#include "tests/engine/render/recording_back_ends.h"

namespace zubo::python::testing {
namespace {

// Reads render target pixels from Python through a real renderer, target manager and device owner,
// with a device underneath that answers read-backs with a pattern. The set-up builds these from
// the bottom up, publishes the renderer, and only then starts the interpreter and imports render.
// The test compares returned values with the pattern and counts read-backs in the device's log.
// Shutdown goes the other way, scripts first and renderer after.
class ScriptReadBackRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto ends = std::make_unique<zubo::testing::RecordingBackEnds>();
        ends->makeDevice = [] { return std::make_unique<zubo::testing::PatternReadBackDevice>(); };
        // The shared device list is taken before ends is moved into the owner; afterwards the
        // pointer is empty.
        devices = ends->devices;
        owner = std::make_unique<render::D3DDevice>(render::DeviceOwnerSettings{}, std::move(ends));
        targets = std::make_unique<render::RenderTargetMgr>(*owner);
        renderer = std::make_unique<render::Renderer>(*owner, *targets, tracker);
        render::RenderMode mode;
        mode.width = 64;
        mode.height = 48;
        mode.colorDepth = 32;
        ASSERT_TRUE(renderer->Init(nullptr, mode));
        harness.Publish("IRenderer_1.49", static_cast<render::IRenderer*>(renderer.get()));
        ASSERT_TRUE(harness.Start());
        const std::string path = Py_GetPath();
        ASSERT_TRUE(Exec("import sys\nsys.path.extend('" + path + "'.split(':'))\nimport render\n"));
    }
    void TearDown() override {
        // The interpreter goes first, so no script object can outlast the renderer it uses.
        harness.Shutdown();
        renderer->Shutdown();
    }

    std::shared_ptr<std::vector<zubo::testing::RecordingDevice*>> devices;
    device::FrameScratchRing scratch{4096};
    // Built from scratch, so it has to be declared after it; the managers below follow the same
    // order and are destroyed in reverse.
    render::FrameTracker tracker{scratch};
    std::unique_ptr<render::D3DDevice> owner;
    std::unique_ptr<render::RenderTargetMgr> targets;
    std::unique_ptr<render::Renderer> renderer;
    HostHarness harness;
};

// The pattern's pixel (7, 9) of an A8B8G8R8 target is red 7, green 9, blue 0x5A, alpha 0xC3.
TEST_F(ScriptReadBackRendererTest, ScriptsReadATargetsPixelsThroughTheDevice) {
    const uint8_t id =
        renderer->RegisterRenderTargetSurface(nullptr, 32, 16, image::PixelFormat::A8B8G8R8.value, 0, 0, 0);
    // An id of 0 means that the registration failed.
    ASSERT_NE(id, 0);
    targets->GetTarget(id)->Apply();
    const std::string target = std::to_string(id);
    // The bytes are packed as alpha, red, green, blue: C3, 07, 09, 5A. Eval returns decimal text,
    // hence to_string.
    EXPECT_EQ(Eval("render.get_render_target_pixel(" + target + ", 7, 9)"), std::to_string(0xC307095Au));
    // Columns run from 0 to 31, so x = 32 is the first one outside; it reads as 0 and raises
    // nothing.
    EXPECT_EQ(Eval("render.get_render_target_pixel(" + target + ", 32, 0)"), "0");
    EXPECT_EQ(Eval("render.get_render_target_pixel(render.BACKBUFFER_ID, 0, 0)"), "0");
    devices->back()->log->Clear();
    EXPECT_EQ(Eval("render.get_render_target_data(" + target + ")"), "None");
    // The log was cleared just before, so the one read-back belongs to get_render_target_data,
    // even though the script receives None.
    EXPECT_EQ(devices->back()->log->Count("ReadBackColor"), 1u) << "read, then dropped";
}

}  // namespace
}  // namespace zubo::python::testing
