// Making effects by name through the factory: with the loader sharing descriptions every effect after
// the first reuses the one parsed description, without sharing every effect reads and parses its file
// again (the loader's resource-cache switch off), as a loader without the data manager's sharing would.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/filesystem/zb_file_system.h"
#include "engine/game/async_loader.h"
#include "engine/game/engine_interfaces.h"
#include "engine/game/file_system.h"
#include "engine/game/res_file_system.h"
#include "engine/world/sfx/sfx_data_mgr.h"
#include "engine/world/effects/sfx_base.h"
#include "engine/world/effects/sfx_factory.h"

namespace {

using namespace zubo;
using namespace zubo::world;

constexpr int kEffects = 200;
constexpr int kMembers = 20;

// A folder with one effect file of kMembers dummies, each with its colour and size curves.
std::string WriteEffectFolder() {
    const std::string folder =
        std::filesystem::temp_directory_path() / ("bench_sfx_factory_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder + "/fx");
    std::string text = "<Effect FxLifeSpan=\"5\">";
    for (int i = 0; i < kMembers; ++i) {
        text += "<Dummy Name=\"m" + std::to_string(i) + "\" FxStartTime=\"0.1\" FxLifeSpan=\"2\" PosOffset=\"1,2,3\">";
        text += "<ColorFrame><Key Time=\"0\" Value=\"255,1,2,3\"/><Key Time=\"1\" Value=\"0,4,5,6\"/></ColorFrame>";
        text += "</Dummy>";
    }
    text += "</Effect>";
    std::ofstream(folder + "/fx/bench.sfx") << text;
    return folder;
}

void MakeEffects(benchmark::State& state, bool sharing) {
    const std::string folder = WriteEffectFolder();
    game::FileSystem::Res().Renew()->Init("", {{"os", "discrete", folder, 0}});
    game::ResFileSystem files{game::FileSystem::Res()};
    files.SetCacheEnabled(false);
    SetEngineInterface(EngineInterface::kResFileSystem, &files);
    game::AsyncLoader loader;
    loader.SetResObjectCache(sharing);
    SetEngineInterface(EngineInterface::kAsyncLoader, &loader);
    std::vector<SfxBase*> effects(kEffects);
    for (auto _ : state) {
        for (SfxBase*& effect : effects)
            effect = SfxFactory::Instance().CreateSfx("fx/bench.sfx", false, 0);
        for (SfxBase* effect : effects)
            effect->GetSpaceNode()->Release();
    }
    state.SetItemsProcessed(state.iterations() * kEffects);
    SetEngineInterface(EngineInterface::kAsyncLoader, nullptr);
    SetEngineInterface(EngineInterface::kResFileSystem, nullptr);
    game::FileSystem::Res().Renew();
    std::filesystem::remove_all(folder);
}

void SharedDescriptions(benchmark::State& state) { MakeEffects(state, true); }
BENCHMARK(SharedDescriptions);

void DescriptionReadAnewForEachEffect(benchmark::State& state) { MakeEffects(state, false); }
BENCHMARK(DescriptionReadAnewForEachEffect);

}  // namespace

BENCHMARK_MAIN();
