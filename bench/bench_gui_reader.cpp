// Reading a GUI layout of 1,000 widgets (the file, the parse, the reader per widget and its calls)
// against RapidJSON's parse of the same text alone; and a layout of the scene editor's JSON form read
// through the loader against the GUI reader's for the same size (768 KB), the loader's progress boxes
// answered at once.
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/mirel2d/mirel/base/autorelease_pool.h"
#include "engine/mirel2d/mirel/editor-support/actions/action_manager_ex.h"
#include "engine/mirel2d/mirel/editor-support/layout/cs_loader.h"
#include "engine/mirel2d/mirel/editor-support/layout/gui_reader.h"
#include "engine/mirel2d/mirel/ui/widget.h"
#include "platform/win32/win32_message_box.h"

namespace {

constexpr int kWidgets = 1000;

constexpr size_t kSizedLayoutBytes = 768 * 1024;

// Buttons, texts and image views in turn, as the editor writes them, until the text reaches `bytes`
// (or `widgets` of them): the GUI form (a panel's widget tree) or the scene form (a node tree, the
// class repeated in the options).
std::string layoutOfWidgets(int widgets, size_t bytes = 0, bool sceneForm = false, int* made = nullptr) {
    const char* kinds[] = {"Button", "Label", "ImageView"};
    std::string text =
        sceneForm ? "{\"mirel2dVersion\":\"2.1\",\"textures\":[],\"texturesPng\":[],\"nodeTree\":{\"classname\":"
                    "\"Node\",\"options\":{\"classname\":\"Node\",\"name\":\"root\"},\"children\":["
                  : "{\"version\":\"1.0.0.0\",\"designWidth\":960,\"designHeight\":640,\"textures\":[],"
                    "\"widgetTree\":{\"classname\":\"Panel\",\"options\":{\"name\":\"root\",\"width\":960,"
                    "\"height\":640},\"children\":[";
    int i = 0;
    for (; bytes > 0 ? text.size() < bytes : i < widgets; ++i) {
        const std::string kind = kinds[i % 3];
        text += std::string(i > 0 ? "," : "") + "{\"classname\":\"" + kind + "\",\"options\":{" +
                (sceneForm ? "\"classname\":\"" + kind + "\"," : "") + "\"name\":\"w" + std::to_string(i) +
                "\",\"tag\":" + std::to_string(i) + ",\"x\":" + std::to_string(i % 40 * 20) +
                ",\"y\":" + std::to_string(i / 40 * 10) +
                ",\"width\":40,\"height\":20,\"anchorPointX\":0.5,\"anchorPointY\":0.5,\"opacity\":255,"
                "\"colorR\":255,\"colorG\":255,\"colorB\":255,\"text\":\"Go\",\"fontSize\":14},\"children\":[]}";
    }
    if (made != nullptr)
        *made = i;
    return text + (sceneForm ? "]}}" : "]},\"animation\":{\"actionlist\":[]}}");
}

std::string layoutOfWidgets() { return layoutOfWidgets(kWidgets); }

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

// The GUI reader and the loader on layouts of one size, each its own file.
void ReadSizedLayout(benchmark::State& state, bool throughLoader) {
    int widgets = 0;
    const std::string text = layoutOfWidgets(0, kSizedLayoutBytes, throughLoader, &widgets);
    const std::string path =
        (std::filesystem::temp_directory_path() / (throughLoader ? "zubo-bench-scene.json" : "zubo-bench-gui.json"))
            .string();
    std::ofstream(path) << text;
    winapi::SetMessageBoxHook([](const winapi::MessageBoxRequest&) { return 1; });
    for (auto _ : state) {
        mirel2d::Node* root =
            throughLoader
                ? mirel2d::CSLoader::createNode(path)
                : static_cast<mirel2d::Node*>(mirelstudio::GUIReader::getInstance()->widgetFromJsonFile(path.c_str()));
        if (root == nullptr || root->getChildrenCount() != widgets) {
            state.SkipWithError("the layout did not give its widgets");
            break;
        }
        mirelstudio::ActionManagerEx::getInstance()->releaseActions();
        mirel2d::PoolManager::getInstance()->getCurrentPool()->clear();
    }
    winapi::SetMessageBoxHook(nullptr);
    std::filesystem::remove(path);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.counters["widgets"] = widgets;
}

void BM_GuiLayoutOf768KB(benchmark::State& state) { ReadSizedLayout(state, false); }
BENCHMARK(BM_GuiLayoutOf768KB)->Unit(benchmark::kMillisecond);

void BM_SceneLayoutOf768KBThroughTheLoader(benchmark::State& state) { ReadSizedLayout(state, true); }
BENCHMARK(BM_SceneLayoutOf768KBThroughTheLoader)->Unit(benchmark::kMillisecond);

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
