// An idle pass of the map view's host plug-in over four 512 x 512 views of the test map (the page's
// interface read from a file in place of the service): each view's page painted by WebKitGTK and copied
// into the view's pixels, measured against the four plain copies of 1 MiB the pixels alone come to. Needs
// a display (xvfb-run).
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

#include "engine/plugins/mapview/i_map_view.h"
#include "engine/plugins/mapview/mapview_plugin.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/utils/zubo_config_item_registry.h"
#include "engine/zbwin32/app_desc.h"

namespace {

constexpr size_t kViewBytes = size_t{512} * 512 * 4;
constexpr int kViews = 4;

// A folder of the run holding the interface as the file "api", named by the service option.
std::string ServeInterfaceFromAFile() {
    char pattern[] = "/tmp/bench-mapview-XXXXXX";
    const std::filesystem::path folder = mkdtemp(pattern);
    std::filesystem::copy_file(ZUBO_MAPVIEW_FIXTURES "/test_map.js", folder / "api");
    const std::string text = "<zubo><mapview ServiceAddress='file://" + folder.string() + "'/></zubo>";
    zubo::utils::XmlDocHandle config;
    config.LoadBuffer(text.data(), text.size());
    zubo::utils::ZuboConfigItemRegistry::Instance().LoadAll(config);
    std::filesystem::current_path(folder);
    return folder.string();
}

void BM_IdlePassOverFourViews(benchmark::State& state) {
    const std::string folder = ServeInterfaceFromAFile();
    zubo::mapview::ZBMapViewPlugin& plugin = *zubo::mapview::ZBMapViewPlugin::Instance();
    plugin.SetKey("0123456789abcdefABCDEF0123456789");
    std::vector<std::shared_ptr<zubo::mapview::IMapView>> views;
    for (int i = 0; i < kViews; ++i) {
        views.push_back(plugin.CreateMapView());
        if (views.back() == nullptr) {
            state.SkipWithError("no view: no display?");
            return;
        }
    }
    for (const auto& view : views) {
        zubo::mapview::GeoCoord location;
        for (int wait = 0; wait < 400 && !view->GetLocation(&location); ++wait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
    }
    static const zubo::win32::AppDesc desc{};
    for (auto _ : state) {
        plugin.OnIdle(desc, nullptr);
    }
    state.SetBytesProcessed(state.iterations() * int64_t{kViewBytes} * kViews);
    views.clear();
    std::filesystem::current_path("/");
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_IdlePassOverFourViews)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FourPlainCopies(benchmark::State& state) {
    std::vector<uint8_t> pages(kViewBytes * kViews, 0x5A);
    std::vector<uint8_t> pixels(kViewBytes * kViews);
    for (auto _ : state) {
        for (int i = 0; i < kViews; ++i) {
            std::memcpy(pixels.data() + kViewBytes * i, pages.data() + kViewBytes * i, kViewBytes);
        }
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t{kViewBytes} * kViews);
}
BENCHMARK(BM_FourPlainCopies)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
