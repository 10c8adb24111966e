// Loading a large animation-tree document (a blend of 40 state machines of 12 states each, every
// state a blend of three sources: about 2000 nodes in 110 KB of text) into a new animator: cold
// (read, parse, describe and build) and cached (build from the cached description), against
// TinyXML and tinyxml2 parsing the same text alone.
#include <Python.h>
#include <benchmark/benchmark.h>
#include <tinyxml.h>
#include <tinyxml2.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/filesystem/zb_file_system.h"
#include "engine/game/engine_interfaces.h"
#include "engine/game/file_system.h"
#include "engine/game/res_file_system.h"
#include "engine/utils/frame_time_control.h"
#include "engine/utils/hashing.h"
#include "engine/world/anim/animation_tree_loader.h"
#include "engine/world/anim/animator.h"

namespace {

namespace fs = std::filesystem;
using zubo::world::AnimationTreeLoader;
using zubo::world::Animator;

// Times AnimationTreeLoader::BuildTree on a generated document, with and without its cache, beside
// two XML parsers on the same text. The first use of Shared writes the document to a temporary
// folder, starts Python and points the resource file system at that folder, which has to happen
// before a load. LoadTree then gives each iteration a new animator and keeps its creation and
// release out of the timing. The counts give 1 + 40 + 40 * 12 * 4 = 1961 nodes: the top blend, the
// machines, and a blend with three sources for each state.
constexpr int kMachines = 40;
constexpr int kStates = 12;

std::string LargeDocument() {
    std::string trees =
        "<Trees><Tree id=\"top\"><Node Operation=\"Blend\" Title=\"top\" blendType=\"Simple1D\" "
        "parameter1=\"speed\">";
    std::string machines = "<StateMachines>";
    for (int m = 0; m < kMachines; ++m) {
        const std::string id = std::to_string(m);
        // The machine_id here must match the id of the Machine element written below; both are the
        // letter m and the loop number, m0 to m39.
        trees += "<Node Operation=\"StateMachine\" Title=\"machine" + id + "\" machine_id=\"m" + id +
                 "\" parameterPosition=\"" + id + "\" subtreeWeight1=\"spine,0.5\"/>";
        machines += "<Machine id=\"m" + id + "\" Start=\"1\">";
        for (int s = 1; s <= kStates; ++s) {
            const std::string state = std::to_string(s);
            // The tree_id names one of twelve state trees that all the machines share. The text
            // holds each of them once, while the built tree needs one for each of the 480 states.
            machines += "<State id=\"" + state + "\" Operation=\"Blend\" tree_id=\"state" + state +
                        "\" finishSignal=\"left" + state + "\"><Transition DstState=\"" +
                        std::to_string(s % kStates + 1) +
                        "\" ExitTime=\"1.0\" smoothTransitDuration=\"0.2\"><Condition Mode=\"Greater\" "
                        "Event=\"speed\" Value=\"0.5\"/></Transition></State>";
        }
        machines += "</Machine>";
    }
    trees += "</Node></Tree>";
    for (int s = 1; s <= kStates; ++s) {
        trees += "<Tree id=\"state" + std::to_string(s) +
                 "\"><Node Operation=\"Blend\" blendType=\"Simple1D\" parameter1=\"speed\">";
        for (int c = 0; c < 3; ++c) {
            trees += "<Node Operation=\"Source\" clipName=\"clip" + std::to_string(c) +
                     "\" allowMissingAsset=\"True\" loop=\"True\" parameterPosition=\"" + std::to_string(c) + "\"/>";
        }
        trees += "</Node></Tree>";
    }
    return "<AnimationTree><Parameters><P name=\"speed\" type=\"Float\" default=\"0.5\"/></Parameters>" + trees +
           "</Trees>" + machines + "</StateMachines><Root type=\"Tree\" tree_id=\"top\"/></AnimationTree>";
}

// The document in a folder of its own, the resource file system over it and the interpreter.
struct Setup {
    // The process id in the folder name keeps runs at the same time from using, or deleting, each
    // other's files.
    Setup() : folder(fs::temp_directory_path() / ("bench_anim_tree_documents_" + std::to_string(getpid()))) {
        fs::create_directories(folder);
        // The temporary stream is closed at the end of this statement, so the whole text is in the
        // file before the file system is set up over the folder.
        std::ofstream(folder / "large.xml", std::ios::binary) << text;
        Py_Initialize();
        zubo::game::FileSystem::Res().Renew()->Init("", {{"os", "discrete", folder.string(), 0}});
        // The engine keeps a pointer to a member of this object, so Setup has to live as long as
        // trees are loaded; the static in Shared sees to that.
        SetEngineInterface(zubo::EngineInterface::kResFileSystem, &resFiles);
        frameTime.SetFixedFrameTime(33.0f);
    }

    ~Setup() { fs::remove_all(folder); }

    // A chain of four bones, root to hand. The document's subtreeWeight1 refers to spine, so that
    // name has to stay in the list. The caller gives the animator back through Animator::Release.
    Animator* NewAnimator() {
        auto* animator = new Animator(&frameTime);
        std::vector<uint8_t> parents{255, 0, 1, 2};
        std::vector<std::string> names{"root", "spine", "arm", "hand"};
        std::vector<uint32_t> hashes;
        for (const auto& name : names) {
            hashes.push_back(zubo::common::HashString(name.c_str()));
        }
        animator->SetSkeleton(parents.data(), names, hashes, std::vector<zubo::math3d::TransInfo>(4), 4, "");
        return animator;
    }

    // Members are initialized in this order, so text is complete when the constructor body writes
    // it out.
    std::string text = LargeDocument();
    fs::path folder;
    zubo::game::ResFileSystem resFiles{zubo::game::FileSystem::Res()};
    zubo::FrameTimeControl frameTime;
};

Setup& Shared() {
    static Setup setup;
    return setup;
}

void LoadTree(benchmark::State& state, bool cached) {
    Setup& setup = Shared();
    AnimationTreeLoader& loader = AnimationTreeLoader::Instance();
    // Both cases start with an empty cache. In the cached case the first iteration therefore does
    // the full load, and the later ones find the description that it left.
    loader.ClearCache();
    for (auto _ : state) {
        state.PauseTiming();
        if (!cached) {
            loader.ClearCache();
        }
        Animator* animator = setup.NewAnimator();
        state.ResumeTiming();
        benchmark::DoNotOptimize(loader.BuildTree(*animator, "large.xml"));
        state.PauseTiming();
        Animator::Release(animator);
        // The timer must be running again when the iteration ends, because the next one begins by
        // pausing it.
        state.ResumeTiming();
    }
    // Counts the document's size even when a cached build reads no text, so that all four rates
    // share one scale.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * setup.text.size()));
}

void BM_LoadTreeCold(benchmark::State& state) { LoadTree(state, false); }
void BM_LoadTreeCached(benchmark::State& state) { LoadTree(state, true); }

void BM_TinyXmlParse(benchmark::State& state) {
    const std::string& text = Shared().text;
    for (auto _ : state) {
        // A new document per iteration, so building and freeing the parsed tree are both timed.
        TiXmlDocument document;
        document.Parse(text.c_str());
        benchmark::DoNotOptimize(document.RootElement());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_TinyXml2Parse(benchmark::State& state) {
    const std::string& text = Shared().text;
    for (auto _ : state) {
        tinyxml2::XMLDocument document;
        document.Parse(text.c_str(), text.size());
        benchmark::DoNotOptimize(document.RootElement());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

BENCHMARK(BM_LoadTreeCold)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadTreeCached)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TinyXmlParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TinyXml2Parse)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
