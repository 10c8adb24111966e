// The chunk visibility view's per-object answer for 100,000 objects against a plain bit lookup of the same
// rows: one chunk of 65,536 object ids (a .vis file of one cell, two layers within the blend range), each
// object asked by its visibility id; the plain lookup indexes a flat table of bit positions and tests the
// same two rows.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <random>
#include <vector>

#include "engine/world/space/chunk_visibility_map_view.h"
#include "engine/world/space/visibility_chunk.h"
#include "engine/world/space/visibility_data.h"

namespace {

constexpr uint32_t kIds = 65536;
constexpr uint32_t kRowBytes = kIds / 8;
constexpr size_t kObjects = 100000;
constexpr float kChunkSize = 640.0f;

class OneChunkScene final : public zubo::world::IVisibilityScene {
public:
    bool GetChunkOfPosition(const zubo::Vector3&, int32_t& row, int32_t& col) override {
        row = 0;
        col = 0;
        return true;
    }
    int32_t GetTerrainChunkOccludeId(int32_t, int32_t) override { return -1; }
};

template <typename T>
void Put(std::vector<uint8_t>& out, T value) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
    out.insert(out.end(), bytes, bytes + sizeof(T));
}

struct Fixture {
    Fixture() {
        std::mt19937 random(114);
        std::vector<uint16_t> order(kIds);
        std::iota(order.begin(), order.end(), 0);
        std::shuffle(order.begin(), order.end(), random);
        std::vector<uint8_t> rows(2 * kRowBytes);
        for (uint8_t& byte : rows)
            byte = static_cast<uint8_t>(random() & random());
        std::vector<uint8_t> file = {'C', 'V', 'I', 'S'};
        for (uint32_t value : {3u, 1u, kRowBytes, kIds})
            Put(file, value);
        for (uint16_t id : order)
            Put(file, id);
        Put(file, static_cast<uint32_t>(rows.size()));
        file.insert(file.end(), rows.begin(), rows.end());
        Put(file, 10.0f);
        Put(file, static_cast<uint16_t>(0));
        Put(file, 11.0f);
        auto* chunk = new zubo::world::VisibilityChunk(0, 0);
        if (!chunk->Read(file.data(), file.size()))
            std::abort();
        data.AddChunk(chunk);
        view.SetData(&data);
        view.Update({0.0f, 10.5f, 0.0f});
        // The plain lookup: the same rows, bit positions by id in a flat table.
        plainRows = rows;
        bitOf.assign(kIds, -1);
        for (uint32_t i = 0; i < kIds; ++i)
            bitOf[order[i]] = static_cast<int32_t>(i);
        for (size_t i = 0; i < kObjects; ++i)
            objects.push_back(static_cast<int32_t>(random() & 0x7FFFFFFF));
    }

    OneChunkScene scene;
    zubo::world::VisibilityData data{&scene, kChunkSize, 2.0f};
    zubo::world::ChunkVisibilityMapView view;
    std::vector<uint8_t> plainRows;
    std::vector<int32_t> bitOf;
    std::vector<int32_t> objects;
};

Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

void BM_ChunkViewPerObject(benchmark::State& state) {
    Fixture& f = Shared();
    for (auto _ : state) {
        size_t visible = 0;
        for (int32_t id : f.objects)
            visible += f.view.IsObjectVisible(id) ? 1 : 0;
        benchmark::DoNotOptimize(visible);
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_ChunkViewPerObject);

void BM_PlainBitLookup(benchmark::State& state) {
    Fixture& f = Shared();
    const uint8_t* first = f.plainRows.data();
    const uint8_t* second = f.plainRows.data() + kRowBytes;
    for (auto _ : state) {
        size_t visible = 0;
        for (int32_t id : f.objects) {
            const int32_t bit = f.bitOf[static_cast<uint32_t>(id) & 0xFFFF];
            visible += bit >= 0 && ((first[bit / 8] | second[bit / 8]) >> (bit % 8) & 1) != 0 ? 1 : 0;
        }
        benchmark::DoNotOptimize(visible);
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_PlainBitLookup);

}  // namespace

BENCHMARK_MAIN();
