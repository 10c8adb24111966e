// Loading 100 textures through the texture manager (read, decode, DXT1 alpha scan, upload) against FreeImage
// decoding the same files plus a raw glTexImage2D of its pixels, on llvmpipe in a real window.
#include <FreeImage.h>
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/device/device_params.h"
#include "engine/filesystem/zb_file_system.h"
#include "engine/game/file_system.h"
#include "engine/game/res_file_system.h"
#include "engine/gl/device/gles2_device.h"
#include "engine/gl/gl_constants.h"
#include "engine/gl/gl_interface.h"
#include "engine/render/texture/texture_mgr.h"
#include "tests/engine/gl/gl_test_support.h"

namespace {

using namespace zubo;

// Both benchmarks take a file from kFiles by their argument and put it through 100 rounds of
// decode, upload and discard per iteration. They share one Scene, whose window and device provide
// the GL context. The manager's path creates, updates, checks and releases a texture, while the
// other calls FreeImage and GL directly on bytes already in memory. Each ends an iteration with
// glFinish.
constexpr int kTextures = 100;
const char* const kFiles[] = {"bench.png", "bench.dds"};

struct Scene {
    // Each step uses the one before: the device needs the window's handle, and the manager takes
    // pointers to the device and the file system.
    Scene() {
        window = std::make_unique<gl::testing::TestWindow>(256, 256);
        device::DeviceParams params;
        params.window = reinterpret_cast<void*>(window->handle());
        params.backBufferWidth = 256;
        params.backBufferHeight = 256;
        device = std::make_unique<device::GLES2Device>();
        device->Initialize(params);
        game::FileSystem::Res().Renew()->Init("", {{"os", "discrete", ZUBO_TEXTURE_FIXTURES, 0}});
        files = std::make_unique<game::ResFileSystem>(game::FileSystem::Res());
        manager =
            std::make_unique<render::TextureMgr>(render::TextureServices{device.get(), files.get(), nullptr, false});
        // Each file is read as named: no ".dds" stands in for the PNG.
        manager->SetTextureSuffix(nullptr);
    }
    ~Scene() {
        // The manager holds a raw pointer to the device, so it goes first, while the device is
        // still working.
        manager.reset();
        device->Destroy();
    }

    // Members are destroyed in reverse order, so the window outlives the device that draws to it.
    std::unique_ptr<gl::testing::TestWindow> window;
    std::unique_ptr<device::GLES2Device> device;
    std::unique_ptr<game::ResFileSystem> files;
    std::unique_ptr<render::TextureMgr> manager;
};

Scene& TheScene() {
    // The scene is built on the first call and then shared by all runs. Both benchmarks call this
    // before their loop, which keeps the set-up out of the time.
    static Scene scene;
    return scene;
}

void BM_TextureManagerLoad(benchmark::State& state) {
    Scene& scene = TheScene();
    const char* file = kFiles[state.range(0)];
    for (auto _ : state) {
        for (int i = 0; i < kTextures; ++i) {
            render::ITexture* texture = scene.manager->CreateTexture(file, -1, 0, 0, nullptr);
            scene.manager->UpdateTextures();
            if (!texture->IsValid()) {
                state.SkipWithError("the texture did not load");
            }
            benchmark::DoNotOptimize(texture->GetDeviceTexture());
            // Every round asks for the same name, so the reference is given back before the next
            // request.
            texture->Release();
        }
        // GL may queue uploads; waiting for them here charges their cost to this iteration.
        gl::GL.glFinish();
    }
    state.SetLabel(file);
    state.SetItemsProcessed(state.iterations() * kTextures);
}
BENCHMARK(BM_TextureManagerLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_FreeImageAndRawUpload(benchmark::State& state) {
    // Called only for its effect: the raw GL calls below need the context it sets up.
    TheScene();
    const char* file = kFiles[state.range(0)];
    std::ifstream in(std::string(ZUBO_TEXTURE_FIXTURES) + "/" + file, std::ios::binary);
    // The file is read once, outside the timing. The extra parentheses keep the line from being
    // parsed as a function declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    for (auto _ : state) {
        for (int i = 0; i < kTextures; ++i) {
            // FreeImage reads from this buffer without copying it, so bytes must outlive the
            // memory handle.
            FIMEMORY* memory = FreeImage_OpenMemory(bytes.data(), static_cast<DWORD>(bytes.size()));
            FIBITMAP* bitmap = FreeImage_LoadFromMemory(FreeImage_GetFileTypeFromMemory(memory, 0), memory, 0);
            // The conversion returns a new bitmap, so both it and the decoded one have to be
            // unloaded.
            FIBITMAP* rgba = FreeImage_ConvertTo32Bits(bitmap);
            gl::GLuint name = 0;
            gl::GL.glGenTextures(1, &name);
            gl::GL.glBindTexture(gl::GL_TEXTURE_2D, name);
            // On a little-endian machine FreeImage keeps 32-bit pixels as blue, green, red, alpha,
            // hence GL_BGRA. Such rows need no padding, so the bits can be passed as they are.
            gl::GL.glTexImage2D(gl::GL_TEXTURE_2D, 0, gl::GL_RGBA, FreeImage_GetWidth(rgba), FreeImage_GetHeight(rgba),
                                0, gl::GL_BGRA, gl::GL_UNSIGNED_BYTE, FreeImage_GetBits(rgba));
            gl::GL.glDeleteTextures(1, &name);
            FreeImage_Unload(rgba);
            FreeImage_Unload(bitmap);
            FreeImage_CloseMemory(memory);
        }
        gl::GL.glFinish();
    }
    state.SetLabel(file);
    state.SetItemsProcessed(state.iterations() * kTextures);
}
BENCHMARK(BM_FreeImageAndRawUpload)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
