// Loading a layout file of 2,000 nodes through `CSLoader::createNode`: cold (the file read and
// verified, every node made by its reader), from the loader's data cache (the bytes kept) and from
// its node cache (a prebuilt tree cloned), against FlatBuffers' own verifier and a walk of the same
// buffer with the generated accessors alone, reading every field the readers read and making no node.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/base/autorelease_pool.h"
#include "engine/mirel2d/mirel/editor-support/layout/cs_loader.h"
#include "engine/mirel2d/mirel/editor-support/layout/csb_layout_generated.h"
#include "engine/mirel2d/mirel/nodes/node.h"

namespace {

namespace csb = mirelstudio::csb;

// 50 groups of 39 nodes under the root: 1 + 50 + 1,950 = 2,001 nodes.
constexpr int kGroups = 50;
constexpr int kPerGroup = 39;
constexpr int kNodes = 1 + kGroups + kGroups * kPerGroup;

// FlatBuffers are built from the leaves up: strings, vectors and child tables must be finished
// before the table that refers to them is started. The children therefore come in as offsets,
// which mean something only within this same builder.
flatbuffers::Offset<csb::NodeTree> entry(flatbuffers::FlatBufferBuilder& builder, const char* kind, int i,
                                         const std::vector<flatbuffers::Offset<csb::NodeTree>>& children) {
    // Integer arithmetic lays the nodes out 40 to a row: i = 85 gives column 5 and row 2, so x =
    // 100 and y = 20.
    const csb::Position position(static_cast<float>(i % 40 * 20), static_cast<float>(i / 40 * 10));
    const csb::Scale scale(1, 1);
    const csb::RotationSkew skew(0, 0);
    const csb::AnchorPoint anchor(0.5f, 0.5f);
    const csb::Color white(255, 255, 255, 255);
    const csb::FlatSize size(40, 20);
    const auto common = csb::CreateWidgetOptions(builder, builder.CreateString("node" + std::to_string(i)), i, &skew, 0,
                                                 true, 255, i, &position, &scale, &anchor, &white, &size);
    // An offset is only a number with a type attached, so retyping it changes no bytes. A "Node"
    // stores the common options directly, while a "SingleNode" stores a table that holds them. The
    // class name is the sole record of which it is, and walk must make the same choice.
    flatbuffers::Offset<flatbuffers::Table> options(common.o);
    if (std::string(kind) == "SingleNode") {
        options = flatbuffers::Offset<flatbuffers::Table>(csb::CreateSingleNodeOptions(builder, common).o);
    }
    const auto wrapped = csb::CreateOptions(builder, flatbuffers::Offset<csb::OptionsData>(options.o));
    // A zero offset leaves the field out of the table, so a leaf's children() reads back as null
    // rather than as an empty vector.
    return csb::CreateNodeTree(builder, builder.CreateString(kind),
                               children.empty() ? 0 : builder.CreateVector(children), wrapped);
}

// Members are numbered before their group because they must be built first: the first group has
// members 1 to 39 and is itself 40, the next has 41 to 79 and is 80, and the last group is 2000.
// The root takes 0.
std::vector<uint8_t> layoutBytes() {
    flatbuffers::FlatBufferBuilder builder(1024);
    std::vector<flatbuffers::Offset<csb::NodeTree>> groups;
    int i = 1;
    for (int g = 0; g < kGroups; ++g) {
        std::vector<flatbuffers::Offset<csb::NodeTree>> members;
        for (int m = 0; m < kPerGroup; ++m) {
            members.push_back(entry(builder, m % 2 == 0 ? "SingleNode" : "Node", i++, {}));
        }
        groups.push_back(entry(builder, "Node", i++, members));
    }
    builder.Finish(
        csb::CreateLayoutRoot(builder, builder.CreateString("2.1.0.0"), 0, 0, entry(builder, "Node", 0, groups)));
    // Copies the bytes out, since the builder frees its buffer when this function returns.
    return {builder.GetBufferPointer(), builder.GetBufferPointer() + builder.GetSize()};
}

// The file, written once for the process and removed at its end.
const std::string& layoutFile() {
    static const struct File {
        File() : path((std::filesystem::temp_directory_path() / "zubo-bench-layout-loading.csb").string()) {
            const std::vector<uint8_t> bytes = layoutBytes();
            // The stream is a temporary that dies at the end of this statement, so the file is
            // flushed and closed before the path is handed to a reader.
            std::ofstream(path, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        }
        ~File() { std::filesystem::remove(path); }
        std::string path;
    } file;
    return file.path;
}

// Runs inside the timed loops, so it makes just one cheap check: the root's direct children must
// number 50. The members below the groups are not counted.
void expectWholeTree(benchmark::State& state, mirel2d::Node* root) {
    if (root == nullptr || root->getChildrenCount() != kGroups) {
        state.SkipWithError("the layout did not load whole");
    }
}

void BM_LoadCold(benchmark::State& state) {
    const std::string& path = layoutFile();
    for (auto _ : state) {
        mirel2d::Node* root = mirel2d::CSLoader::createNode(path);
        expectWholeTree(state, root);
        // The benchmark never releases the tree itself. With no main loop here to drain the
        // autorelease pool, it is emptied on each pass, and that cost is part of the timing.
        mirel2d::PoolManager::getInstance()->getCurrentPool()->clear();
    }
    state.SetItemsProcessed(state.iterations() * kNodes);
}
BENCHMARK(BM_LoadCold)->Unit(benchmark::kMillisecond);

void BM_LoadFromDataCache(benchmark::State& state) {
    const std::string& path = layoutFile();
    mirel2d::CSLoader* loader = mirel2d::CSLoader::getInstance();
    // The loader is a singleton shared by all the benchmarks, and a benchmark function may be
    // called several times while its iteration count is settled. Each call therefore turns the
    // cache on, fills it before timing, then empties it and turns it off, or a later cold load
    // could be served from memory.
    loader->enableCsbDataCache(true);
    mirel2d::CSLoader::preloadNode(path);
    for (auto _ : state) {
        mirel2d::Node* root = mirel2d::CSLoader::createNode(path);
        expectWholeTree(state, root);
        mirel2d::PoolManager::getInstance()->getCurrentPool()->clear();
    }
    loader->clearCsbDataCache();
    loader->enableCsbDataCache(false);
    state.SetItemsProcessed(state.iterations() * kNodes);
}
BENCHMARK(BM_LoadFromDataCache)->Unit(benchmark::kMillisecond);

void BM_LoadFromNodeCache(benchmark::State& state) {
    const std::string& path = layoutFile();
    mirel2d::CSLoader::addPreloadNodeToCache(path);
    for (auto _ : state) {
        mirel2d::Node* root = mirel2d::CSLoader::createNode(path);
        expectWholeTree(state, root);
        mirel2d::PoolManager::getInstance()->getCurrentPool()->clear();
    }
    // Drops the prebuilt tree, so that later loads of the same path do not find it.
    mirel2d::CSLoader::clearPreloadNodeCache();
    state.SetItemsProcessed(state.iterations() * kNodes);
}
BENCHMARK(BM_LoadFromNodeCache)->Unit(benchmark::kMillisecond);

// Every field the node readers read, summed so nothing is left out.
float walk(const csb::NodeTree* entry) {
    float sum = static_cast<float>(entry->classname()->size());
    // The options were stored under a placeholder table type by entry, so they are cast back here.
    // For a "SingleNode" the common fields lie one table deeper, and reading it as plain
    // WidgetOptions would interpret the wrong table.
    const auto* data = reinterpret_cast<const flatbuffers::Table*>(entry->options()->data());
    const auto* common = entry->classname()->str() == "SingleNode"
                             ? reinterpret_cast<const csb::SingleNodeOptions*>(data)->nodeOptions()
                             : reinterpret_cast<const csb::WidgetOptions*>(data);
    sum += static_cast<float>(common->name()->size() + common->actionTag() + common->zOrder() + common->visible() +
                              common->alpha() + common->tag() + common->flipX() + common->flipY());
    sum += common->position()->x() + common->position()->y() + common->scale()->scaleX() + common->scale()->scaleY() +
           common->rotationSkew()->rotationSkewX() + common->anchorPoint()->scaleX() + common->color()->r() +
           common->size()->width() + common->size()->height();
    if (const auto* children = entry->children()) {
        for (const csb::NodeTree* child : *children) {
            sum += walk(child);
        }
    }
    return sum;
}

void BM_BareFlatBuffersWalk(benchmark::State& state) {
    const std::string& path = layoutFile();
    for (auto _ : state) {
        // The file is read again on each pass, to match the cold load, which also starts from the
        // disk.
        std::ifstream in(path, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The generated accessors check no bounds, so the verifier goes over the buffer before
        // walk follows any offset in it.
        flatbuffers::Verifier verifier(bytes.data(), bytes.size());
        if (!csb::VerifyLayoutRootBuffer(verifier)) {
            state.SkipWithError("the layout did not verify");
        }
        benchmark::DoNotOptimize(walk(csb::GetLayoutRoot(bytes.data())->nodeTree()));
    }
    state.SetItemsProcessed(state.iterations() * kNodes);
}
BENCHMARK(BM_BareFlatBuffersWalk)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
