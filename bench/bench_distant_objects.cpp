// Reading a distant object's ".abts" trees (version 2 chunks: the reader checks every count against the
// bytes left, walks each culling tree and checks every index) against Assimp reading the same triangles
// and vertices (position and UV) from binary little-endian PLY, both from memory.
#include <benchmark/benchmark.h>

#include <assimp/Importer.hpp>
#include <assimp/scene.h>
#include <cstring>
#include <string>
#include <vector>

#include "engine/open_world/abts_file.h"

namespace {

// 128 * 128 = 16,384 vertices, so each vertex index fits in 16 bits.
constexpr uint32_t kGridSide = 128;

// Appends the value's bytes in the machine's own order. The argument's type sets the field's
// width, so the casts and the uint16_t{2} style at the calls are part of the format. The PLY
// header promises little-endian, which holds on a little-endian machine.
template <typename T>
void Put(std::string& out, const T& value) {
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// Writes the letters backwards, "SNHD" as D, H, N, S, then the payload's size in bytes without
// these eight. The array of five is four letters and the terminator, so a name of another length
// does not compile.
void PutTag(std::string& out, const char (&name)[5], uint32_t size) {
    out.append({name[3], name[2], name[1], name[0]});
    Put(out, size);
}

// A grid of side × side vertices (x, y, z, u, v) and its triangles, one mesh per tree.
struct Grid {
    std::vector<float> vertices;
    std::vector<uint16_t> indices;
};

Grid MakeGrid() {
    Grid grid;
    for (uint32_t y = 0; y < kGridSide; ++y) {
        for (uint32_t x = 0; x < kGridSide; ++x)
            grid.vertices.insert(grid.vertices.end(), {float(x), float(y), 0.0f, x / 128.0f, y / 128.0f});
    }
    for (uint32_t y = 0; y + 1 < kGridSide; ++y) {
        for (uint32_t x = 0; x + 1 < kGridSide; ++x) {
            // Each cell gives two triangles with the same winding that share a diagonal. The first
            // cell yields 0, 1, 128 and 1, 129, 128. The loops stop one short of the last row and
            // column, which leaves 127 * 127 * 2 = 32,258 triangles.
            const auto at = static_cast<uint16_t>(y * kGridSide + x);
            const auto side = static_cast<uint16_t>(kGridSide);
            grid.indices.insert(
                grid.indices.end(),
                {at, static_cast<uint16_t>(at + 1), static_cast<uint16_t>(at + side), static_cast<uint16_t>(at + 1),
                 static_cast<uint16_t>(at + side + 1), static_cast<uint16_t>(at + side)});
        }
    }
    return grid;
}

// Each tree's culling tree splits its index list into 64 leaves.
std::string AbtsFile(const Grid& grid, int trees) {
    std::string out;
    Put(out, uint16_t{2});
    Put(out, static_cast<uint16_t>(trees));
    for (int i = 0; i < 12; ++i)
        Put(out, 100.0f);
    constexpr uint32_t kLeaves = 64;
    const auto indexCount = static_cast<uint32_t>(grid.indices.size());
    // Dividing by 3 first keeps each leaf on whole triangles: 96,774 indices are 32,258 triangles,
    // 504 to a leaf, so 1,512 indices.
    const uint32_t perLeaf = indexCount / 3 / kLeaves * 3;
    for (int tree = 0; tree < trees; ++tree) {
        // The size must match what follows: 12 bytes, three blocks of 24 and a last 12 make 96.
        PutTag(out, "SNHD", 96);
        Put(out, uint32_t{200});
        out.append(4, '\0');
        Put(out, uint32_t{0});
        for (int v = 0; v < 3; ++v) {
            Put(out, uint32_t{5});
            out.append(16, '\0');
            Put(out, uint32_t{0});
        }
        out.append(12, '\0');
        // Inner nodes 0 .. kLeaves - 2 in heap order, then the leaves.
        const uint32_t nodes = 2 * kLeaves - 1;
        // A 36-byte head (2 + 2 + 4 + 4 + 24) and 40 bytes a node (1 + 3 + 2 + 2 + 4 + 4 + 24).
        // With 127 nodes that is 5,116. A field added below has to be counted here.
        PutTag(out, "ABTD", 36 + nodes * 40);
        Put(out, static_cast<uint16_t>(nodes));
        Put(out, uint16_t{1});
        Put(out, static_cast<uint32_t>(grid.vertices.size() / 5));
        Put(out, indexCount);
        for (int i = 0; i < 6; ++i)
            Put(out, 64.0f);
        for (uint32_t n = 0; n < nodes; ++n) {
            const bool leaf = n >= kLeaves - 1;
            // Wraps around for inner nodes, where it is not used; each use below stands behind the
            // leaf test.
            const uint32_t leafIndex = n - (kLeaves - 1);
            Put(out, static_cast<uint8_t>(leaf));
            out.append(3, '\0');
            // A leaf stores its own number here, an inner node its left child. Node 62, the last
            // inner one, points to 125 and 126, the last two leaves.
            Put(out, static_cast<uint16_t>(leaf ? leafIndex : 2 * n + 1));
            Put(out, static_cast<uint16_t>(leaf ? 0 : 2 * n + 2));
            Put(out, leaf ? leafIndex * perLeaf : 0u);
            // The last leaf takes what the division left over: 96,774 - 63 * 1,512 = 1,518
            // indices, so the leaves cover the list without a gap.
            Put(out, leaf ? (leafIndex + 1 == kLeaves ? indexCount - leafIndex * perLeaf : perLeaf) : 0u);
            for (int i = 0; i < 6; ++i)
                Put(out, 64.0f);
        }
        PutTag(out, "VBDA", static_cast<uint32_t>(grid.vertices.size() * 4));
        out.append(reinterpret_cast<const char*>(grid.vertices.data()), grid.vertices.size() * 4);
        PutTag(out, "IBDA", indexCount * 2);
        out.append(reinterpret_cast<const char*>(grid.indices.data()), grid.indices.size() * 2);
        // An empty chunk closes each tree, before the next tree's first tag.
        PutTag(out, "TEND", 0);
    }
    return out;
}

// The same trees as one PLY mesh each: the vertices and the triangles of every tree in turn.
std::string PlyFile(const Grid& grid, int trees) {
    const size_t vertexCount = grid.vertices.size() / 5;
    const size_t faceCount = grid.indices.size() / 3;
    std::string out = "ply\nformat binary_little_endian 1.0\nelement vertex " + std::to_string(vertexCount * trees) +
                      "\nproperty float x\nproperty float y\nproperty float z\nproperty float s\nproperty float t\n"
                      "element face " +
                      std::to_string(faceCount * trees) + "\nproperty list uchar ushort vertex_indices\nend_header\n";
    for (int tree = 0; tree < trees; ++tree)
        out.append(reinterpret_cast<const char*>(grid.vertices.data()), grid.vertices.size() * 4);
    for (int tree = 0; tree < trees; ++tree) {
        for (size_t f = 0; f < faceCount; ++f) {
            // A face is one count byte and three 16-bit indices, 7 bytes without padding, as the
            // header's "list uchar ushort" declares.
            Put(out, uint8_t{3});
            for (int k = 0; k < 3; ++k)
                Put(out, grid.indices[3 * f + k]);
        }
    }
    return out;
}

const Grid& SharedGrid() {
    static const Grid grid = MakeGrid();
    return grid;
}

void BM_AbtsRead(benchmark::State& state) {
    const std::string bytes = AbtsFile(SharedGrid(), static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Declared inside the loop, so allocating and freeing the trees is part of the time, as
        // FreeScene is in the Assimp benchmark.
        zubo::world::AbtsFile file;
        const auto result =
            zubo::world::ReadAbtsFile(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), file);
        if (result != zubo::world::AbtsReadResult::kRead)
            state.SkipWithError("the trees did not read");
        benchmark::DoNotOptimize(file.trees.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

void BM_AssimpPlyRead(benchmark::State& state) {
    const std::string bytes = PlyFile(SharedGrid(), static_cast<int>(state.range(0)));
    Assimp::Importer importer;
    for (auto _ : state) {
        // The flags are 0, so no post-processing is added to the read. The "ply" hint stands in
        // for the file extension that a memory buffer lacks.
        const aiScene* scene = importer.ReadFileFromMemory(bytes.data(), bytes.size(), 0, "ply");
        if (scene == nullptr || scene->mNumMeshes == 0)
            state.SkipWithError(importer.GetErrorString());
        benchmark::DoNotOptimize(scene);
        importer.FreeScene();
    }
    // Each benchmark counts the bytes of its own format. The two differ in size for the same grid,
    // so compare times before byte rates.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

BENCHMARK(BM_AbtsRead)->Arg(1)->Arg(16)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AssimpPlyRead)->Arg(1)->Arg(16)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
