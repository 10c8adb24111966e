/*
 * Runs texture loads on the loader's worker and checks which thread makes the device texture, what
 * a failed image leaves behind, and that a load without a caller's request still completes. The
 * test polls until the worker has finished, then calls UpdateTextures on the main thread, which
 * completes what the worker could not. The loader is stopped before the manager is destroyed,
 * because its jobs work on the manager's textures.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/game/async_loader.h"
#include "engine/render/texture/texture_async_data.h"
#include "engine/render/texture/texture_base.h"
#include "engine/render/texture/texture_mgr.h"
#include "texture_test_support.h"

namespace zubo::render::texture_test {
namespace {

// The engine's asynchronous loader with its worker thread; device textures are made on the worker or on the main
// thread as the loader answers.
class TextureAsyncTest : public ::testing::Test {
protected:
    TextureAsyncTest() {
        common::SetEngineLog(&log);
        loader.Start(nullptr);
    }
    ~TextureAsyncTest() override {
        loader.Stop();
        // The manager goes while the log is still attached, so whatever it reports on the way out
        // is recorded; the log is detached before the member behind it is destroyed.
        manager.reset();
        common::SetEngineLog(nullptr);
    }

    // Queues the load and waits until the worker has run it.
    TextureBase* LoadOnWorker(const char* path) {
        TextureAsyncData* request = nullptr;
        auto* texture = static_cast<TextureBase*>(manager->CreateTexture(path, -1, 0, 1, &request));
        EXPECT_NE(request, nullptr);
        std::atomic<uint8_t> done{0};
        request->SetCompletionByte(&done);
        request->Start();
        // At most 2000 waits of 5 ms, some 10 seconds, so a stuck worker fails the check below
        // instead of hanging the run.
        for (int i = 0; i < 2000 && done.load() == 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_EQ(done.load(), 1);
        return texture;
    }

    testing::RecordingLog log;
    ResRoot root;
    game::AsyncLoader loader;
    testing::RecordingDevice device;
    std::unique_ptr<TextureMgr> manager =
        std::make_unique<TextureMgr>(TextureServices{&device, &root.files, &loader, false});
};

TEST_F(TextureAsyncTest, DeviceTexturesAreMadeWhereTheLoaderAllows) {
    for (const bool onWorker : {false, true}) {
        loader.SetThreadedDeviceResources(onWorker);
        // Drops the calls recorded so far, the previous pass's creation among them, so that
        // exactly one creation is left to count.
        device.log->Clear();
        TextureBase* texture = LoadOnWorker(onWorker ? "colour.png" : "npot.png");
        EXPECT_TRUE(texture->IsLoaded());
        // Loaded and valid are separate states: the image is decoded in both passes, but when the
        // worker may not make device textures the texture becomes valid in UpdateTextures.
        EXPECT_EQ(texture->IsValid(), onWorker);
        manager->UpdateTextures();
        EXPECT_TRUE(texture->IsValid());
        const std::vector<testing::DeviceCall> creations = device.log->CallsOf("CreateTexture");
        ASSERT_EQ(creations.size(), 1u);
        EXPECT_EQ(creations[0].thread != std::this_thread::get_id(), onWorker);
        EXPECT_EQ(manager->GetPendingCount(), 0u);
        texture->Release();
    }
    EXPECT_TRUE(log.Contains("Begin Load: colour.png"));
    EXPECT_TRUE(log.Contains("End Load: colour.png"));
}

TEST_F(TextureAsyncTest, AFailedLoadShowsTheCheckerboard) {
    loader.SetThreadedDeviceResources(false);
    TextureBase* texture = LoadOnWorker("broken\\truncated.png");
    manager->UpdateTextures();
    EXPECT_EQ(texture->GetDeviceTexture(), manager->GetCheckerboard());
    // The checkerboard replaces the device texture only; the name stays that of the requested
    // file.
    EXPECT_STREQ(texture->GetName(), "broken\\truncated.png");
    EXPECT_TRUE(log.Contains("Failed to load image broken\\truncated.png"));
    texture->Release();
}

TEST_F(TextureAsyncTest, RequestsWithoutACallerRunOnTheLoader) {
    loader.SetThreadedDeviceResources(false);
    auto* texture = static_cast<TextureBase*>(manager->CreateTexture("colour.png", -1, 0, 1, nullptr));
    // Without a request there is no completion byte to watch, so the texture's own state is
    // polled.
    for (int i = 0; i < 2000 && !texture->IsLoaded(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(texture->IsLoaded());
    manager->UpdateTextures();
    EXPECT_TRUE(texture->IsValid());
    texture->Release();
}

}  // namespace
}  // namespace zubo::render::texture_test
