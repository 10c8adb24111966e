// Reading a scene editor file of 5,000 game objects (50 groups of 99, each object with a
// controller component, and with an audio component whose file the file service looks up, or
// without), in a folder of 0, 25 or 150 other entries, against RapidJSON's parse of its text alone.
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/mirel2d/mirel/base/autorelease_pool.h"
#include "engine/mirel2d/mirel/editor-support/scene/scene_reader.h"
#include "engine/mirel2d/mirel/nodes/node.h"

namespace {

constexpr int kGroups = 50;
constexpr int kPerGroup = 99;

std::string gameObject(int tag, const std::string& children, bool audio) {
    return R"({"classname": "CCNode", "name": "object)" + std::to_string(tag) + R"(", "objecttag": )" +
           std::to_string(tag) +
           R"(, "x": 12.5, "y": -4.0, "zorder": 1, "scalex": 1.5, "scaley": 0.5, "rotation": 30.0, "components": [)"
           R"({"classname": "CCComController", "name": "controller"})" +
           (audio
                ? R"(, {"classname": "CCComAudio", "name": "hit", "fileData": {"path": "hit.wav", "resourceType": 0}})"
                : "") +
           R"(], "gameobjects": [)" + children + "]}";
}

std::string sceneText(bool audio) {
    std::string groups;
    int tag = 1;
    for (int g = 0; g < kGroups; ++g) {
        std::string members;
        for (int m = 0; m < kPerGroup; ++m) {
            members += (m ? "," : "") + gameObject(tag++, "", audio);
        }
        groups += (g ? "," : "") + gameObject(tag++, members, audio);
    }
    std::string root = gameObject(0, groups, audio);
    root.pop_back();
    return root + R"(, "CanvasSize": {"_width": 960, "_height": 640}, "Triggers": []})";
}

// A scene's text and its file in a folder of its own beside other entries, written once and
// removed at exit: the benchmark runs its functions more than once.
struct SceneFile {
    SceneFile(bool audio, int entries)
        : text(sceneText(audio)),
          folder((std::filesystem::temp_directory_path() / ("zubo-bench-scene-" + std::to_string(getpid()) +
                                                            (audio ? "-audio-" : "-") + std::to_string(entries)))
                     .string()),
          path(folder + "/scene.json") {
        std::filesystem::create_directories(folder);
        for (int i = 0; i < entries; ++i) {
            std::ofstream(folder + "/entry" + std::to_string(i) + ".png", std::ios::binary) << i;
        }
        std::ofstream(path, std::ios::binary) << text;
    }
    ~SceneFile() {
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }
    const std::string text;
    const std::string folder;
    const std::string path;
};

const SceneFile& scene(bool audio, int entries) {
    static std::map<std::pair<bool, int>, std::unique_ptr<SceneFile>> scenes;
    std::unique_ptr<SceneFile>& file = scenes[{audio, entries}];
    if (!file) {
        file = std::make_unique<SceneFile>(audio, entries);
    }
    return *file;
}

void drain() { mirel2d::PoolManager::getInstance()->getCurrentPool()->clear(); }

// Argument 1: with the audio components; argument 2: the other entries in the scene's folder.
void BM_ReadSceneOf5000Objects(benchmark::State& state) {
    const SceneFile& file = scene(state.range(0) != 0, static_cast<int>(state.range(1)));
    for (auto _ : state) {
        mirel2d::Node* root = mirelstudio::SceneReader::getInstance()->createNodeWithSceneFile(file.path);
        if (root == nullptr || root->getChildren().size() != kGroups) {
            state.SkipWithError("the scene was not read");
            break;
        }
        mirelstudio::SceneReader::destroyInstance();
        drain();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.text.size()));
}
BENCHMARK(BM_ReadSceneOf5000Objects)->ArgsProduct({{0, 1}, {0, 25, 150}})->Unit(benchmark::kMillisecond);

void BM_RapidJsonParseAlone(benchmark::State& state) {
    const SceneFile& file = scene(state.range(0) != 0, 0);
    for (auto _ : state) {
        rapidjson::Document document;
        document.Parse(file.text.c_str(), file.text.size());
        benchmark::DoNotOptimize(document.IsObject());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.text.size()));
}
BENCHMARK(BM_RapidJsonParseAlone)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
