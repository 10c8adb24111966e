// Reading a scene editor file of 5,000 game objects (50 groups of 99, each object with a
// controller and an audio component) against RapidJSON's parse of its text alone.
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

#include "engine/mirel2d/mirel/base/autorelease_pool.h"
#include "engine/mirel2d/mirel/editor-support/scene/scene_reader.h"
#include "engine/mirel2d/mirel/nodes/node.h"

namespace {

constexpr int kGroups = 50;
constexpr int kPerGroup = 99;

std::string gameObject(int tag, const std::string& children) {
    return R"({"classname": "CCNode", "name": "object)" + std::to_string(tag) + R"(", "objecttag": )" +
           std::to_string(tag) +
           R"(, "x": 12.5, "y": -4.0, "zorder": 1, "scalex": 1.5, "scaley": 0.5, "rotation": 30.0, "components": [)"
           R"({"classname": "CCComController", "name": "controller"},)"
           R"({"classname": "CCComAudio", "name": "hit", "fileData": {"path": "hit.wav", "resourceType": 0}, "loop": 1}],)"
           R"( "gameobjects": [)" +
           children + "]}";
}

const std::string& sceneText() {
    static const std::string text = [] {
        std::string groups;
        int tag = 1;
        for (int g = 0; g < kGroups; ++g) {
            std::string members;
            for (int m = 0; m < kPerGroup; ++m) {
                members += (m ? "," : "") + gameObject(tag++, "");
            }
            groups += (g ? "," : "") + gameObject(tag++, members);
        }
        std::string root = gameObject(0, groups);
        root.pop_back();
        return root + R"(, "CanvasSize": {"_width": 960, "_height": 640}, "Triggers": []})";
    }();
    return text;
}

const std::string& sceneFile() {
    static const std::string path = [] {
        std::string name = "/tmp/zubo-bench-scene-" + std::to_string(getpid()) + ".json";
        std::ofstream(name, std::ios::binary) << sceneText();
        return name;
    }();
    return path;
}

void drain() { mirel2d::PoolManager::getInstance()->getCurrentPool()->clear(); }

void BM_ReadSceneOf5000Objects(benchmark::State& state) {
    const std::string& path = sceneFile();
    for (auto _ : state) {
        mirel2d::Node* root = mirelstudio::SceneReader::getInstance()->createNodeWithSceneFile(path);
        benchmark::DoNotOptimize(root);
        mirelstudio::SceneReader::destroyInstance();
        drain();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * sceneText().size()));
    std::remove(path.c_str());
}
BENCHMARK(BM_ReadSceneOf5000Objects)->Unit(benchmark::kMillisecond);

void BM_RapidJsonParseAlone(benchmark::State& state) {
    for (auto _ : state) {
        rapidjson::Document document;
        document.Parse(sceneText().c_str(), sceneText().size());
        benchmark::DoNotOptimize(document.IsObject());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * sceneText().size()));
}
BENCHMARK(BM_RapidJsonParseAlone)->Unit(benchmark::kMillisecond);

}  // namespace
