// A terrain streaming its 7 x 7 block of 32-cell chunks around viewer 0: every chunk file read by a loading
// task on the asynchronous loader's worker, finished on the main thread in request order and attached to the
// world scene (its draw item made over the recording device), beside plain stdio reading the same 49 files.
// Run pinned to one core (taskset -c N), with --benchmark_enable_random_interleaving=true to alternate them.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/game/async_loader.h"
#include "engine/terrain/async_chunk_loading.h"
#include "engine/terrain/chunk_data.h"
#include "engine/terrain/terrain.h"
#include "engine/terrain/terrain_file.h"
#include "engine/terrain/terrain_system.h"
#include "engine/world/scene/scene.h"
#include "tests/engine/python/binding/render/device_owner.h"
#include "tests/engine/terrain/terrain_renderer.h"
#include "tests/support/null_world.h"
#include "tests/support/recording_device/recording_device.h"
#include "tests/support/res_folder_files.h"

namespace {

using zubo::terrain::ChunkData;
using zubo::terrain::Terrain;

// Both benchmarks first have WriteTerrain fill a fresh scratch folder, and remove it when they
// finish. The streaming one registers a world, a device and a loader as engine interfaces, then
// repeats a cycle: place the viewer, call Update until no loading task is left, count the chunks
// and clear them with the clock stopped. The stdio one reads the listed chunk files into a single
// buffer. Each reports chunks or files as items, so the rates can be set side by side.
constexpr int32_t kGrid = 32;
constexpr float kCell = 2.0f;
constexpr int32_t kRadius = 3;

// "<folder>/land.ter" and its 49 chunk files of rolling ground, as the writers write them.
std::vector<std::string> WriteTerrain(const std::string& folder) {
    // Each chunk is made flat and serialised, and its heights are then overwritten in the bytes.
    // The paths returned are those of the chunk files only, without land.ter.
    zubo::terrain::TerrainFileData file;
    file.dimension = kGrid;
    file.unit = kCell;
    std::vector<std::string> chunks;
    for (int32_t y = -kRadius; y <= kRadius; ++y) {
        for (int32_t x = -kRadius; x <= kRadius; ++x) {
            file.SetChunk(x, y, true);
            ChunkData chunk(x, y);
            chunk.InitFlat(kGrid, kCell, x, y, 4, "tex\\ground.dds");
            std::vector<uint8_t> bytes;
            chunk.Serialise(bytes);
            // Heights follow the version word, the header block (4 + 544 bytes), the geometry tag and its flags.
            const size_t heights = 4 + 4 + 544 + 4 + 4;
            for (int32_t row = 0; row <= kGrid; ++row) {
                for (int32_t col = 0; col <= kGrid; ++col) {
                    // The wave is sampled by position in the whole terrain, so neighbouring chunks
                    // agree on their shared edge: column 32 of chunk 0 and column 0 of chunk 1
                    // both use 32.
                    const float h = 3.0f * std::sin((x * kGrid + col) * 0.4f) * std::cos((y * kGrid + row) * 0.3f);
                    // Rows hold 33 floats and the heights start at byte 560, so row 1, column 2
                    // lands at 560 + 4 * 35 = 700. This offset depends on the serialised layout
                    // and must follow any change to it.
                    std::memcpy(&bytes[heights + 4 * static_cast<size_t>(row * (kGrid + 1) + col)], &h, 4);
                }
            }
            chunks.push_back(folder + "/land" + std::to_string(x) + "_" + std::to_string(y) + ".chunk");
            // The stream is a temporary, so the file is flushed and closed at the end of the
            // statement, before anything reads it.
            std::ofstream(chunks.back(), std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        }
    }
    const std::vector<uint8_t> ter = zubo::terrain::WriteTerrainFile(file);
    std::ofstream(folder + "/land.ter", std::ios::binary)
        .write(reinterpret_cast<const char*>(ter.data()), static_cast<std::streamsize>(ter.size()));
    return chunks;
}

std::string ScratchFolder() {
    char pattern[] = "/tmp/bench-terrain-XXXXXX";
    // mkdtemp writes the chosen name over the X's, which is why the pattern is a local array and
    // not a pointer to a literal.
    return mkdtemp(pattern) != nullptr ? pattern : "";
}

void BM_TerrainStreamsAndAttaches(benchmark::State& state) {
    // The chunks' layer texture loads as they are made, so that the files keep their layer.
    zubo::terrain::testing::NamedTextureScope textures;
    const std::string folder = ScratchFolder();
    WriteTerrain(folder);
    zubo::testing::ResFolderFiles files(folder.c_str());
    zubo::testing::RecordingDevice device;
    zubo::python::testing::DeviceOwner devices;
    devices.device = &device;
    zubo::testing::NullWorld world;
    zubo::terrain::testing::TerrainRenderer renderer;
    zubo::game::AsyncLoader loader;
    // The interfaces are set before the loader starts and before the terrain is loaded. Each cast
    // selects the interface base that its slot is registered under.
    zubo::SetEngineInterface(zubo::EngineInterface::kWorld, static_cast<zubo::world::IWorld*>(&world));
    zubo::SetEngineInterface(zubo::EngineInterface::kD3DDevice, static_cast<zubo::device::ID3DDevice*>(&devices));
    zubo::SetEngineInterface(zubo::EngineInterface::kAsyncLoader, static_cast<zubo::game::IAsyncLoader*>(&loader));
    loader.Start(nullptr);
    {
        // The inner block ends the scene's life while the loader and the three interfaces are
        // still in place.
        zubo::world::Scene scene(1, 2, 3);
        auto* terrain = static_cast<Terrain*>(zubo::terrain::TerrainSystem::Instance().LoadTerrain("land", scene));
        if (terrain == nullptr) {
            state.SkipWithError("the terrain did not load");
            return;
        }
        int64_t attached = 0;
        for (auto _ : state) {
            // The distance is one unit short of four chunk widths: 4 * 32 * 2 - 1 = 255. Distance
            // and position are set again in each pass because the previous one ended by clearing
            // the chunks.
            terrain->SetViewerDistance(0, 4.0f * kGrid * kCell - 1.0f);
            terrain->SetViewerPosition(0, {0.0f, 0.0f, 0.0f});
            // Tasks must already be listed when the viewer calls return, or the loop is skipped.
            // Update runs on this thread, and the yield lets the worker run when both share one
            // core.
            while (!terrain->GetLoadingTasks().empty()) {
                terrain->Update();
                std::this_thread::yield();
            }
            // The count has to be taken before ClearChunks.
            attached += terrain->GetCount();
            state.PauseTiming();
            terrain->ClearChunks();
            state.ResumeTiming();
        }
        state.SetItemsProcessed(attached);
        terrain->Release();
    }
    // The worker is stopped before the interfaces are cleared and the folder is deleted.
    loader.Stop();
    zubo::SetEngineInterface(zubo::EngineInterface::kAsyncLoader, nullptr);
    zubo::SetEngineInterface(zubo::EngineInterface::kD3DDevice, nullptr);
    zubo::SetEngineInterface(zubo::EngineInterface::kWorld, nullptr);
    zubo::terrain::TerrainSystem::Instance().Reset();
    std::filesystem::remove_all(folder);
}
// Much of the work happens on the loader's thread, which this thread's CPU time would miss, so
// wall time is used.
BENCHMARK(BM_TerrainStreamsAndAttaches)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StdioReadsTheChunkFiles(benchmark::State& state) {
    // The scope is held while the files are written here too, so that both benchmarks read files
    // made under the same conditions.
    zubo::terrain::testing::NamedTextureScope textures;
    const std::string folder = ScratchFolder();
    const std::vector<std::string> chunks = WriteTerrain(folder);
    std::vector<uint8_t> buffer;
    int64_t read = 0;
    for (auto _ : state) {
        for (const std::string& path : chunks) {
            std::FILE* file = std::fopen(path.c_str(), "rb");
            std::fseek(file, 0, SEEK_END);
            // Seeking to the end gives the file's size. The vector keeps its capacity between
            // files, so allocation soon stops counting.
            buffer.resize(static_cast<size_t>(std::ftell(file)));
            std::fseek(file, 0, SEEK_SET);
            benchmark::DoNotOptimize(std::fread(buffer.data(), 1, buffer.size(), file));
            std::fclose(file);
            ++read;
        }
    }
    state.SetItemsProcessed(read);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_StdioReadsTheChunkFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
