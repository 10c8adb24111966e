// Loading a mesh file into shared vertex data, with and without tangent generation, beside
// Assimp reading the same geometry from binary PLY, with and without its tangent-space step.
#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/utils/byte_cursor.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/world/model/mesh_vertex_data.h"
#include "engine/world/model/mesh_vertex_data_loader.h"

namespace {

constexpr uint32_t kSide = 200;

// A rolling grid of kSide x kSide vertices with normals and texture coordinates.
struct Grid {
    std::vector<float> positions, normals, uvs;
    std::vector<uint16_t> indices;

    Grid() {
        for (uint32_t z = 0; z < kSide; ++z) {
            for (uint32_t x = 0; x < kSide; ++x) {
                const float fx = static_cast<float>(x);
                const float fz = static_cast<float>(z);
                positions.insert(positions.end(), {fx, std::sin(fx * 0.1f) * std::cos(fz * 0.1f), fz});
                normals.insert(normals.end(), {0.0f, 1.0f, 0.0f});
                uvs.insert(uvs.end(), {fx / kSide, fz / kSide});
            }
        }
        for (uint32_t z = 0; z + 1 < kSide; ++z) {
            for (uint32_t x = 0; x + 1 < kSide; ++x) {
                const auto at = [](uint32_t gx, uint32_t gz) { return static_cast<uint16_t>(gz * kSide + gx); };
                indices.insert(indices.end(),
                               {at(x, z), at(x, z + 1), at(x + 1, z), at(x + 1, z), at(x, z + 1), at(x + 1, z + 1)});
            }
        }
    }
    uint32_t VertexCount() const { return static_cast<uint32_t>(positions.size() / 3); }
    uint32_t TriangleCount() const { return static_cast<uint32_t>(indices.size() / 3); }
};

const Grid& TheGrid() {
    static const Grid grid;
    return grid;
}

// The grid as a version 0x50003 static mesh file of one sub-mesh with one texture layer.
std::vector<uint8_t> MeshFileBytes() {
    const Grid& grid = TheGrid();
    std::vector<uint8_t> out;
    zubo::common::ByteWriter writer(out);
    writer.PutBytes("MESH", 4);
    writer.PutU32LE(0x50003);
    writer.PutU16LE(0);
    writer.PutU16LE(0);
    const uint32_t geometryAt = static_cast<uint32_t>(out.size()) + 4;
    const uint32_t geometrySize = 10 + 2 + 8 + grid.VertexCount() * (12 + 12 + 8) + 2 + grid.TriangleCount() * 6;
    writer.PutU32LE(geometryAt + geometrySize);
    writer.PutU32LE(grid.VertexCount());
    writer.PutU32LE(grid.TriangleCount() * 3);
    out.push_back(1);
    out.push_back(0);
    writer.PutU16LE(1);
    writer.PutU32LE(grid.VertexCount());
    writer.PutU32LE(grid.TriangleCount());
    writer.PutBytes(grid.positions.data(), grid.positions.size() * 4);
    writer.PutBytes(grid.normals.data(), grid.normals.size() * 4);
    writer.PutU16LE(0);
    writer.PutBytes(grid.indices.data(), grid.indices.size() * 2);
    writer.PutBytes(grid.uvs.data(), grid.uvs.size() * 4);
    writer.PutU16LE(1);
    writer.PutU32LE(geometryAt);
    writer.PutU16LE(1);
    writer.PutU32LE(4);
    writer.PutU16LE(0);
    writer.PutU16LE(0);
    return out;
}

// The same grid as binary little-endian PLY.
std::vector<uint8_t> PlyBytes() {
    const Grid& grid = TheGrid();
    const std::string header =
        "ply\nformat binary_little_endian 1.0\nelement vertex " + std::to_string(grid.VertexCount()) +
        "\nproperty float x\nproperty float y\nproperty float z\n"
        "property float nx\nproperty float ny\nproperty float nz\n"
        "property float s\nproperty float t\nelement face " +
        std::to_string(grid.TriangleCount()) + "\nproperty list uchar int vertex_indices\nend_header\n";
    std::vector<uint8_t> out(header.begin(), header.end());
    zubo::common::ByteWriter writer(out);
    for (uint32_t v = 0; v < grid.VertexCount(); ++v) {
        writer.PutBytes(&grid.positions[v * 3], 12);
        writer.PutBytes(&grid.normals[v * 3], 12);
        writer.PutBytes(&grid.uvs[v * 2], 8);
    }
    for (uint32_t t = 0; t < grid.TriangleCount(); ++t) {
        out.push_back(3);
        for (int corner = 0; corner < 3; ++corner) {
            writer.PutU32LE(grid.indices[t * 3 + corner]);
        }
    }
    return out;
}

void OurLoad(benchmark::State& state, bool tangents) {
    const std::vector<uint8_t> bytes = MeshFileBytes();
    zubo::utils::XmlDocHandle doc;
    const std::string text = std::string("<Model TangentEnable='") + (tangents ? "true" : "false") +
                             "'><SubMesh><Mesh Name='grid'/></SubMesh></Model>";
    doc.LoadBuffer(text.data(), text.size());
    for (auto _ : state) {
        zubo::world::MeshVertexData* data = zubo::world::LoadGim("grid.gim", &doc, bytes.data(), bytes.size());
        if (data == nullptr || data->HasTangents() != tangents) {
            state.SkipWithError("the mesh file did not load");
            break;
        }
        benchmark::DoNotOptimize(data->GetPositions().data());
        delete data;
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

void AssimpLoad(benchmark::State& state, bool tangents) {
    const std::vector<uint8_t> bytes = PlyBytes();
    const unsigned flags = tangents ? aiProcess_CalcTangentSpace : 0u;
    for (auto _ : state) {
        Assimp::Importer importer;
        const aiScene* scene = importer.ReadFileFromMemory(bytes.data(), bytes.size(), flags, "ply");
        if (scene == nullptr || scene->mNumMeshes != 1 || (tangents && scene->mMeshes[0]->mTangents == nullptr)) {
            state.SkipWithError("Assimp did not read the PLY");
            break;
        }
        benchmark::DoNotOptimize(scene->mMeshes[0]->mVertices);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

void BM_MeshFileLoad(benchmark::State& state) { OurLoad(state, false); }
void BM_MeshFileLoadWithTangents(benchmark::State& state) { OurLoad(state, true); }
void BM_AssimpPlyLoad(benchmark::State& state) { AssimpLoad(state, false); }
void BM_AssimpPlyLoadWithTangents(benchmark::State& state) { AssimpLoad(state, true); }

BENCHMARK(BM_MeshFileLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AssimpPlyLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeshFileLoadWithTangents)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AssimpPlyLoadWithTangents)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
