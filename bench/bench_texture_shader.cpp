// Texture-shader stages over a 1024 x 1024 picture (one megapixel) against ImageMagick 6 on the same pixels: the
// mix of a half-transparent texture against `composite -compose over`, the half-turn of hue against `convert
// -modulate 100,100,200`. ImageMagick runs as the command it is, from raw RGBA files, once with its own thread count
// and once with MAGICK_THREAD_LIMIT=1; the command that only reads and writes the same files shows what of its time
// is process start and file traffic. The shader's empty run shows its own fixed cost (fresh picture, write-out).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/math3d/rect.h"
#include "engine/render/texture/texture_mgr.h"
#include "engine/render/texture/texture_shader.h"
#include "engine/zbimage/pixel_format.h"
#include "tests/support/null_texture.h"

namespace {

using namespace zubo;

constexpr int32_t kSide = 1024;
constexpr const char* kFolder = "/tmp/zubo-bench-texture-shader";

// A texture whose texels live in memory; every lock hands them out where they are.
class MemoryTexture final : public testing::NullTexture {
public:
    explicit MemoryTexture(std::vector<uint32_t> texels) : texels(std::move(texels)) {}
    void GetSize(uint32_t* width, uint32_t* height) override { *width = *height = kSide; }
    image::PixelFormat GetFormat() override { return image::PixelFormat::A8R8G8B8; }
    bool Lock(void** data, uint32_t* pitch, bool, uint32_t, uint32_t, const math3d::_Rect<int32_t>* rect,
              uint32_t) override {
        const size_t offset = rect != nullptr ? size_t(rect->top) * kSide + rect->left : 0;
        *data = texels.data() + offset;
        *pitch = kSide * 4;
        return true;
    }
    const char* GetName() override { return "memory"; }
    std::vector<uint32_t> texels;
};

std::vector<uint32_t> RandomTexels(uint32_t seed, uint32_t alphaMask) {
    std::mt19937 random(seed);
    std::vector<uint32_t> texels(size_t(kSide) * kSide);
    for (uint32_t& texel : texels) {
        texel = (random() & 0x00FFFFFFu) | alphaMask;
    }
    return texels;
}

// The same pixels as ImageMagick's rgba files (red, green, blue, alpha bytes).
void WriteRgba(const std::vector<uint32_t>& texels, const std::string& path) {
    std::string bytes(texels.size() * 4, '\0');
    for (size_t i = 0; i < texels.size(); ++i) {
        bytes[i * 4] = static_cast<char>(texels[i] >> 16);
        bytes[i * 4 + 1] = static_cast<char>(texels[i] >> 8);
        bytes[i * 4 + 2] = static_cast<char>(texels[i]);
        bytes[i * 4 + 3] = static_cast<char>(texels[i] >> 24);
    }
    std::ofstream(path, std::ios::binary) << bytes;
}

struct Pictures {
    Pictures() {
        std::filesystem::create_directories(kFolder);
        WriteRgba(base.texels, std::string(kFolder) + "/base.rgba");
        WriteRgba(source.texels, std::string(kFolder) + "/source.rgba");
    }
    ~Pictures() {
        std::error_code ignored;
        std::filesystem::remove_all(kFolder, ignored);
    }
    MemoryTexture base{RandomTexels(1, 0xFF000000u)};
    // Half transparent, as the mix's weight.
    MemoryTexture source{RandomTexels(2, 0x80000000u)};
    MemoryTexture target{std::vector<uint32_t>(size_t(kSide) * kSide)};
    render::TextureMgr manager{render::TextureServices{}};
};

Pictures& ThePictures() {
    static Pictures pictures;
    return pictures;
}

void RunShader(benchmark::State& state, uint32_t kind) {
    Pictures& pictures = ThePictures();
    render::TextureShader shader(pictures.manager);
    shader.SetTarget(&pictures.target);
    if (kind != 0) {
        shader.AddStage(kind, render::ITextureShader::Rect{0, 0, kSide, kSide});
        shader.SetTextureParam(0, 0, &pictures.source, nullptr);
        shader.SetHslParam(0, 1, 0.5f, 1.0f, 1.0f);
    }
    for (auto _ : state) {
        shader.Shade(false, nullptr);
        benchmark::DoNotOptimize(pictures.target.texels.data());
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}

void BM_ShaderEmptyRun(benchmark::State& state) { RunShader(state, 0); }
void BM_ShaderLerpTexture(benchmark::State& state) { RunShader(state, 3); }
void BM_ShaderChangeHslLerp(benchmark::State& state) { RunShader(state, 6); }

void RunMagick(benchmark::State& state, const std::string& arguments) {
    ThePictures();
    const std::string limit = state.range(0) == 1 ? "MAGICK_THREAD_LIMIT=1 " : "";
    const std::string command = limit + arguments + " >/dev/null 2>&1";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("ImageMagick failed");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
    state.SetLabel(state.range(0) == 1 ? "one thread" : "its own threads");
}

const std::string kRaw = "-size 1024x1024 -depth 8 ";
const std::string kBase = std::string("rgba:") + kFolder + "/base.rgba ";
const std::string kSource = std::string("rgba:") + kFolder + "/source.rgba ";
const std::string kOut = std::string("rgba:") + kFolder + "/out.rgba";

void BM_MagickReadWrite(benchmark::State& state) { RunMagick(state, ZUBO_CONVERT " " + kRaw + kBase + kOut); }
void BM_MagickCompositeOver(benchmark::State& state) {
    RunMagick(state, ZUBO_COMPOSITE " " + kRaw + "-compose over " + kSource + kBase + kOut);
}
void BM_MagickModulateHue(benchmark::State& state) {
    RunMagick(state, ZUBO_CONVERT " " + kRaw + kSource + "-modulate 100,100,200 " + kOut);
}

}  // namespace

BENCHMARK(BM_ShaderEmptyRun)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ShaderLerpTexture)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ShaderChangeHslLerp)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MagickReadWrite)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MagickCompositeOver)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MagickModulateHue)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
