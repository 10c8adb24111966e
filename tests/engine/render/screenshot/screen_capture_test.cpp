// Screenshots of frames of cleared regions in known colours, drawn by the renderer on the OpenGL device of a
// window under the X display, with the render thread off and on. numpy makes the expected frame; ImageMagick
// reads the files and crops or resizes the expected frame.
#include "engine/render/screenshot/screen_capture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/device/render_states.h"
#include "engine/render/thread/frame_scratch_ring.h"
#include "engine/render/thread/render_thread.h"
#include "engine/device/zubo_device.h"
#include "engine/game/async_data.h"
#include "engine/game/async_loader.h"
#include "engine/game/engine_interfaces.h"
#include "engine/math3d/color.h"
#include "engine/render/back_ends/device_back_ends.h"
#include "engine/render/d3d_device.h"
#include "engine/render/i_scene_context.h"
#include "engine/render/render_operation_pool.h"
#include "engine/render/render_operations.h"
#include "engine/render/render_target.h"
#include "engine/render/render_target_mgr.h"
#include "engine/render/renderer.h"
#include "tests/support/recording_log.h"
#include "tests/engine/gl/gl_test_support.h"
#include "tests/support/x_display.h"
#include "tests/support/null_scene_context.h"
#include "tests/support/command_output.h"

