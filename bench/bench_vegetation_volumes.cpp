// Building the clusters of 100,000 vegetation pieces, and one refresh of an irradiance window, against
// numpy's vectorised computation of the same instance records and window (timed by numpy itself in a
// python3 of the system, which embedding here cannot share with the engine's libraries).
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "engine/math3d/bounding_box.h"
#include "engine/world/lighting/irradiance_volumes.h"
#include "engine/world/objects/vegetation_mgr.h"
#include "engine/world/space/world_options.h"
#include "engine/world/model/mesh_data.h"
#include "bench/python_timing.h"

namespace {

using namespace zubo;
using namespace zubo::world;

// 100,000 pieces over 100 clusters make 1,000 a cluster. The numpy script spells out both numbers
// as n and k, so change them together.
constexpr uint32_t kPieces = 100000;
constexpr uint32_t kClusters = 100;

class BoxModel final : public IVegetationClusterModel {
public:
    std::string GetFilename() const override { return "grass.gim"; }
    void SetLightmap(render::ITexture*, const std::array<float, 4>&, const std::array<float, 4>&) override {}
    // The numpy script writes this box as corners, x and z from -1 to 1 and y from 0 to 2; the two
    // must agree for the bounds to be the same work.
    math3d::BoundingBox GetLocalBounds() override { return math3d::BoundingBox::FromCenter({0, 1, 0}, {1, 1, 1}); }
    void SetShaderInstancingBatchSize(uint32_t) override {}
    void RefreshInstanceState() override {}
    void ClearInstanceList() override {}
    void AddInstanceList(render::IInstanceInfo*) override {}
    void SetInstanceType(uint32_t) override {}
    void SetSortKeys(uint32_t, uint32_t) override {}
    void FillInstanceData(render::ISceneContext&) override {}
    // Deletes itself, so a model must come from new, as BoxModels makes it, and must not be
    // touched afterwards.
    void Release() override { delete this; }
};

class BoxModels final : public IVegetationModelMaker {
public:
    IVegetationClusterModel* MakeClusterModel(MeshData&, uint32_t) override { return new BoxModel; }
};

// Piece i: at (i mod 1000, 0, i / 1000), turned about y, scaled, in cluster i mod 100.
void FillPieces(VegetationData& data, MeshData* mesh) {
    data.Reserve(mesh, nullptr, kPieces);
    // Piece 12345 stands at (345, 0, 12), turned 105 degrees, scaled by 0.5 + 4 * 0.1 = 0.9, with
    // sort value 55, in cluster 45.
    for (uint32_t i = 0; i < kPieces; ++i) {
        Matrix placement = Matrix::Identity();
        const float turn = static_cast<float>(i % 360) * 0.0174533f;
        const float scale = 0.5f + static_cast<float>(i % 7) * 0.1f;
        placement.m[0][0] = std::cos(turn) * scale;
        placement.m[0][2] = -std::sin(turn) * scale;
        placement.m[2][0] = std::sin(turn) * scale;
        placement.m[2][2] = std::cos(turn) * scale;
        placement.m[1][1] = scale;
        placement.SetTranslation({static_cast<float>(i % 1000), 0.0f, static_cast<float>(i / 1000)});
        // The product stays below 2^32 for every piece. A cluster's pieces are 100 apart, so they
        // share ten sort values: cluster 0 takes 0, 900, 800 and so on, which leaves the sort both
        // disorder and ties.
        data.AddInstance(mesh, static_cast<int32_t>((i * 7919u) % 1000u), placement, nullptr, {0.1f, 0.2f, 0.3f, 0.4f},
                         {2.0f, 0, 0, 0}, static_cast<int32_t>(i % kClusters));
    }
}

void BM_VegetationClusterBuild(benchmark::State& state) {
    GetWorldSwitches().hardwareInstancing = true;
    auto* mesh = new MeshData;
    // This reference keeps the one mesh alive while each iteration's data and manager come and go;
    // the Release after the loop gives it back.
    mesh->AddRef();
    BoxModels models;
    for (auto _ : state) {
        state.PauseTiming();
        VegetationData data;
        FillPieces(data, mesh);
        auto* vegetation = new VegetationMgr(&models);
        // A fixed seed gives each iteration's new manager the same starting point for its
        // shuffles.
        vegetation->SetShuffleSeed(5489);
        vegetation->SetExpectedCount(1);
        state.ResumeTiming();
        vegetation->AddVegetationData(&data);
        // Reads a result of the build so that it counts as used. It needs at least one group with
        // one cluster, which the pieces just added provide.
        benchmark::DoNotOptimize(vegetation->GetGroups().begin()->second.front().bounds);
        state.PauseTiming();
        // The manager was given the address of a local, so the data is taken out before the
        // manager is released and the local ends.
        vegetation->RemoveVegetationData(&data);
        vegetation->Release();
        state.ResumeTiming();
    }
    mesh->Release();
    state.SetItemsProcessed(state.iterations() * kPieces);
}

// The same records: pieces sorted by sort value, grouped by cluster, shuffled, each cluster's box grown
// by its transformed local box, 64 bytes a piece of lighting and transposed 3x4 rows.
void BM_NumpyClusterRecords(benchmark::State& state) {
    // lexsort takes its last key first, so pieces are ordered by cluster and then by sort value.
    // `bounds` holds where each cluster starts (0, 1000, 2000 and so on), and reduceat takes each
    // cluster's highest and lowest corner from there. The printed figure is the best of five runs
    // of five builds, divided by five: seconds for one build.
    const double seconds = zubo::bench::PythonSeconds(
        "/usr/bin/python3 -c \"\n"
        "import timeit, numpy as np\n"
        "n, k = 100000, 100\n"
        "i = np.arange(n)\n"
        "turn = (i % 360).astype(np.float32) * np.float32(0.0174533)\n"
        "scale = np.float32(0.5) + (i % 7).astype(np.float32) * np.float32(0.1)\n"
        "m = np.zeros((n, 4, 4), np.float32)\n"
        "m[:, 0, 0] = np.cos(turn) * scale; m[:, 0, 2] = -np.sin(turn) * scale\n"
        "m[:, 2, 0] = np.sin(turn) * scale; m[:, 2, 2] = np.cos(turn) * scale\n"
        "m[:, 1, 1] = scale; m[:, 3, 3] = 1\n"
        "m[:, 3, 0] = i % 1000; m[:, 3, 2] = i // 1000\n"
        "sort = (i * 7919) % 1000\n"
        "cluster = i % k\n"
        "light = np.tile(np.array([0.1, 0.2, 0.3, 0.4], np.float32), (n, 1))\n"
        "corners = np.array([[x, y, z, 1] for x in (-1, 1) for y in (0, 2) for z in (-1, 1)], np.float32)\n"
        "rng = np.random.default_rng(5489)\n"
        "def build():\n"
        "    order = np.lexsort((sort, cluster))\n"
        "    bounds = np.r_[0, np.flatnonzero(np.diff(cluster[order])) + 1]\n"
        "    for start, end in zip(bounds, np.r_[bounds[1:], n]):\n"
        "        rng.shuffle(order[start:end])\n"
        "    placed = m[order]\n"
        "    box = np.einsum('cj,njk->nck', corners, placed)[:, :, :3]\n"
        "    high = np.maximum.reduceat(box.max(axis=1), bounds)\n"
        "    low = np.minimum.reduceat(box.min(axis=1), bounds)\n"
        "    rows = placed.transpose(0, 2, 1)[:, :3, :].reshape(n, 12)\n"
        "    return np.hstack((light[order], rows)), high, low, (high - low) * np.float32(0.5)\n"
        "print(min(timeit.repeat(build, number=5, repeat=5)) / 5)\n"
        "\"");
    zubo::bench::ReportPeerSeconds(state, seconds, kPieces, "numpy could not be timed");
}

// 27 blocks about the window, every one down to its 4-cell leaves: the lookup's longest path everywhere.
std::vector<uint8_t> DeepVolumeFile() {
    // One root, its 8 children and their 8 * 64 = 512 leaves, 521 nodes. The cells come to 8 * 64
    // * 64 = 32,768, or 32 a side, which is the spacing of the blocks below.
    constexpr uint32_t kNodes = 1 + 8 + 512;
    constexpr uint32_t kProbes = 4096;
    // The header is 88 bytes, with the version at 0, the cell size at 8 and the block count at 84;
    // the rest stays zero.
    std::vector<uint8_t> file(88, 0);
    const uint32_t version = 5;
    const float cellSize = 1.0f;
    const uint32_t blocks = 27;
    std::memcpy(file.data(), &version, 4);
    std::memcpy(file.data() + 8, &cellSize, 4);
    std::memcpy(file.data() + 84, &blocks, 4);
    std::vector<uint8_t> block;
    // Appends one node of 136 bytes: the mask as two words, low word first, then 64 entries of 16
    // bits.
    auto node = [&block](uint64_t mask, auto entry) {
        const uint32_t words[2] = {static_cast<uint32_t>(mask), static_cast<uint32_t>(mask >> 32)};
        block.insert(block.end(), reinterpret_cast<const uint8_t*>(words), reinterpret_cast<const uint8_t*>(words) + 8);
        for (uint32_t i = 0; i < 64; ++i) {
            const uint16_t value = static_cast<uint16_t>(entry(i));
            block.insert(block.end(), reinterpret_cast<const uint8_t*>(&value),
                         reinterpret_cast<const uint8_t*>(&value) + 2);
        }
    };
    // Only the first eight mask bits are set, for nodes 1 to 8; the other entries are 0.
    node(0xFF, [](uint32_t i) { return i < 8 ? 1 + i : 0; });
    // Nodes are numbered in the order they are appended, so these must follow the root and precede
    // the leaves. The last entry of the last one is 9 + 7 * 64 + 63 = 520, the final leaf.
    for (uint32_t mid = 0; mid < 8; ++mid)
        node(~uint64_t{0}, [mid](uint32_t i) { return 9 + mid * 64 + i; });
    // With an empty mask the entries are probe indices. They wrap at 4,096, so leaf 64 starts
    // again at probe 0 and each probe serves eight cells.
    for (uint32_t leaf = 0; leaf < 512; ++leaf)
        node(0, [leaf](uint32_t i) { return (leaf * 64 + i) % kProbes; });
    block.resize(block.size() + kProbes * 4, 0);
    for (uint32_t channel = 0; channel < 3; ++channel) {
        // Zeros and ones alternate, and the channel shifts the start: channel 0 begins 0, 1 and
        // channel 1 begins 1, 0.
        for (uint32_t p = 0; p < kProbes * 4; ++p) {
            // Half floats 0 to 1.
            const uint16_t half = static_cast<uint16_t>(0x3C00 * ((p + channel) % 2));
            block.insert(block.end(), reinterpret_cast<const uint8_t*>(&half),
                         reinterpret_cast<const uint8_t*>(&half) + 2);
        }
    }
    // 88 + 27 * 24 = 736. The records' offsets use the block's size, so the block must be complete
    // by here.
    const uint32_t dataStart = 88 + blocks * 24;
    uint32_t b = 0;
    for (int32_t x = -32; x <= 32; x += 32) {
        for (int32_t z = -32; z <= 32; z += 32) {
            // A record stores x, z, y, with y changing fastest. b advances with y but is not
            // reset, so it runs from 0 to 26 over all three loops.
            for (int32_t y = -32; y <= 32; y += 32, ++b) {
                const uint32_t record[6] = {static_cast<uint32_t>(x),
                                            static_cast<uint32_t>(z),
                                            static_cast<uint32_t>(y),
                                            kNodes,
                                            kProbes,
                                            dataStart + b * static_cast<uint32_t>(block.size())};
                file.insert(file.end(), reinterpret_cast<const uint8_t*>(record),
                            reinterpret_cast<const uint8_t*>(record) + 24);
            }
        }
    }
    // One copy of the block for each record, in the same order, so that copy b lies at the offset
    // record b names.
    for (uint32_t i = 0; i < blocks; ++i)
        file.insert(file.end(), block.begin(), block.end());
    return file;
}

void BM_IrradianceWindowRefresh(benchmark::State& state) {
    IrradianceVolumes volumes(nullptr);
    const std::vector<uint8_t> file = DeepVolumeFile();
    if (!volumes.Load(file.data(), file.size())) {
        state.SkipWithError("the volume file was refused");
        return;
    }
    float x = 0.0f;
    for (auto _ : state) {
        // A camera that moves one cell a frame.
        volumes.SetWindowCenter({x, 0.0f, 0.0f});
        // The centre goes from 0 to 10 and then jumps back to 0, so one step in eleven moves ten
        // cells. This keeps the window within the blocks.
        x = x < 10.0f ? x + 1.0f : 0.0f;
        volumes.RefreshWindow();
        benchmark::DoNotOptimize(volumes.GetWindow());
    }
    state.SetItemsProcessed(state.iterations() * IrradianceVolumes::kWindowCells);
}

// The same window: the slots' cell coordinates, and the three channels gathered from a dense grid of
// probe indices over the blocks into (y, z, x) order.
void BM_NumpyWindowGather(benchmark::State& state) {
    // Each coordinate goes to the slot of its value mod 32, as in a window that wraps. With the
    // centre at 5 the coordinates run from -10 to 21: -10 fills slot 22 and reads dense index 22,
    // while 21 fills slot 21 and reads index 53. The centre stays put, but each call gathers the
    // whole window again.
    const double seconds = zubo::bench::PythonSeconds(
        "/usr/bin/python3 -c \"\n"
        "import timeit, numpy as np\n"
        "rng = np.random.default_rng(1)\n"
        "dense = rng.integers(0, 110593, size=(96, 96, 96)).astype(np.uint32)\n"
        "values = rng.integers(0, 2**32, size=(110593, 3), dtype=np.uint64).astype(np.uint32)\n"
        "channels = [np.ascontiguousarray(values[:, c]) for c in range(3)]\n"
        "def window(c):\n"
        "    coordinates = c - 15 + np.arange(32)\n"
        "    slots = np.empty((3, 32), np.int64)\n"
        "    slots[:, np.mod(coordinates, 32)] = coordinates + 32\n"
        "    probes = dense[np.ix_(slots[0], slots[1], slots[2])].transpose(2, 1, 0)\n"
        "    return [np.ascontiguousarray(ch[probes]) for ch in channels]\n"
        "print(min(timeit.repeat(lambda: window(5), number=200, repeat=5)) / 200)\n"
        "\"");
    zubo::bench::ReportPeerSeconds(state, seconds, IrradianceVolumes::kWindowCells, "numpy could not be timed");
}

BENCHMARK(BM_VegetationClusterBuild)->Unit(benchmark::kMillisecond);
// The seconds are measured in the other process, hence manual time. The fixed iteration count
// spares the library its trial runs, each of which would start Python again.
BENCHMARK(BM_NumpyClusterRecords)->UseManualTime()->Iterations(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IrradianceWindowRefresh)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NumpyWindowGather)->UseManualTime()->Iterations(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
