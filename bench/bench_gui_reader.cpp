// Reading a GUI layout of 1,000 widgets (the file, the parse, the reader per widget and its calls)
// against RapidJSON's parse of the same text alone.
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/mirel2d/mirel/base/autorelease_pool.h"
#include "engine/mirel2d/mirel/editor-support/actions/action_manager_ex.h"
#include "engine/mirel2d/mirel/editor-support/layout/gui_reader.h"
#include "engine/mirel2d/mirel/ui/widget.h"

namespace {

constexpr int kWidgets = 1000;

// A panel of buttons, texts and image views in turn, as the editor writes them.
std::string layoutOfWidgets() {
    const char* kinds[] = {"Button", "Label", "ImageView"};
    std::string text =
        "{\"version\":\"1.0.0.0\",\"designWidth\":960,\"designHeight\":640,\"textures\":[],"
        "\"widgetTree\":{\"classname\":\"Panel\",\"options\":{\"name\":\"root\",\"width\":960,\"height\":640},"
        "\"children\":[";
    for (int i = 0; i < kWidgets; ++i) {
        text += std::string(i > 0 ? "," : "") + "{\"classname\":\"" + kinds[i % 3] + "\",\"options\":{\"name\":\"w" +
                std::to_string(i) + "\",\"tag\":" + std::to_string(i) + ",\"x\":" + std::to_string(i % 40 * 20) +
                ",\"y\":" + std::to_string(i / 40 * 10) +
                ",\"width\":40,\"height\":20,\"anchorPointX\":0.5,\"anchorPointY\":0.5,\"opacity\":255,"
                "\"colorR\":255,\"colorG\":255,\"colorB\":255,\"text\":\"Go\",\"fontSize\":14},\"children\":[]}";
    }
    return text + "]},\"animation\":{\"actionlist\":[]}}";
}

void BM_GuiLayoutFromJson(benchmark::State& state) {
    const std::string path = (std::filesystem::temp_directory_path() / "zubo-bench-gui-layout.json").string();
    std::ofstream(path) << layoutOfWidgets();
    mirelstudio::GUIReader* reader = mirelstudio::GUIReader::getInstance();
    for (auto _ : state) {
        mirel2d::ui::Widget* root = reader->widgetFromJsonFile(path.c_str());
        if (root == nullptr || root->getChildrenCount() != kWidgets) {
            state.SkipWithError("the layout did not give its 1,000 widgets");
            break;
        }
        mirelstudio::ActionManagerEx::getInstance()->releaseActions();
        mirel2d::PoolManager::getInstance()->getCurrentPool()->clear();
    }
    std::filesystem::remove(path);
    state.SetItemsProcessed(state.iterations() * kWidgets);
}
BENCHMARK(BM_GuiLayoutFromJson)->Unit(benchmark::kMillisecond);

void BM_ParseLayoutWithRapidJson(benchmark::State& state) {
    const std::string text = layoutOfWidgets();
    for (auto _ : state) {
        rapidjson::Document document;
        document.Parse(text.data(), text.size());
        benchmark::DoNotOptimize(document.HasParseError());
    }
    state.SetItemsProcessed(state.iterations() * kWidgets);
}
BENCHMARK(BM_ParseLayoutWithRapidJson)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