namespace zubo::render {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;
// The colours are 0xRRGGBB without alpha, which DrawFrame adds. The three channels differ within
// each colour, so a swap of red and blue shows up in a comparison.
constexpr uint32_t kBackground = 0x336699;
// Left, top, right, bottom (right and bottom excluded) and colour of the two cleared patches.
constexpr int kPatchA[] = {40, 30, 120, 90};
constexpr uint32_t kColorA = 0x20C040;
// 100 wide and 120 high, against 90 by 60 for the first patch. The two do not overlap, so their
// drawing order does not affect the picture.
constexpr int kPatchB[] = {200, 100, 300, 220};
constexpr uint32_t kColorB = 0xE03010;

constexpr int kImageBmp = 1;
constexpr int kImagePng = 3;

// Reports that it is not empty, yet no queue has items and drawing does nothing. The pixels of a
// frame therefore come from the clear operations alone.
class QuietScene : public zubo::testing::NullSceneContext {
public:
    bool IsEmpty() override { return false; }
    void AddRenderContext(RenderContext*) override {}
    void PrepareQueues() override {}
    bool QueueHasItems(uint32_t) override { return false; }
    void DrawQueue(uint32_t) override {}
    const math3d::Color32* GetBackgroundColor() override { return nullptr; }
    void SetCamera(ICameraBase*) override {}
    ICameraBase* GetCamera() override { return nullptr; }
};

// Used for both Init and SetRenderMode, so the two calls agree on the size that the window and the
// reference frame also have.
RenderMode Mode() {
    RenderMode mode;
    mode.width = kWidth;
    mode.height = kHeight;
    mode.colorDepth = 32;
    return mode;
}

// Standard output and error of a shell command.
std::string Shell(const std::string& command) { return zubo::testing::RunShell(command + " 2>&1").output; }

// A file that cannot be opened gives an empty vector, so a missing result fails the comparison
// with real pixels instead of stopping the test.
std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// Six digits and the terminator fit the buffer. The value must have no alpha byte, as eight digits
// would be cut short. Leading zeros are kept.
std::string Hex(uint32_t color) {
    char text[8];
    std::snprintf(text, sizeof(text), "%06X", color);
    return text;
}

// The first patch becomes "40,30,120,90,20C040". It has no spaces, so the shell passes it to the
// script as one argument.
std::string Patch(const int (&rect)[4], uint32_t color) {
    return std::to_string(rect[0]) + "," + std::to_string(rect[1]) + "," + std::to_string(rect[2]) + "," +
           std::to_string(rect[3]) + "," + Hex(color);
}

// 32-bit pixels (B, G, R, A) as RGB bytes.
std::vector<uint8_t> Rgb(const std::vector<uint8_t>& pixels) {
    // Four bytes in, three out; alpha is dropped here, so comparisons made through this function
    // say nothing about it.
    std::vector<uint8_t> out(pixels.size() / 4 * 3);
    for (size_t i = 0; i < pixels.size() / 4; ++i) {
        // Red is the third byte of a pixel in memory: the background 0x336699 is stored as 99 66
        // 33 and comes out as 33 66 99.
        out[i * 3] = pixels[i * 4 + 2];
        out[i * 3 + 1] = pixels[i * 4 + 1];
        out[i * 3 + 2] = pixels[i * 4];
    }
    return out;
}

// The parameter says whether the render thread is on, so each test runs once in either mode with
// the same expectations.
class ScreenCaptureTest : public ::testing::TestWithParam<bool> {
protected:
    // The order follows the dependencies: the renderer needs the device owner and the target
    // manager, the manager needs the owner, and Init needs the window's handle. A failed assertion
    // returns early and leaves the later members null, which TearDown has to cope with.
    void SetUp() override {
        ZUBO_REQUIRE_GL();
        // A folder of the process's own: window tests run side by side.
        folder = std::filesystem::path(::testing::TempDir()) /
                 (std::string("zubo-screenshots-") + (GetParam() ? "on-" : "off-") + std::to_string(getpid()));
        // Process ids are reused, so a folder left by an earlier run could hold files that would
        // pass for new results.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        window = std::make_unique<gl::testing::TestWindow>(kWidth, kHeight, "screen-capture");
        DeviceOwnerSettings settings;
        settings.enableRenderThread = GetParam();
        settings.coreCount = 8;
        owner = std::make_unique<D3DDevice>(settings, std::make_unique<DeviceBackEnds>());
        // Confirms that the setting took effect; otherwise the "On" run could quietly repeat the
        // single-threaded one.
        ASSERT_EQ(owner->UsesRenderThread(), GetParam());
        targets = std::make_unique<RenderTargetMgr>(*owner);
        renderer = std::make_unique<Renderer>(*owner, *targets, tracker);
        ASSERT_TRUE(renderer->Init(reinterpret_cast<void*>(window->handle()), Mode()));
        ASSERT_EQ(renderer->SetRenderMode(Mode()), 0);
        targets->GetTarget(kBackBufferTargetId)->SetClearColor(math3d::Color32(0xFF000000u | kBackground));
        renderer->SetScreenshots(screenshots.get());
        // The loader runs before it is published as the engine's interface, so whoever looks it up
        // finds it started.
        loader.Start(nullptr);
        SetEngineInterface(EngineInterface::kAsyncLoader, static_cast<game::IAsyncLoader*>(&loader));
        reference = (folder / "reference.rgb").string();
        // The fixture path is joined to its neighbours as adjacent string literals, so the macro
        // must expand to a literal. The script gets the same constants that DrawFrame uses, which
        // keeps the expected and the drawn frame in step.
        const std::string command = std::string(ZUBO_NUMPY_PYTHON) + " " ZUBO_RENDER_FIXTURES "/frame_reference.py " +
                                    reference + " " + std::to_string(kWidth) + " " + std::to_string(kHeight) + " " +
                                    Hex(kBackground) + " " + Patch(kPatchA, kColorA) + " " + Patch(kPatchB, kColorB);
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

    // GoogleTest calls this even after SetUp failed, so it may meet a fixture that is only partly
    // built.
    void TearDown() override {
        // Stopping comes first, so the loader is no longer running when its interface is withdrawn
        // and the renderer goes away.
        loader.Stop();
        SetEngineInterface(EngineInterface::kAsyncLoader, nullptr);
        if (renderer) {
            renderer->Shutdown();
        }
        // The reverse of the order of creation: the renderer refers to the targets and the owner,
        // the targets refer to the owner, and the window outlives the device that draws to it.
        renderer.reset();
        targets.reset();
        owner.reset();
        window.reset();
        std::error_code ignored;
        // The overload with an error code does not throw, so a folder that cannot be removed does
        // not fail the test.
        std::filesystem::remove_all(folder, ignored);
    }

    // Draws one frame of the two cleared patches; the screenshots asked for in between take it.
    void DrawFrame(const std::function<void()>& requests) {
        // The steps run in a fixed order: build the operations, add the step, ask for the
        // screenshots, then post-process, finish and present. Requests are made before the frame
        // is finished, so it is this frame they capture.
        RenderOperationPool& pool = RenderOperationPool::Instance();
        ASSERT_TRUE(renderer->CheckDevice());
        // Clears are limited to the scissor rectangle only while this state is on; without it each
        // patch would fill the whole frame.
        owner->GetDevice()->ApplyRenderState(device::kRsScissorTest, 1);
        RenderOperationList* operations = pool.AcquireList();
        auto* whole = static_cast<ClearRenderTargetOp*>(pool.AcquireOp(kClearRenderTargetOp));
        whole->flags = device::kClearColor | device::kClearDepth;
        whole->color = 0xFF000000u | kBackground;
        whole->depth = 1.0f;
        *operations = {whole};
        // Each patch is a scissor rectangle followed by a clear, in that order, after the clear of
        // the whole frame, which would otherwise wipe them out. The pairs hold the arrays as
        // pointers, so rect is a plain pointer to four numbers.
        for (const auto& [rect, color] : {std::pair{kPatchA, kColorA}, std::pair{kPatchB, kColorB}}) {
            auto* scissor = static_cast<ScissorOp*>(pool.AcquireOp(kScissorOp));
            scissor->left = rect[0];
            scissor->top = rect[1];
            scissor->right = rect[2];
            scissor->bottom = rect[3];
            auto* patch = static_cast<ClearRenderTargetOp*>(pool.AcquireOp(kClearRenderTargetOp));
            patch->flags = device::kClearColor;
            // The device's clear colour word holds alpha below 0xFF: the files must still come out opaque.
            patch->color = 0x80000000u | color;
            operations->push_back(scissor);
            operations->push_back(patch);
        }
        operations->push_back(static_cast<ScissorOp*>(pool.AcquireOp(kScissorOp)));
        renderer->AddRenderStep(kPlainStepKind, 0, &scene, operations);
        requests();
        renderer->SetStage(kBackBufferTargetId);
        renderer->PostProcess();
        renderer->FlipFrameParity();
        ASSERT_EQ(renderer->FinishFrame(), 1);
        renderer->EndFrame();
        renderer->Present();
        // Queued commands may still refer to the operations, above all with the render thread on,
        // so the list goes back to the pool only after the flush.
        device::FlushRenderCommands();
        pool.ReleaseList(operations);
    }

    // Waits for the task to end; its progress then, or 1 when it never ended.
    static int32_t Finish(common::AsyncData* task) {
        // Zero or less means ended. Callers expect exactly 0, so a task that ended with a negative
        // value and one still positive after the wait both fail.
        zubo::testing::WaitFor([&] { return task->GetProgress() <= 0; },
                               [] { std::this_thread::sleep_for(std::chrono::milliseconds(5)); });
        const int32_t progress = task->GetProgress();
        // Gives up the caller's reference, which is why the progress is read beforehand; the
        // pointer must not be used after this call.
        task->Release();
        return progress;
    }

    std::string File(const std::string& name) const { return (folder / name).string(); }

    // The expected frame as ImageMagick reads it, then the operations.
    std::string ReferenceImage(const std::string& operations) const {
        // Raw RGB has no header, so size and depth must stand before the file name. The text
        // passed in has to end with a space, because callers append the output path directly.
        return std::string(ZUBO_CONVERT) + " -size " + std::to_string(kWidth) + "x" + std::to_string(kHeight) +
               " -depth 8 rgb:" + reference + " " + operations;
    }

    std::string CompareAe(const std::string& expected, const std::string& actual) const {
        // The AE metric is the number of differing pixels, so "0" means equal. ImageMagick prints
        // it to standard error, which Shell merges into its output, and "null:" discards the
        // difference image.
        return Shell(std::string(ZUBO_COMPARE) + " -metric AE " + expected + " " + actual + " null:");
    }

    std::unique_ptr<gl::testing::TestWindow> window;
    // Must stay ahead of the tracker, which is built from it: members are initialised in order of
    // declaration.
    device::FrameScratchRing scratch{1 << 16};
    FrameTracker tracker{scratch};
    std::unique_ptr<D3DDevice> owner;
    std::unique_ptr<RenderTargetMgr> targets;
    std::unique_ptr<Renderer> renderer;
    // The renderer is given only the raw pointer, so this member has to keep the object alive
    // until the renderer is shut down.
    std::shared_ptr<ScreenCapture> screenshots = std::make_shared<ScreenCapture>();
    game::AsyncLoader loader;
    QuietScene scene;
    std::filesystem::path folder;
    std::string reference;
};

TEST_P(ScreenCaptureTest, TheArrayFormIsANearestNeighbourResampleOfTheFrame) {
    auto whole = std::make_shared<std::vector<uint8_t>>(kWidth * kHeight * 4);
    // Neither side divides the frame evenly: 320 / 101 is about 3.17 and 240 / 67 about 3.58. The
    // sampling step therefore varies from pixel to pixel, and rounding mistakes would show.
    auto small = std::make_shared<std::vector<uint8_t>>(101 * 67 * 4);
    common::AsyncData* wholeTask = nullptr;
    common::AsyncData* smallTask = nullptr;
    DrawFrame([&] {
        ASSERT_TRUE(renderer->SaveScreenToArray(whole, kWidth, kHeight, 0, &wholeTask));
        ASSERT_TRUE(renderer->SaveScreenToArray(small, 101, 67, 0, &smallTask));
    });
    // An assertion inside the lambda only leaves the lambda, so the tasks are checked again here
    // before they are used.
    ASSERT_NE(wholeTask, nullptr);
    ASSERT_NE(smallTask, nullptr);
    EXPECT_EQ(Finish(wholeTask), 0);
    EXPECT_EQ(Finish(smallTask), 0);
    // At full size no resampling is involved, so the array must match the reference byte for byte.
    EXPECT_EQ(Rgb(*whole), ReadBytes(reference));
    const std::string resampled = File("resampled.rgb");
    // The arguments are the source file, its size, the wanted size and the output file.
    const std::string command = std::string(ZUBO_NUMPY_PYTHON) + " " ZUBO_SCREENSHOT_FIXTURES "/nearest_resample.py " +
                                reference + " 320 240 101 67 " + resampled;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    EXPECT_EQ(Rgb(*small), ReadBytes(resampled));
}

TEST_P(ScreenCaptureTest, FileFormsAreOpaqueFramesAndRegionsOfThem) {
    common::AsyncData* bmp = nullptr;
    common::AsyncData* region = nullptr;
    common::AsyncData* scaled = nullptr;
    common::AsyncData* clamped = nullptr;
    DrawFrame([&] {
        ASSERT_TRUE(renderer->SaveScreenToFile(File("whole.bmp").c_str(), kImageBmp, true, &bmp));
        // x 40, 160 wide; from the bottom 60, 120 high: rows 60 to 179 from the top.
        ASSERT_TRUE(renderer->SaveScreenToFileEx(File("region.png").c_str(), 160, 120, 0.125f, 0.25f, 0.5f, 0.5f,
                                                 kImagePng, true, &region));
        // The same region as before, 160 by 120, squeezed to 80 by 45: width is halved and height
        // falls to three eighths, so the two axes need separate scale factors.
        ASSERT_TRUE(renderer->SaveScreenToFileEx(File("scaled.png").c_str(), 80, 45, 0.125f, 0.25f, 0.5f, 0.5f,
                                                 kImagePng, true, &scaled));
        // Reaches past the right and the top: clamped to x 240 to 319, all rows.
        ASSERT_TRUE(renderer->SaveScreenToFileEx(File("clamped.png").c_str(), 80, 240, 0.75f, -0.5f, 1.0f, 2.0f,
                                                 kImagePng, true, &clamped));
    });
    // Waits for all four tasks before any file is opened, as the files are written asynchronously.
    for (common::AsyncData* task : {bmp, region, scaled, clamped}) {
        ASSERT_NE(task, nullptr);
        EXPECT_EQ(Finish(task), 0);
    }
    // The whole output is compared, without a line end, because the format string has none. "true"
    // shows that the alpha of 0x80 used for the patches did not reach the file.
    EXPECT_EQ(Shell(std::string(ZUBO_IDENTIFY) + " -format '%m %wx%h %[opaque]' " + File("whole.bmp")),
              "BMP3 320x240 true");
    EXPECT_EQ(CompareAe("-size 320x240 -depth 8 rgb:" + reference, File("whole.bmp")), "0");

    // The fractions in pixels: 0.125 * 320 = 40 from the left, 0.5 * 320 = 160 wide, 0.5 * 240 =
    // 120 high and 0.25 * 240 = 60 up from the bottom. Counted from the top, the first row is 240
    // - 60 - 120 = 60.
    ASSERT_EQ(std::system((ReferenceImage("-crop 160x120+40+60 +repage ") + File("crop.png")).c_str()), 0);
    EXPECT_EQ(Shell(std::string(ZUBO_IDENTIFY) + " -format '%m %wx%h %[opaque]' " + File("region.png")),
              "PNG 160x120 true");
    EXPECT_EQ(CompareAe(File("crop.png"), File("region.png")), "0");

    // Asked for were columns 240 to 560 and rows -120 to 360. Cut to the frame, that leaves 80
    // columns and all 240 rows, which is also the requested file size, so no scaling takes place.
    ASSERT_EQ(std::system((ReferenceImage("-crop 80x240+240+0 +repage ") + File("crop-clamped.png")).c_str()), 0);
    EXPECT_EQ(Shell(std::string(ZUBO_IDENTIFY) + " -format '%wx%h' " + File("clamped.png")), "80x240");
    EXPECT_EQ(CompareAe(File("crop-clamped.png"), File("clamped.png")), "0");

    // Our bilinear scaling and ImageMagick's triangle filter differ only along the patch edges: the normalised
    // root-mean-square error stays below 0.1.
    ASSERT_EQ(std::system(
                  (ReferenceImage("-crop 160x120+40+60 +repage -filter Triangle -resize 80x45! ") + File("resized.png"))
                      .c_str()),
              0);
    EXPECT_EQ(Shell(std::string(ZUBO_IDENTIFY) + " -format '%wx%h' " + File("scaled.png")), "80x45");
    const std::string rmse =
        Shell(std::string(ZUBO_COMPARE) + " -metric RMSE " + File("resized.png") + " " + File("scaled.png") + " null:");
    // The metric is printed as an absolute value followed by the normalised one in parentheses, in
    // the form "1234.5 (0.0188)". The second is wanted, and stod stops at the closing parenthesis.
    const size_t open = rmse.find('(');
    // Without a parenthesis, open + 1 would wrap to 0 and the absolute number, or an error text,
    // would be parsed instead.
    ASSERT_NE(open, std::string::npos) << rmse;
    EXPECT_LT(std::stod(rmse.substr(open + 1)), 0.1) << rmse;
}

// The scaled size comes from a script: a side beyond the device's largest is refused before a task starts.
TEST_P(ScreenCaptureTest, AnOversizedScaledFileIsRefusedWithoutATaskOrAFile) {
    // Created before the frame is drawn so that it catches the message logged during the request.
    zubo::testing::EngineWideLog log;
    common::AsyncData* huge = nullptr;
    DrawFrame([&] {
        // The height of 16 is harmless; one side over the limit is enough for a refusal. The limit
        // is the device's own, so the width is chosen far beyond it and the log check stops before
        // the number.
        EXPECT_FALSE(renderer->SaveScreenToFileEx(File("huge.png").c_str(), 1000000, 16, 0.125f, 0.25f, 0.5f, 0.5f,
                                                  kImagePng, true, &huge));
    });
    // The output pointer stays null on refusal, so there is no task to wait for or release.
    EXPECT_EQ(huge, nullptr);
    EXPECT_EQ(log.Count("A screenshot of 1000000x16 is refused: the device's largest side is"), 1u);
    EXPECT_FALSE(std::filesystem::exists(File("huge.png")));
}

// The game's snapshot names use '\': the file lands where the operating system's '/' says.
TEST_P(ScreenCaptureTest, TheGamesSnapshotReachesTheFileSystemWithSlashes) {
    common::AsyncData* request = nullptr;
    // On this file system a backslash is an ordinary character in a name. Left as it is, the path
    // would create a file beside the folder with "\snap0000.bmp" in its name, and the lookup
    // inside the folder would find nothing.
    std::string path = folder.string() + "\\snap0000.bmp";
    DrawFrame([&] { renderer->SaveScreenshot(path.c_str(), kImageBmp, 3, &request); });
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(Finish(request), 0);
    EXPECT_EQ(Shell(std::string(ZUBO_IDENTIFY) + " -format '%m %wx%h %[opaque]' " + File("snap0000.bmp")),
              "BMP3 320x240 true");
}

// The suffix names the mode in the test's name, so a failure shows whether it happened with the
// render thread off or on.
INSTANTIATE_TEST_SUITE_P(RenderThread, ScreenCaptureTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "On" : "Off"; });

}  // namespace
}  // namespace zubo::render
